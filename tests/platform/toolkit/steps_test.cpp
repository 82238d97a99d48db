#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"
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

TEST(SilentSteps, AStepThatThrowsIsSkippedAndTheNextOnesRun)
{
    QStringList ran;
    const int failed = silent({
        [&] { ran << "1"; },
        [&] { throw platform::Failure(QStringLiteral("no row")); },
        [&] { ran << "3"; },
        [&] { throw std::runtime_error("conversion"); },
        [&] { throw 42; },
        [&] { ran << "6"; },
    });
    EXPECT_EQ(ran, (QStringList{"1", "3", "6"}));
    EXPECT_EQ(failed, 3);

    // A test whose own evaluation fails falls through to the statement after it.
    bool found = false;
    if (!attempt([&] { found = vb::CInt(QStringLiteral("x")) > 0; }))
        found = true;
    EXPECT_TRUE(found);
}

TEST(Dispatcher, CatchesEverythingAndLogsIt)
{
    warnings.clear();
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

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(warnings.size(), 4);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Command1_Click")));
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("قفل رکورد")));
    EXPECT_TRUE(warnings[2].contains(QStringLiteral("no connection")));
}

} // namespace
