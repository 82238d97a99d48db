// One save and one window opening through the program on the database server, beside raw libpq
// sending the same statements in the same run: the time each takes and the round trips it costs
// (the program's session counts its own; raw libpq sends one statement a round trip). The
// production window (Form3) on an office of a few products, in a database of its own made fresh
// (velmar_bench_saves). Runs only with a server ($VELMAR_BENCH_SERVER, else $VELMAR_TEST_SERVER).
// Run: velmar_bench --benchmark_filter=SaveOpen --benchmark_counters_tabular=true
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/session.h"
#include "platform/data/sql_text.h"
#include "platform/data/stores.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/prompter.h"
#include "production/daily_make.h"
#include "production/production_entry.h"
#include "production/register_numbers.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace data = platform::data;

namespace {

QString serverText()
{
    const QString bench = qEnvironmentVariable("VELMAR_BENCH_SERVER");
    return bench.isEmpty() ? qEnvironmentVariable("VELMAR_TEST_SERVER") : bench;
}

// Answers every box Yes and keeps the first text: a save that showed one is no save measured.
class CountingPrompter : public platform::toolkit::Prompter {
public:
    int msgBox(const QString& text, int, const QString&) override
    {
        if (boxes++ == 0)
            first = text;
        return 6;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int boxes = 0;
    QString first;
};

// An office on a database of its own: its stores, a product with its prefixes, a colour, a design.
struct Office {
    QTemporaryDir dir;
    QString db;
    data::Connection side;
    PGconn* pg = nullptr;

    Office()
    {
        db = serverText() + QStringLiteral(" dbname=velmar_bench_saves");
        {
            data::ServerSession admin(serverText());
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS velmar_bench_saves WITH (FORCE)"));
            admin.exec(QStringLiteral("CREATE DATABASE velmar_bench_saves"));
        }
        {
            data::ServerSession s(db);
            data::ensureServerStores(s);
        }
        data::ServerSession s(db, data::Store::Main);
        s.exec(QStringLiteral("INSERT INTO produce (pro_code, pro_name, f_motor, f_shasi) VALUES ('1101', 'ولمار 125', 'VM', 'NV')"));
        s.exec(QStringLiteral("INSERT INTO color (color_code, color_name) VALUES ('01', 'سفيد')"));
        s.exec(QStringLiteral("INSERT INTO design (design_code, design_name) VALUES ('10', 'ساده')"));
        data::setDataFolder(dir.path());
        data::setServerConnection(db);
        shell::Sql_Conn().Close();
        shell::Sql_Conn().setProvider(QStringLiteral("SQLOLEDB.1;Initial Catalog=Velmar_Sana"));
        shell::Sql_Conn().Open();
        side.Open(QStringLiteral("MSDASQL.1;DBQ=e:\\data\\reror_varek.mdb"));
        pg = PQconnectdb((db + QStringLiteral(" options='-c search_path=velmar_sana,public'")).toUtf8().constData());
    }
    ~Office()
    {
        PQfinish(pg);
        data::setServerConnection({});
    }

    // The round trips of the main store's session so far.
    static quint64 trips()
    {
        const data::ServerSession* s = data::detail::serverSessionOf(shell::Sql_Conn().session().get());
        return s ? s->roundTrips() : 0;
    }

    // Raw libpq: one statement, its whole result; false when it failed.
    bool raw(const QString& sql)
    {
        PGresult* r = PQexec(pg, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(r);
        PQclear(r);
        return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    }
    bool rawAdapted(const QString& sql) { return raw(data::adaptSql(sql, data::SqlTarget::Postgres)); }
};

// The office, made at the first use; none, and the benchmark skipped, without a server.
Office* office(benchmark::State& state)
{
    if (serverText().isEmpty()) {
        state.SkipWithError("no server: set VELMAR_BENCH_SERVER to a libpq connection text");
        return nullptr;
    }
    static Office o;
    return &o;
}

void unloadAll()
{
    forms::destroyAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The statements of the window's opening: its three lists.
const QStringList kOpening = {QStringLiteral("SELECT * FROM Produce ORDER BY Pro_name"),
                              QStringLiteral("SELECT * FROM color ORDER BY color_Name"),
                              QStringLiteral("SELECT * FROM design ORDER BY design_Name")};

// The production window opened (its lists read) and closed again (0), against raw libpq reading
// the same lists (1).
void BM_SaveOpenWindowOpening(benchmark::State& state)
{
    Office* o = office(state);
    if (!o)
        return;
    const bool program = state.range(0) == 0;
    unloadAll();
    quint64 first = 0, trips = 0, openings = 0;
    for (auto _ : state) {
        const quint64 before = program ? Office::trips() : 0;
        if (program) {
            forms::get<production::Form3>().Show();
            state.PauseTiming();
            unloadAll();
            state.ResumeTiming();
        } else {
            for (const QString& sql : kOpening)
                o->rawAdapted(sql);
        }
        const quint64 sent = program ? Office::trips() - before : quint64(kOpening.size());
        if (openings++ == 0)
            first = sent;
        else
            trips += sent;
    }
    state.counters["first_trips"] = double(first);
    state.counters["trips"] = openings > 1 ? double(trips) / double(openings - 1) : double(first);
    state.SetLabel(program ? "velmar Form3 opening" : "raw libpq, the same reads");
}
BENCHMARK(BM_SaveOpenWindowOpening)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What one save reads and writes, as Form3 sends it: the duplicate checks and the product before
// the write lock and again under it, the row by its document, the row written.
QStringList saveReads(const QString& engine, const QString& frame, const QString& doc)
{
    namespace dm = production::daily_make;
    const QString others = production::otherThanDocument(doc);
    return {dm::byEngine(engine) + others,
            dm::byEngine(QStringLiteral("VM") + engine) + others,
            dm::engineContaining(engine) + others,
            dm::byFrame(QStringLiteral("NV ") + frame) + others,
            dm::frameContaining(frame) + others,
            dm::byFrame(QStringLiteral("NV ") + frame) + others,
            dm::byDocument(doc),
            QStringLiteral("SELECT * FROM Produce WHERE Pro_Code='1101'")};
}

// A motorcycle saved in the production window (0: its Command1 pressed with the boxes filled),
// against raw libpq sending the same reads before and under the write lock, the row's INSERT and
// COMMIT (1). Every save is a new motorcycle under a new document number.
void BM_SaveOpenSave(benchmark::State& state)
{
    Office* o = office(state);
    if (!o)
        return;
    const bool program = state.range(0) == 0;
    CountingPrompter prompter;
    platform::toolkit::Prompter* before = platform::toolkit::setPrompter(&prompter);
    static int serial = 0;
    quint64 trips = 0, saves = 0;
    std::vector<double> ms;
    production::Form3* w = nullptr;
    if (program) {
        w = &forms::get<production::Form3>();
        w->Show();
    }
    for (auto _ : state) {
        ++serial;
        const QString engine = QStringLiteral("SB%1").arg(serial, 7, 10, QLatin1Char('0'));
        const QString frame = QStringLiteral("SF%1").arg(serial, 9, 10, QLatin1Char('0'));
        const QString doc = QString::number(50000000 + serial);
        QElapsedTimer clock;
        clock.start();
        if (program) {
            const quint64 at = Office::trips();
            auto& c = w->controls();
            c.Text8->setEditText(c.Text8->itemText(0));
            c.Combo1->setCurrentIndex(0);
            c.Combo2->setCurrentIndex(0);
            c.Text5->setText(QStringLiteral("VM"));
            c.Text10->setText(QStringLiteral("NV"));
            c.Text2->setText(engine);
            c.Text3->setText(frame);
            c.Text7->setText(doc);
            c.Command1->click(); // as the user presses "ثبت"
            trips += Office::trips() - at;
        } else {
            const QStringList reads = saveReads(engine, frame, doc);
            for (const QString& sql : reads)
                o->rawAdapted(sql);
            o->raw(QStringLiteral("BEGIN"));
            o->raw(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('velmar_sana write'))"));
            for (const QString& sql : reads)
                o->rawAdapted(sql);
            o->raw(QStringLiteral("INSERT INTO daily_make (pro_code, motor_no, cover_no, color, design, doc_no, docint) "
                                 "VALUES ('1101', 'VM%1', 'NV %2', '01', '10', '%3', %3) RETURNING rowid")
                      .arg(engine, frame, doc));
            o->raw(QStringLiteral("COMMIT"));
            trips += quint64(2 * reads.size() + 4);
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
        ++saves;
    }
    if (w)
        unloadAll();
    platform::toolkit::setPrompter(before);
    state.counters["trips"] = saves ? double(trips) / double(saves) : 0;
    // The first saves apart: a save that pays for what the next ones reuse shows here.
    for (size_t i = 0; i < std::min<size_t>(ms.size(), 3); ++i)
        state.counters["save" + std::to_string(i + 1) + "_ms"] = ms[i];
    state.SetLabel(program ? "velmar Form3 save" : "raw libpq, the same statements");
    if (prompter.boxes)
        state.SkipWithError(("a box was shown: " + prompter.first.toStdString()).c_str());
}
BENCHMARK(BM_SaveOpenSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Workstations started together, each saving motorcycles on a connection of its own (the write
// lock, the row, COMMIT): the program's sessions (0) against raw libpq sending BEGIN, the lock,
// the INSERT and COMMIT (1). A server process's first write into the register plans its
// triggers; where that is paid under the lock, the others' saves queue behind it.
void BM_SaveOpenWorkstations(benchmark::State& state)
{
    Office* o = office(state);
    if (!o)
        return;
    const bool program = state.range(0) == 0;
    const int stations = int(state.range(1));
    constexpr int kSaves = 6;
    static std::atomic<int> serial = 0;
    std::vector<std::vector<double>> ms(static_cast<size_t>(stations));
    for (auto _ : state) {
        std::atomic<int> ready = 0;
        std::atomic<bool> go = false;
        std::vector<std::thread> threads;
        for (int k = 0; k < stations; ++k)
            threads.emplace_back([&, k] {
                std::unique_ptr<data::ServerSession> s;
                PGconn* pg = nullptr;
                if (program)
                    s = std::make_unique<data::ServerSession>(o->db, data::Store::Main);
                else
                    pg = PQconnectdb((o->db + QStringLiteral(" options='-c search_path=velmar_sana,public'")).toUtf8().constData());
                const auto raw = [pg](const QString& sql) { PQclear(PQexec(pg, sql.toUtf8().constData())); };
                ++ready;
                while (!go) {
                }
                for (int i = 0; i < kSaves; ++i) {
                    const int n = ++serial;
                    const QString insert = QStringLiteral("INSERT INTO daily_make (pro_code, motor_no, cover_no, color, design, "
                                                          "doc_no, docint) VALUES ('1101', 'VMW%1', 'NV W%1', '01', '10', "
                                                          "'%2', %2)")
                                               .arg(n)
                                               .arg(60000000 + n);
                    QElapsedTimer clock;
                    clock.start();
                    if (program) {
                        s->begin(data::Store::Main, 60'000);
                        s->exec(insert);
                        s->commit();
                    } else {
                        raw(QStringLiteral("BEGIN"));
                        raw(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('velmar_sana write'))"));
                        raw(insert);
                        raw(QStringLiteral("COMMIT"));
                    }
                    ms[size_t(k)].push_back(clock.nsecsElapsed() / 1e6);
                }
                PQfinish(pg);
            });
        while (ready < stations) {
        }
        go = true;
        for (std::thread& t : threads)
            t.join();
    }
    // Each save's place (first, second, later) over the stations and iterations.
    std::vector<double> first, second, later;
    int slowestSecond = 0;
    for (const auto& m : ms)
        for (size_t i = 0; i < m.size(); ++i) {
            (i % kSaves == 0 ? first : i % kSaves == 1 ? second : later).push_back(m[i]);
            if (i % kSaves == 0)
                slowestSecond += std::max_element(m.begin() + qsizetype(i), m.begin() + qsizetype(i) + kSaves)
                                     == m.begin() + qsizetype(i) + 1;
        }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    const auto most = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
    state.counters["first_med_ms"] = median(first);
    state.counters["second_med_ms"] = median(second);
    state.counters["second_max_ms"] = most(second);
    state.counters["later_med_ms"] = median(later);
    state.counters["later_max_ms"] = most(later);
    state.counters["second_slowest"] = slowestSecond;
    state.SetLabel(program ? "velmar sessions" : "raw libpq");
}
BENCHMARK(BM_SaveOpenWorkstations)
    ->ArgsProduct({{0, 1}, {8}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
