#pragma once
// The same register on both stores, the program switched between them, with raw sqlite3 and raw
// libpq connections beside it (store_pair_bench.cpp tells how it is made and reused).
#include "bench_store.h"

#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"
#include "platform/data/trigram_search.h"
#include "platform/report/report.h"
#include "platform/toolkit/forms.h"
#include "raw_rows.h"
#include "shell/demo_data.h"
#include "shell/module1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>

namespace store_pair {

namespace data = platform::data;


inline QString serverText()
{
    const QString bench = qEnvironmentVariable("VELMAR_BENCH_SERVER");
    return bench.isEmpty() ? qEnvironmentVariable("VELMAR_TEST_SERVER") : bench;
}

// The columns the generator fills: what the server's copy takes from the files.
inline const char* const kCopied =
    "doc_no, DocInt, make_date, pro_code, motor_No, Cover_No, Color, design, Model, note, Pelak, Pelak_serial, Fix_Date, "
    "Fish_No, Fish, Fish_Date, rahvar_code, order_no, Sailled, barname, batel";
// The buyers' columns addBuyers and the demo fill.
inline const char* const kBuyers =
    "doc_no, Buy_Name, Buy_Father, Buy_ID_No, Buy_Reg_Date, Buy_Sodor, Buy_Address, Buy_Tel, completed, completed_sanad, "
    "completed_sanad_empty, kart_kandid, kart_bime, bime_kandid, kart_oil, sodor_kart";

inline QByteArray copyField(sqlite3_stmt* st, int c)
{
    if (sqlite3_column_type(st, c) == SQLITE_NULL)
        return QByteArrayLiteral("\\N");
    QByteArray v(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    v.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
    return v;
}

enum Side { FilesProgram, ServerProgram, RawSqlite, RawLibpq };

inline const char* sideLabel(int side)
{
    static const char* labels[] = {"velmar, files", "velmar, server", "raw sqlite3", "raw libpq"};
    return labels[side];
}

// The two stores holding the same rows, the program switched between them.
struct Pair {
    QTemporaryDir dir;
    QString folder, serverDb;
    data::Connection side;
    sqlite3* raw = nullptr;
    PGconn* pg = nullptr;
    int rows = 0;
    QString engineTail, frameTail, documentTail, product;
    double serverSetupSeconds = 0;

    Pair()
    {
        const QString kept = qEnvironmentVariable("VELMAR_BENCH_DATA");
        folder = kept.isEmpty() ? dir.path() : kept;
        const int want = benchRows();
        if (QFileInfo::exists(data::storePath(data::Store::Main, folder)))
            openStores(folder, side);
        else
            openDemoStores(folder, side);
        const int have = int(data::detail::scalar(shell::Sql_Conn().handle(), QStringLiteral("SELECT count(*) FROM daily_make")).toLongLong());
        if (have < want)
            shell::generateProduction(shell::Sql_Conn(), want - have, unsigned(want));
        // A kept store's start makes again any index a newer db/ changed, without statistics
        // beside the others': analysed again, as the server's kept database is.
        shell::Sql_Conn().execute(QStringLiteral("ANALYZE"));
        rows = int(data::detail::scalar(shell::Sql_Conn().handle(), QStringLiteral("SELECT count(*) FROM daily_make")).toLongLong());
        addBuyers(shell::Sql_Conn(), rows,
                  int(data::detail::scalar(shell::Sql_Conn().handle(), QStringLiteral("SELECT count(*) FROM buy")).toLongLong()));
        sqlite3_open_v2(QFile::encodeName(data::storePath(data::Store::Main, folder)).constData(), &raw,
                        SQLITE_OPEN_READONLY, nullptr);
        data::detail::registerFunctions(raw);

        serverDb = serverText() + QStringLiteral(" dbname=velmar_bench_%1").arg(rows);
        QElapsedTimer clock;
        clock.start();
        fillServer();
        serverSetupSeconds = clock.elapsed() / 1000.0;
        pg = PQconnectdb((serverDb + QStringLiteral(" options='-c search_path=velmar_sana,public'")).toUtf8().constData());

        // What a clerk types: the tail of one motorcycle's numbers in the middle of the register.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, QStringLiteral("SELECT motor_No, Cover_No, doc_no FROM daily_make ORDER BY rowid LIMIT 1 OFFSET %1")
                                    .arg(rows / 2).toUtf8().constData(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) {
            auto text = [st](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
            engineTail = text(0).right(6);
            frameTail = text(1).right(6);
            documentTail = text(2).right(6);
        }
        sqlite3_finalize(st);
        // One product's name: a broad filter.
        product = data::detail::scalar(raw, QStringLiteral("SELECT p.Pro_Name FROM daily_make d JOIN produce p ON "
                                                           "p.pro_code = d.pro_code ORDER BY d.rowid LIMIT 1 OFFSET %1")
                                                .arg(rows / 3))
                      .toString();
    }
    ~Pair()
    {
        sqlite3_close(raw);
        PQfinish(pg);
    }

    // The server's stores in velmar_bench_<rows>: the demo's master rows written by the program,
    // then the files' register and buyers copied row for row (COPY), so both hold the same rows.
    void fillServer()
    {
        const QString name = QStringLiteral("velmar_bench_%1").arg(rows);
        {
            data::ServerSession admin(serverText());
            if (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = $1"), {name}).toLongLong()) {
                // A kept database gains what a newer db/ adds, as the program's start gives it.
                {
                    data::ServerSession s(serverDb);
                    data::ensureServerStores(s);
                }
                data::ServerSession s(serverDb, data::Store::Main);
                if (s.scalar(QStringLiteral("SELECT count(*) FROM daily_make")).toLongLong() == rows) {
                    if (s.scalar(QStringLiteral("SELECT count(*) FROM buy")).toLongLong() != filesBuyers())
                        copyInto(QByteArrayLiteral("buy"), kBuyers);
                    s.exec(QStringLiteral("ANALYZE"));
                    return;
                }
            }
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
            admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        }
        {
            data::ServerSession s(serverDb);
            data::ensureServerStores(s);
        }
        useServer();
        shell::seedDemo(shell::Sql_Conn(), side);
        useFiles();
        copyInto(QByteArrayLiteral("daily_make"), kCopied);
        copyInto(QByteArrayLiteral("buy"), kBuyers);
    }

    qint64 filesBuyers() const
    {
        return data::detail::scalar(raw, QStringLiteral("SELECT count(*) FROM buy")).toLongLong();
    }

    // The server's table emptied and the files' rows of it copied in, in rowid order (the server's
    // triggers fill the sort keys), then the whole database vacuumed and analysed.
    void copyInto(const QByteArray& table, const char* columns)
    {
        PGconn* c = PQconnectdb((serverDb + QStringLiteral(" options='-c search_path=velmar_sana,public'")).toUtf8().constData());
        PQclear(PQexec(c, "BEGIN"));
        PQclear(PQexec(c, "DELETE FROM " + table));
        PQclear(PQexec(c, "COPY " + table + " (" + columns + ") FROM STDIN"));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT " + QByteArray(columns) + " FROM " + table + " ORDER BY rowid", -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        QByteArray chunk;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                chunk += copyField(st, i);
                chunk += i + 1 < n ? '\t' : '\n';
            }
            if (chunk.size() > (1 << 20)) {
                PQputCopyData(c, chunk.constData(), int(chunk.size()));
                chunk.clear();
            }
        }
        sqlite3_finalize(st);
        PQputCopyData(c, chunk.constData(), int(chunk.size()));
        PQputCopyEnd(c, nullptr);
        PGresult* r = PQgetResult(c);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            qFatal("COPY into the server's %s failed: %s", table.constData(), PQresultErrorMessage(r));
        PQclear(r);
        PQclear(PQexec(c, "COMMIT"));
        PQclear(PQexec(c, "VACUUM ANALYZE"));
        PQfinish(c);
    }

    void reopen()
    {
        // A window or report loaded on one store reloads on the other.
        forms::destroyAll();
        platform::report::reports::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::Sql_Conn().Close();
        shell::Sql_Conn().Open();
        side.Close();
        side.Open(QStringLiteral("MSDASQL.1;DBQ=e:\\data\\reror_varek.mdb"));
    }
    void useFiles()
    {
        data::setServerConnection({});
        data::setDataFolder(folder);
        reopen();
    }
    void useServer()
    {
        data::setServerConnection(serverDb);
        reopen();
    }
    void use(int sideOf) { sideOf == ServerProgram ? useServer() : useFiles(); }

    // Raw sqlite3 stepping every row of an adapted text, reading every column.
    int sqliteAll(const QString& sql)
    {
        // Narrowed through the trigram indexes, as the program sends it.
        return stepAll(raw, data::narrowWithTrigramIndex(raw, sql));
    }
    // Raw libpq: the whole result of an adapted text at once, every cell touched.
    int libpqAll(const QString& sql)
    {
        PGresult* r = PQexec(pg, sql.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            PQclear(r);
            return -1;
        }
        const int n = PQntuples(r), f = PQnfields(r);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < f; ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, i, c));
        PQclear(r);
        return n;
    }
    int rawAll(int sideOf, const QString& sql)
    {
        return rawSent(sideOf, sideOf == RawSqlite ? data::adaptSql(sql) : data::adaptSql(sql, data::SqlTarget::Postgres));
    }
    // A text as the store takes it.
    int rawSent(int sideOf, const QString& adapted) { return sideOf == RawSqlite ? sqliteAll(adapted) : libpqAll(adapted); }
};

inline Pair* pair(benchmark::State& state)
{
    if (serverText().isEmpty()) {
        state.SkipWithError("no server: set VELMAR_BENCH_SERVER or VELMAR_TEST_SERVER to a libpq connection text");
        return nullptr;
    }
    static std::unique_ptr<Pair> p(new Pair);
    return p.get();
}

inline void finish(benchmark::State& state, Pair& p, int rows)
{
    state.counters["rows"] = rows;
    state.counters["register"] = p.rows;
    state.SetLabel(sideLabel(int(state.range(0))));
}

} // namespace store_pair
