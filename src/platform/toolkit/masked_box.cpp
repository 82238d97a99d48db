/*
 * Holds a line edit to a mask of digit places and literals. The mask is kept twice, as given in
 * mask_ and in Qt's notation as the input mask; reading, checking and caret moves work from mask_.
 * Digits typed or committed by an input method become ASCII before Qt's mask judges them, and text
 * that arrives another way is converted after the change. The focus, mouse and key handlers share
 * arrivedByClick_, which ties a click that brings the focus to the press that follows it.
 */
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/controls.h"
#include "platform/core/failure.h"
#include "platform/core/vb.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace platform::toolkit {

namespace {

// Characters that are special in a Qt input mask and must be escaped as literals.
bool specialInQtMask(QChar c)
{
    return QStringLiteral("AaNnXx90DdHhBb#><!{}[]\\;").contains(c);
}

// "####/##/##" becomes "0000/00/00; ": what follows the semicolon is the character Qt shows in a
// place not typed, here a blank. An empty mask stays empty, which turns Qt's masking off.
QString qtMaskFor(const QString& vbMask)
{
    if (vbMask.isEmpty())
        return {};
    QString qt;
    for (QChar c : vbMask) {
        if (c == u'#') {
            qt += u'0'; // a digit that may stay blank
        } else {
            if (specialInQtMask(c))
                qt += u'\\';
            qt += c;
        }
    }
    return qt + QStringLiteral("; ");
}

} // namespace

MaskedBox::MaskedBox(QWidget* parent, const QString& mask)
    : QLineEdit(parent)
{
    setLayoutDirection(Qt::LeftToRight);
    setMask(mask);
    keepPlainText(this);
    // Pasted, dropped or inserted text passes no key handler: convert whatever arrives.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (mask_.isEmpty())
            return;
        const QString shown = displayText();
        const QString ascii = vb::asciiDigits(shown);
        // Also ends the recursion: the setText below raises textChanged again, and that second
        // pass finds nothing left to convert.
        if (ascii == shown)
            return;
        const int cursor = cursorPosition();
        // The base class's setText, not this class's own, which could throw on a misfit and would
        // send the caret to the start.
        QLineEdit::setText(ascii);
        setCursorPosition(cursor);
    });
}

void MaskedBox::setMask(const QString& mask)
{
    mask_ = mask;
    QLineEdit::setInputMask(qtMaskFor(mask));
}

QString MaskedBox::Text() const
{
    // Under a mask Qt's text() leaves out the places not typed, so positions would shift; it
    // serves only the plain box.
    if (mask_.isEmpty())
        return text();
    // With the blank as the mask's blank character the shown text is VB's text.
    return displayText();
}

// Compares place by place once the digits are ASCII. For "####/##/##", "1403/0 /  " fits,
// "1403/1/1" fails on its length (8 against 10) and "1403-01-01" fails at the fifth character.
// Empty text fits, since it empties the box.
bool MaskedBox::fits(const QString& text) const
{
    if (mask_.isEmpty() || text.isEmpty())
        return true;
    const QString ascii = vb::asciiDigits(text);
    if (ascii.size() != mask_.size())
        return false;
    for (qsizetype i = 0; i < mask_.size(); ++i) {
        const QChar m = mask_[i];
        const QChar c = ascii[i];
        if (m == u'#' ? !(c == u' ' || (c >= u'0' && c <= u'9')) : c != m)
            return false;
    }
    return true;
}

void MaskedBox::setText(const QString& text)
{
    if (!fits(text))
        throw platform::Failure(QStringLiteral("text \"%1\" does not fit the mask \"%2\"").arg(text, mask_));
    QLineEdit::setText(mask_.isEmpty() ? text : vb::asciiDigits(text));
    // Qt leaves the caret after the last place, where a mask takes no more digits.
    if (!mask_.isEmpty())
        setCursorPosition(0);
}

// "1403/0 /  " has both a blank and a digit, so true; "1403/01/01" has no blank and "    /  /  "
// no digit, so false. This relies on mask literals being neither blanks nor digits.
bool MaskedBox::partlyTyped() const
{
    if (mask_.isEmpty())
        return false;
    const QString t = Text();
    return t.contains(u' ') && std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

bool MaskedBox::nothingTyped() const
{
    const QString shown = displayText();
    return std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
}

void MaskedBox::caretToFirstPlace()
{
    // A mask without '#' gives -1 here, which is raised to 0.
    if (!mask_.isEmpty())
        setCursorPosition(int(std::max<qsizetype>(mask_.indexOf(u'#'), 0)));
}

void MaskedBox::caretToFirstPlaceIfEmpty()
{
    // A selection is left alone, because moving the caret would drop it.
    if (!hasSelectedText() && nothingTyped())
        caretToFirstPlace();
}

void MaskedBox::focusInEvent(QFocusEvent* event)
{
    // Qt's handling goes first, as it may move the caret itself; the placing below must come last
    // to hold.
    QLineEdit::focusInEvent(event);
    if (mask_.isEmpty())
        return;
    arrivedByClick_ = event->reason() == Qt::MouseFocusReason;
    if (arrivedByClick_ || pickedNoPlace(event->reason()))
        caretToFirstPlace();
    else
        caretToFirstPlaceIfEmpty();
}

void MaskedBox::focusOutEvent(QFocusEvent* event)
{
    arrivedByClick_ = false;
    QLineEdit::focusOutEvent(event);
}

void MaskedBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // The flag is used up here, so only the press that brought the focus is overruled; the next
    // click may place the caret on a digit.
    if (std::exchange(arrivedByClick_, false))
        caretToFirstPlace();
    else
        caretToFirstPlaceIfEmpty();
}

void MaskedBox::keyPressEvent(QKeyEvent* event)
{
    arrivedByClick_ = false;
    const QString ascii = vb::asciiDigits(event->text());
    if (ascii == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A Persian keyboard's digit: type the ASCII digit instead.
    int key = event->key();
    // The key code must agree with the new text: a Persian four goes on as "4" with Qt::Key_4.
    if (ascii.size() == 1 && ascii[0] >= u'0' && ascii[0] <= u'9')
        key = Qt::Key_0 + (ascii[0].unicode() - u'0');
    QKeyEvent converted(event->type(), key, event->modifiers(), ascii, event->isAutoRepeat(),
                        ushort(event->count()));
    QLineEdit::keyPressEvent(&converted);
    // Qt judged the copy, so its verdict is carried back; the original event decides whether the
    // key goes on to the parent.
    event->setAccepted(converted.isAccepted());
}

void MaskedBox::inputMethodEvent(QInputMethodEvent* event)
{
    const QString ascii = vb::asciiDigits(event->commitString());
    if (ascii == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Only the committed text changes; the preedit text, attributes and replaced range pass on as
    // they came.
    QInputMethodEvent converted(event->preeditString(), event->attributes());
    converted.setCommitString(ascii, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&converted);
}

} // namespace platform::toolkit
