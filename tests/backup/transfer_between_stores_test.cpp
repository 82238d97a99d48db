// Transfer files between the files and the server: the rows arrive unchanged and pair with the store's rows alike.
#include "transfer_fixture.h"

#include "platform/data/recordset.h"
#include "platform/data/server_stores.h"
#include "production/plate_entry.h"

using namespace backup_test;
namespace data = platform::data;

// A file made on the files, received on the server and sent on from there reaches a third site
// on the files with the rows the first one sent, with their types (the row the server held
// already keeps its place there, so the order is not compared).
TEST(TransferBetweenStores, RowsGoFromTheFilesThroughTheServerAndBackUnchanged)
{
    VELMAR_NEEDS_SERVER();
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.sqlite"));
    const QString second = dir.filePath(QStringLiteral("second.sqlite"));
    const QString open = QStringLiteral("00/00/00"), end = QStringLiteral("99/99/99");
    Site sending;
    fillSendingSite(sending.sql());
    const backup::Counts sent = backup::writeTransferFile(sending.sql(), first, open, end);
    {
        Site server(Site::Server);
        ASSERT_TRUE(server.onServer());
        // A row both hold, with this site's own dispatch on it, is written over; its own stays.
        run(server.sql(), QStringLiteral("INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, order_no) "
                                         "VALUES ('0002', '1403/02/10', 'M-2', 'C-2', 'here')"));
        run(server.sql(), QStringLiteral("INSERT INTO buy (doc_no, Buy_Name) VALUES ('0002', 'old')"));
        const backup::Counts merged = backup::ReceivedFile(first).mergeInto(server.sql(), {});
        EXPECT_EQ(merged.production, sent.production);
        EXPECT_EQ(merged.buyers, sent.buyers);
        EXPECT_EQ(dump(server.sql(), QStringLiteral("daily_make"), QStringLiteral("order_no = 'here'")), QStringList{});
        const backup::Counts again = backup::writeTransferFile(server.sql(), second, open, end);
        EXPECT_EQ(again.production, sent.production);
        EXPECT_EQ(again.buyers, sent.buyers);
    }
    for (const char* table : {"daily_make", "buy"}) {
        SCOPED_TRACE(table);
        backup::SqliteFile a(first, SQLITE_OPEN_READONLY), b(second, SQLITE_OPEN_READONLY);
        EXPECT_EQ(sorted(dump(b.get(), QLatin1String(table))), sorted(dump(a.get(), QLatin1String(table))));
    }
    Site receiving;
    backup::ReceivedFile(second).mergeInto(receiving.sql(), {});
    for (const char* table : {"daily_make", "buy"})
        EXPECT_EQ(sorted(dump(receiving.sql(), QLatin1String(table))), sorted(dump(sending.sql(), QLatin1String(table))))
            << table;
}

// A received file merges into the server's store as into the files': each chosen received row
// is written over the store's first row with its keys (equal, letter case aside, or both NULL:
// NULL and empty text are different keys), of received rows with one key the last is chosen,
// the rest are added in the file's order; every text arrives as it was sent, whatever signs it
// holds. The server looks each received row up through the store's indexes when it knows nothing
// of the store's size or the store is many times the file, and otherwise reads the store once:
// both ways pair alike. A document number past 64 bits is stored as sent and takes the plate
// window's list's place the files give it, also on a server store an earlier version made.
TEST(TransferBetweenStores, ReceivedRowsPairWithTheStoresRowsOnTheServerAsOnTheFiles)
{
    VELMAR_NEEDS_SERVER();
    const QString awkward[] = {
        QStringLiteral("ساري\tتهران"), QStringLiteral("سطر اول\nسطر دوم"), QStringLiteral("a\r\nb"),
        QStringLiteral("C:\\dealers\\new\\"), QStringLiteral("\\N"), QStringLiteral("\\."), QString(""),
        QStringLiteral("\t"), QStringLiteral("\\t \\n"), QStringLiteral("'quoted' \"twice\""),
    };
    const QVariant none;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("received.sqlite"));
    {
        Site sending;
        // (document, engine, frame, tag); the awkward texts go into the model and the receipt.
        const QVariantList made[] = {
            {QStringLiteral("0001"), QStringLiteral("m-1"), QStringLiteral("c-1"), QStringLiteral("a")},
            {QStringLiteral("0002"), QStringLiteral("M-2"), QStringLiteral("C-2"), QStringLiteral("b")},
            {QStringLiteral("0002"), QStringLiteral("M-2"), QStringLiteral("C-2"), QStringLiteral("c")},
            {QStringLiteral("0003"), none, QStringLiteral("C-3"), QStringLiteral("d")},
            {QStringLiteral("0003"), QString(""), QStringLiteral("C-3"), QStringLiteral("e")},
            {none, none, none, QStringLiteral("f")},
            {QString(""), QString(""), QString(""), QStringLiteral("g")},
            {QStringLiteral("0010"), QStringLiteral("M-10"), QStringLiteral("C-10"), QStringLiteral("h")},
            {QStringLiteral("0011"), QStringLiteral("M-11"), none, QStringLiteral("i")},
            {QStringLiteral("0010"), QStringLiteral("m-10"), QStringLiteral("C-10"), QStringLiteral("j")},
            {QStringLiteral("99999999999999999999"), QStringLiteral("M-20"), QStringLiteral("C-20"), QStringLiteral("k")},
            {QStringLiteral("9223372036854775808"), QStringLiteral("M-21"), QStringLiteral("C-21"), QStringLiteral("l")},
            {QStringLiteral("99999999999999999999"), QStringLiteral("m-20"), QStringLiteral("c-20"), QStringLiteral("m")},
        };
        int n = 0;
        for (const QVariantList& m : made) {
            run(sending.sql(),
                QStringLiteral("INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, note, Model, Fish, DocInt) "
                               "VALUES (?1, '1403/01/10', ?2, ?3, ?4, ?5, ?6, ?7)"),
                {m[0], m[1], m[2], m[3], awkward[n % 10], n % 3 ? QVariant(awkward[(n + 4) % 10]) : none, n});
            ++n;
        }
        // (document, name) of buyers.
        const QVariantList bought[] = {
            {QStringLiteral("0001"), QStringLiteral("p")}, {QStringLiteral("0002"), QStringLiteral("q")},
            {none, QStringLiteral("r")},                   {QString(""), QStringLiteral("s")},
            {QStringLiteral("0002"), QStringLiteral("t")}, {QStringLiteral("A77"), QStringLiteral("u")},
            {QStringLiteral("a77"), QStringLiteral("v")},  {QStringLiteral("0003"), QStringLiteral("w")},
        };
        for (const QVariantList& b : bought) {
            run(sending.sql(), QStringLiteral("INSERT INTO buy (doc_no, Buy_Name, Buy_Address, Buy_Job) VALUES (?1, ?2, ?3, ?4)"),
                {b[0], b[1], awkward[n % 10], awkward[(n + 7) % 10]});
            ++n;
        }
        backup::writeTransferFile(sending.sql(), file, QStringLiteral("00/00/00"), QStringLiteral("99/99/99"));
    }
    // The receiving store's own rows: two with the same keys, an empty engine number before a
    // NULL one, a row with every key empty before two with every key NULL (and a buyer of no
    // document before one of an empty one); with `padding` more motorcycles and buyers of other
    // documents after them.
    const auto ownRows = [](data::Connection& conn, int padding) {
        run(conn, QStringLiteral(
                      "INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, note) VALUES "
                      "('0001', '1403/01/01', 'M-1', 'C-1', 'own 1'), ('0002', '1403/01/01', 'M-2', 'C-2', 'own 2a'), "
                      "('0002', '1403/01/01', 'M-2', 'C-2', 'own 2b'), ('0003', '1403/01/01', '', 'C-3', 'own 3 empty'), "
                      "('0003', '1403/01/01', NULL, 'C-3', 'own 3 null'), ('', '1403/01/01', '', '', 'own empty'), "
                      "(NULL, '1403/01/01', NULL, NULL, 'own null a'), (NULL, '1403/01/01', NULL, NULL, 'own null b'), "
                      "('0009', '1403/01/01', 'M-9', 'C-9', 'own 9'), "
                      "('99999999999999999999', '1403/01/01', 'M-20', 'C-20', 'own 20')"));
        run(conn, QStringLiteral("INSERT INTO buy (doc_no, Buy_Name) VALUES ('0001', 'own 1'), ('0002', 'own 2a'), "
                                 "('0002', 'own 2b'), (NULL, 'own null'), ('', 'own empty')"));
        if (padding == 0)
            return;
        for (const char* table : {"daily_make (doc_no, motor_No, Cover_No, note)", "buy (doc_no, Buy_Name, Buy_Tel, Buy_Job)"})
            run(conn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO %2 SELECT 'P' || i, 'PM-' || i, 'PC-' || i, 'padding' FROM n")
                          .arg(padding)
                          .arg(QLatin1String(table)));
    };
    // The rows as the merge left them, each keyed "document|engine|frame|tag" or
    // "document|name", ~ for NULL, the padding left out.
    const auto keyed = [](data::Connection& conn) {
        QStringList rows;
        for (const auto& [table, sql] :
             {std::pair{QStringLiteral("daily_make"),
                        QStringLiteral("SELECT ifnull(doc_no, '~') || '|' || ifnull(motor_No, '~') || '|' || "
                                       "ifnull(Cover_No, '~') || '|' || note FROM daily_make WHERE note <> 'padding' "
                                       "ORDER BY rowid")},
              std::pair{QStringLiteral("buy"), QStringLiteral("SELECT ifnull(doc_no, '~') || '|' || Buy_Name FROM buy "
                                                              "WHERE Buy_Job IS NOT 'padding' ORDER BY rowid")}})
            readTable(conn, table, [&](sqlite3* db) {
                data::detail::Statement st(db, sql);
                while (st.step())
                    rows << st.value(0).toString();
                return 0;
            });
        return rows;
    };
    const QStringList expected = {
        // Motorcycles: the first of two written over, by the last received row of the key.
        QStringLiteral("0001|m-1|c-1|a"), QStringLiteral("0002|M-2|C-2|c"), QStringLiteral("0002|M-2|C-2|own 2b"),
        QStringLiteral("0003||C-3|e"), QStringLiteral("0003|~|C-3|d"), QStringLiteral("|||g"), QStringLiteral("~|~|~|f"),
        QStringLiteral("~|~|~|own null b"), QStringLiteral("0009|M-9|C-9|own 9"),
        QStringLiteral("99999999999999999999|m-20|c-20|m"), QStringLiteral("0011|M-11|~|i"),
        QStringLiteral("0010|m-10|C-10|j"), QStringLiteral("9223372036854775808|M-21|C-21|l"),
        // Buyers.
        QStringLiteral("0001|p"), QStringLiteral("0002|t"), QStringLiteral("0002|own 2b"), QStringLiteral("~|r"),
        QStringLiteral("|s"), QStringLiteral("a77|v"), QStringLiteral("0003|w"),
    };

    // The plate window's list of documents without a plate, each number with its row's tag.
    const auto listed = [](data::Connection& conn) {
        QString sql = production::Form4::kDocumentList;
        sql.replace(QStringLiteral("SELECT top 100 percent "), QStringLiteral("SELECT top 100 percent note, "));
        data::Recordset rs;
        rs.Open(sql, conn);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(QStringLiteral("doc_no")).Value().toString() + u'|' + rs.Fields(QStringLiteral("note")).Value().toString();
        return out;
    };
    const QString largest = QStringLiteral("9223372036854775807|");
    const QStringList plateList = {
        QStringLiteral("1|a"), QStringLiteral("2|c"), QStringLiteral("2|own 2b"), QStringLiteral("3|e"),
        QStringLiteral("3|d"), QStringLiteral("9|own 9"), QStringLiteral("10|j"), QStringLiteral("11|i"),
        largest + QStringLiteral("m"), largest + QStringLiteral("l"),
    };

    const struct {
        const char* way;
        int padding;
        bool figures; // the server has counted the store's rows
        bool earlier; // the server's stores an earlier version made, upgraded by their owner's start
    } ways[] = {
        {"the server knows nothing of the store's size", 0, false, false},
        {"the store is small beside the file", 0, true, false},
        {"the store is many times the file", 200, true, false},
        {"the stores an earlier version made", 0, false, true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        QStringList onFiles[2], onServer[2];
        {
            Site receiving;
            ownRows(receiving.sql(), w.padding);
            backup::ReceivedFile(file).mergeInto(receiving.sql(), {});
            EXPECT_EQ(keyed(receiving.sql()), expected);
            EXPECT_EQ(listed(receiving.sql()), plateList);
            onFiles[0] = dump(receiving.sql(), QStringLiteral("daily_make"));
            onFiles[1] = dump(receiving.sql(), QStringLiteral("buy"));
        }
        {
            Site receiving(Site::Server);
            if (w.earlier) {
                // The earlier cast to a whole number, which refused a number past 64 bits.
                data::ServerSession& owner = *receiving.server();
                owner.exec(QStringLiteral(
                    "CREATE OR REPLACE FUNCTION velmar_sana.sqlite_int(x text) RETURNS bigint LANGUAGE sql IMMUTABLE AS "
                    "$$ SELECT CASE WHEN x IS NULL THEN NULL ELSE coalesce(substring(ltrim(x, E' \\t\\n\\r') "
                    "FROM '^[+-]?[0-9]+')::bigint, 0) END $$"));
                owner.exec(QStringLiteral("COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"));
                data::ensureServerStores(owner);
            }
            ownRows(receiving.sql(), w.padding);
            if (w.figures)
                receiving.server()->exec(QStringLiteral("ANALYZE daily_make, buy"));
            const auto counted = [&](const char* table) {
                return receiving.server()
                           ->scalar(QStringLiteral("SELECT reltuples >= 0 FROM pg_class WHERE oid = to_regclass($1)"),
                                    {QLatin1String(table)})
                           .toBool();
            };
            ASSERT_EQ(counted("daily_make"), w.figures);
            ASSERT_EQ(counted("buy"), w.figures);
            backup::ReceivedFile(file).mergeInto(receiving.sql(), {});
            EXPECT_EQ(keyed(receiving.sql()), expected);
            EXPECT_EQ(listed(receiving.sql()), plateList);
            onServer[0] = dump(receiving.sql(), QStringLiteral("daily_make"));
            onServer[1] = dump(receiving.sql(), QStringLiteral("buy"));
        }
        EXPECT_EQ(onServer[0], onFiles[0]);
        EXPECT_EQ(onServer[1], onFiles[1]);
    }
}
