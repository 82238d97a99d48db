// The worksheet query as data: the office's own examples of stored conditions, their join order
// and the shared sort toggle, without a window.
#include "platform/core/failure.h"
#include "platform/worksheet/sheet_query.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using namespace platform::worksheet;

namespace {

Column col(const char* field, Kind kind, const char* prefix, int join = 0, const char* asc = "", EmptyEnter e = EmptyEnter::Search)
{
    Column c;
    c.field = QString::fromUtf8(field);
    c.kind = kind;
    c.prefix = QString::fromUtf8(prefix);
    c.joinPlace = join;
    c.asc = QString::fromUtf8(asc);
    c.desc = c.asc + QStringLiteral(" DESC");
    c.filterOrder = QStringLiteral(" ORDER BY ") + c.field;
    c.emptyEnter = e;
    return c;
}

} // namespace

TEST(SheetQuery, StoresEachKindOfConditionAsTheWindowsWriteIt)
{
    SheetQuery q({col("Pro_Code", Kind::ExactN, " Pro_Code ="), col("motor_no", Kind::LikeN, " motor_no like "),
                  col("Pelak", Kind::Like, " Pelak like "), col("order_no", Kind::Equal, " order_no="),
                  col("doc_no", Kind::Number, ""), col("Price", Kind::AtLeast, " Price >="),
                  col("Sailled", Kind::Flag, "")},
                 {});
    struct Case {
        int column;
        QString typed, stored;
    };
    const QList<Case> cases = {
        {0, "12", " Pro_Code =N'12' And"},
        {1, "12", " motor_no like N'%12%' And"},
        {1, " ", " motor_no like N'% %' And"},              // a blank is text
        {1, "a%b_", " motor_no like N'%a%b_%' And"},        // wildcards stay wildcards
        {2, "ab", " Pelak like '%ab%' And"},
        {3, "58", " order_no='58' And"},
        {3, " 58", " order_no=' 58' And"},                   // not trimmed
        {3, "O'Neil", " order_no='O''Neil' And"},            // a typed quote stays inside its literal
        {1, "x' Or 1=1 --", " motor_no like N'%x'' Or 1=1 --%' And"},
        {4, "0012", " val(doc_no)=val('0012') And"},
        {5, "1500", " Price >=1500 And"},
        {5, "۱۵۰۰", " Price >=1500 And"},                    // Persian digits
        {6, "0", " Sailled=0 And"},
        {6, "1", " Sailled= 1 And"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(q.conditionFor(c.column, c.typed), c.stored) << c.typed.toStdString();

    // A digit other than 0 or 1 leaves the sold-flag condition as it was.
    q.store(6, "1");
    q.store(6, "2");
    EXPECT_EQ(q.condition(6), " Sailled= 1 And");
    // A price that is not a plain number never reaches the statement.
    for (const QString& bad : {QStringLiteral("12abc"), QStringLiteral("1;DROP TABLE buy"), QStringLiteral("")})
        EXPECT_THROW(q.conditionFor(5, bad), platform::Failure) << bad.toStdString();
}

TEST(SheetQuery, JoinsInTheFixedOrderAndDropsConditionsOfEmptiedBoxes)
{
    // The production worksheet: product code (column 0) joins last, after every like condition.
    SheetQuery q({col("Pro_Code", Kind::ExactN, " Pro_Code =", 2), col("motor_no", Kind::LikeN, " motor_no like ", 0),
                  col("cover_no", Kind::LikeN, " cover_no like ", 1)},
                 "SELECT * FROM daily_make_Q");
    q.Sql_Where = "SELECT a FROM Daily_Make_Q WHERE";
    q.store(1, "12");
    q.store(2, "A");
    q.Srch({"", "12", "A"});
    EXPECT_EQ(q.Sql_Cur, "SELECT a FROM Daily_Make_Q WHERE motor_no like N'%12%' And cover_no like N'%A%'");
    EXPECT_EQ(q.filterSql(2), q.Sql_Cur + " ORDER BY cover_no");
    q.store(0, "12");
    q.Srch({"12", "12", "A"});
    EXPECT_EQ(q.Sql_Cur, "SELECT a FROM Daily_Make_Q WHERE motor_no like N'%12%' And cover_no like N'%A%' And Pro_Code =N'12'");

    // A box changed without Enter keeps the condition of its last Enter; an emptied one loses it.
    q.Srch({"12", "99", ""});
    EXPECT_EQ(q.Sql_Cur, "SELECT a FROM Daily_Make_Q WHERE motor_no like N'%12%' And Pro_Code =N'12'");
    EXPECT_TRUE(q.condition(2).isEmpty());

    // Nothing left: the window's all-empty select.
    q.Srch({"", "", ""});
    EXPECT_EQ(q.Sql_Cur, "SELECT * FROM daily_make_Q");
}

TEST(SheetQuery, KeptConditionOutlivesAnEmptyBox)
{
    Column date = col("make_date", Kind::LikeN, " make_date like ");
    date.keptWhenEmpty = true;
    SheetQuery q({col("motor_no", Kind::LikeN, " motor_no like "), date}, {});
    q.Sql_Where = "S WHERE";
    q.setCondition(1, " make_date >='1387/01/01' And make_date <='1387/06/31' And");
    q.store(0, "7");
    q.Srch({"7", ""});
    EXPECT_EQ(q.Sql_Cur, "S WHERE motor_no like N'%7%' And make_date >='1387/01/01' And make_date <='1387/06/31'");
}

TEST(SheetQuery, OneToggleForAllButtonsFirstClickDescending)
{
    SheetQuery q({col("doc_no", Kind::LikeN, "", 0, " ORDER BY convert(integer,doc_no)"),
                  col("motor_no", Kind::LikeN, "", 1, " ORDER BY Motor_No")},
                 {});
    q.Sql_Cur = "SELECT * FROM v";
    EXPECT_EQ(q.sortSql(0), "SELECT * FROM v ORDER BY convert(integer,doc_no) DESC");
    EXPECT_EQ(q.sortSql(1), "SELECT * FROM v ORDER BY Motor_No");
    EXPECT_EQ(q.sortSql(1), "SELECT * FROM v ORDER BY Motor_No DESC");
    EXPECT_EQ(q.Sql_Cur, "SELECT * FROM v"); // a sort never keeps its order
}
