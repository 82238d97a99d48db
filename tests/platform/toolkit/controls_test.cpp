/*
 * Checks the toolkit's controls from the outside: menu arrays and status panels in a main window,
 * then coded list items, combo boxes, option buttons, focus and text entry. The first group gets
 * its window from the forms registry through the ToolkitTest fixture, while the later tests build
 * a bare QWidget and put controls on it. Indexes need care: menu items go by the number they were
 * added with, status panels count from 1, and combo rows and option groups count from 0 with -1
 * for no choice. A bad index or name is expected to throw platform::Failure.
 */
#include "toolkit_fixture.h"

#include "platform/core/failure.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/fitting_delegate.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/mdi_host.h"
#include "platform/toolkit/menu_array.h"
#include "platform/toolkit/status_panels.h"
#include "platform/toolkit/text_list.h"
#include "support/ui.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyleOptionViewItem>

#include <functional>

using namespace platform::toolkit;

namespace {

// A main window with two menu arrays, where the items of the second sit in the sub-menu opened by
// item 1 of the first. It records the clicks and exposes the panels, so the tests can read both.
class MenuWindow : public MdiHost {
public:
    // Indexes in the order they were clicked, repeats included.
    QList<int> chosen;
    // Null until buildFrame has run.
    StatusPanels* panels = nullptr;

protected:
    void buildFrame() override
    {
        auto* reports = new MenuArray(QStringLiteral("allreports"), body());
        QMenu* base = reports->addSubmenu(1, QStringLiteral("گزارش اطلاعات پايه"), menuBar());
        auto* base1 = new MenuArray(QStringLiteral("allreports1"), body());
        // The indexes have gaps on purpose: they are keys, not positions, and the test asks for
        // the absent 3.
        for (int index : {1, 2, 4, 10})
            base1->add(index, QStringLiteral("گزارش %1").arg(index), base);
        // One handler serves the whole array and is told the index of the item clicked.
        base1->onClick([this](int index) { chosen << index; });
        // Panels are addressed from 1 in this order, so the texts go to 3 and 4. The second number
        // is the width, which the test reads back from panel 4 as 160.
        panels = new StatusPanels(statusBar(), {{StatusPanels::Style::Time, 80},
                                                {StatusPanels::Style::Date, 80},
                                                {StatusPanels::Style::Text, 80},
                                                {StatusPanels::Style::Text, 160}});
    }
};

using MenuArrays = ToolkitTest;

TEST_F(MenuArrays, ItemsAreFoundByArrayNameAndIndex)
{
    auto& w = forms::get<MenuWindow>();
    MenuArray* base1 = menuArray(&w, QStringLiteral("allreports1"));
    EXPECT_EQ(base1->indexes(), (QList<int>{1, 2, 4, 10}));
    base1->item(4)->setEnabled(false);

    // Item 10 is triggered before item 1, so the expected list proves click order and not index
    // order.
    base1->item(10)->trigger();
    base1->item(4)->trigger(); // denied: nothing happens
    base1->item(1)->trigger();
    EXPECT_EQ(w.chosen, (QList<int>{10, 1}));

    // The sub-menu opener belongs to its own array; disabling it closes off the sub-menu.
    QAction* opener = menuArray(&w, QStringLiteral("allreports"))->item(1);
    ASSERT_NE(opener->menu(), nullptr);
    // An item of the second array is found in the opener's menu, which ties the two arrays
    // together.
    EXPECT_TRUE(opener->menu()->actions().contains(base1->item(2)));
    opener->setEnabled(false);
    EXPECT_FALSE(opener->isEnabled());

    // An index in a gap and an unknown array name both throw; neither gives back a null the caller
    // would have to test for.
    EXPECT_THROW(base1->item(3), platform::Failure);
    EXPECT_THROW(menuArray(&w, QStringLiteral("allreports9")), platform::Failure);
}

TEST_F(MenuArrays, StatusPanelsKeepTimeAndDateAndTakeTexts)
{
    auto& w = forms::get<MenuWindow>();
    StatusPanels& panels = *w.panels;
    ASSERT_EQ(panels.count(), 4);
    // The time is passed in, so the result does not hang on the clock. 15:04:30 becomes "3:04 PM":
    // twelve hours, no seconds, no leading zero.
    panels.refresh(QDateTime(QDate(2024, 10, 7), QTime(15, 4, 30)));
    EXPECT_EQ(panels.text(1), QStringLiteral("3:04 PM"));
    EXPECT_EQ(panels.text(2), QStringLiteral("10/7/2024"));

    panels.setText(4, QStringLiteral("شركت زلوران"));
    // A second refresh must rewrite the time and date panels and leave the text of panel 4 alone.
    panels.refresh(QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    EXPECT_EQ(panels.text(4), QStringLiteral("شركت زلوران"));
    EXPECT_EQ(panels.text(2), QStringLiteral("1/1/2025"));
    EXPECT_EQ(panels.label(4)->width(), 160);
    // With four panels, 5 and 0 are the nearest indexes outside the range on either side.
    EXPECT_THROW(panels.setText(5, QStringLiteral("x")), platform::Failure);
    EXPECT_THROW(panels.text(0), platform::Failure);
}

TEST(CodedItems, CodeIsReadBackFromTheLeftOfTheItem)
{
    // Code and text are joined by four blanks. Reading back takes the first width characters and
    // drops the blanks around the code: width 5 on this item gives "12", and width 3 on "  7  ..."
    // gives "7". The code stays text, so "00123" keeps its zeros. An item shorter than the width,
    // or an empty one, is no error.
    EXPECT_EQ(codedItem(QStringLiteral("12"), QStringLiteral("آبی")), QStringLiteral("12    آبی"));
    struct Case {
        QString item;
        int width;
        QString code;
    };
    const QList<Case> cases = {
        {codedItem(QStringLiteral("12"), QStringLiteral("آبی")), 5, QStringLiteral("12")},
        {codedItem(QStringLiteral("00123"), QStringLiteral("هوندا")), 5, QStringLiteral("00123")},
        {QStringLiteral("  7  شيراز"), 3, QStringLiteral("7")},
        {QStringLiteral("4"), 3, QStringLiteral("4")},
        {QString(), 3, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemCode(c.item, c.width), c.code) << c.item.toStdString();
}

TEST(ComboBoxes, ListIndexFollowsTheChoiceAndTheTypedText)
{
    QWidget window;
    QComboBox* box = comboBox(&window, QStringLiteral("Combo1"));
    box->addItems({QStringLiteral("آبی"), QStringLiteral("سبز")});
    // Rows count from 0, so 1 is the second item.
    setListIndex(box, 1);
    EXPECT_EQ(listIndex(box), 1);
    EXPECT_EQ(box->currentText(), QStringLiteral("سبز"));

    ui::type(box, QStringLiteral("ی"));
    EXPECT_EQ(listIndex(box), -1) << "a typed text that is no row";
    EXPECT_EQ(box->count(), 2) << "Enter never adds the typed text to the list";
    ui::enter(box);
    EXPECT_EQ(box->count(), 2);

    // -1 is a valid index that clears both the choice and the text. The first index past the end,
    // 2 here, throws.
    setListIndex(box, -1);
    EXPECT_EQ(listIndex(box), -1);
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_THROW(setListIndex(box, 2), platform::Failure);
}

TEST(ComboBoxes, DropDownNextOpensTheListOnTheNextRow)
{
    QWidget window;
    QComboBox* box = comboBox(&window, QStringLiteral("Text2"));
    box->addItems({QStringLiteral("a"), QStringLiteral("b")});
    setListIndex(box, -1);
    window.show();
    // From no choice the index goes to 0, then 1, and then stays on the last row instead of
    // wrapping round.
    for (int expected : {0, 1, 1}) {
        dropDownNext(box);
        EXPECT_TRUE(box->view()->isVisible());
        EXPECT_EQ(listIndex(box), expected);
        // Closed again in each round, so the visibility check above sees a fresh opening and not
        // the previous one.
        box->hidePopup();
    }
}

TEST(OptionButtons, AGroupCanBeLeftWithNoOptionSelected)
{
    QWidget window;
    QList<QRadioButton*> group;
    for (int i = 1; i <= 3; ++i)
        group << control<QRadioButton>(&window, QStringLiteral("Option%1").arg(i));
    window.show();

    setOptionValue(group[0], true);
    EXPECT_EQ(checkedOption(group), 0);
    // Qt does not let the checked button of an auto-exclusive group be unchecked by a plain
    // setChecked(false), so this step needs setOptionValue. The clicks below check that the group
    // is still exclusive afterwards.
    setOptionValue(group[0], false);
    EXPECT_EQ(checkedOption(group), -1);
    ui::click(group[2]);
    ui::click(group[1]); // still one group: the click unselects the other
    EXPECT_EQ(checkedOption(group), 1);
    EXPECT_FALSE(group[2]->isChecked());

    // A check box takes and returns its value as a number, not as a bool.
    auto* check = control<QCheckBox>(&window, QStringLiteral("Check1"));
    setCheckValue(check, 1);
    EXPECT_EQ(checkValue(check), 1);
}

TEST(Focus, SetFocusFailsOnAControlThatCannotTakeIt)
{
    QWidget window;
    auto* shown = control<QLineEdit>(&window, QStringLiteral("Text1"));
    auto* hidden = control<QLineEdit>(&window, QStringLiteral("Text2"));
    auto* disabled = control<QLineEdit>(&window, QStringLiteral("Text3"));
    auto* label = control<QLabel>(&window, QStringLiteral("Label1"));
    window.show();
    // Hidden after the window is shown, so it is the control's own state that refuses the focus
    // and not the window's.
    hidden->hide();
    disabled->setEnabled(false);

    EXPECT_THROW(setFocusTo(nullptr), platform::Failure);
    EXPECT_THROW(setFocusTo(hidden), platform::Failure);
    EXPECT_THROW(setFocusTo(disabled), platform::Failure);
    // A QLabel is visible and enabled here, but its default focus policy takes no focus.
    EXPECT_THROW(setFocusTo(label), platform::Failure);
    EXPECT_NO_THROW(setFocusTo(shown));
    EXPECT_EQ(window.focusWidget(), shown);

    // The box itself is neither hidden nor disabled; it is refused because its window was never
    // shown.
    QWidget notShown;
    auto* box = control<QLineEdit>(&notShown, QStringLiteral("Text1"));
    EXPECT_THROW(setFocusTo(box), platform::Failure) << "a window loaded but not shown";
}

} // namespace

TEST(ComboItems, AddItemKeepsTheTypedTextAndChoosesNothing)
{
    QComboBox box;
    box.setEditable(true);
    // A plain QComboBox chooses its first row when an empty list is filled, which would replace
    // this typed text. AddItem has to prevent that.
    box.setEditText(QStringLiteral("12"));
    platform::toolkit::AddItem(&box, QStringLiteral("01    قرمز"));
    platform::toolkit::AddItem(&box, QStringLiteral("02    آبی"));
    EXPECT_EQ(box.currentText(), QStringLiteral("12"));
    EXPECT_EQ(platform::toolkit::listIndex(&box), -1);
    EXPECT_EQ(box.count(), 2);
    // Clear removes the typed text along with the rows.
    platform::toolkit::Clear(&box);
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(box.currentText().isEmpty());
}

TEST(ComboItems, ALongListBehavesAsTheListBoxItStandsFor)
{
    // The same steps on a plain list box and a long one must be seen alike.
    auto observe = [](bool longList) {
        // Each call builds its own window and box, so the two runs share no state.
        QWidget window;
        QComboBox* box = comboBox(&window, QStringLiteral("Text1"));
        if (longList)
            platform::toolkit::useLongList(box);
        window.show();
        QStringList seen;
        // Takes a snapshot of what a user or caller can see: the rows joined by "|", then the
        // current text, then the chosen index, parted by "#".
        auto note = [&] {
            QStringList rows;
            for (int i = 0; i < box->count(); ++i)
                rows << box->itemText(i);
            seen << rows.join(u'|') + u'#' + box->currentText() + u'#' + QString::number(listIndex(box));
        };
        box->setEditText(QStringLiteral("12"));
        // Two of these rows begin with a twelve, one in Persian digits and one as 120, yet neither
        // equals the typed "12". The first snapshot must therefore end in -1.
        AddItems(box, {QStringLiteral("3"), QStringLiteral("۱۲ ب ۳۴۵"), QStringLiteral("120")});
        note();
        AddItems(box, {QStringLiteral("7")});
        setListIndex(box, 1);
        note();
        // Removes the row that is chosen at that moment, where the two kinds of list could most
        // easily part ways.
        box->removeItem(1);
        note();
        dropDownNext(box);
        box->hidePopup();
        note();
        Clear(box);
        note();
        // Fills the list once more after Clear, to see that it starts afresh.
        AddItems(box, {QStringLiteral("5")});
        note();
        return seen;
    };
    EXPECT_EQ(observe(true), observe(false));
    // Pins one snapshot to a literal, since the comparison above would also hold if both lists
    // went wrong in the same way.
    EXPECT_EQ(observe(true).first(), QStringLiteral("3|۱۲ ب ۳۴۵|120#12#-1"));
}

namespace {

// A NUL or line break from the clipboard, a drop or a program never stays in a box of any
// kind, nor in a grid cell being edited; a tab does.
TEST(TextBoxes, TakeNoControlCharacters)
{
    QWidget window;
    auto* text = control<QLineEdit>(&window, QStringLiteral("Text1"));
    // An empty mask makes it behave as a plain text box; the next one keeps the default mask and
    // is tested separately at the end.
    auto* plainMasked = new MaskedBox(&window, QString());
    auto* dated = new MaskedBox(&window);
    QComboBox* combo = comboBox(&window, QStringLiteral("Combo1"));
    QStandardItemModel cells(1, 1);
    FittingDelegate delegate;
    QWidget* cellEditor = delegate.createEditor(&window, QStyleOptionViewItem(), cells.index(0, 0));
    // The NUL, the carriage return, the line feed and the escape character vanish without leaving
    // a blank, so the digits close up to 1234, and the tab before the 5 stays.
    const QString dirty = QStringLiteral("12") + QChar(0) + QStringLiteral("3\r\n4\t5") + QChar(0x1b);
    const QString clean = QStringLiteral("1234\t5");
    struct Box {
        const char* kind;
        QLineEdit* edit;
        QString expected;
    };
    const QList<Box> boxes = {{"text box", text, clean},
                              {"masked box without a mask", plainMasked, clean},
                              {"editable combo", combo->lineEdit(), clean},
                              {"grid cell editor", qobject_cast<QLineEdit*>(cellEditor), clean}};
    // The first two ways read the clipboard and the other two pass the text directly, so filtering
    // the paste alone would not be enough.
    const QList<std::pair<const char*, std::function<void(QLineEdit*)>>> ways = {
        {"Ctrl+V", [](QLineEdit* e) { ui::key(e, Qt::Key_V, Qt::ControlModifier); }},
        {"Paste", [](QLineEdit* e) { e->paste(); }},
        {"insert (a drop)", [&](QLineEdit* e) { e->insert(dirty); }},
        {"setText", [&](QLineEdit* e) { e->setText(dirty); }},
    };
    window.show();
    for (const Box& b : boxes) {
        for (const auto& [way, enter] : ways) {
            // The clipboard is filled and the box emptied in every round, so the text found
            // afterwards can only come from the way under test.
            QGuiApplication::clipboard()->setText(dirty);
            b.edit->clear();
            b.edit->setFocus();
            enter(b.edit);
            EXPECT_EQ(b.edit->text(), b.expected) << b.kind << ", " << way;
        }
    }
    // The combo must report the same filtered text as its inner editor.
    EXPECT_EQ(combo->currentText(), clean);
    // A date box keeps its mask and reads the digits around a NUL.
    QGuiApplication::clipboard()->setText(QStringLiteral("1403") + QChar(0) + QStringLiteral("0716"));
    dated->setFocus();
    // Pasting starts at the first place of the mask, so the first four digits must be the 1403
    // checked below.
    dated->setCursorPosition(0);
    dated->paste();
    EXPECT_FALSE(dated->text().contains(QChar(0)));
    EXPECT_EQ(dated->Text().left(4), QStringLiteral("1403"));
}

} // namespace
