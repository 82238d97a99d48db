// The office's windows through a link to the server that falls silent at a chosen point of the
// clerk's action: every byte held both ways, new connections accepted and never greeted.
#include "away_codes.h"
#include "support/server_door.h"
#include "support/server_fixture.h"
#include "support/window_fixture.h"

#include "aftersale/invoice_window.h"
#include "buyers/buyer_window.h"
#include "dispatch/waybill_window.h"
#include "orders/payments.h"
#include "platform/data/server_errors.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/saved_then.h"
#include "production/production_entry.h"
#include "shell/navigation.h"

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using platform::toolkit::vbOK;

namespace {

class SilentWindows : public velmar_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (!stores.onServer())
            GTEST_SKIP() << "a test of the server";
        shell::Today_Date = u"1403/07/20"_s;
        texts_.emplace();
        away_test::insertCodes(stores);
        away_test::insertDealerOrder(stores, u"1403/07/01"_s, 30, false);
        // Motorcycles 1-9 in stock for the waybills, 11-19 on order 100 with their buyers for the
        // invoices and the buyer window.
        for (int i = 1; i < 20; ++i) {
            if (i == 10)
                continue;
            const QString doc = QString::number(i);
            QVariantMap row{{u"doc_no"_s, doc}, {u"DocInt"_s, i}, {u"make_date"_s, u"1403/07/01"_s},
                            {u"pro_code"_s, u"1101"_s}, {u"motor_No"_s, u"E"_s + doc}, {u"Cover_No"_s, u"F"_s + doc},
                            {u"Color"_s, u"01"_s}, {u"design"_s, u"10"_s}, {u"Model"_s, u"1403"_s}};
            if (i > 10) {
                row.insert({{u"order_no"_s, u"100"_s}, {u"barname"_s, u"7"_s}, {u"Sailled"_s, 1}, {u"print"_s, 0}});
                stores.insert(u"buy"_s, {{u"doc_no"_s, doc}, {u"Buy_Name"_s, u"خريدار "_s + doc}});
            }
            stores.insert(u"daily_make"_s, row);
        }
        stores.insert(u"order_bar"_s, {{u"order_no"_s, u"100"_s}, {u"bar_no"_s, u"7"_s}});
        shell::setOpenHook([](const QString&, const QString&) {}); // the invoice's report is not shown

        server_ = platform::data::serverConnection();
        door = std::make_unique<velmar_test::ServerDoor>(velmar_test::testServer());
        platform::data::setServerConnection(door->through(server_));
        shell::Sql_Conn().Close();
        shell::Sql_Conn().Open();
        shell::Mdb_Conn().Close();
        shell::Mdb_Conn().setProvider(velmar_test::texts::MdbConn);
        shell::Mdb_Conn().Open();
    }
    void TearDown() override
    {
        if (door)
            door->release();
        shell::setOpenHook({});
        WindowTest::TearDown();
        shell::Mdb_Conn().Close();
        if (door)
            platform::data::setServerConnection(server_);
        texts_.reset();
    }

    qlonglong count(const QString& sql) { return stores.scalar(sql).toLongLong(); }

    std::unique_ptr<velmar_test::ServerDoor> door;

private:
    QString server_;
    std::optional<away_test::TestConnectionTexts> texts_;
};

// Each window's action meets the silence at one of its points. It is told once, in the
// server's words: after the notice nothing of it waits for the server again, and no check of
// the window takes what never came for a refusal. Once the link lets go, the clerk's next
// action (the same click again, or a look-up after a save whose COMMIT was held) does the work
// once; the clerk is told nothing but what the server says of the held save.
TEST_F(SilentWindows, AnActionMeetingTheSilenceIsToldOnceAndTheNextOneDoesItsWork)
{
    const velmar_test::ShortSilence silence;
    enum class At { Start, Inside, Commit, AfterCommit };
    namespace data = platform::data;
    int made = 0, stock = 0, bought = 10; // the motorcycles the cases work on
    QString engine;

    auto production = [&] { return forms::get<production::Form3>().controls(); };
    auto waybill = [&] { return forms::get<dispatch::Form12>().controls(); };
    auto payments = [&] { return forms::get<orders::Form14>().controls(); };
    auto buyers = [&] { return forms::get<buyers::Form18>().controls(); };
    auto invoice = [&] { return forms::get<aftersale::Form29>().controls(); };

    const auto produce = [&] {
        engine = QString::number(7000000 + ++made);
        away_test::typeMotorcycle(production(), engine);
    };
    const auto produced = [&] { return count(u"SELECT count(*) FROM daily_make WHERE motor_no = 'VM%1'"_s.arg(engine)); };
    const auto send = [&] {
        engine = u"E"_s + QString::number(++stock);
        const auto c = waybill();
        ui::retype(c.Text3, u"100\r"_s);
        ui::retype(c.Text20, engine + u"\r"_s);
    };
    const auto sent = [&] {
        return count(u"SELECT count(*) FROM daily_make WHERE motor_no = '%1' AND order_no = '100'"_s.arg(engine));
    };
    const auto pay = [&] {
        engine = QString::number(1000 + ++made); // the amount
        const auto c = payments();
        ui::retype(c.Text3, u"100\r"_s);
        c.Combo1->setCurrentIndex(1);
        c.Text9->setText(engine);
    };
    const auto paid = [&] {
        return count(u"SELECT count(*) FROM payment WHERE order_no = '100' AND price_payment = %1"_s.arg(engine));
    };
    const auto lookUpBuyer = [&] {
        engine = QString::number(++bought);
        ui::retype(buyers().txtDoc_No, engine + u"\r"_s);
    };
    const auto buyerShown = [&] { return qlonglong(buyers().txtCover_NO->text() == u"F"_s + engine); };
    const auto invoiceFirst = [&] {
        const auto c = invoice();
        ui::retype(c.Text1, u"100\r"_s);
        if (!prompter.boxes().isEmpty())
            return; // the clerk told the order could not be read waits for the server
        ui::type(c.Mask1, u"14030720\r"_s);
        c.DbGrid1->setFocus(Qt::MouseFocusReason);
        c.DbGrid1->setCurrentIndex(c.DbGrid1->model()->index(0, 0));
        engine = c.DbGrid1->model()->index(0, 1).data().toString();
        ui::key(c.DbGrid1, Qt::Key_F9);
    };
    const auto invoiced = [&] {
        return count(u"SELECT count(*) FROM daily_make WHERE motor_no = '%1' AND print = 1"_s.arg(engine));
    };

    struct Window {
        const char* name;
        std::function<void()> open;
        std::function<void()> ready;  // the boxes filled, the link answering
        std::function<void()> act;    // the action that meets the silence
        std::function<void()> finish; // what else the work takes (a save after a proposal)
        std::function<void()> look;   // the next action after a save whose COMMIT was held
        std::function<qlonglong()> done;
    };
    const Window windows[] = {
        {"Form3 save", [&] { open<production::Form3>(); },
         [&] {
             produce();
             ui::choose(production().Combo1, u"01"_s); // the document box proposes its number
         },
         [&] { ui::click(production().Command1); }, {}, [&] { ui::retype(production().Text9, u"14030701\r"_s); },
         produced},
        // A number proposed at the save is shown first; the next click saves it.
        {"Form3 proposal", [&] { open<production::Form3>(); }, produce,
         [&] { ui::choose(production().Combo1, u"01"_s); },
         [&] {
             const bool proposed = !production().Text7->text().isEmpty();
             ui::click(production().Command1);
             if (!proposed) {
                 EXPECT_EQ(produced(), 0);
                 EXPECT_FALSE(production().Text7->text().isEmpty());
                 ui::click(production().Command1);
             }
         },
         {}, produced},
        {"Form12 save", [&] { open<dispatch::Form12>(); }, send, [&] { ui::click(waybill().cmdOK); }, {},
         [&] { ui::retype(waybill().Text3, u"100\r"_s); }, sent},
        {"Form14 save", [&] { open<orders::Form14>(); }, pay, [&] { ui::click(payments().Command9); }, {},
         [&] { ui::retype(payments().Text3, u"100\r"_s); }, paid},
        {"Form18 look-up",
         [&] {
             prompter.answerInput(u"0101"_s);
             open<buyers::Form18>();
         },
         {}, lookUpBuyer, {}, {}, buyerShown},
        {"Form29 invoice", [&] { open<aftersale::Form29>(); }, {}, invoiceFirst, {},
         [&] { ui::retype(invoice().Text1, u"100\r"_s); }, invoiced},
    };
    const struct {
        At at;
        QByteArray marker;
    } points[] = {{At::Start, {}}, {At::Inside, "SELECT"}, {At::Inside, "UPDATE"}, {At::Inside, "INSERT INTO"},
                  {At::Commit, "COMMIT"}, {At::AfterCommit, "COMMIT"}};
    for (const Window& w : windows) {
        prompter.clear();
        w.open();
        for (const auto& p : points) {
            SCOPED_TRACE(std::string(w.name) + ", silent " + (p.at == At::AfterCommit ? "after " : "at ")
                         + (p.marker.isEmpty() ? "its start" : p.marker.constData()));
            prompter.clear();
            if (w.ready)
                w.ready();
            prompter.clear();
            for (int i = 0; i < 4; ++i)
                prompter.answer(vbOK);
            if (p.at == At::AfterCommit)
                door->holdAfter(p.marker);
            else
                door->holdAt(p.marker);
            w.act();
            const bool held = door->holding();
            door->release();
            // What the server says of a save held at COMMIT comes with the action that reaches
            // its connection again: no notice of this action's.
            const QStringList told = prompter.texts().filter(QRegularExpression(u"^(?!"_s
                                                                                 + QRegularExpression::escape(data::kEarlierSaveDoneText) + u")"_s));
            prompter.clear();
            for (int i = 0; i < 4; ++i)
                prompter.answer(vbOK);
            if (!held) { // the action sends nothing at that point
                EXPECT_EQ(told, QStringList());
                if (w.finish)
                    w.finish();
                EXPECT_EQ(prompter.texts(), QStringList());
                EXPECT_EQ(w.done(), 1);
                continue;
            }
            EXPECT_EQ(told.size(), 1) << told.join(u" | "_s).toStdString();
            for (const QString& text : told)
                EXPECT_TRUE(text.startsWith(data::kServerSilentText) || text.startsWith(data::kSaveUnknownText)
                            || text.startsWith(platform::toolkit::kSavedThenText + u'\n' + data::kServerSilentText))
                    << text.toStdString();

            // The link answers again.
            if (p.at == At::Commit) {
                w.look();
                for (const QString& text : prompter.texts())
                    EXPECT_EQ(text, data::kEarlierSaveDoneText);
            } else if (p.at != At::AfterCommit) {
                (w.finish ? w.finish : w.act)();
                EXPECT_EQ(prompter.texts(), QStringList());
            }
            EXPECT_EQ(w.done(), 1);
        }
    }
    prompter.clear(); // the answers kept for boxes that did not come
}

} // namespace
