// A look-up, a proposed number or a window's list that got no answer from the server (silent,
// stopped, frozen, or the session ended under it): the clerk is told the store's failure once
// per action, after one wait for the server at most, never that the input is incomplete; what
// the clerk types meanwhile is kept; once the server answers, the next save first shows what
// the owed read found, and the one after it saves what the clerk typed.
#include "lookup_away.h"

#include "platform/toolkit/list_reads.h"

using namespace Qt::StringLiterals;
using platform::toolkit::vbOK;
using platform::toolkit::vbYes;

namespace away_test {
namespace {

TEST_P(LookUpAway, WhatTheClerkTypedIsToldOncePerActionSeenThenSaved)
{
    const velmar_test::ShortSilence silence(500);
    const Way way = GetParam();
    const bool away = way != Way::Ended; // an ended session's next action connects again
    // The notices of the action just done; where nothing answers, each came after one wait
    // for the server, and an action told nothing waited for none.
    const auto told = [&] {
        const int notices = int(failuresTold().size());
        const int waits = waited();
        if (unanswered(way))
            EXPECT_EQ(waits, notices) << "waits for the server in one action";
        return notices;
    };
    for (const Window& w : windows()) {
        SCOPED_TRACE(w.name);
        prompter.clear();
        w.open();
        prompter.clear(); // the buyer window's question of a dealer
        const qlonglong before = w.saved();

        goAway(way);
        waited();
        prompter.answer(vbOK);
        w.lookUp();
        EXPECT_EQ(told(), 1);
        // Moving into a box reads nothing owed; each Enter is told once while the server is away.
        for (int i = 0; i < w.typed.size(); ++i) {
            SCOPED_TRACE(i);
            const bool tells = away && w.typed[i].enter;
            if (tells)
                prompter.answer(vbOK);
            w.typed[i].act();
            EXPECT_EQ(told(), tells ? 1 : 0);
        }
        if (away) {
            prompter.answer(vbOK);
            w.save();
            EXPECT_EQ(told(), 1);
        }

        comeBack();
        EXPECT_EQ(w.saved(), before);
        auto& form = forms::get(QString::fromLatin1(w.name).section(u' ', 0, 0));
        const bool owed = platform::toolkit::readsOwed(form.body());
        if (away)
            EXPECT_TRUE(owed);
        if (owed) {
            // The save runs the owed read and shows what it found, beside what the clerk typed.
            w.save();
            EXPECT_EQ(prompter.texts(), QStringList());
            EXPECT_EQ(w.saved(), before);
        }
        if (w.shown)
            w.shown();
        for (int q = 0; q < w.questions; ++q)
            prompter.answer(vbYes);
        w.save();
        EXPECT_EQ(prompter.texts().size(), w.questions) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(w.saved(), before + 1);
        prompter.clear();
        form.Unload();
    }
}

} // namespace
} // namespace away_test
