// The daily production window with its store away, refusing or losing the link: the clerk is told and nothing is half-saved.
#include "production_entry_fixture.h"

#include "platform/data/backend.h"
#include "platform/data/session.h"
#include "platform/data/server_errors.h"
#include "shell/module1.h"
#include "support/server_door.h"
#include "support/server_fixture.h"

#include <atomic>
#include <memory>
#include <thread>

using namespace production_test;

namespace {

// With the store away, Enter in the product, engine or frame box tells that the look-up failed:
// no "already registered", and no product taken without its prefixes.
TEST_F(ProductionEntry, ALookUpThatCannotRunIsToldAndGoesNoFurther)
{
    show();
    startDay();
    struct Case {
        const char* box;
        std::function<void()> enter;
    };
    const Case cases[] = {
        {"Text2", [&] { retype(c().Text2, QStringLiteral("7000001\r")); }},
        {"Text3", [&] { retype(c().Text3, QStringLiteral("1403000001\r")); }},
        {"Text8", [&] { pick(c().Text8, QStringLiteral("1101")); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.box);
        prompter.clear();
        shell::Sql_Conn().Close();
        prompter.answer(vbOK);
        k.enter();
        shell::Sql_Conn().Open();
        ASSERT_EQ(prompter.boxes().size(), 1);
        for (const QString& told : {production::texts::kEngineTaken, production::texts::kEngineRepeated, production::texts::kFrameTaken})
            EXPECT_NE(prompter.texts().first(), told);
        EXPECT_EQ(focusName(), QString::fromLatin1(k.box));
    }
    // The product stays chosen, its prefixes owed: read at the next action that reaches the store.
    EXPECT_TRUE(c().Text8->currentText().startsWith(QStringLiteral("1101")));
    EXPECT_TRUE(c().Text5->text().isEmpty());
    ui::enter(c().Text2);
    EXPECT_EQ(c().Text5->text(), QStringLiteral("VM125E"));
    EXPECT_EQ(register_(QStringLiteral("doc_no")), QList<QStringList>{});
}

// The window is opened while the server restarts: the clerk is told so at once, in the server's
// words, once for its three lists; each action while the server is still away reads them again
// and is told once more. Once the server is back, the next action reads the lists and a
// motorcycle is saved with its product, design and colour: no code is taken for unknown.
TEST_F(ProductionEntry, AWindowOpenedWhileTheServerRestartsSavesOnceItIsBack)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a test of the server";
    velmar_test::ServerRestarting restart(*stores.server());
    const auto toldOnce = [&] {
        ASSERT_EQ(prompter.boxes().size(), 1) << prompter.texts().join(u'|').toStdString();
        EXPECT_TRUE(prompter.texts()[0].startsWith(platform::data::kServerStoppingText + u'\n'))
            << prompter.texts()[0].toStdString();
        prompter.clear();
    };
    prompter.answer(vbOK);
    show();
    toldOnce();
    EXPECT_TRUE(items(c().Text8).isEmpty());
    prompter.answer(vbOK);
    retype(c().Text9, QStringLiteral("14030120\r"));
    toldOnce();
    EXPECT_EQ(focusName(), QStringLiteral("Text11"));

    restart.back();
    startDay();
    EXPECT_EQ(items(c().Combo1).size(), 2);
    motorcycleNumbers(QStringLiteral("7000042"), QStringLiteral("1403000042"));
    ui::enter(c().Text7);
    ui::type(c().Text6, QStringLiteral("\r"));
    ui::enter(c().Command1);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(register_(QStringLiteral("make_date, pro_code, motor_No, Cover_No, Color, design")),
              (QList<QStringList>{{"1403/01/20", "1101", "VM125E7000042", "NVM125 1403000042", "01", "10"}}));
}

TEST_F(ProductionEntry, AFailedWriteSaysWhyAndKeepsTheBoxes)
{
    show();
    startDay();
    motorcycleNumbers(QStringLiteral("7000001"), QStringLiteral("1403000001"));
    retype(c().Text6, QStringLiteral("يادداشت"));
    refuseWrites(QStringLiteral("daily_make"));
    prompter.answer(vbOK);
    ui::click(c().Command1);

    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_TRUE(prompter.boxes()[0].text.contains(QStringLiteral("disk is write-protected")));
    EXPECT_EQ(prompter.boxes()[0].flags, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM daily_make")), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(c().Text6->text(), QStringLiteral("يادداشت"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("1"));
    EXPECT_EQ(c().Text2->text(), QStringLiteral("7000001"));
}

// The link to the server ends around a save's COMMIT. COMMIT answered is a save, whatever the
// link does after it: no word, and the day's list read again on a new connection. An answer that
// did not come is asked of the server on a new connection, and the clerk told what it says in
// one notice (the boxes kept when nothing was stored); a server that cannot be asked at once is
// asked by the next action that reaches it, which tells the answer.
TEST_F(ProductionEntry, ASaveWhoseLinkEndsAtItsCommitIsToldWhatTheServerDid)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a test of the server";
    using velmar_test::ServerDoor;
    namespace data = platform::data;
    ServerDoor door(velmar_test::testServer());
    const QString server = data::serverConnection();
    data::setServerConnection(door.through(server));
    shell::Sql_Conn().Close();
    shell::Sql_Conn().Open();
    data::ServerSession& program = *data::detail::serverSessionOf(shell::Sql_Conn().session().get());
    data::ServerSession& admin = *stores.server();

    enum class Link { EndsAfterTheAnswer, EndsBeforeTheAnswer, EndedBeforeCommitCame, SilentUntilLater };
    const struct {
        const char* what;
        Link link;
        QStringList told;      // at the save
        QStringList toldLater; // at the next action, the server answering again
        bool stored;
    } cases[] = {
        {"the link ends just after COMMIT was answered", Link::EndsAfterTheAnswer, {}, {}, true},
        {"the link ends as the server answers COMMIT", Link::EndsBeforeTheAnswer, {data::kSaveDoneLinkLostText}, {},
         true},
        {"the server process is ended before COMMIT reaches it", Link::EndedBeforeCommitCame,
         {data::kSaveUndoneLinkLostText}, {}, false},
        {"the link falls silent with COMMIT in it, which reaches the server later", Link::SilentUntilLater,
         {data::kSaveUnknownText}, {data::kEarlierSaveDoneText}, true},
    };
    show();
    startDay();
    int made = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString engine = QString::number(7000001 + made), frame = QString::number(1403000001 + made);
        ++made;
        motorcycleNumbers(engine, frame);
        retype(c().Text6, QStringLiteral("يادداشت"));
        const QString doc = c().Text7->text();
        const QVariant pid = program.scalar(QStringLiteral("SELECT pg_backend_pid()"));
        std::unique_ptr<velmar_test::ShortSilence> silence;
        std::atomic<bool> clicked = false;
        std::thread ending;
        switch (k.link) {
        case Link::EndsAfterTheAnswer:
        case Link::EndsBeforeTheAnswer:
            door.endAt(ServerDoor::commandComplete("COMMIT"), k.link == Link::EndsAfterTheAnswer);
            break;
        case Link::EndedBeforeCommitCame:
            door.holdAt("COMMIT");
            ending = std::thread([&] {
                while (!door.holding() && !clicked)
                    std::this_thread::yield();
                if (door.holding())
                    velmar_test::endBackend(admin, pid);
                door.release();
            });
            break;
        case Link::SilentUntilLater:
            silence = std::make_unique<velmar_test::ShortSilence>();
            door.holdAt("COMMIT");
            break;
        }
        prompter.clear();
        for (qsizetype i = 0; i < k.told.size(); ++i)
            prompter.answer(vbOK);
        ui::click(c().Command1);
        clicked = true;
        if (ending.joinable())
            ending.join();
        EXPECT_EQ(prompter.texts(), k.told);
        // Done steps for a save told done; the boxes as they were otherwise.
        const bool done = k.stored && k.toldLater.isEmpty();
        EXPECT_EQ(c().Text6->text(), done ? QString() : QStringLiteral("يادداشت"));
        EXPECT_EQ(c().Text2->text(), engine);

        // The next action, once the old connection is gone from the server.
        door.release();
        while (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1"), {pid}).toLongLong() > 0)
            std::this_thread::yield();
        silence.reset();
        prompter.clear();
        for (qsizetype i = 0; i < k.toldLater.size(); ++i)
            prompter.answer(vbOK);
        retype(c().Text9, QStringLiteral("14030120\r"));
        EXPECT_EQ(prompter.texts(), k.toldLater);
        const QString stored = QStringLiteral("VM125E") + engine;
        EXPECT_EQ(register_(QStringLiteral("doc_no"), QStringLiteral("motor_No = '%1'").arg(stored)),
                  k.stored ? QList<QStringList>{{doc}} : QList<QStringList>{});
        EXPECT_EQ(gridRows() > 0 && gridCell(gridRows() - 1, 3) == stored, k.stored);
        startDay();
    }
    EXPECT_EQ(prompter.pending(), 0);
    data::setServerConnection(server);
}

} // namespace
