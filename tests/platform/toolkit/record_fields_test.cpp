#include "platform/data/recordset.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/record_steps.h"
#include "support/store_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace platform::toolkit;
using platform::data::Recordset;
using velmar_test::StoreTest;

namespace {

using RecordFieldsTest = StoreTest;

const QList<RecordField> kFields = {
    {1, QStringLiteral("pro_code"), QStringLiteral("كد"), 0, true, QRect(3000, 300, 1500, 375), QRect(4600, 360, 900, 255)},
    {2, QStringLiteral("Pro_Name"), QStringLiteral("نام"), 10, false, QRect(300, 300, 1500, 375), QRect(1900, 360, 900, 255)},
    {5, QStringLiteral("tip"), QStringLiteral("تيپ"), 0, false, QRect(300, 900, 1500, 375), QRect(1900, 960, 900, 255)},
};

// The table lays out every box and caption by its number, in twips, with its length limit.
TEST_F(RecordFieldsTest, BuildsTheBoxesAndCaptionsOfTheTable)
{
    QWidget body;
    RecordFields fields(kFields);
    fields.build(&body);
    ASSERT_NE(fields.box(2), nullptr);
    EXPECT_EQ(fields.box(2)->objectName(), QStringLiteral("Text2"));
    EXPECT_EQ(fields.box(2)->geometry(), QRect(20, 20, 100, 25));
    EXPECT_EQ(fields.box(2)->maxLength(), 10);
    EXPECT_EQ(fields.label(5)->objectName(), QStringLiteral("Label5"));
    EXPECT_EQ(fields.label(5)->text(), QStringLiteral("تيپ"));
    EXPECT_EQ(fields.box(3), nullptr);
}

// A row shown in the boxes (a NULL leaves its box as it was, the skipped box too) and the boxes
// written back, trimmed where the table says.
TEST_F(RecordFieldsTest, ShowsARowAndWritesItBack)
{
    stores.insert(QStringLiteral("produce"), {{"pro_code", "12"}, {"Pro_Name", "موتور"}, {"tip", QVariant()}});
    QWidget body;
    RecordFields fields(kFields);
    fields.build(&body);
    fields.box(1)->setText(QStringLiteral(" 12 "));
    fields.box(5)->setText(QStringLiteral("kept"));
    Recordset rs;
    prepareSkippingFailures(rs, stores.sql());
    ASSERT_TRUE(foundOrThrow(rs, QStringLiteral("select * from produce where pro_code = '12'")));
    fields.show(rs, 1);
    EXPECT_EQ(fields.box(1)->text(), QStringLiteral(" 12 "));
    EXPECT_EQ(fields.box(2)->text(), QStringLiteral("موتور"));
    EXPECT_EQ(fields.box(5)->text(), QStringLiteral("kept"));

    fields.box(2)->setText(QStringLiteral(" نو "));
    rs.MoveFirst();
    fields.write(rs);
    rs.Update();
    EXPECT_EQ(stores.scalar(QStringLiteral("select pro_code || '|' || Pro_Name || '|' || tip from produce")).toString(),
              QStringLiteral("12| نو |kept"));
}

} // namespace
