// Reading a large result from the database server, to choose how the server store reads its
// record sets: libpq in single-row mode (ServerSession::stream), Qt's PostgreSQL driver
// (forward-only), and libpq reading the whole result at once (the floor).
#include "platform/data/dialect.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

constexpr long kRows = 1'000'000;

// $VELMAR_BENCH_SERVER, else the tests' server; the table is made once and kept.
QString server()
{
    const QString bench = qEnvironmentVariable("VELMAR_BENCH_SERVER");
    return bench.isEmpty() ? qEnvironmentVariable("VELMAR_TEST_SERVER") : bench;
}

const QString kSelect = QStringLiteral("SELECT * FROM bench_daily_make");

bool prepared(benchmark::State& state)
{
    if (server().isEmpty()) {
        state.SkipWithError("no server: set VELMAR_BENCH_SERVER to a libpq connection text");
        return false;
    }
    static const bool ready = [] {
        platform::data::ServerSession s(server());
        if (s.scalar(QStringLiteral("SELECT to_regclass('bench_daily_make') IS NOT NULL")).toLongLong()
            && s.scalar(QStringLiteral("SELECT count(*) FROM bench_daily_make")).toLongLong() == kRows)
            return true;
        // The shape of a register row: numbers, codes, Persian dates, money, a note on every tenth.
        s.exec(QStringLiteral("DROP TABLE IF EXISTS bench_daily_make"));
        s.exec(QStringLiteral(
            "CREATE TABLE bench_daily_make AS SELECT g AS row_key, lpad(g::text, 8, '0') AS doc_no, "
            "'MTR' || g AS motor_no, 'CVR' || g AS cover_no, '1403/' || lpad((g % 12 + 1)::text, 2, '0') || '/15' AS make_date, "
            "lpad((g % 40)::text, 4, '0') AS pro_code, '03' AS color, (g / 30 + 1)::text AS order_no, "
            "(g / 30 + 1)::text AS barname, 1 AS sailled, 450000000::bigint AS price, 420000000::bigint AS price_sabt, "
            "CASE WHEN g % 10 = 0 THEN 'تحويل به نمايندگي' END AS note, g AS factor_no "
            "FROM generate_series(1, $1) g"), {qlonglong(kRows)});
        return true;
    }();
    return ready;
}

void BM_ServerOpenStream(benchmark::State& state)
{
    if (!prepared(state))
        return;
    platform::data::ServerSession s(server());
    for (auto _ : state) {
        long rows = 0;
        s.stream(kSelect, {}, [&](const QVariantList& row) {
            benchmark::DoNotOptimize(row.constData());
            ++rows;
        });
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(kRows);
}
BENCHMARK(BM_ServerOpenStream)->Unit(benchmark::kMillisecond);

void BM_ServerOpenQtDriver(benchmark::State& state)
{
    if (!prepared(state))
        return;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        state.SkipWithError("Qt's PostgreSQL driver is not installed (libqt6sql6-psql)");
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_qpsql"));
        // The driver takes its connection text as "key=value;..." options.
        QString options = server();
        options.replace(u' ', u';');
        db.setConnectOptions(options);
        if (!db.open()) {
            state.SkipWithError("the Qt driver could not connect");
        } else {
            for (auto _ : state) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                q.exec(kSelect);
                long rows = 0;
                const int columns = q.record().count();
                while (q.next()) {
                    for (int c = 0; c < columns; ++c)
                        benchmark::DoNotOptimize(q.value(c));
                    ++rows;
                }
                benchmark::DoNotOptimize(rows);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_qpsql"));
    state.counters["rows"] = double(kRows);
}
BENCHMARK(BM_ServerOpenQtDriver)->Unit(benchmark::kMillisecond);

// The floor: libpq's whole result in client memory, every cell touched as text.
void BM_ServerOpenRawLibpq(benchmark::State& state)
{
    if (!prepared(state))
        return;
    PGconn* conn = PQconnectdb(server().toUtf8().constData());
    for (auto _ : state) {
        PGresult* r = PQexec(conn, kSelect.toUtf8().constData());
        const int n = PQntuples(r), f = PQnfields(r);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < f; ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, i, c));
        PQclear(r);
    }
    PQfinish(conn);
    state.counters["rows"] = double(kRows);
}
BENCHMARK(BM_ServerOpenRawLibpq)->Unit(benchmark::kMillisecond);

// libpq in single-row mode with no conversion: what the mode itself costs.
void BM_ServerOpenRawSingleRow(benchmark::State& state)
{
    if (!prepared(state))
        return;
    PGconn* conn = PQconnectdb(server().toUtf8().constData());
    for (auto _ : state) {
        PQsendQuery(conn, kSelect.toUtf8().constData());
        PQsetSingleRowMode(conn);
        while (PGresult* r = PQgetResult(conn)) {
            for (int c = 0; c < PQnfields(r) && PQntuples(r) > 0; ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, 0, c));
            PQclear(r);
        }
    }
    PQfinish(conn);
    state.counters["rows"] = double(kRows);
}
BENCHMARK(BM_ServerOpenRawSingleRow)->Unit(benchmark::kMillisecond);

// The server's stores in a database of their own ("velmar_bench"), made once and kept, with
// kRows motorcycles in the register; a session of the main store on it.
platform::data::ServerSession& registerStore()
{
    static platform::data::ServerSession* session = [] {
        platform::data::ServerSession admin(server());
        if (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = 'velmar_bench'")).toLongLong() == 0)
            admin.exec(QStringLiteral("CREATE DATABASE velmar_bench"));
        const QString text = server() + QStringLiteral(" dbname=velmar_bench");
        {
            platform::data::ServerSession s(text);
            platform::data::ensureServerStores(s);
        }
        auto* s = new platform::data::ServerSession(text, platform::data::Store::Main);
        if (s->scalar(QStringLiteral("SELECT count(*) FROM daily_make")).toLongLong() != kRows) {
            s->exec(QStringLiteral("TRUNCATE daily_make"));
            s->exec(QStringLiteral(
                "INSERT INTO daily_make (doc_no, DocInt, make_date, pro_code, motor_No, Cover_No, Color, design, Pelak, "
                "Pelak_serial, order_no, Sailled, barname, Price, Price_Sabt) "
                "SELECT g::text, g, '1403/' || lpad((g % 12 + 1)::text, 2, '0') || '/' || lpad((g % 28 + 1)::text, 2, '0'), "
                "lpad((g % 40)::text, 4, '0'), 'MTR' || lpad(g::text, 9, '0'), 'NCF' || lpad((g * 7)::text, 10, '0'), "
                "lpad((g % 9)::text, 2, '0'), 'D' || (g % 5), CASE WHEN g % 3 = 0 THEN NULL ELSE (g % 90 + 10) || 'ب' || lpad((g % 1000)::text, 3, '0') END, "
                "'S' || (g % 50), (g / 30 + 1)::text, 1, (g / 30 + 1)::text, 450000000, 420000000 "
                "FROM generate_series(1, $1) g"), {qlonglong(kRows)});
            s->exec(QStringLiteral("ANALYZE daily_make"));
        }
        return s;
    }();
    return *session;
}

// A number search as the windows write it: LIKE '%...%' on an engine or plate number, the
// adapter's text for the server, every row read.
void BM_ServerNumberSearch(benchmark::State& state)
{
    if (!prepared(state))
        return;
    platform::data::ServerSession& s = registerStore();
    const char* searches[] = {
        "SELECT * FROM daily_make WHERE motor_No LIKE '%000123456%'",   // one motorcycle
        "SELECT * FROM daily_make WHERE motor_No LIKE '%0012345%'",     // 11 of them
        "SELECT * FROM daily_make WHERE Pelak LIKE N'%ب123%'",          // a plate's part, 667 of them
    };
    const QString sql = platform::data::adaptSql(QString::fromUtf8(searches[state.range(0)]),
                                                 platform::data::SqlTarget::Postgres);
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        s.stream(sql, {}, [&](const QVariantList&) { ++rows; });
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ServerNumberSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
