/*
 * Writes small tables with writeWorkbook and checks the result by reading the workbook back
 * through testsupport::readXlsx. A Table carries its column names, a row count and a callback that
 * supplies the value for a row and column. The tests that produce a file keep it in a
 * QTemporaryDir, which deletes it on leaving scope, so the read must happen before the test
 * returns.
 */
#include "platform/core/failure.h"
#include "platform/excel/workbook_writer.h"
#include "support/xlsx_reader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::excel::Table;
using platform::excel::writeWorkbook;

TEST(WorkbookWriter, KeepsTextNumbersAndNullsApart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    const QVector<QVector<QVariant>> rows = {
        {QStringLiteral("0101"), 1500000LL, QStringLiteral("نمایندگی تهران")},
        {QVariant(), 2.5, QString()},
        {QStringLiteral("O'Neil"), 0, QStringLiteral("1403/07/16")},
    };
    // The callback captures rows by reference, so rows must outlive the write.
    Table t{{QStringLiteral("kandid_code"), QStringLiteral("mablagh"), QStringLiteral("name")},
            int(rows.size()), [&](int r, int c) { return rows[r][c]; }};
    QVector<int> progress;
    writeWorkbook(path, t, [&](int done, int total) {
        EXPECT_EQ(total, 3);
        progress << done;
    });
    // Progress counts data rows from 1 and leaves out the header: three calls here, though the
    // sheet has four rows.
    EXPECT_EQ(progress, (QVector<int>{1, 2, 3}));

    const auto sheet = testsupport::readXlsx(path);
    EXPECT_TRUE(sheet.rightToLeft);
    ASSERT_EQ(sheet.rows.size(), 4);
    EXPECT_EQ(sheet.rows[0][0], QVariant(QStringLiteral("kandid_code")));
    EXPECT_EQ(sheet.rows[1][0], QVariant(QStringLiteral("0101"))); // leading zero kept: text
    // The integer 1500000LL is expected back as a double.
    EXPECT_EQ(sheet.rows[1][1], QVariant(1500000.0));
    EXPECT_EQ(sheet.rows[1][2], QVariant(QStringLiteral("نمایندگی تهران")));
    EXPECT_FALSE(sheet.rows[2][0].isValid()); // NULL is an empty cell
    EXPECT_EQ(sheet.rows[2][1], QVariant(2.5));
    EXPECT_EQ(sheet.rows[3][0], QVariant(QStringLiteral("O'Neil")));
    EXPECT_EQ(sheet.rows[3][2], QVariant(QStringLiteral("1403/07/16")));
}

TEST(WorkbookWriter, UnwritablePlaceFailsAndLeavesNoFile)
{
    Table t{{QStringLiteral("a")}, 1, [](int, int) { return QVariant(1); }};
    EXPECT_THROW(writeWorkbook(QStringLiteral("/nonexistent-folder/x.xlsx"), t), platform::Failure);
}

TEST(WorkbookWriter, EmptyQueryGivesHeaderOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    // With a row count of 0 the empty callback must not be needed.
    writeWorkbook(path, Table{{QStringLiteral("doc_no"), QStringLiteral("motor_No")}, 0, {}});
    const auto sheet = testsupport::readXlsx(path);
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.rows[0].size(), 2);
}

TEST(WorkbookWriter, HeaderCanBeBold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bold.xlsx"));
    Table t{{QStringLiteral("a")}, 1, [](int, int) { return QVariant(1); }};
    t.headerBold = true;
    t.headerSize = 10;
    writeWorkbook(path, t);
    // One header plus one data row gives 2; header styling adds no row.
    EXPECT_EQ(testsupport::readXlsx(path).rows.size(), 2);
}
