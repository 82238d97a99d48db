/*
 * Stands in for the program's dialogs: a box asked for is recorded first, then answered from the
 * front of one queue shared by message and input boxes. A mismatch fails the test but still
 * returns an answer, so the code under test runs on. The prompter replaced at the start comes back
 * at the end, so nested ones must end in reverse order.
 */
#include "scripted_prompter.h"

#include <gtest/gtest.h>

using platform::toolkit::setPrompter;

ScriptedPrompter::ScriptedPrompter()
    : previous_(setPrompter(this))
{
}

ScriptedPrompter::~ScriptedPrompter()
{
    setPrompter(previous_);
    if (!answers_.isEmpty())
        ADD_FAILURE() << answers_.size() << " queued answer(s) never asked for";
}

ScriptedPrompter& ScriptedPrompter::answer(int button, std::function<void()> meanwhile)
{
    answers_.append({Box::Message, button, {}, std::move(meanwhile)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerInput(const QString& text)
{
    answers_.append({Box::Input, 0, text});
    return *this;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList list;
    for (const Box& box : boxes_)
        list.append(box.text);
    return list;
}

void ScriptedPrompter::clear()
{
    boxes_.clear();
    answers_.clear();
}

int ScriptedPrompter::msgBox(const QString& text, int flags, const QString& title)
{
    boxes_.append({Box::Message, text, flags, title, {}});
    if (answers_.isEmpty() || answers_.first().kind != Box::Message) {
        ADD_FAILURE() << "unexpected message box: \"" << text.toStdString() << "\" flags " << flags
                      << " title \"" << title.toStdString() << "\"";
        // The answer that changes nothing: No on a question, Cancel where there is one.
        const auto style = platform::toolkit::msgBoxStyle(flags);
        // Yes/No/Cancel gets Cancel, Yes/No gets No, and a box with OK alone gets OK. The queue is
        // left as it was, so an answer of the other kind still waits for its box.
        if (style.buttons.contains(platform::toolkit::vbCancel))
            return platform::toolkit::vbCancel;
        return style.buttons.contains(platform::toolkit::vbNo) ? platform::toolkit::vbNo
                                                                : platform::toolkit::vbOK;
    }
    // Taken off the queue before `meanwhile` runs, so a box opened from there gets the next
    // answer, not this one again.
    const Answer a = answers_.takeFirst();
    if (a.meanwhile)
        a.meanwhile();
    return a.button;
}

QString ScriptedPrompter::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    boxes_.append({Box::Input, prompt, 0, title, defaultText});
    if (answers_.isEmpty() || answers_.first().kind != Box::Input) {
        ADD_FAILURE() << "unexpected input box: \"" << prompt.toStdString() << "\" title \""
                      << title.toStdString() << "\"";
        // An empty text, as from a cancelled box.
        return {};
    }
    return answers_.takeFirst().text;
}
