/*
 * Opens real message and input boxes and answers them with key presses, then checks the scripted
 * prompter that answers in their place. A real box blocks its caller, so each test queues a zero
 * timer first; it fires inside the box's own event loop, finds the box as the active modal widget,
 * inspects it and presses the key that closes it. What the timer saw goes into locals that are
 * checked once the call returns. A ScriptedPrompter takes over prompter() for as long as it lives,
 * and the free msgBox and inputBox functions are answered by it.
 */
#include "platform/toolkit/prompter.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform::toolkit;

namespace {

TEST(QtPrompter, ShowsTheButtonsIconAndAlignmentTheFlagsAskFor)
{
    struct Case {
        int flags;
        int key;
        int answer;
        QMessageBox::Icon icon;
        bool right;
        int buttons;
    };
    // The flags are sums: 260 is 256 (second button as default) + 4 (Yes and No), 524352 is 524288
    // (right-aligned) + 64 (information), and 524579 is 524288 + 256 + 32 (question) + 3 (Yes, No
    // and Cancel). Esc answers Cancel where there is one, and OK in a box with only OK.
    const QList<Case> cases = {
        {0, Qt::Key_Return, vbOK, QMessageBox::NoIcon, false, 1},
        {0, Qt::Key_Escape, vbOK, QMessageBox::NoIcon, false, 1},
        {260, Qt::Key_Return, vbNo, QMessageBox::NoIcon, false, 2}, // No is the default
        {4, Qt::Key_Return, vbYes, QMessageBox::NoIcon, false, 2},
        {524352, Qt::Key_Return, vbOK, QMessageBox::Information, true, 1},
        {524579, Qt::Key_Return, vbNo, QMessageBox::Question, true, 3}, // the second button
        {524579, Qt::Key_Escape, vbCancel, QMessageBox::Question, true, 3},
    };
    for (const Case& c : cases) {
        // Critical, left to right and 0 buttons are values no row expects, so the checks fail if
        // the timer never found the box.
        QMessageBox::Icon icon = QMessageBox::Critical;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QString title;
        int buttons = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            icon = box->icon();
            // QMessageBox has no accessor for its text label, so the label is found by the object
            // name Qt gives it.
            alignment = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->alignment();
            direction = box->layoutDirection();
            title = box->windowTitle();
            buttons = int(box->buttons().size());
            // Pressed last, because the key ends the box and everything must have been read by
            // then.
            QTest::keyClick(box, Qt::Key(c.key));
        });
        const int answer = QtPrompter().msgBox(QStringLiteral("آيا مايل به حذف اطلاعات هستيد؟"), c.flags,
                                               QStringLiteral("حذف اطلاعات"));
        EXPECT_EQ(answer, c.answer) << "flags " << c.flags;
        EXPECT_EQ(icon, c.icon) << "flags " << c.flags;
        EXPECT_EQ(bool(alignment & Qt::AlignRight), c.right) << "flags " << c.flags;
        EXPECT_EQ(buttons, c.buttons) << "flags " << c.flags;
        EXPECT_EQ(direction, Qt::RightToLeft);
        EXPECT_EQ(title, QStringLiteral("حذف اطلاعات"));
    }
}

TEST(QtPrompter, InputBoxGivesTheTypedTextOrNothingWhenCancelled)
{
    struct Case {
        QString typed;
        int key;
        QString answer;
    };
    // Esc drops what was typed and gives an empty text. QString's == treats null and empty as
    // equal, so this does not tell the two apart.
    const QList<Case> cases = {
        {QStringLiteral("0101"), Qt::Key_Return, QStringLiteral("0101")},
        {QStringLiteral("0101"), Qt::Key_Escape, QString()},
        {QString(), Qt::Key_Return, QStringLiteral("1")}, // the default text
    };
    for (const Case& c : cases) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* edit = dialog->findChild<QLineEdit*>();
            // An empty typed value means the edit is left alone, so the row with it gets the
            // default text back.
            if (!c.typed.isEmpty())
                edit->setText(c.typed);
            QTest::keyClick(edit, Qt::Key(c.key));
        });
        EXPECT_EQ(QtPrompter().inputBox(QStringLiteral("كد نماينده"), QStringLiteral("فيلتر گزارش"),
                                        QStringLiteral("1")),
                  c.answer);
    }
}

// Each box is wide enough for its whole title, in a desktop title bar's bold type beside the
// bar's icon and three buttons, and each button shows its caption whole inside the box. With
// the program's font, as the program runs. The boxes are saved for a look.
TEST(QtPrompter, BoxesShowTheirWholeTitleAndButtons)
{
    // The font is set for the whole application, so the old one is kept and put back at the end;
    // tests run later would otherwise measure with this one.
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Noto Sans Arabic"), 9));
    struct Case {
        bool input;
        QString text, title;
        int flags;
    };
    const QList<Case> cases = {
        {false, QStringLiteral("ثبت شد"), QStringLiteral("سيستم فروش"), vbOKOnly},
        {false, QStringLiteral("آيا مايل به تغيير اطلاعات هستيد؟"), QStringLiteral("سيستم فروش"), 524579},
        {false, QStringLiteral("ok"), QStringLiteral("ثبت اطلاعات نمايندگي هاي فروش"), vbYesNo | vbDefaultButton2},
        {true, QStringLiteral("لطفا نام راهور را وارد نمائيد"), QStringLiteral("تعيين نام راهور"), 0},
        {true, QStringLiteral("كد"), QStringLiteral("براي گرفتن اطلاعات يك نماينده"), 0},
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The checks sit inside the timer's function and would be skipped without a word if no box
        // were found; this flag turns that into a failure.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            QFont titleType = box->font();
            // Measures the title at 12 points or more and in bold, then adds four title-bar
            // heights, one for the icon and one for each of the three buttons.
            titleType.setPointSizeF(std::max(12.0, titleType.pointSizeF()));
            titleType.setBold(true);
            const int bar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            EXPECT_GE(box->width(), QFontMetrics(titleType).horizontalAdvance(box->windowTitle()) + 4 * bar);
            const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
            EXPECT_FALSE(buttons.isEmpty());
            for (QPushButton* b : buttons) {
                SCOPED_TRACE(b->text().toStdString());
                QStyleOptionButton option;
                option.initFrom(b);
                option.text = b->text();
                // Asks the style for the room left inside the button's frame, as the button's full
                // width would also count its borders.
                const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
                EXPECT_GE(inside.width(), b->fontMetrics().horizontalAdvance(b->text()));
                // The button's position is relative to its own parent, so it is mapped to the box
                // before the two are compared.
                EXPECT_TRUE(box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())));
            }
            box->grab().save(QDir::temp().filePath(QStringLiteral("velmar_box%1.png").arg(++shot)));
            QTest::keyClick(box, Qt::Key_Return);
        });
        if (c.input)
            QtPrompter().inputBox(c.text, c.title, QString());
        else
            QtPrompter().msgBox(c.text, c.flags, c.title);
        EXPECT_TRUE(seen);
    }
    QApplication::setFont(before);
}

TEST(ScriptedPrompter, RecordsEveryBoxAndAnswersInOrder)
{
    ScriptedPrompter script;
    // The calls below take these in turn: Yes for the first message, 0102 for the input box, No
    // for the second message.
    script.answer(vbYes).answerInput(QStringLiteral("0102")).answer(vbNo);
    EXPECT_EQ(msgBox(QStringLiteral("آيا مايل به تغيير اطلاعات هستيد؟"), 260, QStringLiteral("تغيير در اطلاعات")),
              vbYes);
    EXPECT_EQ(inputBox(QStringLiteral("شعبه"), QStringLiteral("انتخاب"), QStringLiteral("0")),
              QStringLiteral("0102"));
    EXPECT_EQ(msgBox(QStringLiteral("حذف؟"), 524579), vbNo);

    // An ASSERT, so that a wrong count ends the test before boxes() is indexed.
    ASSERT_EQ(script.boxes().size(), 3);
    EXPECT_EQ(script.boxes()[0].flags, 260);
    EXPECT_EQ(script.boxes()[0].title, QStringLiteral("تغيير در اطلاعات"));
    EXPECT_EQ(script.boxes()[1].kind, ScriptedPrompter::Box::Input);
    EXPECT_EQ(script.boxes()[1].defaultText, QStringLiteral("0"));
    EXPECT_EQ(script.texts().last(), QStringLiteral("حذف؟"));
}

TEST(ScriptedPrompter, FailsTheTestOnABoxNobodyExpected)
{
    // The macro passes only if its block makes exactly one non-fatal failure with the given text.
    // The unexpected box is that failure; the inner check must hold, since an answer other than No
    // would add a second one.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter script;
            EXPECT_EQ(msgBox(QStringLiteral("اطلاعات ناقص است"), 260), vbNo); // the harmless answer
        },
        "unexpected message box");
    // The queued Yes is for a message box, so the input box finds no answer. clear() then drops
    // it, because an answer left over is itself reported when the script ends, as the last case
    // shows.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter script;
            script.answer(vbYes);
            inputBox(QStringLiteral("كد"));
            script.clear();
        },
        "unexpected input box");
    EXPECT_NONFATAL_FAILURE({ ScriptedPrompter().answer(vbYes); }, "never asked for");
}

TEST(ScriptedPrompter, PutsBackThePrompterItReplaced)
{
    // Scripts nest: each puts back the prompter that was current when it was made, so they must
    // end in the reverse order of their making, as the scopes here ensure.
    Prompter* before = &prompter();
    {
        ScriptedPrompter outer;
        {
            ScriptedPrompter inner;
            EXPECT_EQ(&prompter(), &inner);
        }
        EXPECT_EQ(&prompter(), &outer);
    }
    EXPECT_EQ(&prompter(), before);
}

} // namespace
