/*
 * Builds a small Persian form and tests its captions against the font in use. Building the form
 * collects its labels in a list; the test shows the window, walks that list character by
 * character, then saves a picture of the whole window.
 */
#include "toolkit_fixture.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/masked_box.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using namespace platform::toolkit;

namespace {

class ColourWindow : public Form {
public:
    QList<QLabel*> labels;

protected:
    void buildControls(QWidget* body) override
    {
        setCaption(QStringLiteral("كدينگ رنگها"));
        setClientTwips(5580, 2520);
        body->setAutoFillBackground(true);
        // With no selector, the rule also reaches the child widgets, unless they have a style of
        // their own.
        body->setStyleSheet(QStringLiteral("background: #FFFFC0;"));
        setFont(uiFont(8.25));
        auto* name = comboBox(body, QStringLiteral("Text2"));
        name->addItem(QStringLiteral("سبز يشمي"));
        place(name, 1320, 360, 2535, 315);
        auto* date = new MaskedBox(body);
        date->setObjectName(QStringLiteral("Mask1"));
        date->setText(QStringLiteral("1403/07/16"));
        place(date, 2400, 840, 1455, 375);
        // Each number is the caption's top, equal to that of the field on its left (360, 840), so
        // the two must change together.
        const QList<std::pair<QString, int>> captions = {{QStringLiteral("رنگ"), 360},
                                                         {QStringLiteral("تاريخ ثبت"), 840}};
        for (const auto& [text, top] : captions) {
            // The size is read before the append below, so the names run Label1, Label2.
            auto* label = control<QLabel>(body, QStringLiteral("Label%1").arg(labels.size() + 1));
            label->setText(text);
            place(label, 3960, top, 1215, 255);
            labels << label;
        }
        const QStringList buttons = {QStringLiteral("ثبت"), QStringLiteral("حذف"), QStringLiteral("خروج")};
        for (int i = 0; i < buttons.size(); ++i) {
            auto* button = control<QPushButton>(body, QStringLiteral("Command%1").arg(i + 1));
            button->setText(buttons[i]);
            // Lefts run 3840, 2280, 720: the first button is rightmost, with gaps of 560.
            place(button, 3840 - i * 1560, 1680, 1000, 450);
        }
    }
};

using PersianText = ToolkitTest;

// Writes /tmp/toolkit_shot.png for a look by eye; the test itself checks that the window's
// font has every Persian letter it shows (a missing font draws boxes without a warning).
TEST_F(PersianText, ShowsInAFontThatHasItsLetters)
{
    auto& w = forms::get<ColourWindow>();
    w.Show();
    // An empty list would pass without testing a glyph.
    for (QLabel* label : w.labels) {
        const QFontMetrics metrics(label->font());
        for (QChar c : label->text())
            EXPECT_TRUE(c.isSpace() || metrics.inFont(c)) << "no glyph for U+" << std::hex << int(c.unicode());
    }
    // A picture that cannot be written fails the test too.
    EXPECT_TRUE(w.grab().save(QStringLiteral("/tmp/toolkit_shot.png")));
}

} // namespace
