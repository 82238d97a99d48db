// The plate window in a process of its own, run by store_pair_bench.cpp as a child process:
// a first opening in a fresh process, and openings and closings with the resident memory after
// each, as the program does them (started, signed in, the window opened from the menu and
// closed with Esc inside the event loop). Raw sqlite3 and raw libpq run the window's three
// statements in a fresh process the same way.
#include "bench_child.h"
#include "bench_memory.h"
#include "raw_rows.h"

#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/stores.h"
#include "platform/data/trigram_search.h"
#include "platform/toolkit/forms.h"
#include "production/plate_entry.h"
#include "shell/app_look.h"
#include "shell/main_window.h"
#include "shell/module1.h"
#include "shell/navigation.h"
#include "shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <ctime>
#include <functional>
#include <vector>

namespace data = platform::data;

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void report(const char* key, double value)
{
    std::printf("%s %.3f\n", key, value);
    std::fflush(stdout);
}

// Runs the steps one after the other, each from the event loop (so what a step leaves for
// later is done before the next, as between a user's keys), then ends the process as it is:
// closing the main window would run the exit backup.
void runInLoop(std::vector<std::function<void()>> steps)
{
    auto next = std::make_shared<std::function<void(size_t)>>();
    *next = [steps = std::move(steps), next](size_t i) {
        if (i == steps.size()) {
            std::fflush(stdout);
            std::_Exit(0);
        }
        steps[i]();
        QTimer::singleShot(20, [next, i] { (*next)(i + 1); });
    };
    QTimer::singleShot(0, [next] { (*next)(0); });
    QApplication::exec();
}

production::Form4* plateWindow() { return forms::peek<production::Form4>(); }

// The program started on `folder` (or `server`), signed in, its main window shown.
bool startProgram(const QString& folder, const QString& server)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans Arabic"), 9));
    shell::dressApplication();
    shell::StartOptions options;
    options.dataFolder = folder;
    options.server = server;
    const QString notice = shell::prepareData(options);
    if (!notice.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(notice));
        return false;
    }
    shell::User_Name = QStringLiteral("demo");
    shell::User_Pass = QStringLiteral("demo");
    forms::get<shell::MDIForm1>().Show();
    return true;
}

void escape()
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus ? focus : plateWindow();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
}

// The window's first opening in this process, to its first paint; else `openings` openings and
// closings with the resident memory and the heap in use after each closing: opened from the menu
// and closed with Esc, or (byCode) loaded and unloaded by code outside the event loop.
int programChild(const QString& folder, const QString& server, int openings, bool byCode)
{
    if (!startProgram(folder, server))
        return 1;
    std::vector<std::function<void()>> steps;
    steps.push_back([] { report("rss_started_MB", statusMb("VmRSS:")); });
    if (openings == 0) {
        steps.push_back([] {
            QElapsedTimer wall;
            const double cpu = cpuMs();
            wall.start();
            shell::openWindow(QStringLiteral("Form4"));
            QCoreApplication::processEvents(); // its first paint
            report("wall_ms", wall.nsecsElapsed() / 1e6);
            report("cpu_ms", cpuMs() - cpu);
            report("documents", plateWindow() ? plateWindow()->controls().Text1->count() : -1);
        });
    }
    auto closed = [] {
        report("rss_MB", statusMb("VmRSS:"));
        report("heap_MB", mallinfo2().uordblks / 1048576.0);
    };
    if (byCode) {
        // As a driver or a program's code outside the event loop opens and unloads it (the
        // earlier benchmarks did so), giving the loop's events their turn after each.
        for (int i = 0; i < openings; ++i) {
            forms::get<production::Form4>().Unload();
            QCoreApplication::processEvents();
            closed();
        }
        std::fflush(stdout);
        std::_Exit(0);
    }
    for (int i = 0; i < openings; ++i) {
        steps.push_back([] { shell::openWindow(QStringLiteral("Form4")); });
        steps.push_back([] { escape(); });
        steps.push_back(closed);
    }
    runInLoop(std::move(steps));
    return 0;
}

// The window's three statements as the store takes them, every row stepped.
const QStringList& windowStatements()
{
    static const QStringList texts = {
        production::Form4::kDocumentList,
        QStringLiteral("SELECT * FROM serial oRDER BY serial_name"),
        QStringLiteral("SELECT * FROM rahvar ORDER BY rahvar_name"),
    };
    return texts;
}

int rawSqlite(sqlite3* db)
{
    int rows = 0;
    for (const QString& text : windowStatements()) {
        const int n = stepAll(db, data::narrowWithTrigramIndex(db, data::adaptSql(text)));
        if (n < 0)
            return -1;
        rows += n;
    }
    return rows;
}

int rawLibpq(PGconn* pg)
{
    int rows = 0;
    for (const QString& text : windowStatements()) {
        PGresult* r = PQexec(pg, data::adaptSql(text, data::SqlTarget::Postgres).toUtf8().constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
            PQclear(r);
            return -1;
        }
        for (int i = 0; i < PQntuples(r); ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, i, c));
        rows += PQntuples(r);
        PQclear(r);
    }
    return rows;
}

} // namespace

int plateWindowStatements(PGconn* pg) { return rawLibpq(pg); }

namespace {

// Raw: a fresh connection and the three statements, timed together as the first opening's
// floor; then `openings` more runs with the resident memory after each.
int rawChild(const QString& folder, const QString& server, int openings)
{
    sqlite3* db = nullptr;
    PGconn* pg = nullptr;
    QElapsedTimer wall;
    const double cpu = cpuMs();
    wall.start();
    if (server.isEmpty()) {
        sqlite3_open_v2(QFile::encodeName(data::storePath(data::Store::Main, folder)).constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr);
    } else {
        pg = PQconnectdb((server + QStringLiteral(" options='-c search_path=velmar_sana,public'")).toUtf8().constData());
        if (PQstatus(pg) != CONNECTION_OK) {
            std::fprintf(stderr, "%s\n", PQerrorMessage(pg));
            return 1;
        }
    }
    auto run = [&] { return db ? rawSqlite(db) : rawLibpq(pg); };
    const int rows = run();
    report("wall_ms", wall.nsecsElapsed() / 1e6);
    report("cpu_ms", cpuMs() - cpu);
    report("documents", rows);
    for (int i = 0; i < openings; ++i) {
        run();
        report("rss_MB", statusMb("VmRSS:"));
        report("heap_MB", mallinfo2().uordblks / 1048576.0);
    }
    sqlite3_close(db);
    PQfinish(pg);
    return 0;
}

} // namespace

int plateWindowChild(const QStringList& args)
{
    // program|code|raw, the data folder, the server text (may be empty), openings (0: the first
    // one timed)
    if (args.size() < 4)
        return 2;
    const int openings = args.value(3).toInt();
    if (args[0] == u"raw")
        return rawChild(args[1], args[2], openings);
    return programChild(args[1], args[2], openings, args[0] == u"code");
}
