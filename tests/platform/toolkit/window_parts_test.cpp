#include "platform/toolkit/controls.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/window_parts.h"
#include "platform/core/rtl_text.h"
#include "toolkit_fixture.h"
#include "support/scripted_prompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform::toolkit;

namespace {

// Parts are placed in twips; a caption longer than its place grows rather than lose letters;
// a colour given paints, one left out keeps the style's.
TEST(WindowParts, PlacedInTwipsCaptionsGrowAndColoursAreOptional)
{
    QWidget body;
    QLabel* l = label(&body, QStringLiteral("Label1"), QStringLiteral("كد محصول و نام كامل آن در سند"), 1500, 300, 150, 150);
    EXPECT_EQ(l->pos(), QPoint(100, 20));
    EXPECT_GE(l->width(), l->sizeHint().width());
    EXPECT_EQ(body.findChild<QLabel*>(QStringLiteral("Label1")), l);

    QLineEdit* plain = textBox(&body, QStringLiteral("Text1"), 0, 0, 1500, 375, 5);
    QLineEdit* tinted = textBox(&body, QStringLiteral("Text2"), 0, 600, 1500, 375, 0, QColor(1, 2, 3));
    EXPECT_EQ(plain->maxLength(), 5);
    EXPECT_EQ(plain->geometry(), QRect(0, 0, 100, 25));
    EXPECT_EQ(plain->palette().color(QPalette::Base), QLineEdit().palette().color(QPalette::Base));
    EXPECT_EQ(tinted->palette().color(QPalette::Base), QColor(1, 2, 3));
}

// A locked box shows the window behind it, an editable one its own colour, so the two never look
// alike; unlocked, a box is filled again.
TEST(WindowParts, LockedBoxesLookApartFromEditableOnes)
{
    QWidget body;
    const QColor window(255, 255, 192), box(239, 245, 235);
    paintBody(&body, window);
    body.resize(200, 100);
    QLineEdit* editable = textBox(&body, QStringLiteral("Text1"), 0, 0, 1500, 375, 0, box);
    QLineEdit* locked = textBox(&body, QStringLiteral("Text2"), 0, 600, 1500, 375, 0, box);
    locked->setReadOnly(true);
    // A point inside each box, clear of its frame and text.
    auto inside = [&body](QLineEdit* b) {
        return body.grab().toImage().pixelColor(b->geometry().center() + QPoint(b->width() / 4, 0));
    };
    EXPECT_EQ(inside(editable), box);
    EXPECT_EQ(inside(locked), window);
    locked->setReadOnly(false);
    EXPECT_EQ(inside(locked), box);
}

TEST(WindowParts, TabOrderFollowsTheIndexesAndConfirmIsYesOnly)
{
    QWidget body;
    QPushButton* a = button(&body, QStringLiteral("A"), QStringLiteral("a"), 0, 0, 600, 300);
    QPushButton* b = button(&body, QStringLiteral("B"), QStringLiteral("b"), 0, 0, 600, 300);
    QPushButton* c = button(&body, QStringLiteral("C"), QStringLiteral("c"), 0, 0, 600, 300);
    tabOrderByIndex({{2, a}, {0, c}, {1, b}});
    QList<QWidget*> order; // the buttons in focus-chain order, from c
    for (QWidget* w = c; order.size() < 3; w = w->nextInFocusChain())
        if (qobject_cast<QPushButton*>(w))
            order << w;
    EXPECT_EQ(order, (QList<QWidget*>{c, b, a}));

    ScriptedPrompter prompter;
    prompter.answer(vbYes).answer(vbNo);
    EXPECT_TRUE(confirm(QStringLiteral("q"), QStringLiteral("t")));
    EXPECT_FALSE(confirm(QStringLiteral("q"), QStringLiteral("t")));
    EXPECT_EQ(prompter.boxes()[0].flags, vbYesNo | vbDefaultButton2);
    EXPECT_EQ(prompter.boxes()[0].title, QStringLiteral("t"));
}

} // namespace

namespace {

// Each caption twice: as written, and as it should look.
class CaptionWindow : public Form {
public:
    static inline QList<std::pair<QString, QString>> captions;
    QList<std::pair<QLabel*, QLabel*>> labels;

protected:
    void buildControls(QWidget* body) override
    {
        setFont(uiFont(8.25));
        int top = 0;
        for (const auto& [written, shown] : captions) {
            QLabel* asWritten = label(body, QStringLiteral("Label%1").arg(labels.size()), written, 3000, top, 2000, 500);
            auto* reference = control<QLabel>(body, QStringLiteral("Shown%1").arg(labels.size()));
            reference->setText(shown);
            reference->setAlignment(asWritten->alignment());
            reference->setGeometry(asWritten->geometry().translated(-asWritten->x(), 0));
            labels << std::pair{asWritten, reference};
            top += 600;
        }
    }
};

using Captions = ToolkitTest;

} // namespace

// A Persian caption written with its colon or period first (for a left-to-right box) shows that
// mark at its line's end, where the prints put it, whatever made the label; the label keeps its
// text as written. Other captions show as written.
TEST_F(Captions, ShowALeadingMarkAtTheEndOfTheirPersianLine)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral(":شماره مجوز"), QStringLiteral("شماره مجوز:")},
        {QStringLiteral(":تعداد موتور"), QStringLiteral("تعداد موتور:")},
        {QStringLiteral(".احتراما ارسال ميگردد"), QStringLiteral("احتراما ارسال ميگردد.")},
        {QStringLiteral(": تاريخ"), QStringLiteral("تاريخ:")},
        {QStringLiteral("::كد"), QStringLiteral("كد::")},
        {QStringLiteral(":از تاريخ\n.تا تاريخ"), QStringLiteral("از تاريخ:\nتا تاريخ.")},
        {QStringLiteral("شماره درخواست:"), QStringLiteral("شماره درخواست:")},
        {QStringLiteral(":Email"), QStringLiteral(":Email")},
        {QStringLiteral(".125"), QStringLiteral(".125")},
    };
    for (const auto& [written, shown] : cases)
        EXPECT_EQ(platform::rightToLeftOrder(written), shown) << written.toStdString();

    CaptionWindow::captions = cases;
    auto& w = forms::get<CaptionWindow>();
    w.Show();
    ASSERT_EQ(w.labels.size(), cases.size());
    for (const auto& [asWritten, reference] : w.labels) {
        SCOPED_TRACE(asWritten->text().toStdString());
        EXPECT_EQ(asWritten->size(), reference->size());
        EXPECT_EQ(asWritten->grab().toImage(), reference->grab().toImage());
    }
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(w.labels[i].first->text(), cases[i].first) << "the caption keeps its text";
}
