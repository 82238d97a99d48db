// The worksheets' sorts and filters over a register of any size: an index read in order, the rows of the plain statement.
#include "worksheet_sort_support.h"

#include "platform/core/vb.h"
#include "platform/data/dialect.h"
#include "platform/data/trigram_search.h"

#include <algorithm>

namespace worksheets_test {

using namespace Qt::StringLiterals;

// Every sort button, both ways, on what the window shows after it opens or after a reset, also
// those on a name or flag of another table: the order is read from an index, never sorted whole. The date range orders by date and
// document number read as a number, from one index too.
TEST_F(WorksheetSortTest, SortsOnTheRegistersOwnColumnsReadAnIndexInOrder)
{
    VELMAR_FILES_ONLY(); // the files' query plans; the server run has its own test
    sqlite3* db = shell::Sql_Conn().handle();
    int checked = 0;
    for (const char* name : kSheets) {
        Worksheet& w = show(name);
        for (int i = 0; i < w.sheet().pairs.size(); ++i) {
            for (int k = 0; k < 2; ++k) {
                ui::click(w.sortButton(i));
                const QString p = plan(db, w.Rs1.Source());
                EXPECT_FALSE(p.contains(u"USE TEMP B-TREE FOR"_s)) << w.Rs1.Source().toStdString() << "\n" << p.toStdString();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
    auto& form6 = show("Form6");
    ui::click(button(form6, "Command2"));
    const QString p = plan(db, form6.Rs1.Source());
    EXPECT_FALSE(p.contains(u"USE TEMP B-TREE"_s)) << form6.Rs1.Source().toStdString() << "\n" << p.toStdString();
}

// A filter on a product's name tries the pattern on the product names, then reads the rows of
// the names it matches from the name key's index in order: neither the page nor the count walks
// the whole register. The rows stay those of the plain scan (the test after the next).
TEST_F(WorksheetSortTest, ANameFilterReadsTheMatchingNamesFromTheIndex)
{
    VELMAR_FILES_ONLY(); // the files' query plans
    sqlite3* db = shell::Sql_Conn().handle();
    Worksheet& w = show("Form6");
    filter(w, "txtPro_Name", u"150"_s);
    ASSERT_GT(w.Rs1.RecordCount(), 0);
    const QString sql = platform::data::narrowWithTrigramIndex(db, platform::data::adaptSql(w.Rs1.Source()));
    for (const QString& s : {sql, u"SELECT count(*) FROM ("_s + sql.section(u" ORDER BY "_s, 0, 0) + u")"_s}) {
        const QString p = plan(db, s);
        EXPECT_TRUE(p.contains(u"(sort_pro_name=?)"_s)) << s.toStdString() << "\n" << p.toStdString();
        EXPECT_FALSE(p.contains(u"TEMP B-TREE"_s)) << s.toStdString() << "\n" << p.toStdString();
    }
}

// The buyer worksheet, showing every buyer: each sort, on the buyer's own columns and on its
// motorcycle's numbers and dealer, reads an index of the buyers in order, and gives the rows of
// its statement run on the bare tables.
TEST_F(WorksheetSortTest, BuyerSheetSortsReadAnIndexInOrder)
{
    sqlite3* db = stores.server() ? nullptr : shell::Sql_Conn().handle();
    PlainStore plain(shell::Sql_Conn(), stores.server());
    Worksheet& w = show("Form30");
    filter(w, "Text12", u"%"_s); // every buyer with a name
    ASSERT_EQ(w.Rs1.RecordCount(), 3);
    for (int i = 0; i < w.sheet().pairs.size(); ++i) {
        const QString field = w.sheet().pairs[i].query.field;
        for (int k = 0; k < 2; ++k) {
            ui::click(w.sortButton(i));
            const QString sql = w.Rs1.Source();
            if (db) {
                const QString p = plan(db, sql);
                EXPECT_FALSE(p.contains(u"USE TEMP B-TREE FOR"_s)) << sql.toStdString() << "\n" << p.toStdString();
            }
            QList<QStringList> want = plain.rows(sql), got = gridRows(w);
            const int c = columnOf(w, field);
            const bool numeric = sql.contains(u"val("_s);
            auto keys = [&](const QList<QStringList>& rows) {
                QStringList out;
                for (const QStringList& r : rows)
                    out << (numeric ? QString::number(vb::Val(r.value(c))) : r.value(c).toLower());
                return out;
            };
            EXPECT_EQ(keys(got), keys(want)) << sql.toStdString();
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << sql.toStdString();
        }
    }
    // A filter in each box, typed as the stored value's case differs, gives the rows of the
    // joined view; a count of buyers filtered on their own columns reads the buyers alone.
    const QStringList typed = {u"AB"_s, u"ايران 11"_s, u"3"_s, u"10"_s, u"0"_s, u"0"_s, u"Ab"_s,
                               u"تهران"_s, u"1360/01/01"_s, u"7"_s, u"ي"_s, u"ر"_s};
    for (int i = 0; i < w.sheet().pairs.size(); ++i) {
        filter(w, w.sheet().pairs[i].box, typed.value(i));
        QList<QStringList> want = plain.rows(w.Rs1.Source()), got = gridRows(w);
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << w.Rs1.Source().toStdString();
        filter(w, w.sheet().pairs[i].box, u""_s);
    }
    if (db) {
        filter(w, "Text8", u"تهران"_s);
        const QString count = plan(db, u"SELECT count(*) FROM ("_s + w.query().Sql_Cur + u")"_s);
        EXPECT_FALSE(count.contains(u"daily_make"_s)) << count.toStdString();
    }
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// Every sort button both ways, and a filter in every box, give the rows of the window's own
// statement run on the bare tables (the order worksheet's on the register view its text names):
// the same rows, and the sorted column in the same order.
TEST_F(WorksheetSortTest, EverySortAndFilterGivesTheRowsOfItsStatementRunPlainly)
{
    PlainStore plain(shell::Sql_Conn(), stores.server());
    for (const char* name : kSheets) {
        Worksheet& w = show(name);
        auto expectSame = [&](const QString& field, const QString& action) {
            QString sql = w.Rs1.Source();
            sql.replace(u"Daily_Make_Order_V"_s, u"Daily_Make_Date_V"_s);
            QList<QStringList> want = plain.rows(sql);
            QList<QStringList> got = gridRows(w);
            const int c = columnOf(w, field);
            ASSERT_GE(c, 0) << name << " " << field.toStdString();
            // Rows of equal keys may come in either order: the keys are compared as the
            // statement orders them (a number read from the text, or the text without case).
            const QString order = sql.section(u" ORDER BY "_s, -1);
            const bool numeric = order.contains(u"convert("_s, Qt::CaseInsensitive) || order.contains(u"val("_s, Qt::CaseInsensitive);
            auto key = [&](const QString& text) { return numeric ? QString::number(vb::Val(text)) : text.toLower(); };
            QStringList wantKeys, gotKeys;
            for (const auto& r : want)
                wantKeys << key(r.value(c));
            for (const auto& r : got)
                gotKeys << key(r.value(c));
            EXPECT_EQ(gotKeys, wantKeys) << name << " " << action.toStdString() << ": " << sql.toStdString();
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << name << " " << action.toStdString() << ": " << sql.toStdString();
        };
        for (int i = 0; i < w.sheet().pairs.size(); ++i) {
            const QString field = w.sheet().pairs[i].query.field;
            for (int k = 0; k < 2; ++k) {
                ui::click(w.sortButton(i));
                expectSame(field, u"sort "_s + field);
            }
        }
        for (int i = 0; i < w.sheet().pairs.size(); ++i) {
            const QString field = w.sheet().pairs[i].query.field;
            const auto kind = w.sheet().pairs[i].query.kind;
            const QString typed = kind == platform::worksheet::Kind::AtLeast ? u"100"_s
                                  : kind == platform::worksheet::Kind::Flag  ? u"1"_s
                                                                             : u"1"_s;
            filter(w, w.sheet().pairs[i].box, typed);
            expectSame(field, u"filter "_s + field);
            filter(w, w.sheet().pairs[i].box, u""_s);
        }
        EXPECT_TRUE(prompter.boxes().isEmpty()) << name;
    }
}

// Motorcycles of one order come in the order they were entered (their row key) at every click
// of the order's sort button, on the files and on the server alike: not in their waybills'
// order, which the files' index on the order kept, nor where a changed row lies in the
// server's table.
TEST_F(WorksheetTest, AnOrdersMotorcyclesComeInTheOrderTheyWereEntered)
{
    // Within each order the motorcycle entered first carries the later waybill and is changed last.
    for (const auto& [doc, waybill] : {std::pair{"10", "1"}, std::pair{"9", "2"}, std::pair{"12", "4"}, std::pair{"11", "5"}})
        stores.sql().execute(u"UPDATE daily_make SET barname = '%1' WHERE doc_no = '%2'"_s.arg(waybill, doc));
    // Orders "", 58 and 77, each order's rows by row key; going down, the row keys go down too.
    const QStringList entered{"11", "12", "9", "10", "100"};
    QStringList downwards = entered;
    std::reverse(downwards.begin(), downwards.end());
    for (const char* name : kSheets) {
        Worksheet& w = show(name);
        int button = -1;
        for (int i = 0; i < w.sheet().pairs.size(); ++i)
            if (w.sheet().pairs[i].query.field.compare(u"order_no"_s, Qt::CaseInsensitive) == 0)
                button = i;
        ASSERT_GE(button, 0) << name;
        for (int k = 0; k < 2; ++k) {
            ui::click(w.sortButton(button));
            QStringList docs;
            for (const QStringList& row : gridRows(w))
                docs << row.value(columnOf(w, u"doc_no"_s));
            const bool down = w.Rs1.Source().trimmed().endsWith(u"DESC"_s, Qt::CaseInsensitive);
            EXPECT_EQ(docs, down ? downwards : entered) << name << " click " << k + 1 << ": " << w.Rs1.Source().toStdString();
        }
    }
}

} // namespace worksheets_test
