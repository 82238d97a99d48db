// One workstation of the office on the database server: the program's connections sent to the
// server, then COUNT saves typed into the program's own windows as a clerk types them. Every box
// is answered OK and printed; a save that showed none is done, and says so on its own line, with
// the milliseconds the clerk's steps of it took (ms=, the last field of every line):
//   done production doc=D engine=E frame=F     (Form3: a motorcycle of product 1101, design 10,
//                                               colour 01; engine and frame numbers made of TAG)
//   done waybill order=O bar=B new=N engine=E  (Form12: the motorcycle this TAG produced as the
//                                               i-th put on order O; every 4th opens a new waybill,
//                                               N=1)
//   done invoice order=O engine=E number=N     (Form29: F9 on the first motorcycle of order O not
//                                               invoiced yet; the reports it shows are not run)
//   none MODE I                                (nothing left to save)
//   box MODE I: TEXT                           (the save's notice: not done)
//   velmar_workstation SERVER TAG production|waybill|invoice COUNT [DELAY_MS [ORDER]]
// A COUNT of -1 saves on until the program's standard input ends: the test says when it has seen
// enough, whatever the machine's speed.
#include "aftersale/invoice_window.h"
#include "dispatch/waybill_window.h"
#include "production/production_entry.h"
#include "shell/module1.h"
#include "shell/navigation.h"

#include "platform/data/connection.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "support/store_fixture.h"
#include "support/ui.h"
#include "support/window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Answers every box OK and keeps the texts of those shown during one save.
class Clerk : public platform::toolkit::Prompter {
public:
    int msgBox(const QString& text, int, const QString&) override
    {
        seen << text;
        return platform::toolkit::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList seen;
};

QString engineOf(const QString& tag, int i) { return tag + u"E"_s + QString::number(i).rightJustified(5, u'0'); }
QString frameOf(const QString& tag, int i) { return tag + u"F"_s + QString::number(i).rightJustified(5, u'0'); }

// One motorcycle registered in the production window; its line when the save showed no box.
QString produce(production::Form3& w, const QString& tag, int i)
{
    const auto& c = w.controls();
    ui::retype(c.Text9, u"14030701\r"_s);
    ui::retype(c.Text11, u"1403\r"_s);
    ui::choose(c.Text8, u"1101"_s);
    ui::choose(c.Combo2, u"10"_s);
    ui::retype(c.Text2, engineOf(tag, i) + u"\r"_s);
    ui::retype(c.Text3, frameOf(tag, i) + u"\r"_s);
    ui::choose(c.Combo1, u"01"_s); // the document box takes the focus and proposes the number
    ui::click(c.Command1);
    return u"done production doc=%1 engine=%2 frame=%3"_s.arg(c.Text7->text(), c.Text5->text() + engineOf(tag, i),
                                                             c.Text10->text() + u' ' + frameOf(tag, i));
}

// One motorcycle of this workstation put on `order`, on a new waybill every 4th time.
QString send(dispatch::Form12& w, const QString& tag, int i, const QString& order)
{
    const auto& c = w.controls();
    ui::retype(c.Text3, order + u"\r"_s);
    const bool fresh = i % 4 == 0 || c.Text12->text().isEmpty();
    if (fresh) {
        ui::click(c.Command6);
        ui::retype(c.Text13, u"14030710\r"_s);
    }
    const QString engine = u"VM"_s + engineOf(tag, i);
    ui::retype(c.Text20, engine + u"\r"_s);
    ui::click(c.cmdOK);
    return u"done waybill order=%1 bar=%2 new=%3 engine=%4"_s.arg(order, c.Text12->text(), QString::number(fresh), engine);
}

// The motorcycle at the top of the order's list invoiced with F9; empty when the list has none.
QString invoice(aftersale::Form29& w, const QString& order)
{
    const auto& c = w.controls();
    ui::retype(c.Text1, order + u"\r"_s);
    ui::type(c.Mask1, u"14030720\r"_s);
    QAbstractItemModel* upper = c.DbGrid1->model();
    if (!upper || upper->rowCount() == 0)
        return {};
    const QString engine = upper->index(0, 1).data().toString();
    c.DbGrid1->setFocus(Qt::MouseFocusReason);
    c.DbGrid1->setCurrentIndex(upper->index(0, 0));
    ui::key(c.DbGrid1, Qt::Key_F9);
    // Done is what the clerk sees: the motorcycle in the lower list with its number.
    QAbstractItemModel* lower = c.DBGrid2->model();
    for (int r = 0; lower && r < lower->rowCount(); ++r)
        if (lower->index(r, 1).data().toString() == engine)
            return u"done invoice order=%1 engine=%2 number=%3"_s.arg(order, engine, lower->index(r, 3).data().toString());
    return u"unmarked invoice order=%1 engine=%2"_s.arg(order, engine);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const QStringList a = QApplication::arguments();
    if (a.size() < 5)
        return 2;
    const QString tag = a[2], mode = a[3];
    const int count = a[4].toInt();
    const int delay = a.size() > 5 ? a[5].toInt() : 0;
    const QString order = a.size() > 6 ? a[6] : u"100"_s;

    platform::data::setServerConnection(a[1]);
    Clerk clerk;
    platform::toolkit::setPrompter(&clerk);
    shell::Sql_Conn().setProvider(velmar_test::texts::SqlConnStr);
    shell::Sql_Conn().Open();
    shell::Mdb_Conn().setProvider(velmar_test::texts::MdbConn);
    shell::Mdb_Conn().Open();
    auto& host = forms::get<velmar_test::HostWindow>();
    host.Show();
    host.resize(1100, 760);
    ui::activate(&host);

    platform::toolkit::Form* window = nullptr;
    if (mode == u"production"_s)
        window = &forms::get<production::Form3>();
    else if (mode == u"waybill"_s)
        window = &forms::get<dispatch::Form12>();
    else if (mode == u"invoice"_s)
        window = &forms::get<aftersale::Form29>();
    else
        return 2;
    shell::setOpenHook([](const QString&, const QString&) {}); // the invoice's reports are not this program's business
    window->Show();
    ui::activate(window);
    std::atomic<bool> inputEnded = false;
    std::thread([&inputEnded] {
        while (std::getchar() != EOF) {
        }
        inputEnded = true;
    }).detach();
    for (int i = 0; count < 0 ? !inputEnded : i < count; ++i) {
        clerk.seen.clear();
        QElapsedTimer took;
        took.start();
        QString line;
        if (mode == u"production"_s)
            line = produce(static_cast<production::Form3&>(*window), tag, i);
        else if (mode == u"waybill"_s)
            line = send(static_cast<dispatch::Form12&>(*window), tag, i, order);
        else
            line = invoice(static_cast<aftersale::Form29&>(*window), order);
        if (!clerk.seen.isEmpty())
            line = u"box %1 %2: %3"_s.arg(mode).arg(i).arg(clerk.seen.join(u" | "_s).replace(u'\n', u" / "_s));
        else if (line.isEmpty())
            line = u"none %1 %2"_s.arg(mode).arg(i);
        std::printf("%s ms=%lld\n", qPrintable(line), took.elapsed());
        std::fflush(stdout);
        if (delay)
            QThread::msleep(delay);
    }
    return 0;
}
