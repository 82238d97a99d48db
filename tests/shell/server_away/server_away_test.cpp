// The data windows on the office's server when it is away for a while: a window opened while it
// restarts works once it is back, and a save the server committed is told as done whatever
// befalls its session after the COMMIT.
#include "away_codes.h"
#include "aftersale/invoice_window.h"
#include "buyers/buyer_window.h"
#include "dispatch/waybill_window.h"
#include "orders/older_orders.h"
#include "orders/order_request.h"
#include "orders/payments.h"
#include "production/production_entry.h"
#include "reports/filters/report_filter.h"
#include "shell/user_admin.h"

#include "platform/data/server_errors.h"
#include "platform/data/stores.h"
#include "platform/toolkit/flex_grid.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/saved_then.h"
#include "shell/module1.h"
#include "shell/navigation.h"
#include "support/server_door.h"
#include "support/server_fixture.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using platform::toolkit::vbOK;

namespace {

// Products, a dealer with order 100 and its permit line; motorcycles 28 to 30 in stock, 1 and 2
// sent on a waybill of order 100 without a buyer, 101 and 102 on order 100 not invoiced.
class ServerAway : public velmar_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (!stores.onServer())
            GTEST_SKIP() << "a test of the server";
        away_test::insertCodes(stores);
        away_test::insertDealerOrder(stores, u"1403/05/01"_s, 5);
        for (const char* doc : {"28", "29", "30"})
            motorcycle(QString::fromLatin1(doc), {});
        for (const char* doc : {"1", "2"})
            motorcycle(QString::fromLatin1(doc), {{u"order_no"_s, u"100"_s}, {u"barname"_s, u"7"_s}, {u"Sailled"_s, 1}});
        for (const char* doc : {"101", "102"})
            motorcycle(QString::fromLatin1(doc),
                       {{u"order_no"_s, u"100"_s}, {u"barname"_s, u"7"_s}, {u"Sailled"_s, 1}, {u"print"_s, 0}});

        stores.sql().execute(u"UPDATE Filter SET date1 = '1403/01/01', date2 = '1403/12/29'"_s); // the stored bounds
        // An item of the menu that the store's catalogue lacks, as a store of an older version.
        stores.mdb().execute(u"delete from menulist where mnusubname='Emkan' and mnuindex=9"_s);

        server_ = platform::data::serverConnection();
        door = std::make_unique<velmar_test::ServerDoor>(velmar_test::testServer());
        platform::data::setServerConnection(door->through(server_));
        for (auto* conn : {&shell::Sql_Conn(), &shell::Mdb_Conn()}) {
            conn->Close();
            conn->setProvider(conn == &shell::Sql_Conn() ? velmar_test::texts::SqlConnStr : velmar_test::texts::MdbConn);
            conn->Open();
        }
        shell::setOpenHook([](const QString&, const QString&) {}); // the invoice's receipt is not shown
        texts_.emplace(); // the payments window's data controls
    }
    void TearDown() override
    {
        if (door)
            door->release();
        shell::setOpenHook({});
        shell::Report_Code = 0;
        WindowTest::TearDown();
        texts_.reset();
        shell::Mdb_Conn().Close();
        if (door)
            platform::data::setServerConnection(server_);
    }

    void motorcycle(const QString& doc, const QVariantMap& more)
    {
        QVariantMap row{{u"doc_no"_s, doc},     {u"DocInt"_s, doc.toLongLong()}, {u"pro_code"_s, u"1101"_s},
                        {u"motor_No"_s, u"E"_s + doc}, {u"Cover_No"_s, u"F"_s + doc}, {u"Color"_s, u"01"_s},
                        {u"design"_s, u"10"_s}, {u"Model"_s, u"1403"_s}, {u"make_date"_s, u"1403/01/10"_s}};
        row.insert(more);
        stores.insert(u"daily_make"_s, row);
    }
    qlonglong count(const QString& sql) { return stores.scalar(sql).toLongLong(); }

    // One window: how it is opened (its questions answered), the i-th save of its kind typed in,
    // the click or key that saves it, and how many such saves the stores hold.
    struct Window {
        const char* name;
        std::function<void()> open;
        std::function<void(int i)> type;
        std::function<void()> save;
        std::function<qlonglong()> saved;
        bool readsAfterSaving = true;
        // Where the window's read meets the server silent, when not at its opening while the
        // server restarts: the statement that carries it.
        QByteArray silentAt = {};
        // The server's answer that the save was done: its COMMIT, or a write's own outside a
        // transaction.
        QByteArray savedBy = "COMMIT";
        // Where a session ended after the save is no failure the window meets (a record set
        // reads its row again after its write and keeps that read's failure to itself; the next
        // statement connects again): the statement after which the server falls silent instead.
        QByteArray silentAfter = {};
        // What failed after the save is told as failing after a save done; else the save was a
        // step of what the clerk asked for (a report), whose failure is told as its own.
        bool toldAsSaved = true;
    };

    Window production()
    {
        return {"Form3", [this] { open<production::Form3>(); },
                [this](int i) {
                    const auto& c = forms::get<production::Form3>().controls();
                    ui::retype(c.Text9, u"14030701\r"_s);
                    ui::retype(c.Text11, u"1403\r"_s);
                    ui::choose(c.Text8, u"1101"_s);
                    ui::choose(c.Combo2, u"10"_s);
                    ui::retype(c.Text2, u"700000%1\r"_s.arg(i));
                    ui::retype(c.Text3, u"140300000%1\r"_s.arg(i));
                    ui::choose(c.Combo1, u"01"_s); // the document box takes the focus and proposes the number
                },
                [] { ui::click(forms::get<production::Form3>().controls().Command1); },
                [this] { return count(u"SELECT count(*) FROM daily_make WHERE motor_No LIKE 'VM7%'"_s); }};
    }
    Window waybill()
    {
        return {"Form12", [this] { open<dispatch::Form12>(); },
                [this](int i) {
                    const auto& c = forms::get<dispatch::Form12>().controls();
                    retypeInto(c.Text3, u"100\r"_s);
                    if (c.Text12->text().isEmpty()) {
                        ui::click(c.Command6);
                        ui::retype(c.Text13, u"14030710\r"_s);
                    }
                    retypeInto(c.Text20, u"E%1\r"_s.arg(28 + i));
                },
                [] { ui::click(forms::get<dispatch::Form12>().controls().cmdOK); },
                [this] { return count(u"SELECT count(*) FROM daily_make WHERE doc_no IN ('28', '29') AND Sailled = 1"_s); }};
    }
    // The order is Entered; the number it proposes is read while the server is silent.
    Window waybillOfAnOrder()
    {
        return {"Form12",
                [this] {
                    open<dispatch::Form12>();
                    retypeInto(forms::get<dispatch::Form12>().controls().Text3, u"100\r"_s);
                },
                [this](int) {
                    const QString stock = stores.scalar(u"SELECT min(motor_No) FROM daily_make WHERE order_no IS NULL"_s).toString();
                    retypeInto(forms::get<dispatch::Form12>().controls().Text20, stock + u"\r"_s);
                },
                [] { ui::click(forms::get<dispatch::Form12>().controls().cmdOK); },
                [this] { return count(u"SELECT count(*) FROM order_bar WHERE order_no = '100' AND bar_no = '8'"_s); },
                true, "from order_bar where bar_no"};
    }
    // The new order's header and a motorcycle of the grid marked sold, the order's Enter not pressed.
    template <class W> std::function<void(int)> markedOnANewOrder()
    {
        return [this](int) {
            const auto& c = forms::get<W>().controls();
            retypeInto(c.Text1, u"0101\r"_s);
            ui::typeInCell(c.DataGrid1, 0, 14, u"1"_s);
            ui::type(c.Text3, u"103"_s);
            ui::type(c.Text4, u"14030710"_s);
        };
    }
    Window orderRequest()
    {
        return {"Form5", [this] { open<orders::Form5>(); }, markedOnANewOrder<orders::Form5>(),
                [] { ui::click(forms::get<orders::Form5>().controls().Command9); }, [this] { return allotted(u"103"_s); }};
    }
    Window olderOrder()
    {
        return {"Form11", [this] { open<orders::Form11>(); }, markedOnANewOrder<orders::Form11>(),
                [] { ui::click(forms::get<orders::Form11>().controls().Command9); }, [this] { return allotted(u"103"_s); }};
    }
    qlonglong allotted(const QString& order)
    {
        return count(u"SELECT count(*) FROM daily_make WHERE order_no = '%1'"_s.arg(order));
    }
    // The report filter's bounds come from Filter; one typed, the report asked for.
    Window reportFilter()
    {
        return {"Form19",
                [this] {
                    shell::Report_Code = 1;
                    open<filters::Form19>();
                },
                [this](int) { retypeInto(forms::get<filters::Form19>().controls().Text[2], u"0101"_s); },
                [] { ui::click(forms::get<filters::Form19>().controls().Command1); },
                [this] {
                    return count(u"SELECT count(*) FROM Filter WHERE date1 = '1403/01/01' AND date2 = '1403/12/29' "
                                 "AND kandid1 = '0101'"_s);
                }};
    }
    // Form19's stored bounds, the i-th save's dealer code typed: which of the saves the row holds.
// The clerk asked for the report, so a failure after the bounds are kept is the report's.
    Window reportFilterSaves()
    {
        Window w = reportFilter();
        w.type = [this](int i) {
            retypeInto(forms::get<filters::Form19>().controls().Text[2], i == 0 ? u"0101"_s : u"0100"_s);
        };
        w.saved = [this] {
            return count(u"SELECT coalesce(max(CASE kandid1 WHEN '0101' THEN 1 WHEN '0100' THEN 2 END), 0) FROM Filter "
                         "WHERE date1 = '1403/01/01' AND date2 = '1403/12/29'"_s);
        };
        w.silentAfter = "UPDATE";
        w.toldAsSaved = false;
        return w;
    }
    // A new user with its rights rows, one for each item of the catalogue the window completes.
    Window userAdmin()
    {
        const auto box = [](const QString& name) { return ui::find<QLineEdit>(&forms::get<shell::UserView_Form>(), name); };
        return {"UserView_Form", [this] { open<shell::UserView_Form>(); },
                [this, box](int i) {
                    retypeInto(box(u"Text1"_s), u"karbar%1\r"_s.arg(i));
                    ui::type(box(u"Text2"_s), u"p"_s);
                },
                [box] { ui::enter(box(u"Text2"_s)); },
                [this] {
                    return count(u"SELECT count(*) FROM user_access WHERE username LIKE 'karbar%' "
                                 "AND mnusubname = 'Emkan' AND mnuindex = 9"_s);
                }};
    }
    // The rights grid of a user the window made: a double click shows the i-th item of the first
    // group, the grid read again first by choosing the next group and back.
    Window rightsGrid()
    {
        const auto form = [] { return &forms::get<shell::UserView_Form>(); };
        const auto grid = [form] { return ui::find<platform::toolkit::FlexGrid>(form(), u"MSGrid1"_s); };
        Window w{"UserView_Form",
                 [this, form] {
                     open<shell::UserView_Form>();
                     retypeInto(ui::find<QLineEdit>(form(), u"Text1"_s), u"ravi\r"_s);
                     ui::type(ui::find<QLineEdit>(form(), u"Text2"_s), u"p\r"_s);
                 },
                 [form, grid](int i) {
                     auto* groups = ui::find<QComboBox>(form(), u"Combo1"_s);
                     ui::key(groups, Qt::Key_Down);
                     ui::key(groups, Qt::Key_Up);
                     QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->cellRect(i + 1, 4).center());
                 },
                 [grid] {
                     QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                                        grid()->cellRect(grid()->Row(), 4).center());
                 },
                 [this] { return count(u"SELECT count(*) FROM user_access WHERE username = 'ravi' AND show_hide = 1"_s); }};
        w.savedBy = "UPDATE 1";
        return w;
    }
    Window payments()
    {
        return {"Form14", [this] { open<orders::Form14>(); },
                [this](int i) {
                    const auto& c = forms::get<orders::Form14>().controls();
                    retypeInto(c.Text3, u"100\r"_s);
                    c.Combo1->setCurrentIndex(0);
                    retypeInto(c.Text9, QString::number(1000 + i));
                },
                [] { ui::click(forms::get<orders::Form14>().controls().Command9); },
                [this] { return count(u"SELECT count(*) FROM payment WHERE order_no = '100'"_s); }};
    }
    Window buyer()
    {
        return {"Form18",
                [this] {
                    prompter.answerInput({}); // no dealer chosen
                    open<buyers::Form18>();
                },
                [this](int i) {
                    const auto& c = forms::get<buyers::Form18>().controls();
                    retypeInto(c.txtDoc_No, u"%1\r"_s.arg(1 + i));
                    retypeInto(c.txtBuy_Name, u"خريدار %1"_s.arg(i));
                },
                [] { ui::click(forms::get<buyers::Form18>().controls().cmdOK); },
                [this] { return count(u"SELECT count(*) FROM buy WHERE doc_no IN ('1', '2')"_s); }, false};
    }
    Window invoice()
    {
        return {"Form29",
                [this] {
                    auto& w = forms::get(u"Form29"_s);
                    w.Show();
                    ui::activate(&w);
                },
                [this](int) {
                    const auto& c = forms::get<aftersale::Form29>().controls();
                    retypeInto(c.Text1, u"100\r"_s);
                    ui::type(c.Mask1, u"14030920\r"_s);
                    closePopups();
                    c.DbGrid1->setFocus(Qt::MouseFocusReason);
                    c.DbGrid1->setCurrentIndex(c.DbGrid1->model()->index(0, 0));
                },
                [] { ui::key(forms::get<aftersale::Form29>().controls().DbGrid1, Qt::Key_F9); },
                [this] { return count(u"SELECT count(*) FROM daily_make WHERE order_no = '100' AND print = 1"_s); }};
    }

    std::unique_ptr<velmar_test::ServerDoor> door;

private:
    QString server_;
    std::optional<away_test::TestConnectionTexts> texts_;
};

// The server ends the connection the program reads on next once it answered the save's COMMIT,
// or a write's own outside a transaction (the window reading its lists again), or falls silent
// after it: the save is done, and the clerk is told so, with what failed after it, whichever
// road wrote it. The next save goes as any other.
TEST_F(ServerAway, ASessionEndedAfterTheCommitIsToldAsASaveDone)
{
    using velmar_test::ServerDoor;
    for (const Window& w :
         {production(), waybill(), payments(), buyer(), invoice(), userAdmin(), rightsGrid(), reportFilterSaves()}) {
        SCOPED_TRACE(w.name);
        w.open();
        prompter.clear();
        const qlonglong before = w.saved();
        w.type(0);
        std::optional<velmar_test::ShortSilence> silence;
        if (w.silentAfter.isEmpty()) {
            door->endAfter(ServerDoor::commandComplete(w.savedBy));
        } else {
            silence.emplace();
            door->holdAfter(w.silentAfter);
        }
        prompter.answer(vbOK);
        w.save();
        door->endAfter({}); // a window that reads nothing after its save
        door->release();
        silence.reset();
        EXPECT_EQ(w.saved(), before + 1);
        EXPECT_EQ(prompter.boxes().size(), w.readsAfterSaving ? 1 : 0) << prompter.texts().join(u'|').toStdString();
        const QString& failed =
            w.silentAfter.isEmpty() ? platform::data::kConnectionLostText : platform::data::kServerSilentText;
        for (const QString& told : prompter.texts()) {
            const bool saved = told.startsWith(platform::toolkit::kSavedThenText);
            EXPECT_EQ(saved, w.toldAsSaved) << told.toStdString();
            if (saved)
                EXPECT_TRUE(told.startsWith(platform::toolkit::kSavedThenText + u'\n' + failed)) << told.toStdString();
            else
                EXPECT_TRUE(told.startsWith(failed) || told.startsWith(platform::data::kServerUnreachableText))
                    << told.toStdString();
        }

        prompter.clear();
        w.type(1);
        w.save();
        EXPECT_EQ(prompter.texts(), QStringList());
        EXPECT_EQ(w.saved(), before + 2);
        forms::get(QString::fromLatin1(w.name)).Unload();
    }
}

// Each window that reads at its opening is opened while the server restarts: the clerk is told
// so, once. Once the server is back the window's save works without opening it again: what it
// could not read (its lists, the number it proposes) is read at the clerk's next action.
TEST_F(ServerAway, AWindowOpenedWhileTheServerRestartsSavesOnceItIsBack)
{
    stores.insert(u"order_bar"_s, {{u"order_no"_s, u"99"_s}, {u"bar_no"_s, u"7"_s}}); // the next waybill is 8
    for (const Window& w : {production(), payments(), buyer(), invoice(), orderRequest(), olderOrder(), reportFilter(),
                            userAdmin(), waybillOfAnOrder()}) {
        SCOPED_TRACE(w.name);
        const qlonglong before = w.saved();
        {
            std::optional<velmar_test::ServerRestarting> restart;
            std::optional<velmar_test::ShortSilence> silence;
            if (w.silentAt.isEmpty()) {
                restart.emplace(*stores.server());
            } else {
                silence.emplace();
                door->holdAt(w.silentAt);
            }
            prompter.answer(vbOK);
            w.open();
            EXPECT_EQ(door->holding(), !w.silentAt.isEmpty());
            door->release();
            QStringList told;
            for (const auto& box : prompter.boxes())
                if (box.kind == ScriptedPrompter::Box::Message)
                    told << box.text;
            ASSERT_EQ(told.size(), 1) << prompter.texts().join(u'|').toStdString();
            // The restart's end of the kept connection may still be on its way through the door
            // when the window's first statement goes out: then that statement meets it.
            // The order's Enter stores the report bounds before the read that meets the silence:
            // that save is done, and told so.
            const QStringList leads = w.silentAt.isEmpty()
                                          ? QStringList{platform::data::kServerStoppingText + u'\n',
                                                        platform::data::kConnectionLostText + u'\n'}
                                          : QStringList{platform::toolkit::kSavedThenText + u'\n'
                                                        + platform::data::kServerSilentText};
            EXPECT_TRUE(std::any_of(leads.begin(), leads.end(), [&](const QString& lead) { return told[0].startsWith(lead); }))
                << told[0].toStdString();
            prompter.clear();
        }
        w.type(0);
        w.save();
        EXPECT_EQ(prompter.texts(), QStringList());
        EXPECT_EQ(w.saved(), before + 1);
        forms::get(QString::fromLatin1(w.name)).Unload();
    }
}

} // namespace
