/*
 * Runs the register's day procedure and its two joined queries over three motorcycles, and checks
 * the columns, rows and values they return. Motorcycle 9 has every related record, 10 has an
 * unknown product and no colour, and 11 is on an order but unsold; together they show whether a
 * join drops or doubles rows. Column order is checked as well as names, because the grids read by
 * position and other readers by name. The same register is read through the main store and the
 * side store, and the last test also writes through a side store query and reads the result back
 * from the table.
 */
#include "production_fixture.h"

using namespace production_test;

namespace {

// The production grid lays these out by position; the row copy reads them by name.
const QStringList kGridColumns = {
    "make_date", "pro_code", "Pro_Name", "motor_No", "Cover_No", "Color", "color_code", "color_name", "design",
    "Design_Name", "Model", "rahvar_code", "Pelak", "rahvar_name", "note", "doc_no", "Pelak_serial", "Fix_Date",
    "Fish_No", "Fish", "Fish_Date", "order_no", "Sailled", "barname", "Price", "Price_Sabt", "doc"};

// Keeps the field order, so comparing the result with a list also catches a column that moved.
QStringList names(platform::data::Recordset& rs)
{
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i)
        out << rs.fieldName(i);
    return out;
}

// Adds a dealer, an order and a waybill to the shared stores, then the three motorcycles that
// refer to them.
class RegisterViews : public ProductionTest {
protected:
    void SetUp() override
    {
        // Must run first: the motorcycles below refer to the products, colours, offices and series
        // it stores.
        ProductionTest::SetUp();
        // A second colour row with code 01 must not double the motorcycles.
        stores.insert(QStringLiteral("color"), {{"color_code", "01"}, {"color_name", "سفيد دوم"}});
        // The dealer is reached in two steps: the motorcycle's order_no leads to the order, and
        // the order's kandid_code leads here.
        stores.insert(QStringLiteral("kandid"), {{"kandid_code", "1001"}, {"Kandid_Name", "علي رضايي"},
                                                 {"Address", "تهران"}, {"tel", "021-1"}, {"RegNo", "45123"},
                                                 {"RegDate", "1385/04/12"}, {"PostCode", "1345678901"}});
        stores.insert(QStringLiteral("orderr"), {{"order_no", "100"}, {"order_date", "1403/04/05"}, {"kandid_code", "1001"}});
        // Matches motorcycle 9 through its order 100 and its barname 5001, and supplies the
        // waybill date.
        stores.insert(QStringLiteral("order_bar"), {{"order_no", "100"}, {"bar_no", "5001"}, {"bar_date", "1403/04/06"}});
        // The plate series is stored by its name, not by its code 011.
        motorcycle(QStringLiteral("9"), QStringLiteral("1403/04/01"), QStringLiteral("VM125E7000009"),
                   QStringLiteral("NVM125 1403000009"),
                   {{"Pelak", "11111"}, {"Pelak_serial", "ايران 11"}, {"rahvar_code", "101"}, {"order_no", "100"},
                    {"barname", "5001"}, {"Sailled", 1}, {"Price", 420000000}});
        // Neither product 9999 nor the null colour has a match, so an inner join would lose this
        // row. Sailled is not given, yet the row counts as unsold below.
        motorcycle(QStringLiteral("10"), QStringLiteral("1403/04/01"), QStringLiteral("XX10"), QStringLiteral("YY 10"),
                   {{"pro_code", "9999"}, {"Color", QVariant()}, {"note", "بدون محصول"}});
        // Shares order 100 with motorcycle 9 but is neither sold nor on a waybill, which separates
        // being ordered from being sold.
        motorcycle(QStringLiteral("11"), QStringLiteral("1403/04/02"), QStringLiteral("VM125E7000011"),
                   QStringLiteral("NVM125 1403000011"), {{"order_no", "100"}, {"Sailled", 0}});
    }

    platform::data::Recordset rs;
};

TEST_F(RegisterViews, TheDayProcedureGivesOneDayInGridOrder)
{
    rs.Open(QStringLiteral("Sp_Daily_Make @Date='1403/04/01'"), stores.sql());
    EXPECT_EQ(names(rs), kGridColumns);
    // Motorcycles 9 and 10. If the second colour row with code 01 were joined too, 9 would appear
    // twice and the count would be 3.
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.value(0, 2).toString(), QStringLiteral("ولمار 125 ساده"));
    // The first name stored for code 01 wins over the second.
    EXPECT_EQ(rs.value(0, 7).toString(), QStringLiteral("سفيد"));
    EXPECT_EQ(rs.value(0, 13).toString(), QStringLiteral("راهور تهران"));
    // Document 9 comes before 10, which sorting the numbers as text would reverse.
    EXPECT_EQ(rs.value(0, 15).toString(), QStringLiteral("9"));
    // A motorcycle whose product and colour are missing still has its row, with empty names.
    EXPECT_TRUE(rs.value(1, 2).isNull());
    EXPECT_TRUE(rs.value(1, 7).isNull());
    EXPECT_EQ(rs.value(1, 14).toString(), QStringLiteral("بدون محصول"));

    // A day without motorcycles opens normally and gives no rows.
    rs.Open(QStringLiteral("Sp_Daily_Make @Date='1403/05/01'"), stores.sql());
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_F(RegisterViews, TheMotorcycleViewCarriesEveryColumnItsReadersName)
{
    rs.Open(QStringLiteral("SELECT * FROM Daily_Make_Date_V"), stores.sql());
    // The first 27 columns are the grid's own in the same order; the view's further columns have
    // to come after them.
    EXPECT_EQ(names(rs).mid(0, 27), kGridColumns);
    EXPECT_EQ(rs.RecordCount(), 3);
    // The spellings are the readers' own. Doc_No and doc_no both appear, so a field has to be
    // found whatever its letter case.
    const QStringList byName = {
        "Pelak_Serial", "Pelak", "Kandid_code", "Order_No", "Price_Sabt", "Price", "Sailled", "Doc_No", "Model", "Design",
        "Cover_NO", "Motor_No", "Pro_Name", "Color_Name", "doc_no", "make_date", "fix_date", "rahvar_name",
        "nombering_code", "DocNo", "tafsili", "tip", "model", "color_name", "design_name", "pro_name", "kandid_name",
        "address", "tel", "RegNo", "RegDate", "PostCode", "K-R-Q", "barname", "bar_date", "pelak", "pelak_serial",
        "fish_no", "fish_date", "fish", "Officer", "capacity", "CylinderCapacity", "FuelType", "WNo", "Mehvar",
        "karbari", "cilandr", "doc"};
    for (const QString& n : byName)
        EXPECT_TRUE(rs.hasField(n)) << n.toStdString();

    // The dealer of the order, the waybill's date and the series' officer come with the row.
    rs.Open(QStringLiteral("SELECT * From Daily_Make_Date_v Where doc >= 9 And doc <= 10 ORDER BY doc"), stores.sql());
    ASSERT_EQ(rs.RecordCount(), 2); // compared as numbers: "10" is not before "9"
    EXPECT_EQ(rs.Fields(QStringLiteral("kandid_name")).Value().toString(), QStringLiteral("علي رضايي"));
    EXPECT_EQ(rs.Fields(QStringLiteral("RegNo")).Value().toString(), QStringLiteral("45123"));
    EXPECT_EQ(rs.Fields(QStringLiteral("bar_date")).Value().toString(), QStringLiteral("1403/04/06"));
    EXPECT_EQ(rs.Fields(QStringLiteral("Officer")).Value().toString(), QStringLiteral("سرهنگ مرادي"));
    rs.MoveNext();
    // Motorcycle 10 has no order, so its dealer is null while the row itself remains.
    EXPECT_TRUE(rs.Fields(QStringLiteral("kandid_name")).isNull());

    // The order worksheet's own text runs as written.
    rs.Open(QStringLiteral("SELECT Pelak_Serial , Pelak, Kandid_code, Order_No, Price_Sabt, Price, Sailled, Doc_No, Model, "
                           "Design, Cover_NO, Motor_No,Pro_Name,Color_Name FROM Daily_Make_Date_V WHERE Sailled= 1"),
            stores.sql());
    // Only motorcycle 9 is marked sold.
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value(0, 2).toString(), QStringLiteral("1001"));
    // Here the text column doc_no is converted to a number for sorting, and the query has to
    // accept that call as written.
    rs.Open(QStringLiteral("SELECT * From Daily_Make_Date_v Where doc >= 1 And doc <= 99 ORDER BY convert(integer,doc_no)"),
            stores.sql());
    EXPECT_EQ(rs.RecordCount(), 3);
}

TEST_F(RegisterViews, TheProductionQueryOfEachStore)
{
    // The bounds are quoted text. The dates still compare correctly because year, month and day
    // have fixed widths, and 9, 10 and 11 lie between 0 and 99 whether compared as text or as
    // numbers.
    rs.Open(QStringLiteral("SELECT * FROM Daily_Make_Date_Q where make_date>='1403/04/01' and make_date<='1403/04/30' "
                           "and doc_no>='0' and doc_no<='99' ORDER BY Make_Date,doc_no"),
            stores.sql());
    EXPECT_EQ(rs.RecordCount(), 3);
    for (const char* n : {"make_date", "fix_date", "doc_no", "motor_no", "cover_no", "Pro_Code", "pro_name",
                             "Design_Name", "Color_Name", "Rahvar_Name", "pelak", "pelak_serial", "nombering_code", "tip",
                             "model", "cilandr"})
        EXPECT_TRUE(rs.hasField(QString::fromLatin1(n))) << n;

    // The side store's query: 21 columns in the order its two grids lay out.
    rs.Open(QStringLiteral("SELECT * FROM Daily_Make_Date_Q WHERE Sailled=0"), stores.mdb());
    EXPECT_EQ(names(rs), (QStringList{"make_date", "pro_code", "Pro_Name", "motor_No", "Cover_No", "Color", "color_name",
                                      "design", "Design_Name", "Model", "doc_no", "rahvar_code", "rahvar_name", "note",
                                      "Sailled", "Price", "Price_Sabt", "Order_No", "barname", "Pelak", "Pelak_serial"}));
    EXPECT_EQ(rs.RecordCount(), 2); // unsold, with or without an order
    // The side store has to accept ISNULL with a single argument as a test. It leaves out
    // motorcycle 11, which has an order, so only 10 remains.
    rs.Open(QStringLiteral("SELECT * FROM Daily_Make_Date_Q WHERE ISNULL(Order_No) and Sailled=0"), stores.mdb());
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(QStringLiteral("doc_no")).Value().toString(), QStringLiteral("10"));

    // A grid over it writes the sale mark and the amounts back into the motorcycle's row.
    platform::data::Recordset grid;
    // The recordset reads a query, so it is told which table to write to and which two fields
    // identify the row there.
    grid.setWriteTarget(QStringLiteral("daily_make"), {QStringLiteral("doc_no"), QStringLiteral("motor_No")});
    grid.Open(QStringLiteral("SELECT * FROM Daily_Make_Date_Q WHERE Order_No='100'"), stores.mdb());
    ASSERT_EQ(grid.RecordCount(), 2);
    grid.MoveFirst();
    // The query has no ORDER BY, so motorcycle 11 may be either of the two rows and is looked for
    // before editing.
    if (grid.Fields(QStringLiteral("doc_no")).Value().toString() != u"11")
        grid.MoveNext();
    grid.Fields(QStringLiteral("Price")) = 510000000;
    grid.Fields(QStringLiteral("Sailled")) = 1;
    grid.Update();
    // Read from the register itself rather than from the grid, so the values must have reached the
    // table.
    EXPECT_EQ(register_(QStringLiteral("Sailled, Price"), QStringLiteral("doc_no = '11'")),
              (QList<QStringList>{{"1", "510000000"}}));
}

} // namespace
