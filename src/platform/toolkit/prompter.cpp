/*
 * Shows message and input boxes through a replaceable prompter. The free msgBox() and inputBox()
 * go to the prompter set by setPrompter(), or to one built on Qt's dialogs when none is set. For a
 * message box, msgBoxStyle() splits VB's flags into buttons, answers, icon and alignment;
 * QtPrompter builds the box from these and turns the clicked button back into VB's answer. The
 * installed prompter, the program title and the box count are shared by the whole process.
 */
#include "platform/toolkit/prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace platform::toolkit {

// The flags are a sum of separate bit groups. vbYesNo + vbQuestion + 256 is 292: the low three
// bits give 4 (Yes and No), the 0x70 bits give 32 (question icon), and bits 8 and 9 give 1, so the
// second button, No, is the default.
MsgBoxStyle msgBoxStyle(int flags)
{
    MsgBoxStyle style;
    switch (flags & 7) {
    case vbOKCancel: style.buttons = {vbOK, vbCancel}; break;
    case vbAbortRetryIgnore: style.buttons = {vbAbort, vbRetry, vbIgnore}; break;
    case vbYesNoCancel: style.buttons = {vbYes, vbNo, vbCancel}; break;
    case vbYesNo: style.buttons = {vbYes, vbNo}; break;
    case vbRetryCancel: style.buttons = {vbRetry, vbCancel}; break;
    default: style.buttons = {vbOK}; break;
    }
    const int defaultIndex = (flags >> 8) & 3;
    // An index past the last button falls back to the first: index 3 on a Yes/No box gives Yes.
    style.defaultAnswer = style.buttons.value(defaultIndex, style.buttons.first());
    // Yes/No and Abort/Retry/Ignore have no harmless way out, so they get no escape answer here.
    if (style.buttons.contains(vbCancel))
        style.escapeAnswer = vbCancel;
    else if (style.buttons.size() == 1)
        style.escapeAnswer = vbOK;
    switch (flags & 0x70) {
    case vbCritical: style.icon = MsgBoxIcon::Critical; break;
    case vbQuestion: style.icon = MsgBoxIcon::Question; break;
    case vbExclamation: style.icon = MsgBoxIcon::Exclamation; break;
    case vbInformation: style.icon = MsgBoxIcon::Information; break;
    default: break;
    }
    style.rightAligned = (flags & vbMsgBoxRight) != 0;
    return style;
}

namespace {

// The type a window manager shows a box's title in: the platform's title font, bold, never
// smaller than the box's own.
QFont titleFont(const QWidget& box)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setPointSizeF(std::max(font.pointSizeF(), box.font().pointSizeF()));
    font.setBold(true);
    return font;
}

// The room a title bar takes beside its title: the icon and three buttons.
int titleBarRoom(const QWidget& box)
{
    // Each of the four is taken as a square as high as the bar: a 30-pixel bar gives 120.
    return 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
}

QString& theProgramTitle()
{
    static QString title;
    return title;
}

QString boxTitle(const QString& title)
{
    // VB puts the program's title on a box given none.
    if (!title.isEmpty())
        return title;
    const QString name = programTitle();
    // With no name at all the title is a single blank, never an empty string.
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

// Each answer's button and its caption.
struct Button {
    int answer;
    QMessageBox::StandardButton standard;
    const char* caption;
};
constexpr Button kButtons[] = {
    {vbOK, QMessageBox::Ok, "تأیید"},
    {vbCancel, QMessageBox::Cancel, "انصراف"},
    {vbAbort, QMessageBox::Abort, "لغو"},
    {vbRetry, QMessageBox::Retry, "تلاش دوباره"},
    {vbIgnore, QMessageBox::Ignore, "نادیده گرفتن"},
    {vbYes, QMessageBox::Yes, "بله"},
    {vbNo, QMessageBox::No, "خیر"},
};

const Button& buttonOf(int answer)
{
    // Static, so the reference returned for an unlisted answer stays valid.
    static constexpr Button none{0, QMessageBox::NoButton, ""};
    for (const Button& b : kButtons)
        if (b.answer == answer)
            return b;
    return none;
}

QMessageBox::StandardButton standardButton(int answer) { return buttonOf(answer).standard; }
QString buttonText(int answer) { return QString::fromUtf8(buttonOf(answer).caption); }

// A box wide enough for its whole title and each of its buttons: a window manager elides a
// title wider than the bar it has beside its icon and buttons, and a narrow box squeezes its
// buttons. The box's button row is given that width, which its layout then keeps.
void fitTitleAndButtons(QDialog& box)
{
    auto* row = box.findChild<QDialogButtonBox*>();
    if (!row)
        return;
    // Applies the style's fonts first; the widths measured below depend on them.
    box.ensurePolished();
    const QStyle* style = box.style();
    int buttons = 0;
    for (QAbstractButton* b : row->buttons()) {
        const int text = b->fontMetrics().horizontalAdvance(b->text());
        const int margins = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) + 2 * b->fontMetrics().height();
        // With text 40 wide, a button margin of 6 and a font height of 16, this asks for 40 + 12 +
        // 32 = 84, unless the style's own hint is wider.
        b->setMinimumWidth(std::max(b->sizeHint().width(), text + margins));
        buttons += b->minimumWidth() + style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, row);
    }
    const int title = QFontMetrics(titleFont(box)).horizontalAdvance(box.windowTitle()) + titleBarRoom(box);
    QMargins outer;
    if (box.layout())
        outer = box.layout()->contentsMargins();
    // The layout adds its margins outside the row, so they come off the title's width. With
    // buttons 180, title and bar room 420 and margins of 10 each side, the row gets 400 and the
    // box reaches 420.
    row->setMinimumWidth(std::max(buttons, title - outer.left() - outer.right()));
}

QtPrompter& qtPrompter()
{
    static QtPrompter instance;
    return instance;
}

// Returns the pointer by reference so setPrompter() can assign through it; null stands for the Qt
// prompter.
Prompter*& installed()
{
    static Prompter* current = nullptr;
    return current;
}

} // namespace

int QtPrompter::msgBox(const QString& text, int flags, const QString& title)
{
    const MsgBoxStyle style = msgBoxStyle(flags);
    QMessageBox box(QApplication::activeWindow());
    box.setLayoutDirection(Qt::RightToLeft);
    box.setWindowTitle(boxTitle(title));
    box.setText(text);
    switch (style.icon) {
    case MsgBoxIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgBoxIcon::None: break;
    }
    for (int answer : style.buttons) {
        QPushButton* button = box.addButton(standardButton(answer));
        button->setText(buttonText(answer));
        if (answer == style.defaultAnswer)
            box.setDefaultButton(button);
        if (answer == style.escapeAnswer)
            box.setEscapeButton(button);
    }
    // This is the object name Qt gives the box's text label; if it is not found, the alignment
    // stays as Qt set it. AlignAbsolute keeps left and right from being swapped in the
    // right-to-left box.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAlignment((style.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute
                            | Qt::AlignVCenter);
    // Must follow the title and buttons, whose widths it measures, and come before the box is
    // shown.
    fitTitleAndButtons(box);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (int answer : style.buttons)
        if (clicked && clicked == box.button(standardButton(answer)))
            return answer;
    // Closed by the window manager: what Esc would have answered, or the safe default.
    return style.escapeAnswer ? style.escapeAnswer : style.defaultAnswer;
}

QString QtPrompter::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setWindowTitle(boxTitle(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(buttonText(vbOK));
    dialog.setCancelButtonText(buttonText(vbCancel));
    fitTitleAndButtons(dialog);
    // Cancelling gives an empty string, so a caller testing isEmpty() cannot tell it from an empty
    // field accepted with OK.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

// The caller keeps ownership: the prompter must outlive its time here. The previous one is
// returned so it can be put back, and null brings back the Qt prompter.
Prompter* setPrompter(Prompter* prompter)
{
    Prompter* previous = installed();
    installed() = prompter;
    return previous;
}

Prompter& prompter()
{
    Prompter* current = installed();
    return current ? *current : qtPrompter();
}

void setProgramTitle(const QString& title) { theProgramTitle() = title; }

QString programTitle()
{
    return theProgramTitle().isEmpty() ? QApplication::applicationDisplayName() : theProgramTitle();
}

namespace {
// Counts calls to the free msgBox() only; input boxes and direct calls on a prompter do not add to
// it.
quint64 boxesSoFar = 0;
} // namespace

int msgBox(const QString& text, int flags, const QString& title)
{
    // Counted before the box opens, so code that runs while it is still up already sees it.
    ++boxesSoFar;
    return prompter().msgBox(text, flags, title);
}

quint64 boxesShown() { return boxesSoFar; }

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return prompter().inputBox(prompt, title, defaultText);
}

} // namespace platform::toolkit
