#pragma once
#include <QLineEdit>
#include <QString>

namespace platform::toolkit {

// What a date box "####/##/##" holds when nothing is typed.
inline const QString kEmptyDate = QStringLiteral("    /  /  ");

// VB's masked edit box with a blank prompt character. The mask uses '#' for a digit place;
// every other character is a literal ("####/##/##", "####"). An empty mask is a plain box.
// Text() is what VB's Text gives: places not typed stay blanks ("    /  /  ", "1403/0 /  ").
// Persian and Arabic digits become ASCII digits, however they enter (typed, pasted, dropped).
// The box is always left to right.
class MaskedBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedBox(QWidget* parent = nullptr, const QString& mask = QStringLiteral("####/##/##"));

    QString mask() const { return mask_; }
    void setMask(const QString& mask);

    virtual QString Text() const;
    // Hides QLineEdit::setText: throws platform::Failure (and keeps the box's text) when the text
    // does not fit the mask, as VB raises "invalid property value". "" empties the box. The caret
    // goes to the first place, so digits typed next fill the box from its start. Virtual, so a
    // box that takes more texts takes them through any pointer to it.
    virtual void setText(const QString& text);
    // Hides QLineEdit::clear: the empty mask, with the caret at the first place.
    void clear() { setText(QString()); }
    bool fits(const QString& text) const;
    // Some places typed and some still blank ("1403/0 /  "): neither empty nor whole.
    bool partlyTyped() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // However the focus comes (Enter, Tab, a click while another box had it), typing fills the
    // box from its first place, over what it holds: Qt leaves the caret where it stood or where
    // the click fell, and digits typed past the last place are lost. A click in a box that has
    // the focus already places the caret, to mend a digit; an empty box still takes typing from
    // its first place. The focus given back (a message box or a list closed) leaves it as it was.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool nothingTyped() const;
    void caretToFirstPlace();
    void caretToFirstPlaceIfEmpty();

    QString mask_;
    bool arrivedByClick_ = false; // the focus came with the click whose press follows
};

} // namespace platform::toolkit
