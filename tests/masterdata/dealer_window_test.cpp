/*
 * Drives the dealer entry window by keyboard and mouse and checks both what its boxes show and
 * what reaches the kandid table. Tests that need dealers insert them before the window opens, then
 * look them up by code or name, save, delete or move along the boxes. Answers to message boxes are
 * queued in prompter before the click that raises them, and the boxes it recorded are read
 * afterwards. Cases sharing one window close popups and reset the boxes they depend on, since text
 * left by one case would carry into the next.
 */
#include "support/window_fixture.h"

#include "masterdata/dealer_window.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using velmar_test::WindowTest;
using masterdata::Form2;
using platform::toolkit::MaskedBox;

namespace {

// The first twelve columns follow the order of shown(), and Branch comes last because the option
// buttons hold it, not a box. Expected rows are compared by position, so reordering this list
// means reordering them too.
const QString columns = QStringLiteral(
    "kandid_code, Kandid_Name, Address, tel, fax, email, ec_code, tafsili, market, PostCode, RegNo, RegDate, Branch");

// Finds the widgets by object name. Text2 is an editable combo box, so it is reached through
// names() and not through box().
class DealerWindow : public WindowTest {
protected:
    Form2& show() { return open<Form2>(); }
    QLineEdit* box(Form2& w, int n) { return ui::find<QLineEdit>(&w, QStringLiteral("Text%1").arg(n)); }
    QComboBox* names(Form2& w) { return ui::find<QComboBox>(&w, QStringLiteral("Text2")); }
    MaskedBox* date(Form2& w) { return ui::find<MaskedBox>(&w, QStringLiteral("Mask1")); }
    QRadioButton* option(Form2& w, int n) { return ui::find<QRadioButton>(&w, QStringLiteral("Option%1").arg(n)); }
    QPushButton* button(Form2& w, int n) { return ui::find<QPushButton>(&w, QStringLiteral("Command%1").arg(n)); }

    // Code, name, the nine other boxes, the date, as the window shows them.
    QStringList shown(Form2& w)
    {
        QStringList out{box(w, 1)->text(), names(w)->currentText()};
        // Skips 2, already read from the combo box, and 10.
        for (int n : {3, 4, 5, 6, 7, 8, 9, 11, 12})
            out << box(w, n)->text();
        // A date not filled in reads as "    /  /  ": four, two and two blanks around the slashes,
        // ten characters and not an empty string.
        out << date(w)->Text();
        return out;
    }
    // Ordering by rowid keeps the order of insertion, so a dealer saved after one seeded row is
    // found at index 1.
    QList<QStringList> kandid() { return rows(QStringLiteral("select %1 from kandid order by rowid").arg(columns)); }
    // Address and telephone are built from the code, so the boxes reveal which dealer a look-up
    // loaded: code 12 gives "021-12". Without a regDate the column is null, which the window shows
    // as the blank mask.
    void addDealer(const QString& code, const QString& name, const QVariant& branch, const QVariant& regDate = {})
    {
        stores.insert(QStringLiteral("kandid"), {{QStringLiteral("kandid_code"), code},
                                                 {QStringLiteral("Kandid_Name"), name},
                                                 {QStringLiteral("Address"), QStringLiteral("خيابان %1").arg(code)},
                                                 {QStringLiteral("tel"), QStringLiteral("021-%1").arg(code)},
                                                 {QStringLiteral("RegDate"), regDate},
                                                 {QStringLiteral("Branch"), branch}});
    }
};

// A new dealer: the code first (a code not found empties the name), then the name, then the
// Enter road through the boxes to the save button.
TEST_F(DealerWindow, NewDealerTypedAlongTheEnterRoad)
{
    addDealer(QStringLiteral("0200"), QStringLiteral("نمايندگي قديم"), QStringLiteral("0101"));
    Form2& w = show();
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    // Option1 stands for branch 0102 and Option2 for 0101, against their numbering. Option1 is on
    // at opening, so the dealer saved below gets 0102.
    EXPECT_TRUE(option(w, 1)->isChecked());
    EXPECT_FALSE(option(w, 2)->isChecked());

    // A name not found sends the focus to the code box, which is why the code can be typed next
    // without choosing a widget.
    typeInto(names(w), QStringLiteral("بي نام\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    ui::type(QStringLiteral("0107\r"));
    EXPECT_EQ(names(w)->currentText(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    // Typed without Enter, so no look-up runs. The blanks around the name are gone in the saved
    // row checked below.
    typeInto(names(w), QStringLiteral(" نمايندگي رضايي "));

    // Enter in the numbered box must move the focus to the widget named by next.
    struct Step {
        int box;
        QString typed, next;
    };
    // The road leaves number order after the address: Text9, the market column, comes before the
    // telephone in Text4.
    const QList<Step> road = {
        {3, QStringLiteral("تهران، خيابان آزادي"), QStringLiteral("Text9")},
        {9, QStringLiteral("فروشگاه رضايي"), QStringLiteral("Text4")},
        {4, QStringLiteral("021-6600"), QStringLiteral("Text5")},
        {5, QStringLiteral("021-6601"), QStringLiteral("Text6")},
        {6, QStringLiteral("rezaei@example.ir"), QStringLiteral("Text7")},
        {7, QStringLiteral("4111"), QStringLiteral("Text8")},
        {8, QStringLiteral("2-107"), QStringLiteral("Command1")},
    };
    box(w, 3)->setFocus();
    // Keys go to whichever widget has the focus, so the focus is checked before typing as well as
    // after.
    for (const Step& s : road) {
        SCOPED_TRACE(s.box);
        EXPECT_EQ(focusName(), QStringLiteral("Text%1").arg(s.box));
        ui::type(s.typed + u'\r');
        EXPECT_EQ(focusName(), s.next);
    }
    for (const char* name : {"Text11", "Text12", "Mask1"}) { // no Enter handling
        typeInto(ui::find<QWidget>(&w, QString::fromLatin1(name)), QStringLiteral("\r"));
        EXPECT_EQ(focusName(), QString::fromLatin1(name));
    }
    typeInto(box(w, 11), QStringLiteral("1591"));
    // The quote must come back unchanged in the stored row.
    typeInto(box(w, 12), QStringLiteral("R' 9"));
    EXPECT_TRUE(prompter.boxes().isEmpty());
    button(w, 1)->setFocus();
    ui::enter();

    // A code not yet in the table is saved without any message box.
    EXPECT_TRUE(prompter.boxes().isEmpty());
    ASSERT_EQ(kandid().size(), 2);
    // The untouched date is stored as its blank mask, not as null, and 0102 comes from Option1.
    EXPECT_EQ(kandid()[1], (QStringList{"0107", "نمايندگي رضايي", "تهران، خيابان آزادي", "021-6600", "021-6601",
                                        "rezaei@example.ir", "4111", "2-107", "فروشگاه رضايي", "1591", "R' 9",
                                        "    /  /  ", "0102"}));
    EXPECT_EQ(shown(w), (QStringList{"", "", "", "", "", "", "", "", "", "", "", "    /  /  "}));
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    // The new name is listed at once and in name order, before the older dealer.
    EXPECT_EQ(items(names(w)), (QStringList{"نمايندگي رضايي", "نمايندگي قديم"}));
    EXPECT_TRUE(option(w, 1)->isChecked()) << "the options keep their state";
}

// A look-up shows the dealer's branch, so saving it again keeps the branch it has; a dealer of
// no known branch shows neither option and keeps its own.
TEST_F(DealerWindow, LookUpsShowTheStoredBranchAndASaveKeepsIt)
{
    addDealer(QStringLiteral("11"), QStringLiteral("تهران يك"), QStringLiteral("0101"), QStringLiteral("1399/02/03"));
    addDealer(QStringLiteral("12"), QStringLiteral("ورکان يك"), QStringLiteral("0102"));
    addDealer(QStringLiteral("13"), QStringLiteral("شعبه ديگر"), QStringLiteral("0103"));
    addDealer(QStringLiteral("14"), QStringLiteral("بي شعبه"), QVariant());
    // Here by names the box typed into, and the two flags are the option states expected after the
    // look-up.
    struct Case {
        const char* by;
        QString typed, code, branch;
        bool option1, option2;
    };
    const QList<Case> cases = {
        {"Text1", QStringLiteral("11"), QStringLiteral("11"), QStringLiteral("0101"), false, true},
        {"Text1", QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("0102"), true, false},
        {"Text2", QStringLiteral("تهران يك"), QStringLiteral("11"), QStringLiteral("0101"), false, true},
        {"Text2", QStringLiteral("ورکان يك"), QStringLiteral("12"), QStringLiteral("0102"), true, false},
        {"Text1", QStringLiteral("13"), QStringLiteral("13"), QStringLiteral("0103"), false, false},
        {"Text2", QStringLiteral("بي شعبه"), QStringLiteral("14"), QStringLiteral("<null>"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Form2& w = show();
        // Turns on the option the look-up must change. For dealer 11, Option1 is clicked and the
        // look-up has to switch to Option2; for 13 and 14 it has to turn both off.
        ui::click(option(w, c.option1 ? 2 : 1)); // the user last chose another branch
        QWidget* by = ui::find<QWidget>(&w, QString::fromLatin1(c.by));
        closePopups();
        // Typing adds to the text already in the combo box, so it is emptied for the typed name to
        // stand alone.
        if (by == names(w))
            names(w)->setEditText(QString());
        typeInto(by, c.typed + u'\r');
        EXPECT_EQ(box(w, 1)->text(), c.code);
        EXPECT_EQ(box(w, 3)->text(), QStringLiteral("خيابان %1").arg(c.code));
        EXPECT_EQ(box(w, 4)->text(), QStringLiteral("021-%1").arg(c.code));
        EXPECT_EQ(date(w)->Text(), c.code == u"11" ? QStringLiteral("1399/02/03") : QStringLiteral("    /  /  "));
        EXPECT_EQ(option(w, 1)->isChecked(), c.option1);
        EXPECT_EQ(option(w, 2)->isChecked(), c.option2);
        // A look-up that succeeds leaves the focus in the box where Enter was pressed.
        EXPECT_EQ(focusName(), QString::fromLatin1(c.by));

        prompter.answer(platform::toolkit::vbYes);
        ui::click(button(w, 1));
        // The stored branch must survive the save, including 0103 and null, which no option stands
        // for; rows() spells null as "<null>".
        EXPECT_EQ(rows(QStringLiteral("select Branch from kandid where kandid_code=%1").arg(c.code)),
                  (QList<QStringList>{{c.branch}}));

        // Appending a zero makes an unused code, 130 from 13 and 140 from 14, so this save inserts
        // a row.
        if (!c.option1 && !c.option2) {
            // A new dealer saved with neither option on goes to the Tehran branch.
            closePopups();
            box(w, 1)->setText(c.code + u'0');
            names(w)->setEditText(QStringLiteral("تازه"));
            ui::click(button(w, 1));
            EXPECT_EQ(rows(QStringLiteral("select Branch from kandid where kandid_code='%1'").arg(c.code + u'0')),
                      (QList<QStringList>{{QStringLiteral("0101")}}));
        }
        // Drops recorded boxes and answers not used up, so the next case starts with an empty
        // script.
        prompter.clear();
        w.Unload();
    }
    // Four seeded dealers plus the two new ones, 130 and 140; the other saves updated rows in
    // place.
    EXPECT_EQ(kandid().size(), 6);
}

TEST_F(DealerWindow, NameIsLookedUpAsTypedAndCodesExactly)
{
    addDealer(QStringLiteral("012"), QStringLiteral("شمال"), QStringLiteral("0101"));
    addDealer(QStringLiteral("O'7"), QStringLiteral("نمايندگي 'مركز'"), QStringLiteral("0101"));
    Form2& w = show();
    struct Case {
        const char* by;
        QString typed;
        QString focus;
        QString code, name, address; // what the boxes show after
    };
    const QString address = QStringLiteral("خيابان 012");
    // A missed name keeps its text and moves the focus to the code box; a missed code keeps its
    // text, empties the name and stays. Both clear the address. "شمال " with its blank misses, and
    // "12" does not match "012", so nothing is trimmed or compared as a number.
    const QList<Case> cases = {
        {"Text2", QStringLiteral("شمال "), QStringLiteral("Text1"), QString(), QStringLiteral("شمال "), QString()},
        {"Text2", QStringLiteral("شمال"), QStringLiteral("Text2"), QStringLiteral("012"), QStringLiteral("شمال"), address},
        {"Text1", QStringLiteral("12"), QStringLiteral("Text1"), QStringLiteral("12"), QString(), QString()},
        {"Text1", QStringLiteral(" 012"), QStringLiteral("Text1"), QStringLiteral(" 012"), QString(), QString()},
        {"Text1", QStringLiteral("012"), QStringLiteral("Text1"), QStringLiteral("012"), QStringLiteral("شمال"), address},
        // A quote typed is part of the name or code looked up.
        {"Text2", QStringLiteral("نمايندگي 'مركز'"), QStringLiteral("Text2"), QStringLiteral("O'7"),
         QStringLiteral("نمايندگي 'مركز'"), QStringLiteral("خيابان O'7")},
        {"Text1", QStringLiteral("O'7"), QStringLiteral("Text1"), QStringLiteral("O'7"), QStringLiteral("نمايندگي 'مركز'"),
         QStringLiteral("خيابان O'7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        closePopups();
        // The "x" and "stale" texts are markers: a look-up that failed to fill or clear a box
        // would leave them showing.
        box(w, 1)->clear();
        names(w)->setEditText(QStringLiteral("x"));
        box(w, 3)->setText(QStringLiteral("stale"));
        QWidget* by = ui::find<QWidget>(&w, QString::fromLatin1(c.by));
        if (by == names(w))
            names(w)->setEditText(QString());
        typeInto(by, c.typed + u'\r');
        EXPECT_EQ(focusName(), c.focus);
        EXPECT_EQ(box(w, 1)->text(), c.code);
        EXPECT_EQ(names(w)->currentText(), c.name);
        EXPECT_EQ(box(w, 3)->text(), c.address);
    }
}

// Delete asks first and leaves the name listed until the next save; a save never writes a
// dealer without a code, and a refused write keeps what was typed.
TEST_F(DealerWindow, DeleteAndSavesThatCannotBeDone)
{
    addDealer(QStringLiteral("31"), QStringLiteral("جنوب"), QStringLiteral("0102"));
    Form2& w = show();
    // No comes first because the dealer must still exist for Yes to delete. The code is set
    // directly, without a look-up, and the fax text shows whether the boxes were cleared.
    for (int answer : {platform::toolkit::vbNo, platform::toolkit::vbYes}) {
        closePopups();
        box(w, 1)->setText(QStringLiteral("31"));
        box(w, 5)->setText(QStringLiteral("فكس"));
        prompter.clear();
        prompter.answer(answer);
        ui::click(button(w, 2));
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("آيا مايل به حذف اطلاعات هستيد؟"));
        EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("حذف اطلاعات"));
        EXPECT_EQ(prompter.boxes()[0].flags, 260);
        const bool yes = answer == platform::toolkit::vbYes;
        EXPECT_EQ(kandid().size(), yes ? 0 : 1);
        EXPECT_EQ(box(w, 5)->text(), yes ? QString() : QStringLiteral("فكس"));
    }
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    EXPECT_EQ(items(names(w)), QStringList{QStringLiteral("جنوب")});
    closePopups();
    // Focus by Tab puts the first listed name into the box. Its row has been deleted, so Enter
    // misses and the focus moves to the code box.
    names(w)->setFocus(Qt::TabFocusReason); // reached by key, the list drops down on the name
    ASSERT_EQ(names(w)->currentText(), QStringLiteral("جنوب"));
    ui::enter();
    EXPECT_EQ(focusName(), QStringLiteral("Text1")) << "the listed name finds no dealer";

    struct Case {
        const char* what;
        QString code;
        bool refuse;
    };
    // A code of blanks counts as no code, and both are stopped with the message about incomplete
    // data. The refused write comes last because nothing in the loop lifts the refusal again.
    for (const Case& c : {Case{"no code", QString(), false}, Case{"blank code", QStringLiteral("  "), false},
                          Case{"write refused", QStringLiteral("32"), true}}) {
        SCOPED_TRACE(c.what);
        if (c.refuse)
            refuseWrites(QStringLiteral("kandid"));
        closePopups();
        box(w, 1)->setText(c.code);
        names(w)->setEditText(QStringLiteral("غرب"));
        box(w, 3)->setText(QStringLiteral("آدرس"));
        prompter.clear();
        prompter.answer(platform::toolkit::vbOK);
        ui::click(button(w, 1));
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].flags, 0);
        if (c.refuse)
            EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("write-protected")));
        else
            EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("اطلاعات ناقص است"));
        // The first three entries are the code, name and address set above; none may be cleared
        // when the save fails.
        EXPECT_EQ(shown(w).mid(0, 3), (QStringList{c.code, QStringLiteral("غرب"), QStringLiteral("آدرس")}));
        // The only dealer was deleted above, so an empty table shows that nothing was written.
        EXPECT_TRUE(kandid().isEmpty());
    }
}

} // namespace

// A click into the name list leaves its text as it is: what the user types next is the whole
// name, not an addition to the first listed one.
TEST_F(DealerWindow, ClickingIntoTheNameListKeepsItsText)
{
    addDealer(QStringLiteral("31"), QStringLiteral("جنوب"), QStringLiteral("0102"));
    addDealer(QStringLiteral("32"), QStringLiteral("شمال"), QStringLiteral("0101"));
    Form2& w = show();
    // Tries an empty box and one with a single letter, since a click must neither fill in the
    // first listed name nor complete what is there.
    for (const QString& before : {QString(), QStringLiteral("ش")}) {
        closePopups();
        // Moves the focus away first, so that the click really enters the name box.
        box(w, 1)->setFocus(Qt::TabFocusReason);
        names(w)->setEditText(before);
        // Aimed at the line edit inside the combo box, where a user clicks to type. Unlike arrival
        // by Tab, this must not open the list.
        QTest::mouseClick(names(w)->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(focusName(), QStringLiteral("Text2"));
        EXPECT_EQ(names(w)->currentText(), before);
        EXPECT_FALSE(names(w)->view()->isVisible());
    }
    // The focus is still in the name box from the last click. Had جنوب been put there, the typed
    // name would join it and the look-up would miss code 32.
    names(w)->setEditText(QString());
    ui::type(QStringLiteral("شمال\r"));
    EXPECT_EQ(box(w, 1)->text(), QStringLiteral("32")) << "the typed name alone is looked up";
}

// The postal code's caption is Label12 and the registration number's Label11, each on its
// box's row at the box's right.
TEST_F(DealerWindow, CaptionsCarryTheirOwnNamesBesideTheirBoxes)
{
    Form2& w = show();
    // The numbers cross over: Label12 belongs to Text11 and Label11 to Text12, so pairing them by
    // number would swap the two captions.
    const struct {
        const char* label;
        const char* caption;
        const char* box;
    } cases[] = {
        {"Label12", "کد پستي", "Text11"},
        {"Label11", "شماره ثبت", "Text12"},
        {"Label10", "تاريخ ثبت", "Mask1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* label = ui::find<QLabel>(&w, QString::fromLatin1(c.label));
        auto* box = ui::find<QWidget>(&w, QString::fromLatin1(c.box));
        EXPECT_EQ(label->text(), QString::fromUtf8(c.caption));
        // Qt gives geometry relative to the parent widget, so these comparisons hold only while
        // label and box share a parent.
        EXPECT_EQ(label->geometry().top(), box->geometry().top());
        EXPECT_GT(label->geometry().left(), box->geometry().right());
    }
}

// The registration date has no Enter road: clicked into or reached by Tab, it takes the digits
// from its first place.
TEST_F(DealerWindow, TheRegistrationDateTakesTheDateHoweverItIsReached)
{
    // The window and box are passed by name and show() is not called here; the shared helper does
    // the typing and checking.
    typeIntoEachBox({{"Form2", "Mask1", nullptr}});
}
