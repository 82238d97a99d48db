/*
 * Checks the masked digit box by what Text() reads after typing, pasting, setting and clearing,
 * and by where typing starts for each way the focus can arrive. In that reading the separators
 * stay and unfilled places are blanks. A box made without a mask argument takes ####/##/##, while
 * an empty mask makes a plain text box. The tables make a new box for each row, so no text or
 * caret carries over. The focus tests also put a plain line edit in the window, so that the focus
 * has somewhere else to be before it comes to the box.
 */
#include "platform/core/failure.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/masked_box.h"
#include "support/ui.h"

#include "platform/core/vb.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

using platform::toolkit::MaskedBox;

namespace {

TEST(MaskedBox, TypedTextReadsAsVbReadsIt)
{
    struct Case {
        QString mask;
        QString typed;
        QString text;
    };
    // Digits fill the places in order and step over the separators: 14030 fills the year, passes
    // the slash and puts 0 in the month, leaving "1403/0 /  ". Persian and Arabic-Indic digits
    // read back as ASCII, even in a box without a mask. Rejected letters use up no place, so ab12
    // starts with 12.
    const QList<Case> cases = {
        {QStringLiteral("####/##/##"), {}, QStringLiteral("    /  /  ")},
        {QStringLiteral("####/##/##"), QStringLiteral("14030"), QStringLiteral("1403/0 /  ")},
        {QStringLiteral("####/##/##"), QStringLiteral("14030716"), QStringLiteral("1403/07/16")},
        {QStringLiteral("####/##/##"), QStringLiteral("۱۴۰۳۰۷۱۶"), QStringLiteral("1403/07/16")}, // Persian digits
        {QStringLiteral("####/##/##"), QStringLiteral("١٤٠٣"), QStringLiteral("1403/  /  ")},     // Arabic-Indic digits
        {QStringLiteral("####/##/##"), QStringLiteral("ab12"), QStringLiteral("12  /  /  ")},     // letters do not go in
        {QStringLiteral("####"), {}, QStringLiteral("    ")},
        {QStringLiteral("####"), QStringLiteral("1387"), QStringLiteral("1387")},
        {QString(), QStringLiteral("آزاد ۱۲"), QStringLiteral("آزاد 12")}, // no mask: a plain box
    };
    for (const Case& c : cases) {
        MaskedBox box(nullptr, c.mask);
        ui::type(&box, c.typed);
        EXPECT_EQ(box.Text(), c.text) << c.mask.toStdString() << " typed " << c.typed.toStdString();
    }
}

// Text that never passes a key handler: the clipboard (Ctrl+V, the context menu's Paste) and an
// insert, as a drop makes.
TEST(MaskedBox, PastedAndDroppedDigitsBecomeAscii)
{
    const QString persian = QStringLiteral("۱۴۰۳۰۷۱۶");
    // The first two ways take the eight digits from the clipboard. The last passes its own four
    // Arabic-Indic digits, which is why its expected text stops after the year.
    const QList<std::pair<const char*, std::function<void(MaskedBox&)>>> ways = {
        {"Ctrl+V", [](MaskedBox& box) { ui::key(&box, Qt::Key_V, Qt::ControlModifier); }},
        {"Paste", [](MaskedBox& box) { box.paste(); }},
        {"insert", [&](MaskedBox& box) { box.insert(QStringLiteral("١٤٠٣")); }},
    };
    for (const auto& [way, enter] : ways) {
        QGuiApplication::clipboard()->setText(persian);
        MaskedBox box;
        box.setFocus();
        // Pasting and inserting work at the caret, so it is put at the first place for the digits
        // to fill the mask from there.
        box.setCursorPosition(0);
        enter(box);
        const QString expected = QLatin1String(way) == QLatin1String("insert") ? QStringLiteral("1403/  /  ")
                                                                               : QStringLiteral("1403/07/16");
        EXPECT_EQ(box.Text(), expected) << way;
        // Converting the raw text() again must change nothing, which holds only when no Persian or
        // Arabic-Indic digit is left in it.
        EXPECT_EQ(box.text(), vb::asciiDigits(box.text())) << way;
    }
}

TEST(MaskedBox, SettingATextThatDoesNotFitThrowsAndKeepsTheBox)
{
    struct Case {
        QString set;
        bool fits;
        QString text; // after setting, when it fits
    };
    // A text being set must bring its separators in the right places, unlike typing: 14030716 can
    // be typed but not set. An empty text is accepted and gives the empty mask.
    const QList<Case> cases = {
        {QStringLiteral("1403/07/16"), true, QStringLiteral("1403/07/16")},
        {QStringLiteral("1403/0 /  "), true, QStringLiteral("1403/0 /  ")},
        {QStringLiteral("    /  /  "), true, QStringLiteral("    /  /  ")},
        {QString(), true, QStringLiteral("    /  /  ")},
        {QStringLiteral("۱۴۰۳/۰۷/۱۶"), true, QStringLiteral("1403/07/16")},
        {QStringLiteral("1403-07-16"), false, {}},
        {QStringLiteral("14030716"), false, {}},
        {QStringLiteral("1403/07/161"), false, {}},
        {QStringLiteral("abcd/ef/gh"), false, {}},
    };
    for (const Case& c : cases) {
        MaskedBox box;
        // Starts from a known date, so a refused text can be seen to leave the old one untouched
        // rather than clear it or fill it in part.
        box.setText(QStringLiteral("1387/01/01"));
        if (c.fits) {
            EXPECT_NO_THROW(box.setText(c.set)) << c.set.toStdString();
            EXPECT_EQ(box.Text(), c.text) << c.set.toStdString();
        } else {
            EXPECT_THROW(box.setText(c.set), platform::Failure) << c.set.toStdString();
            EXPECT_EQ(box.Text(), QStringLiteral("1387/01/01")) << c.set.toStdString();
        }
    }
}

// A window fills or empties a date box, then moves the focus there: what is typed next fills the
// box from its first place, over whatever the window put in.
TEST(MaskedBox, TypingAfterTheWindowSetTheTextStartsAtTheFirstPlace)
{
    const QList<std::pair<const char*, std::function<void(MaskedBox&)>>> sets = {
        {"emptied", [](MaskedBox& box) { box.setText(QString()); }},
        {"empty mask", [](MaskedBox& box) { box.setText(QStringLiteral("    /  /  ")); }},
        {"filled", [](MaskedBox& box) { box.setText(QStringLiteral("1387/01/01")); }},
        {"cleared", [](MaskedBox& box) { box.clear(); }},
    };
    for (const auto& [how, set] : sets) {
        QWidget window;
        auto* box = new MaskedBox(&window);
        // Leaves the caret behind the fourth digit. If setting the text did not bring it back, the
        // eight digits that follow would start after the year instead of at the first place.
        ui::type(box, QStringLiteral("1390"));
        set(*box);
        ui::type(box, QStringLiteral("14030915"));
        EXPECT_EQ(box->Text(), QStringLiteral("1403/09/15")) << how;
    }
}

// Enter moves the focus by code, a click puts the caret where it falls, Tab by Qt's own rule:
// whichever way the focus comes, empty or holding a date typed before (the caret left at its
// end), the box takes the digits typed from its first place.
TEST(MaskedBox, ABoxTakesTypingFromItsFirstPlaceHoweverTheFocusComes)
{
    // The two clicks matter because a click normally sets the caret where it lands; here it also
    // brings the focus, and typing must still start at the first place.
    const QList<std::pair<const char*, std::function<void(MaskedBox*)>>> arrivals = {
        {"moved by code, as Enter moves on", [](MaskedBox* box) { box->setFocus(Qt::OtherFocusReason); }},
        {"a click at its right end", [](MaskedBox* box) { ui::arrive(box, ui::Arrival::Click); }},
        {"a click in its middle",
         [](MaskedBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2)); }},
        {"Tab", [](MaskedBox* box) { ui::arrive(box, ui::Arrival::Tab); }},
    };
    const struct Mask {
        QString mask, before, typed, text;
    } masks[] = {{QStringLiteral("####/##/##"), QStringLiteral("14050922"), QStringLiteral("14050918"), QStringLiteral("1405/09/18")},
                 {QStringLiteral("####"), QStringLiteral("1399"), QStringLiteral("1387"), QStringLiteral("1387")}};
    // Two masks, three states of the box and four arrivals make 24 combinations, each with its own
    // window.
    for (const Mask& m : masks)
        for (const char* held : {"empty", "caret left at the end", "holding a date"})
            for (const auto& [how, arrive] : arrivals) {
                SCOPED_TRACE(m.mask.toStdString() + ", " + how + ", " + held);
                QWidget window;
                auto* before = new QLineEdit(&window);
                auto* box = new MaskedBox(&window, m.mask);
                box->setGeometry(0, 30, 120, 24);
                ui::activate(&window);
                // Compared through std::string because held is a const char*, and == on two of
                // those would compare addresses.
                if (held != std::string("empty")) {
                    box->setFocus();
                    if (held == std::string("holding a date"))
                        ui::type(m.before);
                    // End goes past the blank places too, so the caret stands at the mask's full
                    // length, 10 or 4, even when nothing was typed.
                    ui::key(box, Qt::Key_End);
                    ASSERT_EQ(box->cursorPosition(), m.mask.size());
                }
                // The focus has to leave the box first; otherwise the arrival would be no change
                // of focus and would test nothing.
                before->setFocus();
                arrive(box);
                ASSERT_EQ(QApplication::focusWidget(), box);
                ui::type(m.typed);
                EXPECT_EQ(box->Text(), m.text);
            }
}

// A click in the box that has the focus places the caret where it falls, so a digit is mended.
TEST(MaskedBox, AClickInTheFocusedBoxPlacesTheCaretToMendADigit)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* box = new MaskedBox(&window);
    box->setGeometry(0, 30, 160, 24);
    ui::activate(&window);
    before->setFocus();
    ui::arrive(box, ui::Arrival::Click);
    ui::type(QStringLiteral("14050922"));
    // Where the day's first digit stands.
    box->setCursorPosition(8);
    const QPoint day = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    // Moves the caret to the end again, so that only the click can bring it back to 8. Typing 18
    // then overwrites 22 and leaves the year and month alone.
    box->setCursorPosition(10);
    QTest::mouseClick(box, Qt::LeftButton, {}, day);
    ui::type(QStringLiteral("18"));
    EXPECT_EQ(box->Text(), QStringLiteral("1405/09/18"));
}

TEST(MaskedBox, APartlyTypedBoxIsNeitherEmptyNorWhole)
{
    // Partly typed means some digits but not all, wherever they stand: a single digit in the day
    // is enough. An untouched mask and a full one both give false.
    const struct Case {
        QString mask, text;
        bool partly;
    } cases[] = {
        {QStringLiteral("####/##/##"), QString(), false},
        {QStringLiteral("####/##/##"), QStringLiteral("1403/0 /  "), true},
        {QStringLiteral("####/##/##"), QStringLiteral("    /  /1 "), true},
        {QStringLiteral("####/##/##"), QStringLiteral("1403/07/16"), false},
        {QStringLiteral("####"), QStringLiteral("14  "), true},
        {QStringLiteral("####"), QStringLiteral("1403"), false},
        {QString(), QStringLiteral("14 "), false}, // a plain box holds no date
    };
    for (const Case& c : cases) {
        MaskedBox box(nullptr, c.mask);
        box.setText(c.text);
        EXPECT_EQ(box.partlyTyped(), c.partly) << c.mask.toStdString() << " " << c.text.toStdString();
    }
}

TEST(MaskedBox, StaysLeftToRightAndSelectAllTakesTheWholeDate)
{
    // The application must run right to left here; otherwise a box that merely inherited its
    // direction would pass the next check too.
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QWidget window;
    auto* box = new MaskedBox(&window);
    EXPECT_EQ(box->layoutDirection(), Qt::LeftToRight);
    box->setText(QStringLiteral("1387/01/01"));
    platform::toolkit::selectAll(box);
    EXPECT_EQ(box->selectedText(), QStringLiteral("1387/01/01"));
}

} // namespace
