/*
 * Times two parts of the data layer: opening a record set over a whole table, with the resident
 * memory it takes, and adapting the text of a long report query. The first works on one generated
 * store, which is built at the first call for it and then shared, outside the timed loop. The
 * second works on text alone and needs no store.
 */
#include "bench_memory.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/recordset.h"
#include "platform/data/stores.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace data = platform::data;

namespace {

constexpr int kRows = 100000;


// A main store in a temporary folder holding kRows production rows, made once per run.
struct Store {
    // Declared before conn, so it is destroyed after it: the folder goes only once the connection
    // is gone.
    QTemporaryDir dir;
    data::Connection conn;

    Store()
    {
        // The folder is set before the opening because the provider text names no path.
        data::setDataFolder(dir.path());
        data::ensureStores(dir.path());
        conn.Open(QStringLiteral("SQLOLEDB.1;Initial Catalog=Velmar_Sana"));
        // One transaction around all the inserts; otherwise SQLite would commit each row by
        // itself.
        data::Transaction tx(conn);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(conn.handle(),
                           "INSERT INTO daily_make (doc_no, DocInt, make_date, pro_code, motor_No, Cover_No,"
                           " Color, design, Model, note, Pelak, Pelak_serial, Fix_Date, Fish_No, Fish,"
                           " Fish_Date, rahvar_code, order_no, Sailled, barname, marjoi, Price, Price_Sabt,"
                           " factor_no, print, factor_date)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16,"
                           " ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26)",
                           -1, &st, nullptr);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since many of the values passed are
        // temporaries that are gone before the step.
        auto text = [&](int i, const QByteArray& v) { sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT); };
        for (int r = 1; r <= kRows; ++r) {
            const QByteArray n = QByteArray::number(r);
            // Adding 100 and dropping the first digit pads to two places: row 14 gives 103 and
            // 115, so 1403/03/15. Months stay within 01 to 12 and days within 01 to 28.
            const QByteArray date = "1403/" + QByteArray::number(100 + r % 12 + 1).mid(1) + "/"
                                    + QByteArray::number(100 + r % 28 + 1).mid(1);
            text(1, n);
            sqlite3_bind_int(st, 2, r);
            text(3, date);
            text(4, "0101");
            text(5, "NE150" + n.rightJustified(8, '0'));
            text(6, "NF1 150" + n.rightJustified(8, '0'));
            text(7, "01");
            text(8, "02");
            text(9, "1403");
            text(10, r % 10 ? QByteArray() : QByteArray("تحويل به نمايندگي"));
            // Five digits throughout, 10000 to 99998. The numbers start again after 89,999 rows,
            // so rows 1 and 90000 both get 10001.
            text(11, QByteArray::number(10000 + r % 89999));
            text(12, "21");
            text(13, date);
            text(14, QByteArray::number(500000 + r));
            text(15, "1");
            text(16, date);
            text(17, "03");
            // Thirty rows share an order number, except that the first order has 29: rows 1 to 29
            // get 1, row 30 gets 2.
            text(18, QByteArray::number(r / 30 + 1));
            sqlite3_bind_int(st, 19, 1);
            text(20, QByteArray::number(r / 30 + 1));
            text(21, "0");
            sqlite3_bind_int64(st, 22, 450000000);
            sqlite3_bind_int64(st, 23, 420000000);
            sqlite3_bind_int(st, 24, r);
            sqlite3_bind_int(st, 25, 0);
            text(26, date);
            sqlite3_step(st);
            // A stepped statement must be reset before it takes the next row's values.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        tx.commit();
    }
};

Store& store()
{
    static Store s;
    return s;
}

void BM_OpenDailyMake(benchmark::State& state)
{
    Store& s = store();
    // Read after store() has returned, so that filling the store does not count towards the set.
    const double before = statusMb("VmRSS:");
    double held = 0;
    for (auto _ : state) {
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM daily_make"), s.conn);
        benchmark::DoNotOptimize(rs.RecordCount());
        // Taken while rs is still alive; the last pass's figure is the one reported.
        held = statusMb("VmRSS:") - before;
    }
    state.counters["rows"] = kRows;
    state.counters["set_MB"] = held; // what one open set of every row holds
    // The peak belongs to the whole process, so it can come from earlier work than this loop.
    state.counters["peak_rss_MB"] = statusMb("VmHWM:");
}
BENCHMARK(BM_OpenDailyMake)->Unit(benchmark::kMillisecond);

// A worksheet query as the grid sends it after a few filter boxes, the kind of long text
// every report and worksheet passes through the adapter.
const QString kReportQuery = QStringLiteral(
    "SELECT TOP 100 PERCENT pro_code,pro_name,motor_no,cover_no,color_name,design_name,doc_no,order_no,"
    "barname,kandid_name,pelak,pelak_serial,completed_sanad,completed_sanad_empty,sodor_kart,kart_kandid,"
    "bime_kandid,kart_oil,make_date FROM dbo.Daily_Make_Q WHERE  motor_no like N'%12%' And cover_no like "
    "N'%A%' And color_name like N'%سفيد%' And design_name like N'%%' And doc_no like N'%1%' And order_no "
    "like N'%%' And barname like N'%%' And kandid_name like N'%%' And pelak like N'%%' And isnull(pelak_serial, "
    "'') like N'%%' And make_date >= N'1403/01/01' And make_date <= N'1403/12/29' And Pro_Code =N'%1' "
    "ORDER BY make_date,convert(integer,doc_no) ");

void BM_AdaptReportQuery(benchmark::State& state)
{
    // With 1 the number put into the text is 0 on each pass and i never moves; with 0 it runs 1,
    // 2, 3. Both pay for arg() inside the timed loop.
    const bool cached = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) {
        // A new product code each time defeats the cache: the cost of a first sight.
        const QString sql = kReportQuery.arg(cached ? 0 : ++i);
        benchmark::DoNotOptimize(data::adaptSql(sql));
    }
    state.SetLabel(cached ? "repeated text" : "new text each time");
}
BENCHMARK(BM_AdaptReportQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
