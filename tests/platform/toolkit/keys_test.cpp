/*
 * Sends keys to a small data-entry window and checks which handlers see each key, in what order
 * and with what code. KeyWindow's handlers append a line to its log; a test types through the ui
 * helpers, then compares the log, the boxes' text and the focus. The window is fetched with
 * forms::get and may have been loaded already, so open() sets the switches first and then unloads
 * and shows it, because Form_Load is where the switches reach the form. Key handlers take the code
 * by reference, which is how a handler swallows or replaces a key.
 */
#include "toolkit_fixture.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/key_router.h"
#include "support/ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace platform::toolkit;

namespace {

// A data-entry window that logs what its handlers see.
class KeyWindow : public Form {
public:
    QStringList log;
    // Read only in Form_Load, like escUnloads: a change made while the window is loaded does
    // nothing until it loads again.
    bool preview = true;
    bool escUnloads = true;
    // No character has the code -1, so by default neither handler swallows anything.
    int swallowInForm = -1;    // Form_KeyPress sets this character to 0
    int swallowInControl = -1; // Text1_KeyPress sets this character to 0
    int replaceWith = 0;       // Text1_KeyPress types this character instead
    int gotFocus2 = 0;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void buildControls(QWidget* body) override
    {
        Text1 = control<QLineEdit>(body, QStringLiteral("Text1"));
        Text2 = control<QLineEdit>(body, QStringLiteral("Text2"));
        Combo1 = comboBox(body, QStringLiteral("Combo1"));
        Combo1->addItems({QStringLiteral("آبی"), QStringLiteral("سبز"), QStringLiteral("قرمز")});
        // Adding rows to an empty combo box makes the first one current and shows it; emptying the
        // edit text lets the box start blank.
        Combo1->setEditText({});
        Command1 = control<QPushButton>(body, QStringLiteral("Command1"));
        place(Text1, 0, 0, 1500, 300);
        place(Text2, 0, 450, 1500, 300);
        place(Combo1, 0, 900, 1500, 300);
        place(Command1, 0, 1350, 1000, 450);

        // The swallow test comes first, so a swallowed character is never replaced. Enter moves
        // the focus and keeps its code, even while replaceWith is set; other characters become
        // replaceWith when it is not 0.
        onKeyPress(Text1, [this](int& KeyAscii) {
            log << QStringLiteral("Text1_KeyPress %1").arg(KeyAscii);
            if (KeyAscii == swallowInControl)
                KeyAscii = 0;
            else if (KeyAscii == 13)
                setFocusTo(Text2);
            else if (replaceWith)
                KeyAscii = replaceWith;
        });
        onGotFocus(Text2, [this] { ++gotFocus2; });
        onKeyPress(Combo1, [this](int& KeyAscii) { log << QStringLiteral("Combo1_KeyPress %1").arg(KeyAscii); });
        // Opens the list whenever the box gets the focus; the last test here depends on it.
        onGotFocus(Combo1, [this] { dropDownNext(Combo1); });
        onClick(Command1, [this] { log << QStringLiteral("Command1_Click"); });
    }
    void Form_Load() override
    {
        setKeyPreview(preview);
        setEscUnloads(escUnloads);
    }
    void Form_KeyDown(int& KeyCode, int Shift) override
    {
        // Logged before the base handler runs, because that one takes KeyCode by reference and
        // could change it; the log holds the code as it arrived.
        log << QStringLiteral("Form_KeyDown %1 %2").arg(KeyCode).arg(Shift);
        Form::Form_KeyDown(KeyCode, Shift);
    }
    void Form_KeyPress(int& KeyAscii) override
    {
        log << QStringLiteral("Form_KeyPress %1").arg(KeyAscii);
        if (KeyAscii == swallowInForm)
            KeyAscii = 0;
    }
};

class KeyRouting : public ToolkitTest {
protected:
    // Returns the window shown, active and with an empty log. The log is cleared last so that it
    // holds only what the test does afterwards. The swallow settings, replaceWith and gotFocus2
    // are not reset here.
    KeyWindow& open(bool preview = true, bool escUnloads = true)
    {
        auto& w = forms::get<KeyWindow>();
        w.preview = preview;
        w.escUnloads = escUnloads;
        w.Unload(); // load again with the preview asked for
        w.Show();
        ui::activate(&w);
        w.log.clear();
        return w;
    }
};

TEST_F(KeyRouting, WindowSeesKeyDownAndKeyPressBeforeTheControl)
{
    KeyWindow& w = open();
    ui::type(w.Text1, QStringLiteral("a"));
    // Key down carries the code of the key, 65 for the A key in either case, while key press
    // carries the character, 97 for a small a.
    EXPECT_EQ(w.log, (QStringList{QStringLiteral("Form_KeyDown 65 0"), QStringLiteral("Form_KeyPress 97"),
                                  QStringLiteral("Text1_KeyPress 97")}));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("a"));

    KeyWindow& quiet = open(false);
    ui::type(quiet.Text1, QStringLiteral("a"));
    // Without the preview the window's two handlers stay silent, but the control's own handler
    // still runs.
    EXPECT_EQ(quiet.log, QStringList{QStringLiteral("Text1_KeyPress 97")});
}

TEST_F(KeyRouting, VbCodesOfKeys)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString expected; // the log of one press in Text1 after the window's handlers
    };
    // Shift counts 1, Ctrl 2 and Alt 4, so Ctrl+Alt gives 6. The keypad 5 has its own key code,
    // 101, but types the ordinary character 53, and the keypad modifier adds nothing to Shift. A
    // Persian letter has key code 0 and arrives as its Unicode value: U+0633 is 1587. Keys that
    // type no character log no key press.
    const QList<Case> cases = {
        {Qt::Key_Escape, {}, QString(QChar(27)), QStringLiteral("Form_KeyDown 27 0")}, // closes the window
        {Qt::Key_Backspace, {}, QStringLiteral("\b"), QStringLiteral("Form_KeyDown 8 0|Form_KeyPress 8|Text1_KeyPress 8")},
        {Qt::Key_F4, {}, {}, QStringLiteral("Form_KeyDown 115 0")},
        {Qt::Key_Down, {}, {}, QStringLiteral("Form_KeyDown 40 0")},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), QStringLiteral("Form_KeyDown 65 1|Form_KeyPress 65|Text1_KeyPress 65")},
        {Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"), QStringLiteral("Form_KeyDown 101 0|Form_KeyPress 53|Text1_KeyPress 53")},
        {Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, {}, QStringLiteral("Form_KeyDown 83 6")},
        {0x0633, {}, QStringLiteral("س"), QStringLiteral("Form_KeyDown 0 0|Form_KeyPress 1587|Text1_KeyPress 1587")},
    };
    for (const Case& c : cases) {
        // Opened anew for each row, since the Esc row leaves the window closed.
        KeyWindow& w = open();
        ui::key(w.Text1, c.key, c.modifiers, c.text);
        EXPECT_EQ(w.log.join(u'|'), c.expected) << "key " << c.key;
    }
}

TEST_F(KeyRouting, KeyAsciiSetToZeroSwallowsTheKeyAndAnotherCodeReplacesIt)
{
    KeyWindow& w = open();
    w.swallowInForm = 'x';
    w.swallowInControl = 'y';
    w.replaceWith = 'B';
    // x is set to 0 by the window, y by Text1, and b passes both tests and becomes B, so one
    // character is left of three.
    ui::type(w.Text1, QStringLiteral("xyb"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("B"));
    // The window swallowed x before the control saw it.
    EXPECT_FALSE(w.log.contains(QStringLiteral("Text1_KeyPress 120")));
    // Text1 logs a character before setting it to 0, so the y it swallowed still shows in the log.
    EXPECT_TRUE(w.log.contains(QStringLiteral("Text1_KeyPress 121")));
}

TEST_F(KeyRouting, EnterMovesOnThroughTheHandlerAndClicksAFocusedButton)
{
    KeyWindow& w = open();
    // The carriage return reaches Text1 as 13 and its handler moves the focus, so the rest of the
    // same string lands in Text2.
    ui::type(w.Text1, QStringLiteral("12\r34"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("12"));
    EXPECT_EQ(w.Text2->text(), QStringLiteral("34"));
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);

    w.log.clear();
    setFocusTo(w.Command1);
    ui::enter();
    // The window's handlers see Enter first, then the focused button turns it into a click.
    EXPECT_EQ(w.log, (QStringList{QStringLiteral("Form_KeyDown 13 0"), QStringLiteral("Form_KeyPress 13"),
                                  QStringLiteral("Command1_Click")}));
}

// A box keeping the last number for the next entry, the caret at its end: the focus brought by
// the window's Enter handler or by Tab lets the next number typed take its place; a click places
// the caret where it falls, beside the number kept.
TEST_F(KeyRouting, TheFocusBroughtByEnterOrTabLetsTypingReplaceTheTextKept)
{
    const QString kept = QStringLiteral("7024901");
    const struct Road {
        const char* how;
        std::function<void(KeyWindow&)> arrive;
        bool replaces;
    } roads[] = {
        {"Enter", [](KeyWindow& w) { ui::type(w.Text1, QStringLiteral("\r")); }, true},
        {"Tab", [](KeyWindow& w) { ui::arrive(w.Text2, ui::Arrival::Tab); }, true},
        {"a click", [](KeyWindow& w) { ui::arrive(w.Text2, ui::Arrival::Click, w.Text1); }, false},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.how);
        KeyWindow& w = open();
        // The number is typed first and the focus then sent to Text1, so that each arrival is a
        // real change of focus into a box that already holds text.
        setFocusTo(w.Text2);
        ui::type(kept);
        setFocusTo(w.Text1);
        r.arrive(w);
        ASSERT_EQ(QApplication::focusWidget(), w.Text2);
        ui::type(QStringLiteral("7024902"));
        // Replacing leaves the 7 new characters; a click keeps the old ones too, 7 + 7 = 14. Only
        // the length is checked there, because the order depends on where the caret fell.
        if (r.replaces)
            EXPECT_EQ(w.Text2->text(), QStringLiteral("7024902"));
        else
            EXPECT_EQ(w.Text2->text().size(), 14) << w.Text2->text().toStdString();
    }
}

TEST_F(KeyRouting, EscHandledByTheWindowClosesItAndTheKeyGoesNoFurther)
{
    KeyWindow& w = open();
    ui::type(w.Text1, QStringLiteral("ab"));
    ui::esc(w.Text1);
    EXPECT_FALSE(w.isLoaded());
    // Key down being the last entry shows that no key press with 27 followed it.
    EXPECT_EQ(w.log.last(), QStringLiteral("Form_KeyDown 27 0"));

    // A window that does not ask for it sees Esc and stays.
    KeyWindow& stays = open(true, false);
    ui::esc(stays.Text1);
    EXPECT_TRUE(stays.isLoaded());
    // Only the first entry is checked: this window stays open, so more may be logged after the key
    // down.
    EXPECT_EQ(stays.log.first(), QStringLiteral("Form_KeyDown 27 0"));
    stays.Unload();
}

TEST_F(KeyRouting, GotFocusRunsWhenTheControlGetsTheFocusNotWhenItsWindowComesBack)
{
    KeyWindow& w = open();
    setFocusTo(w.Text2);
    // Expects exactly 1, so the count must still be 0 when the test starts.
    EXPECT_EQ(w.gotFocus2, 1);
    setFocusTo(w.Text1);
    setFocusTo(w.Text2);
    EXPECT_EQ(w.gotFocus2, 2);

    // Takes the activation away and lets the events run, so that the next step brings the window
    // back. Focus then returns to Text2 without its handler running, and the count stays at 2.
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    ui::activate(&w);
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);
    EXPECT_EQ(w.gotFocus2, 2);
}

TEST_F(KeyRouting, AListOpenedOnFocusKeepsTheKeyboardAsTheComboBoxDoes)
{
    struct Case {
        QString typed;    // while the list is open, before Enter
        QString expected; // the box's text after Enter
    };
    const QList<Case> cases = {
        {{}, QStringLiteral("آبی")},                  // the row the focus moved to
        {QStringLiteral("سب"), QStringLiteral("سبز")}, // the list follows the typed text
        {QStringLiteral("زرد"), QStringLiteral("زرد")}, // no such row: the typed text stays
    };
    for (const Case& c : cases) {
        KeyWindow& w = open();
        setFocusTo(w.Combo1);
        ASSERT_TRUE(w.Combo1->view()->isVisible()) << "the list opens when the box gets the focus";
        ui::type(c.typed);
        ui::enter();
        EXPECT_FALSE(w.Combo1->view()->isVisible());
        EXPECT_EQ(w.Combo1->currentText(), c.expected) << c.typed.toStdString();
        EXPECT_EQ(w.log.last(), QStringLiteral("Combo1_KeyPress 13")) << c.typed.toStdString();
        // Enter both closes the list and reaches the window and the box. A count of 1 shows that
        // the key is not routed a second time on its way through the open list.
        EXPECT_EQ(w.log.count(QStringLiteral("Form_KeyDown 13 0")), 1);
        EXPECT_EQ(QApplication::focusWidget(), w.Combo1);
    }
}

} // namespace
