#include "platform/data/connection.h"
#include "platform/data/defined_columns.h"
#include "platform/data/dialect.h"
#include "platform/data/server_texts.h"
#include "platform/data/sql_tokens.h"
#include "platform/data/stores.h"
#include "support/server_fixture.h"
#include "support/server_texts_record.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

// Every text the files' runs sent, as the server would have been sent it, prepared (nothing
// run) by the test server on stores made as the program makes them, under the search path the
// program's sessions set, or, a statement PREPARE does not take (CREATE, DROP, REPLACE, ...),
// run there in a transaction taken back: what the files forgive and the server refuses fails
// here, naming the text and a test that sent it.
namespace {

namespace data = platform::data;
using namespace Qt::StringLiterals;

struct Sent {
    QString sql;
    QString store; // "main" or "side"
    QStringList kinds;
    QString sentBy; // program: test
};

QList<Sent> sentTexts(const QString& folder)
{
    QList<Sent> all;
    QSet<QString> seen;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({u"*.jsonl"_s}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (!f.atEnd()) {
            const QJsonObject o = QJsonDocument::fromJson(f.readLine()).object();
            if (o.isEmpty())
                continue; // a line a run ended in the middle of
            Sent s{o.value(u"sql").toString(), o.value(u"store").toString(), {},
                   QFileInfo(name).completeBaseName() + u": "_s + o.value(u"test").toString()};
            for (const QJsonValue& k : o.value(u"kinds").toArray())
                s.kinds << k.toString();
            const QString key = s.store + u'\n' + s.kinds.join(u',') + u'\n' + s.sql;
            if (!seen.contains(key)) {
                seen.insert(key);
                all << s;
            }
        }
    }
    return all;
}

// A bound value the server cannot read as the type it gives its place: a text that is no
// number where it takes a number, a fraction where it takes a whole one.
QString misfit(const QString& kind, const QString& type)
{
    static const QSet<QString> whole = {u"smallint"_s, u"integer"_s, u"bigint"_s};
    static const QSet<QString> numbers = whole + QSet<QString>{u"numeric"_s, u"real"_s, u"double precision"_s, u"boolean"_s};
    if ((kind == u"text" && numbers.contains(type)) || (kind == u"fraction" && whole.contains(type)))
        return kind + u" bound where the server takes "_s + type;
    return {};
}

// Both stores made by their owner on a database of their own, and a clerk's session of each,
// as the program opens them.
class Judge {
public:
    Judge()
    {
        data::ServerSession owner(db_.ownerText(), data::Store::Main);
        data::ensureServerStores(owner);
        main_ = std::make_unique<data::ServerSession>(db_.clerkText(), data::Store::Main);
        side_ = std::make_unique<data::ServerSession>(db_.clerkText(), data::Store::Side);
    }
    // Why the server would not take the text, empty when it would.
    QString refusal(const Sent& s)
    {
        data::ServerSession& srv = s.store == u"side" ? *side_ : *main_;
        if (!preparable(s.sql))
            return ranAndTakenBack(srv, s);
        if (const QString refused = velmar_test::failureOf([&] { srv.exec(u"PREPARE velmar_judged AS "_s + s.sql); });
            !refused.isEmpty())
            return testsOwn(srv, refused) ? QString() : refused;
        const QStringList types = srv.scalar(u"SELECT array_to_string(parameter_types::text[], ',') "
                                             u"FROM pg_prepared_statements WHERE name = 'velmar_judged'"_s)
                                      .toString()
                                      .split(u',', Qt::SkipEmptyParts);
        srv.exec(u"DEALLOCATE velmar_judged"_s);
        for (qsizetype i = 0; i < s.kinds.size() && i < types.size(); ++i)
            if (const QString why = misfit(s.kinds[i], types[i]); !why.isEmpty())
                return u"$"_s + QString::number(i + 1) + u": "_s + why;
        return {};
    }

    // What PREPARE takes; the rest the server has to run to tell.
    static bool preparable(const QString& sql)
    {
        const data::sql::Tokens t = data::sql::tokenize(sql);
        qsizetype i = data::sql::nextSignificant(t, 0);
        while (i >= 0 && t[i].isPunct(u"("))
            i = data::sql::nextSignificant(t, i + 1);
        if (i < 0)
            return false;
        for (const auto word : {u"select", u"insert", u"update", u"delete", u"merge", u"with", u"values"})
            if (t[i].isWord(word))
                return true;
        return false;
    }

private:
    static QString ranAndTakenBack(data::ServerSession& srv, const Sent& s)
    {
        srv.exec(u"BEGIN"_s);
        const QString refused = velmar_test::failureOf([&] { srv.exec(s.sql, QVariantList(s.kinds.size())); });
        const bool own = !refused.isEmpty() && testsOwn(srv, refused);
        srv.rollback();
        return own ? QString() : refused;
    }
    // A table or view that db/ does not make: one the test made itself on the files (or the
    // files' own catalog), which no server store holds.
    static bool testsOwn(data::ServerSession& srv, const QString& refused)
    {
        static const QRegularExpression missing(u"relation \"(?:[^\".]+\\.)?([^\".]+)\" does not exist"_s);
        const QRegularExpressionMatch m = missing.match(refused);
        if (srv.failedState() != "42P01" || !m.hasMatch())
            return false;
        const QString name = m.captured(1).toLower();
        const auto& made = data::detail::definitions();
        return !made.main.contains(name) && !made.side.contains(name);
    }
    velmar_test::ScratchDatabase db_;
    std::unique_ptr<data::ServerSession> main_, side_;
};

class ServerTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!velmar_test::testServer().isEmpty())
            judge_ = new Judge;
    }
    static void TearDownTestSuite()
    {
        delete judge_;
        judge_ = nullptr;
    }
    void SetUp() override { VELMAR_NEEDS_SERVER(); }
    static Judge* judge_;
};
Judge* ServerTexts::judge_ = nullptr;

TEST_F(ServerTexts, EveryTextTheFilesSentIsOneTheServerPrepares)
{
    const QString folder = qEnvironmentVariable("VELMAR_SERVER_TEXTS");
    const QList<Sent> sent = folder.isEmpty() ? QList<Sent>{} : sentTexts(folder);
    if (sent.isEmpty())
        GTEST_SKIP() << "no files' run kept its texts (VELMAR_SERVER_TEXTS)";
    qsizetype prepared = 0;
    for (const Sent& s : sent) {
        prepared += Judge::preparable(s.sql);
        if (const QString why = judge_->refusal(s); !why.isEmpty())
            ADD_FAILURE() << "the server does not take a text " << s.sentBy.toStdString() << " sent:\n"
                          << s.sql.toStdString() << "\n" << why.toStdString();
    }
    // The judge's reach, in the run's log.
    std::cout << "server texts: " << prepared << " distinct texts prepared by " << velmar_test::testServer().toStdString()
              << ", " << sent.size() - prepared << " run in a transaction taken back" << std::endl;
}

// What the files forgive and the server refuses, told with the server's words: each written as
// the files' tests would send it.
TEST_F(ServerTexts, RefusesWhatTheFilesForgive)
{
    const struct {
        const char* text;
        QStringList kinds;
        const char* named;
    } cases[] = {
        {"SELECT order_no + 1 FROM payment", {}, "operator does not exist: citext + integer"},
        {"SELECT count(*) FROM payment p WHERE 2 * p.[order_no] > 1", {}, "operator does not exist"},
        {"SELECT max(order_no) + 1 FROM payment", {}, "operator does not exist"},
        {"SELECT 1 - coalesce(min(p.Pay_No), '0') FROM payment p", {}, "operator does not exist"},
        {"SELECT mid(order_no, 1, 1) * 2 FROM payment", {}, "operator does not exist"},
        {"SELECT sum(order_no) FROM payment", {}, "function sum(citext) does not exist"},
        {"SELECT count(*) FROM payment WHERE order_no IN (9, '10')", {}, "operator does not exist"},
        {"SELECT count(*) FROM payment WHERE order_no NOT IN ('9', -10)", {}, "operator does not exist"},
        {"SELECT CASE order_no WHEN 9 THEN 'nine' END FROM payment", {}, "operator does not exist"},
        {"SELECT count(*) FROM payment p WHERE p.order_no = 9.0", {}, "operator does not exist"},
        {"SELECT count(*) FROM payment GROUP BY Pay_Type HAVING max(order_no) > 9", {}, "operator does not exist"},
        {"UPDATE payment SET Price_Payment = '' WHERE order_no = '9'", {}, "invalid input syntax for type bigint"},
        {"SELECT count(*) FROM payment WHERE Price_Payment IN ('1', 'one')", {}, "invalid input syntax"},
        {"SELECT order_no FROM payment ORDER BY order_no COLLATE NOCASE", {}, "collation \"nocase\""},
        {"INSERT OR IGNORE INTO payment (order_no) VALUES ('1')", {}, "syntax error"},
        {"REPLACE INTO payment (order_no) VALUES ('1')", {}, "syntax error"},
        {"SELECT order_no, Pay_No FROM payment GROUP BY order_no", {}, "must appear in the GROUP BY clause"},
        {"SELECT order_no, count(*) FROM payment", {}, "must appear in the GROUP BY clause"},
        {"SELECT val(order_no) AS n FROM payment WHERE n > 9", {}, "column \"n\" does not exist"},
        {"SELECT order_no, count(*) AS times FROM payment GROUP BY order_no HAVING times > 1", {},
         "column \"times\" does not exist"},
        {"SELECT DISTINCT order_no FROM payment ORDER BY Pay_No", {}, "ORDER BY expressions must appear in select list"},
        {"SELECT lower(Price_Payment) FROM payment", {}, "function lower(bigint) does not exist"},
        {"SELECT order_no FROM payment GROUP BY order_no ORDER BY Pay_No", {}, "must appear in the GROUP BY clause"},
        {"SELECT ifnull(Price_Payment, '') FROM payment", {}, "invalid input syntax for type bigint"},
        {"SELECT order_no FROM payment LIMIT 1, 1", {}, "LIMIT #,# syntax is not supported"},
        {"SELECT count(*) FROM payment WHERE Price_Payment == '9'", {}, "operator does not exist: bigint == unknown"},
        {"SELECT count(*) FROM payment WHERE order_no IS 'x'", {}, "syntax error at or near \"'x'\""},
        {"SELECT Price_Payment FROM payment UNION SELECT order_no FROM payment", {}, "UNION types bigint and citext cannot be matched"},
        {"INSERT INTO payment (order_no, Price_Payment) VALUES ('1', '')", {}, "invalid input syntax for type bigint"},
        // A value bound where the server reads it as a number.
        {"UPDATE payment SET Price_Payment = ?1", {u"text"_s}, "text bound where the server takes bigint"},
        {"SELECT count(*) FROM payment WHERE Price_Payment = ?1", {u"fraction"_s}, "fraction bound where the server takes bigint"},
    };
    for (const auto& c : cases) {
        const QString sql = data::adaptStatement(QString::fromUtf8(c.text), data::SqlTarget::Postgres).sql;
        const QString why = judge_->refusal({sql, u"main"_s, c.kinds, {}});
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.named))) << c.text << "\n" << why.toStdString();
    }
    // What the server takes as the files do.
    EXPECT_EQ(judge_->refusal({u"UPDATE payment SET Price_Payment = $1 WHERE order_no = $2"_s, u"main"_s,
                               {u"number"_s, u"number"_s}, {}}),
              QString());
}

// Whatever its first word, what a files' run sends reaches the judge: each text sent on store
// files through the program's connection while the run keeps its texts, then judged.
TEST_F(ServerTexts, JudgesEveryStatementTheFilesSent)
{
    const struct {
        const char* text;
        const char* named; // empty: the server takes it
    } cases[] = {
        {"REPLACE INTO payment (order_no) VALUES ('1')", "syntax error"},
        {"ALTER TABLE payment ADD COLUMN judged TEXT", "must be owner of table payment"},
        {"CREATE TEMP TABLE picked (order_no TEXT)", ""},
        {"DELETE FROM payment WHERE order_no = '1'", ""},
    };
    QTemporaryDir files, kept;
    {
        const QString previousFolder = data::dataFolder();
        const auto restore = qScopeGuard([&] {
            data::setServerTextRecorder({});
            data::setDataFolder(previousFolder);
        });
        data::setDataFolder(files.path());
        data::ensureStores(files.path());
        data::Connection conn;
        conn.setProvider(velmar_test::texts::SqlConnStr);
        conn.Open();
        velmar_test::recordServerTexts(kept.path(), u"files"_s);
        for (const auto& c : cases)
            conn.execute(QString::fromUtf8(c.text));
    }
    const QList<Sent> sent = sentTexts(kept.path());
    for (const auto& c : cases) {
        const QString sql = data::adaptStatement(QString::fromUtf8(c.text), data::SqlTarget::Postgres).sql.trimmed();
        const auto s = std::find_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.sql == sql; });
        ASSERT_NE(s, sent.end()) << "not kept: " << c.text;
        const QString why = judge_->refusal(*s);
        if (*c.named)
            EXPECT_TRUE(why.contains(QString::fromUtf8(c.named))) << c.text << "\n" << why.toStdString();
        else
            EXPECT_EQ(why, QString()) << c.text;
        EXPECT_EQ(judge_->refusal(*s), why) << "judged again, nothing kept of the first: " << c.text;
    }
}

} // namespace
