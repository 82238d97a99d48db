/*
 * Drives the window Form25 through its own boxes and buttons and compares what it shows with the
 * rows of the serial table. The helpers find widgets by object name, and shown() and serials()
 * list code, name, province, city and head of numbering in the same order, so boxes and rows can
 * be compared directly. Answers to message boxes are queued in prompter before the click that
 * raises the question, and the recorded boxes are read afterwards. The record keeps growing, so a
 * test clears it before counting again.
 */
#include "support/window_fixture.h"

#include "masterdata/plate_serial_window.h"
#include "platform/toolkit/prompter.h"

using velmar_test::WindowTest;
using masterdata::Form25;

namespace {

class PlateSerialWindow : public WindowTest {
protected:
    Form25& show() { return open<Form25>(); }
    // The number is part of the object name, so box(w, 3) finds "Text3". The name box "Text2" is a
    // combo box and has to be reached through names().
    QLineEdit* box(Form25& w, int n) { return ui::find<QLineEdit>(&w, QStringLiteral("Text%1").arg(n)); }
    QComboBox* names(Form25& w) { return ui::find<QComboBox>(&w, QStringLiteral("Text2")); }
    QPushButton* button(Form25& w, int n) { return ui::find<QPushButton>(&w, QStringLiteral("Command%1").arg(n)); }
    // Code, name, province, city, head of numbering as the window shows them.
    QStringList shown(Form25& w)
    {
        // The last two boxes are numbered against the reading order: the city is Text5 and the
        // head of numbering Text4.
        return {box(w, 1)->text(), names(w)->currentText(), box(w, 3)->text(), box(w, 5)->text(), box(w, 4)->text()};
    }
    QList<QStringList> serials()
    {
        // Ordering by rowid keeps the rows in the order they were added, so index 0 is the first
        // series added and last() the newest one.
        return rows(QStringLiteral("select serial_code, serial_Name, ostan, city_name, officer from serial order by rowid"));
    }
    // Takes the five values in the order serials() returns them. All five must be given, since v
    // is indexed up to 4 without a check.
    void addSerial(const QStringList& v)
    {
        stores.insert(QStringLiteral("serial"), {{QStringLiteral("serial_code"), v[0]},
                                                 {QStringLiteral("serial_Name"), v[1]},
                                                 {QStringLiteral("ostan"), v[2]},
                                                 {QStringLiteral("city_name"), v[3]},
                                                 {QStringLiteral("officer"), v[4]}});
    }
};

// A new series from the keyboard: a new name goes to the code box, a new code to the province
// box, and Enter runs province, city, head of numbering, save, selecting each box's text.
TEST_F(PlateSerialWindow, NewSeriesAlongTheEnterRoad)
{
    addSerial({"11", "ايران 11", "تهران", "تهران", "سرهنگ احمدي"});
    Form25& w = show();
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    // A leftover code, there to show that entering a new name empties the code box.
    box(w, 1)->setText(QStringLiteral("old"));
    ui::type(QStringLiteral(" ايران 22 \r"));
    EXPECT_EQ(box(w, 1)->text(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    ui::type(QStringLiteral("22 \r"));
    EXPECT_EQ(focusName(), QStringLiteral("Text3"));

    // Gives the next boxes some old text. With empty boxes, the check for selected text below
    // would compare two empty strings and prove nothing.
    box(w, 5)->setText(QStringLiteral("قبلي"));
    box(w, 4)->setText(QStringLiteral("قبلي"));
    struct Step {
        QString typed, next;
    };
    for (const Step& s : {Step{QStringLiteral(" خراسان "), QStringLiteral("Text5")},
                          Step{QStringLiteral("مشهد "), QStringLiteral("Text4")},
                          Step{QStringLiteral(" سرگرد كريمي"), QStringLiteral("Command1")}}) {
        SCOPED_TRACE(s.next.toStdString());
        ui::type(s.typed + u'\r');
        EXPECT_EQ(focusName(), s.next);
        // The last step ends on the save button, where the cast gives null and the selection check
        // is skipped.
        if (auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            EXPECT_EQ(next->selectedText(), next->text()) << "arrives with its whole text selected";
    }
    ui::enter(); // on the save button
    // The code "22 " is new, so the save goes through without the overwrite question.
    EXPECT_TRUE(prompter.boxes().isEmpty());
    // The code keeps the blank typed after it, while the name and the other three values are
    // stored without their outer blanks.
    EXPECT_EQ(serials().last(),
              (QStringList{"22 ", "ايران 22", "خراسان", "مشهد", "سرگرد كريمي"}));
    EXPECT_EQ(shown(w), QStringList(5, QString()));
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    // The saved name is in the list without the blanks it was typed with, so the list was filled
    // again from the table.
    EXPECT_EQ(items(names(w)), (QStringList{"ايران 11", "ايران 22"}));
}

// Both look-ups show the series' province, city and head of numbering, so a save right after
// one writes that series' own values back, not what the boxes held before.
TEST_F(PlateSerialWindow, LookUpsShowTheWholeSeriesAndASaveAfterThemKeepsIt)
{
    addSerial({"11", "ايران 11", "تهران", "تهران", "سرهنگ احمدي"});
    // Quotes in the code and the name show that both look-ups and the save treat them as data and
    // not as the end of an SQL text.
    addSerial({"O'5", "ايران 'پنج'", "فارس", "شيراز", ""});
    // The helper stores an empty text, so the null is set by a statement of its own. The doubled
    // quote is SQL's way to write the one in O'5.
    stores.sql().execute(QStringLiteral("update serial set officer = null where serial_code = 'O''5'"));
    struct Case {
        const char* by;
        QString typed;
        QStringList shown;
    };
    // The third case finds its row in spite of the blanks, and the name box keeps them as typed.
    // Looking up the same series by code shows the stored name instead.
    const QList<Case> cases = {
        {"Text2", QStringLiteral("ايران 11"), {"11", "ايران 11", "تهران", "تهران", "سرهنگ احمدي"}},
        {"Text1", QStringLiteral("11"), {"11", "ايران 11", "تهران", "تهران", "سرهنگ احمدي"}},
        {"Text2", QStringLiteral(" ايران 'پنج' "), {"O'5", " ايران 'پنج' ", "فارس", "شيراز", ""}},
        {"Text1", QStringLiteral("O'5"), {"O'5", "ايران 'پنج'", "فارس", "شيراز", ""}},
    };
    const QList<QStringList> before = serials();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Form25& w = show();
        closePopups();
        // Leftovers the look-up must replace, even where the stored value is null: a box left
        // alone would still show this text and the save would write it.
        for (int n : {3, 4, 5})
            box(w, n)->setText(QStringLiteral("مانده"));
        if (QString::fromLatin1(c.by) == u"Text2")
            names(w)->setEditText(QString());
        typeInto(ui::find<QWidget>(&w, QString::fromLatin1(c.by)), c.typed + u'\r');
        EXPECT_EQ(shown(w), c.shown);
        EXPECT_EQ(focusName(), QString::fromLatin1(c.by)) << "the focus stays";

        prompter.answer(platform::toolkit::vbYes);
        ui::click(button(w, 1));
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("آيا مايل به تغيير اطلاعات هستيد؟"));
        EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("تغيير در اطلاعات"));
        EXPECT_EQ(prompter.boxes()[0].flags, 260);
        prompter.clear();
        w.Unload();
    }
    // Apart from the null, four confirmed overwrites must leave both rows as they were. This also
    // proves that the blanks typed around the second name were not stored.
    QList<QStringList> after = before;
    after[1][4] = QString(); // the empty head of numbering is saved as the empty box
    EXPECT_EQ(serials(), after);

    // A code no series has: the focus goes on to the province box, which keeps its text.
    Form25& w = show();
    box(w, 3)->setText(QStringLiteral("مانده"));
    typeInto(box(w, 1), QStringLiteral("99\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Text3"));
    EXPECT_EQ(box(w, 3)->text(), QStringLiteral("مانده"));
}

TEST_F(PlateSerialWindow, OverwriteNoAndDeleteAnswers)
{
    addSerial({"11", "ايران 11", "تهران", "تهران", "الف"});
    addSerial({"12", "ايران 12", "تهران", "كرج", "ب"});
    Form25& w = show();
    closePopups();
    box(w, 1)->setText(QStringLiteral("11"));
    // The code belongs to an existing series but the name differs, so a save would change the row.
    // Answering No must leave both the row and the typed text alone.
    names(w)->setEditText(QStringLiteral("تغيير"));
    prompter.answer(platform::toolkit::vbNo);
    ui::click(button(w, 1));
    EXPECT_EQ(serials()[0][1], QStringLiteral("ايران 11"));
    EXPECT_EQ(shown(w).mid(0, 2), (QStringList{"11", "تغيير"}));

    struct Case {
        QString code;
        int answer;
        QStringList codesLeft;
    };
    // The cases share one table and build on each other: No deletes nothing, Yes for the unknown
    // 77 finds nothing to delete, and only the last one removes 11.
    for (const Case& c : {Case{QStringLiteral("11"), platform::toolkit::vbNo, {"11", "12"}},
                          Case{QStringLiteral("77"), platform::toolkit::vbYes, {"11", "12"}},
                          Case{QStringLiteral("11"), platform::toolkit::vbYes, {"12"}}}) {
        SCOPED_TRACE(c.code.toStdString());
        prompter.clear();
        closePopups();
        box(w, 1)->setText(c.code);
        // A marker that tells whether the window was emptied. Yes empties it even for 77, where no
        // row was deleted.
        box(w, 5)->setText(QStringLiteral("شهر"));
        prompter.answer(c.answer);
        ui::click(button(w, 2));
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("آيا مايل به حذف اطلاعات هستيد؟"));
        EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("حذف اطلاعات"));
        QStringList codes;
        for (const QStringList& row : serials())
            codes << row[0];
        EXPECT_EQ(codes, c.codesLeft);
        const bool yes = c.answer == platform::toolkit::vbYes;
        EXPECT_EQ(box(w, 5)->text(), yes ? QString() : QStringLiteral("شهر"));
        if (yes) {
            EXPECT_EQ(focusName(), QStringLiteral("Text2"));
            EXPECT_EQ(names(w)->count(), codes.size()) << "the list is read again";
        }
    }
}

TEST_F(PlateSerialWindow, SaveWithoutACodeOrRefusedKeepsTheBoxes)
{
    Form25& w = show();
    for (const QString& code : {QString(), QStringLiteral("5")}) {
        SCOPED_TRACE(code.toStdString());
        // Only the second pass refuses writes, and nothing lifts the refusal again, so the empty
        // code has to come first.
        if (!code.isEmpty())
            refuseWrites(QStringLiteral("serial"));
        closePopups();
        box(w, 1)->setText(code);
        names(w)->setEditText(QStringLiteral("ايران 5"));
        box(w, 3)->setText(QStringLiteral("گيلان"));
        prompter.clear();
        prompter.answer(platform::toolkit::vbOK);
        ui::click(button(w, 1));
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].flags, 0);
        // Compares two truth values: the empty code must bring exactly this message, and the
        // refused write of "5" must bring a different one.
        EXPECT_EQ(prompter.boxes()[0].text == QStringLiteral("اطلاعات ناقص است"), code.isEmpty());
        EXPECT_EQ(shown(w).mid(0, 3), (QStringList{code, "ايران 5", "گيلان"}));
        EXPECT_TRUE(serials().isEmpty());
    }
}

} // namespace
