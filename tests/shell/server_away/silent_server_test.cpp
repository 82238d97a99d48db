// A signed-in clerk at a workstation whose link to the office's server goes silent, the
// connections left open (a switch or the server's machine that died), through a door that holds
// every byte both ways; the program keeps its own limits.
#include "away_codes.h"
#include "shell_fixture.h"

#include "platform/data/server_errors.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "production/production_entry.h"
#include "support/server_door.h"
#include "support/waits.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <memory>

using namespace shell_test;
using namespace Qt::StringLiterals;

namespace {

class SilentServer : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!stores.onServer())
            GTEST_SKIP() << "a test of the server";
        away_test::insertCodes(stores);
        server_ = platform::data::serverConnection();
        door = std::make_unique<velmar_test::ServerDoor>(velmar_test::testServer());
        platform::data::setServerConnection(door->through(server_));
        main = signIn(u"demo"_s, u"demo"_s);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override
    {
        if (door)
            door->release();
        ShellTest::TearDown();
        if (door)
            platform::data::setServerConnection(server_);
    }

    static void closeProduction()
    {
        if (auto* open = forms::peek<production::Form3>())
            open->Unload();
    }
    // The production window opened anew from the menu, the door open.
    const production::Form3::Controls& production()
    {
        closeProduction();
        item(main, u"actions"_s, 1)->trigger();
        auto& window = forms::get<production::Form3>();
        ui::activate(&window);
        return window.controls();
    }
    // A motorcycle typed in along the Enter road, ready to save.
    void typeMotorcycle(const production::Form3::Controls& c, const QString& engine)
    {
        away_test::typeMotorcycle(c, engine);
        ui::choose(c.Combo1, u"01"_s);
    }
    qlonglong registered(const QString& engine)
    {
        return stores.scalar(u"SELECT count(*) FROM daily_make WHERE motor_no = 'VM%1'"_s.arg(engine)).toLongLong();
    }

    std::unique_ptr<velmar_test::ServerDoor> door;
    shell::MDIForm1* main = nullptr;

private:
    QString server_;
};

// Each kind of action that meets the silence is told once, by the one notice that ends it, while
// the server is still silent (the program's own bounds end the wait, in about 20 s): its later
// statements do not wait for the server again.
// Once the server answers, the next action connects again and does its work.
TEST_F(SilentServer, EachActionIsToldOnceWhileTheServerIsSilentAndTheNextOneConnectsAgain)
{
    const production::Form3::Controls* c = nullptr;
    using platform::data::kServerSilentText;
    const struct {
        const char* action;
        std::function<void()> ready; // before it, the door open
        QByteArray silentAt;         // the bytes the silence starts at; empty: at once
        std::function<void()> act;
        QString told;  // the notice's first line
        bool mustTell; // else the notice is the window's own doing: at most one
        std::function<void()> again; // before the same action once the server answers
        std::function<void()> done;  // what that did
    } cases[] = {
        // What a window tells of the lists it could not read is its own.
        {"a window's opening", closeProduction, {}, [&] { item(main, u"actions"_s, 1)->trigger(); }, kServerSilentText,
         false, closeProduction,
         [&] {
             c = &forms::get<production::Form3>().controls();
             EXPECT_EQ(c->Text8->count(), 1) << "the products' list";
         }},
        {"a look-up", [&] { c = &production(); }, {}, [&] { ui::retype(c->Text2, u"7000001\r"_s); }, kServerSilentText,
         true, {}, [&] { EXPECT_EQ(ui::focused(), c->Text3); }},
        {"a save",
         [&] {
             c = &production();
             typeMotorcycle(*c, u"7000002"_s);
         },
         "INSERT INTO", [&] { ui::click(c->Command1); }, kServerSilentText, true, {},
         [&] { EXPECT_EQ(registered(u"7000002"_s), 1); }},
        // The report reads on a connection of its own, which the silent server does not greet.
        {"a report", {}, {}, [&] { item(main, u"allreports1"_s, 3)->trigger(); }, platform::data::kServerUnreachableText, true,
         {},
         [&] {
             platform::report::Report* list = platform::report::reports::get(u"ActiveReport5"_s);
             ASSERT_TRUE(list && list->viewer());
             EXPECT_EQ(list->pageModel().texts(u"Field2"_s), QStringList{u"ولمار 125"_s});
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.action);
        if (k.ready)
            k.ready();
        prompter.clear();
        prompter.answer(platform::toolkit::vbOK);
        door->holdAt(k.silentAt);
        QElapsedTimer took;
        took.start();
        bool waitedForEver = false;
        {
            velmar_test::HangWatch watch(*door, velmar_test::kHangMs);
            k.act();
            waitedForEver = watch.letGo();
        }
        const qint64 ms = took.elapsed();
        EXPECT_FALSE(waitedForEver) << "the action waited for the silent server until the test let it through";
        EXPECT_LE(prompter.boxes().size(), 1) << prompter.texts().join(u'|').toStdString();
        if (k.mustTell)
            EXPECT_EQ(prompter.boxes().size(), 1);
        for (const QString& text : prompter.texts())
            EXPECT_TRUE(text.startsWith(k.told)) << text.toStdString();
        std::printf("%s: told after %.1f s\n", k.action, ms / 1000.0);

        // The clerk does the same again once the server answers; the boxes are as they were left.
        door->release();
        if (k.again)
            k.again();
        prompter.clear();
        k.act();
        EXPECT_EQ(prompter.texts(), QStringList());
        k.done();
    }
}

} // namespace
