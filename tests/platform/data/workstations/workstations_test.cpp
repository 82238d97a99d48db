// Several workstations saving at once on one database server: nothing told saved goes missing, no number is given twice.
#include "workstations_fixture.h"

#include <cstdio>
#include <set>

using namespace workstations_test;

namespace {

const QString kOverThirty = u"تعداد بيش از 30 عدد"_s;
const QString kInvoicedMeanwhile = u"فاکتور اين موتور در اين فاصله صادر شده است"_s;

} // namespace

// Two and then four programs saving at once on one database: every save a clerk was told is
// done is there, no number is given twice, and no order carries more than 30 motorcycles.
TEST_F(Workstations, SavingAtOnceLosesNothingAndGivesNoNumberTwice)
{
    constexpr int kSaves = 12; // four programs try 48 motorcycles on one order
    for (const int programs : {1, 2, 4}) {
        SCOPED_TRACE(programs);
        velmar_test::ScratchDatabase db;
        ServerSession s(db.text(), Store::Main);
        office(s);
        const QStringList tags = QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}.mid(0, programs);

        // Production: each registers its own motorcycles; the document numbers are the window's.
        const Round production = atOnce(db.text(), tags, u"production"_s, kSaves);
        const QStringList& done = production.done;
        for (const QString& line : done) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_EQ(column(s, u"SELECT motor_no || ' ' || cover_no FROM daily_make WHERE doc_no = '%1'"_s.arg(
                                    field(line, u"doc"_s))),
                      QStringList{field(line, u"engine"_s) + u' ' + line.section(u"frame="_s, 1).section(u" ms="_s, 0, 0)});
        }
        EXPECT_EQ(count(s, u"SELECT count(*) FROM daily_make"_s), done.size());
        EXPECT_EQ(count(s, u"SELECT count(DISTINCT doc_no) FROM daily_make"_s), done.size());
        EXPECT_EQ(count(s, u"SELECT count(DISTINCT motor_no) FROM daily_make"_s), done.size());
        EXPECT_EQ(count(s, u"SELECT count(DISTINCT cover_no) FROM daily_make"_s), done.size());
        for (const QString& box : production.boxes)
            EXPECT_TRUE(box.contains(kStoreBusyText)) << box.toStdString();

        // Dispatch: each puts its motorcycles on order 100, with new waybills along the way.
        const Round dispatch = atOnce(db.text(), tags, u"waybill"_s, kSaves);
        const QStringList& sent = dispatch.done;
        std::set<QString> newWaybills;
        for (const QString& line : sent) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_EQ(column(s, u"SELECT order_no || '/' || barname FROM daily_make WHERE motor_no = '%1'"_s.arg(
                                    field(line, u"engine"_s))),
                      QStringList{u"100/"_s + field(line, u"bar"_s)});
            if (field(line, u"new"_s) == u"1"_s)
                EXPECT_TRUE(newWaybills.insert(field(line, u"bar"_s)).second) << "waybill number given twice";
        }
        const qlonglong onOrder = count(s, u"SELECT count(*) FROM daily_make WHERE order_no = '100'"_s);
        EXPECT_EQ(onOrder, sent.size());
        EXPECT_LE(onOrder, 30);
        int busy = 0;
        for (const QString& box : dispatch.boxes) {
            busy += box.contains(kStoreBusyText);
            EXPECT_TRUE(box.contains(kStoreBusyText) || box.contains(kOverThirty)) << box.toStdString();
        }
        if (busy == 0)
            EXPECT_EQ(onOrder, std::min(30, programs * kSaves)); // only the limit refused
        expectNoHalfRecord(s);

        // Invoices: each gives the order's motorcycles their invoice numbers, the first not yet
        // invoiced each time.
        const Round invoices = atOnce(db.text(), tags, u"invoice"_s, kSaves);
        EXPECT_EQ(invoices.done.size() + invoices.boxes.size() + invoices.none.size(), programs * kSaves);
        for (const QString& line : invoices.done) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_EQ(column(s, u"SELECT print || '/' || factor_no FROM daily_make WHERE motor_no = '%1'"_s.arg(
                                    field(line, u"engine"_s))),
                      QStringList{u"1/"_s + field(line, u"number"_s)});
        }
        EXPECT_EQ(count(s, u"SELECT count(*) FROM daily_make WHERE print = 1"_s), invoices.done.size());
        EXPECT_EQ(count(s, u"SELECT count(DISTINCT factor_no) FROM daily_make"_s), invoices.done.size());
        for (const QString& box : invoices.boxes) {
            busy += box.contains(kStoreBusyText);
            EXPECT_TRUE(box.contains(kStoreBusyText) || box.contains(kInvoicedMeanwhile)) << box.toStdString();
        }
        if (programs == 1) // alone, each try finds a motorcycle nobody took meanwhile
            EXPECT_EQ(invoices.done.size(), kSaves);

        std::printf("%d program(s), saves per second (program start included) and the slowest save: production "
                    "%.1f (%lld) %lld ms, waybill %.1f (%lld) %lld ms, invoice %.1f (%lld) %lld ms; busy notices %lld\n",
                    programs, done.size() / production.seconds, qlonglong(done.size()), production.slowestMs,
                    sent.size() / dispatch.seconds, qlonglong(sent.size()), dispatch.slowestMs,
                    invoices.done.size() / invoices.seconds, qlonglong(invoices.done.size()), invoices.slowestMs,
                    qlonglong(production.boxes.size()) + busy);
    }
}
