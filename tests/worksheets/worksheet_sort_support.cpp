// The worksheet sort tests' plain store, plans and register changes.
#include "worksheet_sort_support.h"

#include "platform/data/backend.h"
#include "platform/data/dialect.h"
#include "platform/data/session.h"

namespace worksheets_test {

namespace detail = platform::data::detail;
using namespace Qt::StringLiterals;

QString plan(sqlite3* db, const QString& sql)
{
    const auto st = platform::data::adaptStatement(sql);
    detail::Statement q(db, u"EXPLAIN QUERY PLAN "_s + st.sql);
    q.bindAll(st.params);
    QStringList lines;
    while (q.step())
        lines << q.value(3).toString();
    return lines.join(u'\n');
}

const QString kLookedUpView = uR"(CREATE VIEW Daily_Make_Q AS
SELECT d.pro_code AS pro_code,
       (SELECT x.Pro_Name FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1) AS pro_name,
       d.motor_No AS motor_no, d.Cover_No AS cover_no,
       (SELECT x.color_name FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1) AS color_name,
       (SELECT x.Design_Name FROM design x WHERE x.design_code = d.design ORDER BY x.rowid LIMIT 1) AS design_name,
       d.doc_no AS doc_no, d.order_no AS order_no, d.barname AS barname,
       (SELECT k.Kandid_Name FROM kandid k
        WHERE k.kandid_code = (SELECT o.kandid_code FROM orderr o WHERE o.order_no = d.order_no ORDER BY o.rowid LIMIT 1)
        ORDER BY k.rowid LIMIT 1) AS kandid_name,
       d.Pelak AS pelak, d.Pelak_serial AS pelak_serial,
       ifnull((SELECT x.completed_sanad FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS completed_sanad,
       ifnull((SELECT x.completed_sanad_empty FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS completed_sanad_empty,
       ifnull((SELECT x.sodor_kart FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS sodor_kart,
       ifnull((SELECT x.kart_kandid FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS kart_kandid,
       ifnull((SELECT x.bime_kandid FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS bime_kandid,
       ifnull((SELECT x.kart_oil FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS kart_oil,
       d.make_date AS make_date,
       (SELECT o.kandid_code FROM orderr o WHERE o.order_no = d.order_no ORDER BY o.rowid LIMIT 1) AS kandid_code,
       (SELECT b.bar_date FROM order_bar b WHERE b.order_no = d.order_no AND b.bar_no = d.barname ORDER BY b.rowid LIMIT 1) AS bar_date
FROM daily_make d)"_s;

// The buyer worksheet's view as its columns are defined: the buyer's motorcycle and its order
// joined.
const QString kJoinedBuyerView = uR"(CREATE VIEW buy_daily_Q AS
SELECT b.doc_no AS doc_no, b.Buy_Name AS Buy_Name, o.kandid_code AS kandid_code, d.motor_No AS motor_No,
       d.Cover_No AS Cover_No, d.Pelak AS Pelak, d.order_no AS order_no, b.Buy_Address AS Buy_Address,
       b.Buy_Tel AS Buy_Tel, d.Pelak_serial AS pelak_serial, b.Buy_Sodor AS buy_sodor,
       b.Buy_Reg_Date AS buy_reg_date, b.Buy_ID_No AS buy_id_no, b.Buy_Father AS buy_father
FROM buy b
LEFT JOIN daily_make d ON d.rowid = (SELECT x.rowid FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1))"_s;

PlainStore::PlainStore(platform::data::Connection& from, platform::data::ServerSession* onServer) : server(onServer)
{
    if (server) {
        server->exec(u"SET enable_bitmapscan = off"_s);
        // The view's cost guess on tables the server has not measured yet would have it
        // compile every plain statement for seconds.
        server->exec(u"SET jit = off"_s);
        return;
    }
    const QString file = dir.filePath(u"plain.sqlite"_s);
    {
        const velmar_test::FilesOnlyStatements copy; // a copy of the file: the server run has none
        from.execute(u"VACUUM INTO '"_s + file + u"'"_s);
    }
    sqlite3_open(file.toUtf8().constData(), &db);
    detail::registerFunctions(db);
    QStringList drops;
    detail::Statement names(db, u"SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"_s);
    while (names.step())
        drops << names.value(0).toString();
    for (const QString& n : drops)
        detail::exec(db, u"DROP INDEX \""_s + n + u"\""_s);
    // The production worksheets' view as its columns are defined: each name and flag looked
    // up in its own table, not read from the register's sort keys.
    detail::exec(db, u"DROP VIEW Daily_Make_Q"_s);
    detail::exec(db, kLookedUpView);
    detail::exec(db, u"DROP VIEW buy_daily_Q"_s);
    detail::exec(db, kJoinedBuyerView);
}

PlainStore::~PlainStore()
{
    if (db)
        sqlite3_close(db);
}

QList<QStringList> PlainStore::rows(const QString& sql) const
{
    QList<QStringList> out;
    if (server) {
        // The buyer worksheet's view as its columns are defined, in place of the one that
        // reads the buyers' sort keys.
        QString joined = sql;
        joined.replace(u"FROM buy_daily_Q"_s, u"FROM ("_s + kJoinedBuyerView.section(u" AS\n"_s, 1) + u") AS buy_daily_Q"_s,
                       Qt::CaseInsensitive);
        const auto st = platform::data::adaptStatement(joined, platform::data::SqlTarget::Postgres);
        // The view's key that "*" brings is no column of the program's readers.
        QStringList names;
        server->stream(st.sql, st.params, [&](const QVariantList& values) {
            const qsizetype key = sql.contains(u"rowid"_s, Qt::CaseInsensitive) ? -1 : names.indexOf(u"rowid"_s);
            QStringList row;
            for (qsizetype c = 0; c < values.size(); ++c)
                if (c != key)
                    row << values[c].toString();
            out << row;
        }, &names);
        return out;
    }
    const auto st = platform::data::adaptStatement(sql);
    detail::Statement q(db, st.sql);
    q.bindAll(st.params);
    // Nor is the one a view carries on the files.
    int columns = sqlite3_column_count(q.get());
    if (columns > 0 && !sql.contains(u"rowid"_s, Qt::CaseInsensitive)
        && QString::fromUtf8(sqlite3_column_name(q.get(), columns - 1)) == u"rowid"_s)
        --columns;
    while (q.step()) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << q.value(c).toString();
        out << row;
    }
    return out;
}

QList<QStringList> gridRows(const Worksheet& w)
{
    const QAbstractItemModel* m = w.grid()->model();
    QList<QStringList> out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->data(m->index(r, c)).toString();
        out << row;
    }
    return out;
}

int columnOf(const Worksheet& w, const QString& field)
{
    const QAbstractItemModel* m = w.grid()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// After the register is written, every kind of change to what the worksheets look up for a
// motorcycle: a second row of a code (the first still names it), a name changed, a code row
// removed and made again, a code moved, an order given to another dealer, a buyer's flags set
// and a buyer removed, a motorcycle's own codes changed. Dealer codes differ in case only.
void changeWhatTheSheetsLookUp(velmar_test::Stores& stores)
{
    stores.insert("kandid", {{"kandid_code", "ab"}, {"Kandid_Name", "نمايندگي قم"}});
    stores.insert("kandid", {{"kandid_code", "AC"}, {"Kandid_Name", "نمايندگي ساري"}});
    stores.insert("orderr", {{"order_no", "90"}, {"kandid_code", "AC"}});
    stores.insert("produce", {{"pro_code", "1101"}, {"Pro_Name", "ولمار دوم"}});
    for (const char* st : {
             "UPDATE produce SET Pro_Name = 'ولمار 150 اس' WHERE pro_code = '1102'",
             "DELETE FROM color WHERE color_code = '01'",
             "UPDATE design SET design_code = '20' WHERE design_code = '10'",
             "UPDATE orderr SET kandid_code = 'ab' WHERE order_no = '77'",
             "UPDATE kandid SET Kandid_Name = 'نمايندگي شيراز' WHERE kandid_code = '0012'",
             "UPDATE buy SET sodor_kart = 1, kart_oil = 1, bime_kandid = 1 WHERE doc_no = '10'",
             "DELETE FROM buy WHERE doc_no = '9'",
             "UPDATE daily_make SET pro_code = '1102', order_no = '90' WHERE doc_no = '12'",
             "UPDATE daily_make SET order_no = '77', Color = '03' WHERE doc_no = '11'",
             "UPDATE daily_make SET motor_No = 'E0', Cover_No = '12c', Pelak_serial = 'ايران 22' WHERE doc_no = '10'",
             "UPDATE daily_make SET doc_no = '101' WHERE doc_no = '100'",
         })
        stores.sql().execute(QString::fromUtf8(st));
    stores.insert("color", {{"color_code", "01"}, {"color_name", "قرمز"}});
    stores.insert("color", {{"color_code", "03"}, {"color_name", "آبي"}});
    stores.insert("buy", {{"doc_no", "12"}, {"Buy_Name", "رضا"}, {"completed_sanad_empty", 1}, {"kart_kandid", 1}});
    stores.insert("daily_make", {{"doc_no", "100"}, {"motor_No", "E100"}, {"Cover_No", "C100"}, {"order_no", "90"},
                                 {"Pelak", "8"}});
}

} // namespace worksheets_test
