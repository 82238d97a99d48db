// The windows whose look-ups, proposed numbers or lists meet the server away (silent, stopped,
// frozen, or the session ended under them), and what the clerk types in them meanwhile.
#pragma once
#include "away_codes.h"

#include "platform/data/server_errors.h"
#include "platform/toolkit/house.h"
#include "platform/toolkit/prompter.h"
#include "aftersale/aftersale_kit.h"
#include "shell/module1.h"
#include "shell/navigation.h"
#include "support/server_door.h"
#include "support/server_fixture.h"
#include "support/window_fixture.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace away_test {

using namespace Qt::StringLiterals;

// Silent: the link holds every byte; Stopped: the server refuses connections, as while it
// restarts; Frozen: the server's processes stopped, their connections open; Ended: the session
// ends as it answers.
enum class Way { Silent, Stopped, Frozen, Ended };

inline std::string wayName(const ::testing::TestParamInfo<Way>& way)
{
    switch (way.param) {
    case Way::Silent: return "Silent";
    case Way::Stopped: return "Stopped";
    case Way::Frozen: return "Frozen";
    case Way::Ended: return "Ended";
    }
    return {};
}

// Ways where nothing answers, not even a new connection's greeting: each wait the program
// gives up is one such greeting waited for.
inline bool unanswered(Way way) { return way == Way::Silent || way == Way::Frozen; }

// How the clerk is told of a server away.
inline const QStringList kAway = {platform::data::kServerSilentText, platform::data::kServerStoppingText,
                           platform::data::kConnectionLostText, platform::data::kServerUnreachableText};

// A dealer with order 100 and its permit line; motorcycles 28 and 29 in stock, 1 to 4 sent on
// waybill 7 of order 100 without a buyer, 101 and 102 on it not invoiced.
class LookUpAway : public velmar_test::WindowTest, public ::testing::WithParamInterface<Way> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (!stores.onServer())
            GTEST_SKIP() << "a test of the server";
        shell::Today_Date = u"1403/07/20"_s;
        away_test::insertCodes(stores);
        away_test::insertDealerOrder(stores, u"1403/05/01"_s, 9);
        stores.insert(u"order_bar"_s, {{u"order_no"_s, u"100"_s}, {u"bar_no"_s, u"7"_s}});
        for (int doc : {28, 29, 1, 2, 3, 4, 101, 102}) {
            QVariantMap row{{u"doc_no"_s, QString::number(doc)}, {u"DocInt"_s, doc}, {u"pro_code"_s, u"1101"_s},
                            {u"motor_No"_s, u"E%1"_s.arg(doc)}, {u"Cover_No"_s, u"F%1"_s.arg(doc)},
                            {u"Color"_s, u"01"_s}, {u"design"_s, u"10"_s}, {u"Model"_s, u"1403"_s},
                            {u"make_date"_s, u"1403/01/10"_s}};
            if (doc < 28)
                row.insert({{u"order_no"_s, u"100"_s}, {u"barname"_s, u"7"_s}, {u"Sailled"_s, 1}, {u"print"_s, 0}});
            stores.insert(u"daily_make"_s, row);
        }
        shell::setOpenHook([](const QString&, const QString&) {}); // the invoice's receipt is not shown
        // A silent server's new connection waits its greeting no longer than libpq's least.
        qputenv("PGCONNECT_TIMEOUT", "2");
        door_.emplace(stores);
    }
    void TearDown() override
    {
        frozen_.reset();
        restart_.reset();
        door_.reset();
        qunsetenv("PGCONNECT_TIMEOUT");
        shell::setOpenHook({});
        WindowTest::TearDown();
    }

    // One thing the clerk does after the look-up: a click into a box and what is typed there,
    // an Enter at its end where `text` ends with "\r".
    struct Typing {
        std::function<void()> act;
        bool enter = false;
    };
    Typing typeInto(std::function<QWidget*()> box, const QString& text)
    {
        return {[this, box, text] { retypeInto(box(), text); }, text.endsWith(u'\r')};
    }

    // One window: how it is opened and brought to its look-up, the clerk's action that looks up
    // (or has a number proposed, or lists read), what the clerk types afterwards box by box,
    // the click or key that saves, how many rows of that save the stores hold, and what the
    // window shows once the owed look-up read (what it found beside what the clerk typed).
    struct Window {
        const char* name;
        std::function<void()> open;
        std::function<void()> lookUp;
        QList<Typing> typed;
        std::function<void()> save;
        std::function<qlonglong()> saved;
        int questions = 0; // the save's questions, each answered yes once the server answers
        std::function<void()> shown = {};
    };
    template <class W> const typename W::Controls& controls() { return forms::get<W>().controls(); }
    qlonglong count(const QString& sql) { return stores.scalar(sql).toLongLong(); }

    QList<Window> windows();

    // The server fails the next statement the given way.
    void goAway(Way way)
    {
        if (way == Way::Silent)
            door_->door.hold();
        else if (way == Way::Ended)
            door_->door.endAt("SELECT ", false); // the session ends as it answers
        else if (way == Way::Frozen)
            frozen_.emplace(velmar_test::testServer());
        else
            restart_.emplace(*stores.server());
    }
    void comeBack()
    {
        frozen_.reset();
        door_->door.release();
        restart_.reset();
    }

    // The greetings of a new connection the program waited for since the last look, each
    // a wait for a server that does not answer (with one, a connection made or refused).
    int waited()
    {
        const int opened = door_->door.connectionsOpened();
        return opened - std::exchange(connectionsSeen_, opened);
    }

    // The boxes shown since the last look, each the store's failure (its sentence, then the
    // server's own words), never one of the windows' refusals.
    QStringList failuresTold()
    {
        QStringList told;
        for (const auto& box : prompter.boxes())
            if (box.kind == ScriptedPrompter::Box::Message) {
                told << box.text;
                EXPECT_TRUE(std::any_of(kAway.begin(), kAway.end(), [&](const QString& lead) { return box.text.startsWith(lead); }))
                    << box.text.toStdString();
                for (const QString& refusal : {platform::toolkit::house::incompleteInput, aftersale::kIncompleteInput})
                    EXPECT_FALSE(box.text.contains(refusal)) << box.text.toStdString();
            }
        prompter.clear();
        return told;
    }

private:
    // The program's connections through a door to the test server, and the connection texts
    // the windows' own data controls open.
    struct ThroughDoor {
        explicit ThroughDoor(velmar_test::Stores&)
            : server(platform::data::serverConnection()), door(velmar_test::testServer())
        {
            platform::data::setServerConnection(door.through(server));
            for (auto* conn : {&shell::Sql_Conn(), &shell::Mdb_Conn()}) {
                conn->Close();
                conn->setProvider(conn == &shell::Sql_Conn() ? velmar_test::texts::SqlConnStr : velmar_test::texts::MdbConn);
                conn->Open();
            }
        }
        ~ThroughDoor()
        {
            door.release();
            shell::Mdb_Conn().Close();
            platform::data::setServerConnection(server);
        }
        away_test::TestConnectionTexts texts; // set before the connections open, set back after they close
        QString server;
        velmar_test::ServerDoor door;
    };
    std::optional<ThroughDoor> door_;
    std::optional<velmar_test::ServerRestarting> restart_;
    std::optional<velmar_test::ServerFrozen> frozen_;
    int connectionsSeen_ = 0;
};

} // namespace away_test
