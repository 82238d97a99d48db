#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"
#include "support/scripted_prompter.h"
#include "support/ui.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::toolkit;

namespace {

QStringList warnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

TEST(SilentSteps, AFailingStepIsSkippedAndLoggedAndTheNextOnesRun)
{
    QStringList ran;
    const int failed = silent({
        [&] { ran << "1"; },
        [&] { throw platform::Failure(QStringLiteral("no row")); },
        [&] { ran << "3"; },
        [&] { throw platform::Failure(QStringLiteral("no column")); },
        [&] { ran << "5"; },
    });
    EXPECT_EQ(ran, (QStringList{"1", "3", "5"}));
    EXPECT_EQ(failed, 2);

    // A test whose own evaluation fails falls through to the statement after it.
    bool found = false;
    if (!attempt([&] { found = vb::CInt(QStringLiteral("x")) > 0; }))
        found = true;
    EXPECT_TRUE(found);
}

// Skipped steps stay out of a clerk's terminal; asked for, each leaves a line under its own
// category, with the failure's text.
TEST(SilentSteps, SkippedStepsAreLoggedUnderTheirCategoryOnlyWhenAskedFor)
{
    static QStringList lines;
    lines.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
        lines << QString::fromLatin1(context.category) + u' ' + message;
    });
    auto skipOne = [] { silent({[] { throw platform::Failure(QStringLiteral("Either BOF or EOF is True")); }, [] {}}); };
    skipOne();
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
    QLoggingCategory::setFilterRules(QStringLiteral("velmar.steps.info=true"));
    skipOne();
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("velmar.steps "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Either BOF or EOF is True")));
}

// Only platform::Failure is skipped: anything else is a bug and stops the handler, whose
// dispatch logs it and raises the hook the tests use to fail.
TEST(SilentSteps, OtherExceptionsAreNotSkippedButReachDispatch)
{
    static QStringList unexpected;
    unexpected.clear();
    const auto previousHook = setUnexpectedExceptionHook([](const char* where, const QString& what) {
        unexpected << QString::fromLatin1(where) + u' ' + what;
    });
    warnings.clear();
    const auto previous = qInstallMessageHandler(recordWarning);
    QStringList ran;
    const bool done = dispatch([&] {
        silent({[&] { ran << "1"; }, [] { throw std::runtime_error("conversion"); }, [&] { ran << "3"; }});
    }, "Text1_KeyPress");
    EXPECT_FALSE(dispatch([] { attempt([] { throw 42; }); }, "Form_Load"));
    qInstallMessageHandler(previous);
    setUnexpectedExceptionHook(previousHook);

    EXPECT_FALSE(done);
    EXPECT_EQ(ran, QStringList{"1"});
    EXPECT_EQ(unexpected, QStringList({QStringLiteral("Text1_KeyPress conversion"),
                                       QStringLiteral("Form_Load unknown exception")}));
    EXPECT_TRUE(warnings.isEmpty()); // logged as critical, not as an ordinary failure
}

// A step the user is told of: the box names what did not happen, then the store's reason, and
// what the step left half-done is undone first. A bug is no store failure: it passes through.
TEST(ToldSteps, AFailureRunsTheUndoAndIsToldOnceWithItsLead)
{
    const QString reason = QStringLiteral("database is locked");
    struct Case {
        const char* name;
        std::function<void()> step;
        QString lead;
        bool undoFails;
        bool done;
        QString told; // empty: no box
    };
    const std::vector<Case> cases = {
        {"ran", [] {}, QStringLiteral("جستجو انجام نشد"), false, true, {}},
        {"lead", [&] { throw platform::Failure(reason); }, QStringLiteral("جستجو انجام نشد"), false, false,
         QStringLiteral("جستجو انجام نشد\n") + reason},
        {"no lead", [&] { throw platform::Failure(reason); }, {}, false, false, reason},
        {"undo fails too", [&] { throw platform::Failure(reason); }, {}, true, false, reason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        if (!c.told.isEmpty())
            prompter.answer(1);
        int undone = 0;
        const bool done = readOrTell(c.step, [&] {
            ++undone;
            if (c.undoFails)
                throw platform::Failure(QStringLiteral("no current row"));
        }, c.lead);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(undone, c.done ? 0 : 1);
        EXPECT_EQ(prompter.texts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
        if (!c.told.isEmpty())
            EXPECT_EQ(prompter.boxes()[0].flags, vbOKOnly);
    }

    ScriptedPrompter prompter;
    bool undone = false;
    EXPECT_THROW(readOrTell([] { throw std::runtime_error("conversion"); }, [&] { undone = true; }),
                 std::runtime_error);
    EXPECT_FALSE(undone);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// What fails in one action (a key, a click) is told once, however many of its steps it stops;
// the next action tells its own. Outside every action each failure is told.
TEST(ToldSteps, AnActionTellsItsFailureOnce)
{
    ScriptedPrompter prompter;
    prompter.answer(1).answer(1).answer(1).answer(1);
    const auto fail = [] { throw platform::Failure(QStringLiteral("server away")); };
    for (int action = 0; action < 2; ++action)
        dispatch([&] {
            readOrTell(fail);
            readOrTell(fail);
        });
    EXPECT_EQ(prompter.boxes().size(), 2);
    readOrTell(fail);
    readOrTell(fail);
    EXPECT_EQ(prompter.boxes().size(), 4);
}

TEST(Dispatcher, CatchesEverythingAndLogsIt)
{
    warnings.clear();
    const auto previousHook = setUnexpectedExceptionHook([](const char*, const QString&) {});
    const auto previous = qInstallMessageHandler(recordWarning);
    EXPECT_FALSE(dispatch([] { throw platform::Failure(QStringLiteral("قفل رکورد")); }, "Command1_Click"));
    EXPECT_FALSE(dispatch([] { throw 1; }));
    EXPECT_TRUE(dispatch([] {}));

    // A click handler that throws: the click returns normally and the next click still works.
    QPushButton button;
    int clicks = 0;
    onClick(&button, [&] {
        ++clicks;
        throw platform::Failure(QStringLiteral("no connection"));
    });
    EXPECT_NO_THROW(ui::click(&button));
    EXPECT_NO_THROW(ui::click(&button));
    qInstallMessageHandler(previous);
    setUnexpectedExceptionHook(previousHook);

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Command1_Click")));
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("قفل رکورد")));
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("no connection")));
}

} // namespace
