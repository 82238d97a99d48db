// The sort keys of motorcycles and buyers received in a transfer file, as saving each row on its own gives them.
#include "backup_fixture.h"

#include <QMap>

using namespace backup_test;
namespace data = platform::data;

// The sort keys the triggers keep, by motorcycle (engine number: its buyer's six paperwork
// flags) and by buyer (name: its motorcycle's engine number and dealer code), "-" for empty.
QMap<QString, QString> sortKeys(data::Connection& conn)
{
    QMap<QString, QString> keys;
    const auto read = [&](const QString& table, const QString& sql) {
        readTable(conn, table, [&](sqlite3* db) {
            data::detail::Statement st(db, sql);
            while (st.step())
                keys[st.value(0).toString()] = st.value(1).toString();
            return 0;
        });
    };
    read(QStringLiteral("daily_make"),
         QStringLiteral("SELECT motor_No, sort_completed_sanad || sort_completed_sanad_empty || sort_sodor_kart || "
                        "sort_kart_kandid || sort_bime_kandid || sort_kart_oil FROM daily_make"));
    read(QStringLiteral("buy"), QStringLiteral("SELECT ifnull(Buy_Name, '-'), ifnull(sort_motor_no, '-') || '/' || "
                                               "ifnull(sort_kandid_code, '-') FROM buy"));
    // The other keys, whole, compared between the ways of writing the rows.
    read(QStringLiteral("daily_make"),
         QStringLiteral("SELECT 'names ' || motor_No, ifnull(sort_pro_name, '-') || '/' || ifnull(sort_color_name, '-') "
                        "|| '/' || ifnull(sort_design_name, '-') || '/' || ifnull(sort_kandid_code, '-') || '/' || "
                        "ifnull(sort_kandid_name, '-') FROM daily_make"));
    read(QStringLiteral("buy"),
         QStringLiteral("SELECT 'numbers ' || ifnull(Buy_Name, '-'), ifnull(sort_order_no, '-') || '/' || "
                        "ifnull(sort_pelak_serial, '-') || '/' || ifnull(sort_pelak, '-') || '/' || "
                        "ifnull(sort_cover_no, '-') FROM buy"));
    return keys;
}

// Every received row written on its own, in the file's order, as a save writes it: over the
// first row of the site with its key (equal, or both empty), else added.
void saveEachRow(data::Connection& conn, const QString& file)
{
    backup::SqliteFile f(file, SQLITE_OPEN_READONLY);
    for (const auto& [table, keys] : {std::pair{QStringLiteral("daily_make"), QStringList{QStringLiteral("motor_No"),
                                                                                        QStringLiteral("Cover_No"),
                                                                                        QStringLiteral("doc_no")}},
                                      std::pair{QStringLiteral("buy"), QStringList{QStringLiteral("doc_no")}}}) {
        QStringList columns;
        data::detail::Statement info(f.get(), QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (info.step())
            columns << info.value(1).toString();
        QStringList named, sets, places, match;
        for (int c = 0; c < columns.size(); ++c) {
            named << backup::quotedName(columns[c].toLower()); // the server folds names
            sets << QStringLiteral("%1 = ?%2").arg(named.last()).arg(c + 1);
            places << QStringLiteral("?%1").arg(c + 1);
            if (keys.contains(columns[c]))
                match << QStringLiteral("(%1 = ?%2 OR (%1 IS NULL AND ?%2 IS NULL))").arg(columns[c]).arg(c + 1);
        }
        data::detail::Statement rows(f.get(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (rows.step()) {
            QVariantList values;
            for (int c = 0; c < columns.size(); ++c)
                values << rows.value(c);
            const int written =
                run(conn,
                    QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 WHERE %3 ORDER BY rowid LIMIT 1)")
                        .arg(table, sets.join(u','), match.join(QStringLiteral(" AND "))),
                    values);
            if (written == 0)
                run(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, named.join(u','), places.join(u',')),
                    values);
        }
    }
}

// The sort keys of motorcycles and buyers received many at a time are those that saving each
// row on its own gives, on either store, and what the worksheets look up: a buyer's flags on
// every motorcycle of its document (0 where it has none or a flag is empty), its document's
// first motorcycle's numbers and dealer code on the buyer; documents matched without regard to
// letter case; of two buyers of one document in a file the last one. Then changes row by row
// (a buyer removed, one moved to another document, a first motorcycle removed, an engine
// number changed) carry over the same way.
TEST(TransferKeys, ManyRowsReceivedKeepTheKeysOfRowsSavedOneByOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keys.sqlite"));
    {
        Site sending;
        for (const char* st : {
                 "INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, order_no) VALUES "
                 "('0100', '1403/01/10', 'M-100', 'C-100', 'O2'), ('0201', '1403/01/10', 'M-201', 'C-201', 'O1'), "
                 "('0202', '1403/01/10', 'M-202', 'C-202', NULL), ('0203', '1403/01/10', 'M-203', 'C-203', NULL), "
                 "('0204', '1403/01/10', 'M-204', 'C-204', 'O1'), ('a77', '1403/01/10', 'M-77', 'C-77', 'O1'), "
                 "('0205', '1403/01/10', 'M-205', 'C-205', NULL), ('0205', '1403/01/10', 'M-205b', 'C-205b', 'O1'), "
                 "('0206', '1403/01/10', 'M-206b', 'C-206b', 'O1'), ('0207', '1403/01/10', 'M-207', 'C-207', 'O2'), "
                 "('0208', '1403/02/01', 'M-208', 'C-208', 'O1')",
                 "UPDATE daily_make SET pro_code = 'p1', Color = 'c1', design = 'd1', Pelak = 'پ' || doc_no, "
                 "Pelak_serial = 'ايران ' || doc_no WHERE doc_no IN ('0100', '0201', '0207')",
                 "UPDATE daily_make SET pro_code = 'P2', Color = 'C2', design = 'x' WHERE doc_no IN ('0204', 'a77')",
                 "INSERT INTO buy (doc_no, Buy_Name, completed_sanad, completed_sanad_empty, sodor_kart, kart_kandid, "
                 "bime_kandid, kart_oil) VALUES ('0100', 'صد', 1, 0, 0, 0, 1, 0), ('0201', 'دويست و يك', 1, 0, 1, 0, 1, 0), "
                 "('0202', 'دويست و دو', 0, 0, 0, 0, 0, 0), ('0203', 'دويست و سه', NULL, NULL, NULL, NULL, NULL, NULL), "
                 "('A77', 'هفتاد و هفت', 0, 0, 0, 0, 0, 1), ('0205', 'اول', 0, 0, 0, 1, 0, 0), "
                 "('0205', 'آخر', 0, 1, 0, 0, 0, 0), ('0206', 'دويست و شش', 0, 0, 1, 1, 0, 0), "
                 "('0999', 'بي موتور', 1, 1, 1, 1, 1, 1), (NULL, 'بي سند', 1, 0, 0, 0, 0, 0), "
                 "('0208', 'ديرتر', 0, 0, 0, 0, 0, 1)",
             })
            run(sending.sql(), QString::fromUtf8(st));
        backup::writeTransferFile(sending.sql(), file, QStringLiteral("00/00/00"), QStringLiteral("99/99/99"));
    }
    // The receiving site's own rows: a motorcycle the file writes over, with its buyer, and the
    // first motorcycle of a document the file adds another of; the orders' dealers.
    const auto ownRows = [](data::Connection& conn) {
        for (const char* st : {
                 "INSERT INTO kandid (kandid_code, Kandid_Name) VALUES ('K1', 'نمايندگي يك'), ('k2', 'دو'), "
                 "('K2', 'دوم')",
                 "INSERT INTO orderr (order_no, kandid_code) VALUES ('O1', 'K1'), ('O2', 'K2'), ('o1', 'K9')",
                 "INSERT INTO produce (pro_code, Pro_Name) VALUES ('P1', 'موتور يك'), ('p2', 'موتور دو'), "
                 "('p1', 'ديگر')",
                 "INSERT INTO color (color_code, color_name) VALUES ('C1', 'سرخ'), ('c2', 'سبز')",
                 "INSERT INTO design (design_code, Design_Name) VALUES ('d1', 'طرح يك')",
                 "INSERT INTO daily_make (doc_no, make_date, motor_No, Cover_No, order_no) VALUES "
                 "('0100', '1403/01/10', 'M-100', 'C-100', 'O1'), ('0206', '1402/11/01', 'M-206', 'C-206', NULL)",
                 "INSERT INTO buy (doc_no, Buy_Name, sodor_kart) VALUES ('0100', 'قبلي', 1), ('0207', 'منتظر', 0)",
             })
            run(conn, QString::fromUtf8(st));
    };
    const QStringList changes = {
        QStringLiteral("DELETE FROM buy WHERE doc_no = '0201'"),
        QStringLiteral("UPDATE buy SET doc_no = '0204' WHERE doc_no = 'A77'"),
        QStringLiteral("DELETE FROM daily_make WHERE motor_No = 'M-205'"),
        QStringLiteral("UPDATE daily_make SET motor_No = 'M-202x' WHERE motor_No = 'M-202'"),
    };
    QMap<QString, QString> merged, saved, mergedThenChanged, savedThenChanged;
    for (const bool many : {true, false}) {
        Site site(Site::AsTheTests);
        ownRows(site.sql());
        if (many)
            backup::ReceivedFile(file).mergeInto(site.sql(), {});
        else
            saveEachRow(site.sql(), file);
        (many ? merged : saved) = sortKeys(site.sql());
        for (const QString& st : changes)
            run(site.sql(), st);
        (many ? mergedThenChanged : savedThenChanged) = sortKeys(site.sql());
    }
    EXPECT_EQ(merged, saved);
    EXPECT_EQ(mergedThenChanged, savedThenChanged);

    const struct {
        const char* row;
        const char* received;
        const char* changed;
    } cases[] = {
        // Motorcycles: their buyer's flags.
        {"M-100", "100010", "100010"}, // the site's buyer written over by the received one
        {"M-201", "101010", "000000"}, // its buyer then removed
        {"M-202", "000000", "-"},      // a buyer with no flag ticked
        {"M-202x", "-", "000000"},
        {"M-203", "000000", "000000"}, // empty flags
        {"M-204", "000000", "000001"}, // no buyer, then the one moved to its document
        {"M-77", "000001", "000000"},  // the buyer's document in other letters
        {"M-205", "010000", "-"},      // of two buyers of one document the last
        {"M-205b", "010000", "010000"},
        {"M-206", "001100", "001100"}, // the site's first motorcycle of a document
        {"M-206b", "001100", "001100"},
        // Buyers: their document's first motorcycle and its order's dealer.
        {"صد", "M-100/K2", "M-100/K2"}, // the order the file gave it
        {"قبلي", "-", "-"},             // written over: no longer there
        {"دويست و يك", "M-201/K1", "-"},
        {"دويست و دو", "M-202/-", "M-202x/-"},
        {"هفتاد و هفت", "M-77/K1", "M-204/K1"},
        {"اول", "-", "-"},
        {"آخر", "M-205/-", "M-205b/K1"},
        {"دويست و شش", "M-206/-", "M-206/-"},
        {"بي موتور", "-/-", "-/-"},
        {"بي سند", "-/-", "-/-"},
        {"منتظر", "M-207/K2", "M-207/K2"}, // the site's buyer of a document the file brings
        {"ديرتر", "M-208/K1", "M-208/K1"},
        {"names M-100", "موتور يك/سرخ/طرح يك/K2/دو", "موتور يك/سرخ/طرح يك/K2/دو"}, // the file's order
        {"names M-204", "موتور دو/سبز/-/K1/نمايندگي يك", "موتور دو/سبز/-/K1/نمايندگي يك"},
        {"names M-207", "موتور يك/سرخ/طرح يك/K2/دو", "موتور يك/سرخ/طرح يك/K2/دو"},
        {"numbers صد", "O2/ايران 0100/پ0100/C-100", "O2/ايران 0100/پ0100/C-100"},
        {"numbers منتظر", "O2/ايران 0207/پ0207/C-207", "O2/ايران 0207/پ0207/C-207"},
    };
    for (const auto& c : cases) {
        const QString row = QString::fromUtf8(c.row);
        SCOPED_TRACE(row.toStdString());
        EXPECT_EQ(merged.value(row, QStringLiteral("-")), QString::fromUtf8(c.received));
        EXPECT_EQ(mergedThenChanged.value(row, QStringLiteral("-")), QString::fromUtf8(c.changed));
    }

    // One day's motorcycles taken: a buyer whose motorcycle is of another day finds none.
    Site site(Site::AsTheTests);
    ownRows(site.sql());
    backup::ReceivedFile(file).mergeInto(site.sql(), QStringLiteral("1403/01/10"));
    const QMap<QString, QString> ofTheDay = sortKeys(site.sql());
    EXPECT_EQ(ofTheDay.value(QStringLiteral("M-208"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(ofTheDay.value(QString::fromUtf8("ديرتر")), QStringLiteral("-/-"));
    EXPECT_EQ(ofTheDay.value(QString::fromUtf8("numbers ديرتر")), QStringLiteral("-/-/-/-"));
    EXPECT_EQ(ofTheDay.value(QString::fromUtf8("منتظر")), QStringLiteral("M-207/K2"));
}
