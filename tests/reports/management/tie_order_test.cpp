// Rows of equal sort keys print in the order of their row's key (the leading table's rowid), on
// the files and on the server alike: not in the order an index keeps them (a waybill's
// motorcycles by waybill), nor where a changed row lies in the server's table.
#include "reports/filters/filters_fixture.h"

#include "platform/data/recordset.h"
#include "platform/report/report.h"
#include "shell/demo_data.h"

namespace {

using namespace Qt::StringLiterals;
namespace reports = platform::report::reports;

class TieOrder : public filters_test::FilterTest {
protected:
    void SetUp() override
    {
        shell::seedDemo(stores.sql(), stores.mdb());
        for (const char* table : {"daily_make", "buy", "garanty", "payment", "majore2"})
            reenterReversed(QString::fromLatin1(table));
        FilterTest::SetUp();
        shell::setOpenHook({}); // reports show for real
    }

    // Enters the table's rows again, last first, then changes every other one: the row keys run
    // against the order the rows were made in, which the indexes keep, and on the server against
    // the places of the rows in the table.
    void reenterReversed(const QString& table)
    {
        platform::data::Recordset rs;
        rs.Open(u"SELECT * FROM "_s + table, stores.sql());
        QList<QVariantMap> rows;
        for (int r = 0; r < rs.RecordCount(); ++r) {
            QVariantMap row;
            for (int c = 0; c < rs.FieldCount(); ++c)
                row.insert(rs.Fields(c).Name(), rs.value(r, c));
            rows.prepend(row);
        }
        ASSERT_GT(rows.size(), 1) << table.toStdString();
        const QString first = rs.Fields(0).Name();
        rs.Close();
        stores.sql().execute(u"DELETE FROM "_s + table);
        for (const QVariantMap& row : rows)
            stores.insert(table, row);
        stores.sql().execute(u"UPDATE %1 SET %2 = %2 WHERE rowid % 2 = 0"_s.arg(table, first));
    }

    // The printed rows: the texts of `fields` in page order, one line per row.
    static QStringList printed(const platform::report::Report& r, const QStringList& fields)
    {
        QList<QStringList> columns;
        for (const QString& f : fields)
            columns << r.pageModel().texts(f);
        QStringList out;
        for (qsizetype i = 0; i < columns[0].size(); ++i) {
            QStringList line;
            for (const QStringList& c : columns)
                line << c.value(i);
            out << line.join(u'|');
        }
        return out;
    }

    // The rows of the report's own statement, ordered by its keys and then by the row key.
    QStringList expected(const QString& source, const QString& columns, const QString& keys, const QString& rowKey)
    {
        const qsizetype order = source.lastIndexOf(u" order by "_s, -1, Qt::CaseInsensitive);
        return rowsOf(u"SELECT "_s + columns + u" FROM ("_s + source.left(order) + u") x ORDER BY "_s + keys + u", "_s + rowKey);
    }

    QStringList rowsOf(const QString& sql)
    {
        platform::data::Recordset rs;
        rs.Open(sql, stores.sql());
        QStringList out;
        for (int r = 0; r < rs.RecordCount(); ++r) {
            QStringList line;
            for (int c = 0; c < rs.FieldCount(); ++c)
                line << rs.value(r, c).toString();
            out << line.join(u'|');
        }
        return out;
    }
};

} // namespace

TEST_F(TieOrder, ReportsListTiedRowsByTheirRowKey)
{
    const QString motorKey = u"(SELECT min(t.rowid) FROM daily_make t WHERE t.motor_No = x.motor_no)"_s;
    const QString buyerKey = u"(SELECT min(t.rowid) FROM buy t WHERE t.doc_no = x.doc_no)"_s;
    // The letters read the buyer through a bracketed join, which hides its rowid on the files:
    // their buyers are ordered by their document, the buyers' key.
    const QString documentKey = u"x.doc_no"_s;
    struct Case {
        const char* menu;
        int item;
        QStringList answers;
        const char* report;
        QStringList fields;
        QString columns, keys, rowKey;
        QString own = {}; // the rows as a statement of their own, where the report's rows are groups
    };
    const QList<Case> cases{
        {"allreports2", 3, {}, "ActiveReport3", {"Field6"}, "x.motor_no", "x.kandid_code, x.order_no, x.pro_code", motorKey},
        {"allreports2", 5, {}, "ActiveReport4", {"Field4"}, "x.pay_no", "x.kandid_code, x.order_no",
         "(SELECT min(t.rowid) FROM payment t WHERE t.Pay_No = x.pay_no)"},
        {"allreports6", 10, {"رضا", "حسين"}, "ActiveReport29", {"Field3"}, "x.doc_no",
         "x.kandid_code, x.completed_date_sanad_empty", documentKey},
        {"allreports6", 20, {"رضا", "حسين"}, "ActiveReport25", {"Field2"}, "x.doc_no", "x.kandid_code, x.completed_date_sanad", documentKey},
        {"allreports6", 25, {"رضا", "حسين"}, "ActiveReport25", {"Field2"}, "x.doc_no", "x.kandid_code, x.completed_date", documentKey},
        {"allreports6", 30, {"رضا", "حسين"}, "ActiveReport25", {"Field2"}, "x.doc_no", "x.kandid_code, x.kart_kandid_date", documentKey},
        {"allreports6", 35, {"رضا", "حسين"}, "ActiveReport25", {"Field2"}, "x.doc_no", "x.kandid_code, x.kart_bime_date", documentKey},
        {"allreports6", 40, {"رضا", "حسين"}, "ActiveReport25", {"Field2"}, "x.doc_no", "x.kandid_code, x.bime_kandid_date", documentKey},
        {"allreports6", 45, {"رضا", "حسين"}, "ActiveReport25", {"Field2"}, "x.doc_no", "x.kandid_code, x.kart_oil_date", documentKey},
        {"allreports2", 6, {"8", "400"}, "ActiveReport45", {"Field10"}, "x.motor_no", "x.kandid_code, x.barname",
         "(SELECT min(t.rowid) FROM garanty t WHERE t.motor_no = x.motor_no)"},
        {"allreports7", 30, {}, "ActiveReport57", {"Field12", "Field13"}, "x.design_name, x.color_name",
         "x.kandid_code, x.order_no, x.pro_code",
         "(SELECT min(t.rowid) FROM majore2 t WHERE t.order_no = x.order_no AND t.pro_code = x.pro_code "
         "AND t.design = x.design AND t.Color = x.color_code)"},
        // A product's rows by design and colour code, the keys of its groups.
        {"allreports7", 10, {}, "ActiveReport19", {"Field6", "Field11"}, {}, {}, {},
         "SELECT (SELECT g.Design_Name FROM design g WHERE g.design_code = d.design ORDER BY g.rowid LIMIT 1), "
         "(SELECT c.color_name FROM color c WHERE c.color_code = d.Color ORDER BY c.rowid LIMIT 1) FROM daily_make d "
         "GROUP BY d.pro_code, d.design, d.Color ORDER BY CAST(d.pro_code AS INTEGER), d.pro_code, d.design, d.Color"},
        {"allreports2", 190, {"", "1403"}, "ActiveReport66", {"Field17"}, "x.cover_no", "x.Pelak_serial", buyerKey},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.report) + " (" + c.menu + " " + std::to_string(c.item) + ")";
        for (const QString& a : c.answers)
            prompter.answerInput(a);
        choose(c.menu, c.item);
        if (QString::fromLatin1(c.menu) != u"allreports2"_s || c.item != 190)
            press("Form19", "Command1");
        platform::report::Report* r = reports::get(QString::fromLatin1(c.report));
        ASSERT_TRUE(r && r->viewer()) << what;
        const QStringList got = printed(*r, c.fields);
        EXPECT_GT(got.size(), 1) << what;
        EXPECT_EQ(got, c.own.isEmpty() ? expected(r->Data1.RecordSource(), c.columns, c.keys, c.rowKey) : rowsOf(c.own))
            << what;
        reports::unloadAll();
    }
}
