// A look-up or a proposed number that got no answer from the server (silent, stopped, or the
// session ended under it): the clerk is told the store's failure, never that the input is
// incomplete, and the save goes through once the server answers, with what the clerk typed.
#include "away_codes.h"
#include "aftersale/guarantee_window.h"
#include "aftersale/insurance_window.h"
#include "aftersale/invoice_window.h"
#include "buyers/buyer_window.h"
#include "dispatch/return_window.h"
#include "dispatch/transfer_window.h"
#include "dispatch/waybill_window.h"
#include "orders/payments.h"
#include "production/production_entry.h"

#include "aftersale/aftersale_kit.h"
#include "platform/data/server_errors.h"
#include "platform/toolkit/house.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "shell/module1.h"
#include "shell/navigation.h"
#include "support/server_door.h"
#include "support/server_fixture.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using platform::toolkit::vbOK;
using platform::toolkit::vbYes;

namespace {

enum class Way { Silent, Stopped, Ended };

// How the clerk is told of a server away.
const QStringList kAway = {platform::data::kServerSilentText, platform::data::kServerStoppingText,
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
        restart_.reset();
        door_.reset();
        qunsetenv("PGCONNECT_TIMEOUT");
        shell::setOpenHook({});
        WindowTest::TearDown();
    }

    // One window: how it is opened and brought to its look-up, the clerk's action that looks up
    // (or has a number proposed), what the clerk types afterwards without any action of the
    // window's, the click or key that saves, and how many rows of that save the stores hold.
    struct Window {
        const char* name;
        std::function<void()> open;
        std::function<void()> lookUp;
        std::function<void()> typed;
        std::function<void()> save;
        std::function<qlonglong()> saved;
        int questions = 0; // the save's questions, each answered yes once the server answers
    };
    template <class W> const typename W::Controls& controls() { return forms::get<W>().controls(); }
    qlonglong count(const QString& sql) { return stores.scalar(sql).toLongLong(); }

    QList<Window> windows()
    {
        using namespace production;
        return {
            {"Form18",
             [this] {
                 prompter.answerInput({}); // no dealer chosen
                 open<buyers::Form18>();
             },
             [this] { retypeInto(controls<buyers::Form18>().txtDoc_No, u"1\r"_s); },
             [this] { controls<buyers::Form18>().txtBuy_Name->setText(u"خريدار يك"_s); },
             [this] { ui::click(controls<buyers::Form18>().cmdOK); },
             [this] { return count(u"SELECT count(*) FROM buy WHERE doc_no = '1' AND Buy_Name = 'خريدار يك'"_s); }},
            {"Form3 product",
             [this] {
                 open<Form3>();
                 ui::retype(controls<Form3>().Text9, u"14030701\r"_s);
                 ui::retype(controls<Form3>().Text11, u"1403\r"_s);
             },
             [this] { ui::choose(controls<Form3>().Text8, u"1101"_s); },
             [this] {
                 const auto& c = controls<Form3>();
                 c.Combo2->setCurrentIndex(0);
                 c.Combo1->setCurrentIndex(0);
                 c.Text2->setText(u"7000001"_s);
                 c.Text3->setText(u"1403000001"_s);
                 c.Text7->setText(u"500"_s);
             },
             [this] { ui::click(controls<Form3>().Command1); },
             [this] { return count(u"SELECT count(*) FROM daily_make WHERE doc_no = '500' AND motor_No LIKE 'VM%7000001'"_s); }},
            {"Form3 number",
             [this] {
                 open<Form3>();
                 const auto& c = controls<Form3>();
                 away_test::typeMotorcycle(c, u"7000002"_s);
             },
             [this] { ui::choose(controls<Form3>().Combo1, u"01"_s); }, // the document box proposes
             [] {},
             [this] { ui::click(controls<Form3>().Command1); },
             [this] { return count(u"SELECT count(*) FROM daily_make WHERE motor_No LIKE 'VM%7000002'"_s); }},
            {"Form12",
             [this] {
                 open<dispatch::Form12>();
                 retypeInto(controls<dispatch::Form12>().Text3, u"100\r"_s);
             },
             [this] { retypeInto(controls<dispatch::Form12>().Text20, u"E28\r"_s); },
             [] {},
             [this] { ui::click(controls<dispatch::Form12>().cmdOK); },
             [this] { return count(u"SELECT count(*) FROM daily_make WHERE doc_no = '28' AND Sailled = 1 AND barname = '7'"_s); }},
            {"Form13",
             [this] { open<aftersale::Form13>(); },
             [this] { retypeInto(controls<aftersale::Form13>().txtMotor_No, u"E1\r"_s); },
             [this] {
                 const auto& c = controls<aftersale::Form13>();
                 c.Check1->setChecked(true);
                 c.Mask3->setText(u"1403/08/01"_s);
             },
             [this] { ui::click(controls<aftersale::Form13>().cmdOK); },
             [this] { return count(u"SELECT count(*) FROM garanty WHERE motor_no = 'E1' AND sharp_Date = '1403/08/01'"_s); }},
            {"Form14",
             [this] { open<orders::Form14>(); },
             [this] { retypeInto(controls<orders::Form14>().Text3, u"100\r"_s); },
             [this] {
                 const auto& c = controls<orders::Form14>();
                 c.Combo1->setCurrentIndex(0);
                 c.Text9->setText(u"1000"_s);
             },
             [this] { ui::click(controls<orders::Form14>().Command9); },
             [this] { return count(u"SELECT count(*) FROM payment WHERE order_no = '100' AND Price_Payment = 1000"_s); }},
            {"Form26",
             [this] { open<dispatch::Form26>(); },
             [this] { retypeInto(controls<dispatch::Form26>().Text1, u"E2\r"_s); },
             [this] {
                 const auto& c = controls<dispatch::Form26>();
                 c.Text6->setText(u"0101"_s);
                 c.Text9->setText(u"100"_s);
                 c.Combo1->setEditText(u"9"_s);
             },
             [this] { ui::click(controls<dispatch::Form26>().Command1); },
             [this] { return count(u"SELECT count(*) FROM daily_make WHERE motor_No = 'E2' AND barname = '9'"_s); }, 1},
            {"Form27",
             [this] { open<dispatch::Form27>(); },
             [this] { retypeInto(controls<dispatch::Form27>().Text1, u"E3\r"_s); },
             [] {},
             [this] { ui::click(controls<dispatch::Form27>().Command1); },
             [this] { return count(u"SELECT count(*) FROM daily_make WHERE motor_No = 'E3' AND Sailled = 0"_s); }, 1},
            {"Form29",
             [this] {
                 auto& w = forms::get(u"Form29"_s);
                 w.Show();
                 ui::activate(&w);
             },
             [this] { retypeInto(controls<aftersale::Form29>().Text1, u"100\r"_s); },
             [this] {
                 const auto& c = controls<aftersale::Form29>();
                 c.Mask1->setText(u"1403/09/20"_s);
                 c.DbGrid1->setFocus(Qt::OtherFocusReason);
             },
             [this] { ui::key(controls<aftersale::Form29>().DbGrid1, Qt::Key_F9); },
             [this] { return count(u"SELECT count(*) FROM daily_make WHERE order_no = '100' AND print = 1"_s); }},
            {"Form32",
             [this] { open<aftersale::Form32>(); },
             [this] { retypeInto(controls<aftersale::Form32>().Text1, u"4\r"_s); },
             [this] {
                 const auto& c = controls<aftersale::Form32>();
                 c.Option1->setChecked(true);
                 c.Mask3->setText(u"1403/08/02"_s);
             },
             [this] { ui::click(controls<aftersale::Form32>().cmdOK); },
             [this] { return count(u"SELECT count(*) FROM bime WHERE doc_no = '4' AND bime = 1 AND bime_date = '1403/08/02'"_s); }},
        };
    }

    // The server fails the next statement the given way.
    void goAway(Way way)
    {
        if (way == Way::Silent)
            door_->door.hold();
        else if (way == Way::Ended)
            door_->door.endAt("SELECT ", false); // the session ends as it answers
        else
            restart_.emplace(*stores.server());
    }
    void comeBack()
    {
        door_->door.release();
        restart_.reset();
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
};

// Each window's look-up (or proposed number) meets the server away. The clerk is told so once,
// in the server's words; a save clicked while it is still away is told once more and refuses
// nothing the clerk typed. Once the server answers, the same click saves what the clerk typed,
// with what the look-up reads: no retyping, no word.
TEST_P(LookUpAway, ALookUpWithoutAnswerIsToldAndTheSaveGoesThroughOnceTheServerAnswers)
{
    const velmar_test::ShortSilence silence(500);
    const Way way = GetParam();
    for (const Window& w : windows()) {
        SCOPED_TRACE(w.name);
        prompter.clear();
        w.open();
        prompter.clear(); // the buyer window's question of a dealer
        const qlonglong before = w.saved();

        goAway(way);
        prompter.answer(vbOK);
        w.lookUp();
        EXPECT_EQ(failuresTold().size(), 1);
        w.typed();
        if (way != Way::Ended) { // an ended session's next action connects again
            prompter.answer(vbOK);
            w.save();
            EXPECT_EQ(failuresTold().size(), 1);
        }

        comeBack();
        EXPECT_EQ(w.saved(), before);
        for (int q = 0; q < w.questions; ++q)
            prompter.answer(vbYes);
        w.save();
        EXPECT_EQ(prompter.texts().size(), w.questions) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(w.saved(), before + 1);
        prompter.clear();
        forms::get(QString::fromLatin1(w.name).section(u' ', 0, 0)).Unload();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LookUpAway, ::testing::Values(Way::Silent, Way::Stopped, Way::Ended),
                         [](const ::testing::TestParamInfo<Way>& way) {
                             return way.param == Way::Silent ? "Silent" : way.param == Way::Stopped ? "Stopped" : "Ended";
                         });

} // namespace
