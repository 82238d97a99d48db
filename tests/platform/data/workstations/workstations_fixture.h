#pragma once
// Programs at several workstations on one database server, started by the workstation tests, and what they check.
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "support/server_fixture.h"
#include "support/store_fixture.h"
#include "support/waits.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace workstations_test {

using namespace platform::data;
using namespace Qt::StringLiterals;

// A program at one workstation and the lines it printed.
class Workstation {
public:
    Workstation(const QString& server, const QString& tag, const QString& mode, int count, int delayMs = 0,
                const QString& order = u"100"_s)
    {
        process_.start(QStringLiteral(VELMAR_WORKSTATION),
                       {server, tag, mode, QString::number(count), QString::number(delayMs), order});
        process_.waitForStarted();
    }
    ~Workstation()
    {
        if (process_.state() != QProcess::NotRunning)
            process_.kill(), process_.waitForFinished();
    }

    // Waits until it printed at least n lines (false when it ended first, or hangs).
    bool waitForLines(int n)
    {
        QElapsedTimer t;
        t.start();
        while (read(), lines_.size() < n && process_.state() != QProcess::NotRunning
                       && t.elapsed() < velmar_test::kHangMs)
            process_.waitForReadyRead(200);
        read();
        return lines_.size() >= n;
    }
    // Waits until it printed a line that `matches` (false when it ended first, or hangs).
    bool waitForLine(const std::function<bool(const QString&)>& matches)
    {
        for (qsizetype n = 1;; ++n) {
            if (!waitForLines(int(n)))
                return false;
            if (matches(lines_[n - 1]))
                return true;
        }
    }
    // A program saving until its input ends: ends its input, so it stops after the save in hand.
    void stop() { process_.closeWriteChannel(); }
    // Waits for its end; a program that never ends fails the test.
    void finish()
    {
        if (!velmar_test::finished(process_)) {
            ADD_FAILURE() << "a workstation did not finish";
            process_.kill(), process_.waitForFinished();
        }
        read();
        const QByteArray err = process_.readAllStandardError();
        EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit) << err.constData();
        EXPECT_EQ(process_.exitCode(), 0) << err.constData();
    }
    void kill() { process_.kill(), process_.waitForFinished(); }

    const QStringList& lines() { return read(), lines_; }
    QStringList done() { return lines().filter(QRegularExpression(u"^done "_s)); }
    QStringList boxes() { return lines().filter(QRegularExpression(u"^box "_s)); }

private:
    void read()
    {
        while (process_.canReadLine())
            lines_ << QString::fromUtf8(process_.readLine()).trimmed();
    }
    QProcess process_;
    QStringList lines_;
};

// The field `key=` of a done line.
inline QString field(const QString& line, const QString& key)
{
    const auto m = QRegularExpression(u"\\b"_s + key + u"=(\\S+)"_s).match(line);
    return m.captured(1);
}

inline QStringList column(ServerSession& s, const QString& sql)
{
    QStringList out;
    s.stream(sql, {}, [&](const QVariantList& row) { out << row.value(0).toString(); });
    return out;
}

inline qlonglong count(ServerSession& s, const QString& sql) { return s.scalar(sql).toLongLong(); }

// What programs started together, one per tag, printed by their end, and how long they took.
struct Round {
    QStringList done, boxes, none;
    double seconds = 0;
    qlonglong slowestMs = 0; // the longest a save kept its clerk waiting
};
inline Round atOnce(const QString& server, const QStringList& tags, const QString& mode, int count)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Workstation>> programs;
    for (const QString& tag : tags)
        programs.push_back(std::make_unique<Workstation>(server, tag, mode, count));
    Round r;
    for (auto& w : programs) {
        w->finish();
        r.done << w->done();
        r.boxes << w->boxes();
        r.none << w->lines().filter(QRegularExpression(u"^(none|unmarked) "_s));
    }
    r.seconds = clock.elapsed() / 1000.0;
    for (const QString& line : r.done + r.boxes)
        r.slowestMs = std::max(r.slowestMs, field(line, u"ms"_s).toLongLong());
    return r;
}

// What a workstation needs in the stores: a product with its number prefixes, a colour, a design,
// a dealer and its orders 100 and 200.
inline void office(ServerSession& s)
{
    ensureServerStores(s);
    s.exec(u"INSERT INTO produce (pro_code, pro_name, f_motor, f_shasi) VALUES ('1101', 'ولمار 125', 'VM', 'NV')"_s);
    s.exec(u"INSERT INTO color (color_code, color_name) VALUES ('01', 'سفيد')"_s);
    s.exec(u"INSERT INTO design (design_code, design_name) VALUES ('10', 'ساده')"_s);
    s.exec(u"INSERT INTO kandid (kandid_code, kandid_name) VALUES ('0101', 'نمايندگي تهران')"_s);
    s.exec(u"INSERT INTO orderr (order_no, order_date, kandid_code) VALUES ('100', '1403/07/01', '0101'), "
           "('200', '1403/07/01', '0101')"_s);
}

// The store holds nothing half-saved: every waybill carries a motorcycle, every motorcycle on a
// waybill has its waybill, every register row its numbers.
inline void expectNoHalfRecord(ServerSession& s)
{
    EXPECT_EQ(column(s, u"SELECT b.order_no || '/' || b.bar_no FROM order_bar b WHERE NOT EXISTS (SELECT 1 FROM "
                      "daily_make d WHERE d.order_no = b.order_no AND d.barname = b.bar_no)"_s),
              QStringList());
    EXPECT_EQ(column(s, u"SELECT d.motor_no FROM daily_make d WHERE d.barname IS NOT NULL AND d.barname <> '' AND NOT "
                      "EXISTS (SELECT 1 FROM order_bar b WHERE b.order_no = d.order_no AND b.bar_no = d.barname)"_s),
              QStringList());
    EXPECT_EQ(count(s, u"SELECT count(*) FROM daily_make WHERE doc_no IS NULL OR docint IS NULL OR motor_no IS NULL "
                       "OR cover_no IS NULL OR make_date IS NULL"_s),
              0);
}

class Workstations : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMAR_NEEDS_SERVER();
        // One run is enough: the programs reach the server whichever store the others test.
        if (!velmar_test::storesOnServer())
            GTEST_SKIP() << "runs with the stores on the server";
    }
};

} // namespace workstations_test
