#include "support/window_fixture.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "shell/save_checks.h"

#include <thread>

using velmar_test::WindowTest;
namespace tk = platform::toolkit;

namespace {

using SaveStep = WindowTest;

const QString kAsk = QStringLiteral("اين رنگ قبلا ثبت شده است. تغيير كند؟ ");

// The save of a colour that is there: asked first, asked again under the write lock, written
// whole or not at all, and one notice for whatever stopped it.
TEST_F(SaveStep, AsksFirstChecksAgainAndWritesWholeOrNothing)
{
    const struct {
        const char* what;
        int answer;
        void (*meanwhile)(velmar_test::Stores&);
        bool refuseSecond;
        QString colours; // what the table holds after
        QStringList texts;
    } cases[] = {
        {"Yes, nothing changed", tk::vbYes, nullptr, false, "01:سرخ|02:آبي", {kAsk + "قرمز"}},
        {"No", tk::vbNo, nullptr, false, "01:قرمز", {kAsk + "قرمز"}},
        {"the row deleted while the question was open", tk::vbYes,
         [](velmar_test::Stores& s) { s.sql().execute(QStringLiteral("DELETE FROM color")); }, false, "",
         {kAsk + "قرمز", shell::kChangedMeanwhile}},
        {"the second write refused", tk::vbYes, nullptr, true, "01:قرمز",
         {kAsk + "قرمز", platform::data::kStoreConstraintText + QStringLiteral("\ndisk is write-protected")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stores.sql().execute(QStringLiteral("DELETE FROM color"));
        stores.allowWrites(QStringLiteral("color"));
        stores.insert(QStringLiteral("color"), {{"color_code", "01"}, {"color_name", QStringLiteral("قرمز")}});
        if (c.refuseSecond)
            stores.refuseWrites(QStringLiteral("color"), QStringLiteral("disk is write-protected"),
                                {QStringLiteral("INSERT")});
        prompter.clear();
        if (c.meanwhile)
            prompter.answer(c.answer, [&] { c.meanwhile(stores); });
        else
            prompter.answer(c.answer);
        if (c.texts.size() > 1)
            prompter.answer(tk::vbOK);

        platform::data::Recordset rs;
        tk::prepareSkippingFailures(rs, shell::Sql_Conn());
        shell::SaveChecks checks(rs, QStringLiteral("رنگ"),
                                 {{QStringLiteral("SELECT * FROM color WHERE color_code='01'"), kAsk, {}, QStringLiteral("color_name")}});
        bool undone = false;
        const bool saved = shell::saveAsked(
            checks, shell::Sql_Conn(),
            [] {
                shell::Sql_Conn().execute(QStringLiteral("UPDATE color SET color_name='سرخ' WHERE color_code='01'"));
                shell::Sql_Conn().execute(QStringLiteral("INSERT INTO color VALUES ('02', 'آبي')"));
            },
            [&] { undone = true; });

        EXPECT_EQ(saved, c.answer == tk::vbYes && c.texts.size() == 1);
        EXPECT_EQ(undone, c.texts.size() > 1);
        EXPECT_EQ(prompter.texts(), c.texts);
        EXPECT_EQ(stores.scalar(QStringLiteral("SELECT coalesce(group_concat(color_code || ':' || color_name, '|'), '') "
                                               "FROM (SELECT * FROM color ORDER BY color_code)"))
                      .toString(),
                  c.colours);
    }
}

// A save that hangs on a row (the order a payment is for): the row deleted before the write
// lock rolls the whole write back and says it changed meanwhile.
TEST_F(SaveStep, RowTheSaveHangsOnMustStillBeThere)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "there");
        stores.sql().execute(QStringLiteral("DELETE FROM color"));
        stores.insert(QStringLiteral("color"), {{"color_code", "01"}, {"color_name", QStringLiteral("قرمز")}});
        if (deleted)
            stores.sql().execute(QStringLiteral("DELETE FROM color WHERE color_code='01'"));
        prompter.clear();
        if (deleted)
            prompter.answer(tk::vbOK);
        const bool saved = shell::writeOrTell(shell::Sql_Conn(), [] {
            shell::Sql_Conn().execute(QStringLiteral("INSERT INTO color VALUES ('02', 'آبي')"));
            shell::stillThere(shell::Sql_Conn(), QStringLiteral("SELECT * FROM color WHERE color_code='01'"));
        });
        EXPECT_EQ(saved, !deleted);
        EXPECT_EQ(prompter.texts(), deleted ? QStringList{shell::kChangedMeanwhile} : QStringList{});
        EXPECT_EQ(stores.scalar(QStringLiteral("SELECT count(*) FROM color WHERE color_code='02'")).toInt(), deleted ? 0 : 1);
    }
}

// A save the server undid in a deadlock, to let another workstation's transaction go on, is run
// once more, whole, before anything is told; undone again, the clerk reads why in Persian and
// nothing of it stays.
TEST_F(SaveStep, ASaveUndoneInADeadlockRunsOnceMoreBeforeItIsTold)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a deadlock is the server's";
    for (const int deadlocks : {1, 2}) {
        SCOPED_TRACE(deadlocks);
        stores.sql().execute(QStringLiteral("DELETE FROM color"));
        stores.insert(QStringLiteral("color"), {{"color_code", "01"}, {"color_name", QStringLiteral("قرمز")}});
        stores.insert(QStringLiteral("color"), {{"color_code", "02"}, {"color_name", QStringLiteral("آبي")}});
        // Another workstation holds row 02 and, once the save waits for it, asks for row 01,
        // which the save holds: the server undoes the save, the one that looks first. It is the
        // test's own session, which may put off its own look (a clerk may not).
        platform::data::ServerSession& other = *stores.server();
        platform::data::ServerSession watch(platform::data::serverConnection(), platform::data::Store::Main);
        std::thread crossing;
        const auto cross = [&] {
            other.exec(QStringLiteral("BEGIN"));
            other.exec(QStringLiteral("SET LOCAL deadlock_timeout = '60s'"));
            other.exec(QStringLiteral("UPDATE color SET color_name = color_name WHERE color_code = '02'"));
            crossing = std::thread([&] {
                try {
                    while (watch.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                       "current_database() AND wait_event_type = 'Lock'"))
                               .toLongLong()
                           == 0) {
                    }
                    other.exec(QStringLiteral("UPDATE color SET color_name = color_name WHERE color_code = '01'"));
                    other.commit();
                } catch (const platform::Failure& f) {
                    ADD_FAILURE() << f.message().toStdString();
                }
            });
        };
        int runs = 0;
        prompter.clear();
        if (deadlocks > 1)
            prompter.answer(tk::vbOK);
        const bool saved = shell::writeOrTell(shell::Sql_Conn(), [&] {
            if (crossing.joinable())
                crossing.join();
            if (++runs <= deadlocks)
                cross();
            shell::Sql_Conn().execute(QStringLiteral("UPDATE color SET color_name = 'سرخ' WHERE color_code = '01'"));
            shell::Sql_Conn().execute(QStringLiteral("UPDATE color SET color_name = 'سبز' WHERE color_code = '02'"));
        });
        if (crossing.joinable())
            crossing.join();
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(saved, deadlocks == 1);
        EXPECT_EQ(prompter.texts(), deadlocks == 1 ? QStringList{}
                                                   : QStringList{platform::data::kServerConflictText
                                                                 + QStringLiteral("\ndeadlock detected")});
        EXPECT_EQ(stores.scalar(QStringLiteral("SELECT group_concat(color_code || ':' || color_name, '|') "
                                               "FROM (SELECT * FROM color ORDER BY color_code)"))
                      .toString(),
                  deadlocks == 1 ? QStringLiteral("01:سرخ|02:سبز") : QStringLiteral("01:قرمز|02:آبي"));
    }
}

} // namespace
