#pragma once
#include <QList>
#include <QString>

namespace platform::toolkit {

// VB's message-box flags and answers, as the windows pass and compare them.
enum MsgBoxFlag : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbMsgBoxRight = 524288,
    vbMsgBoxRtlReading = 1048576,
};

enum MsgBoxAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

enum class MsgBoxIcon { None, Critical, Question, Exclamation, Information };

// What a flags value asks for: the buttons (as answers, in order), which one is the default,
// the icon and whether the text is right-aligned.
struct MsgBoxStyle {
    QList<int> buttons;
    int defaultAnswer = vbOK;
    int escapeAnswer = 0; // 0: the box cannot be escaped
    MsgBoxIcon icon = MsgBoxIcon::None;
    bool rightAligned = false;
};
MsgBoxStyle msgBoxStyle(int flags);

// Every message and input box of the program goes through the installed prompter.
class Prompter {
public:
    virtual ~Prompter() = default;
    // Returns 1 (OK), 2 (Cancel), 6 (Yes) or 7 (No) as VB's MsgBox.
    virtual int msgBox(const QString& text, int flags, const QString& title) = 0;
    // Returns the typed text, or "" when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

// Real right-to-left dialogs.
class QtPrompter : public Prompter {
public:
    int msgBox(const QString& text, int flags, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
};

// The program's title, which a box given no title of its own carries (VB's App.Title).
void setProgramTitle(const QString& title);
QString programTitle();

// Installs a prompter (not owned) and returns the previous one; nullptr restores the Qt prompter.
Prompter* setPrompter(Prompter* prompter);
Prompter& prompter();

int msgBox(const QString& text, int flags = vbOKOnly, const QString& title = {});
// How many message boxes were shown so far in the run.
quint64 boxesShown();
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

} // namespace platform::toolkit
