#pragma once
#include "platform/toolkit/prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Installs itself for its lifetime in place of the real dialogs. Records every message and
// input box and answers them from a queue, in order. A box with no answer queued, or of
// another kind than the next answer, fails the current test; so do answers never asked for.
class ScriptedPrompter : public platform::toolkit::Prompter {
public:
    struct Box {
        enum Kind { Message, Input } kind = Message;
        QString text;  // the message, or the input box's prompt
        int flags = 0; // message boxes
        QString title;
        QString defaultText; // input boxes
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Queue the answer to the next message box (1 OK, 2 Cancel, 6 Yes, 7 No). `meanwhile` runs
    // while the box is open: what another office does before the user answers.
    ScriptedPrompter& answer(int button, std::function<void()> meanwhile = {});
    // Queue the text the next input box returns ("" as a cancel does).
    ScriptedPrompter& answerInput(const QString& text);

    const QList<Box>& boxes() const { return boxes_; }
    QStringList texts() const;
    int pending() const { return int(answers_.size()); }
    // Forget the boxes seen and the answers not used.
    void clear();

    int msgBox(const QString& text, int flags, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    struct Answer {
        Box::Kind kind;
        int button;
        QString text;
        std::function<void()> meanwhile;
    };
    QList<Box> boxes_;
    QList<Answer> answers_;
    platform::toolkit::Prompter* previous_;
};
