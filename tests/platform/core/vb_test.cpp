/*
 * Pins the vb conversion, text and format functions to fixed results, including the inputs they
 * must refuse by throwing platform::Failure.
 */
#include "platform/core/failure.h"
#include "platform/core/vb.h"

#include <gtest/gtest.h>

TEST(Vb, ValReadsTheLeadingNumber)
{
    // Blanks are skipped even between digits, so "1 2" gives 12. Reading stops at the first
    // character that cannot continue the number, as the slash in "1387/01/01", and a text with no
    // leading number gives 0 instead of throwing.
    const struct { const char* text; double value; } cases[] = {
        {"", 0}, {"abc", 0}, {"  42", 42}, {"1 2", 12}, {"-3.5x", -3.5}, {"+7", 7},
        {"12abc34", 12}, {"1.2.3", 1.2}, {"0007", 7}, {".5", 0.5}, {"-", 0}, {"1387/01/01", 1387},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Vb, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // Tabs stay, where QString::trimmed() would remove them.
    EXPECT_EQ(vb::Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral(" a  ")), QStringLiteral(" a"));
}

TEST(Vb, RoundingIsHalfToEven)
{
    EXPECT_EQ(vb::CInt(QVariant(2.5)), 2);
    EXPECT_EQ(vb::CInt(QVariant(3.5)), 4);
    EXPECT_EQ(vb::CInt(QVariant(-2.5)), -2);
    EXPECT_EQ(vb::CLng(QVariant(QStringLiteral(" 12 "))), 12);
    // 0.125 is exact in binary, so this is a true tie and goes to the even 0.12.
    EXPECT_DOUBLE_EQ(vb::Round(0.125, 2), 0.12);
    EXPECT_THROW(vb::CInt(QVariant(QStringLiteral("abc"))), platform::Failure);
    // 40000 is past 32767, the top of a 16-bit Integer.
    EXPECT_THROW(vb::CInt(QVariant(40000)), platform::Failure);
    EXPECT_THROW(vb::CLng(QVariant()), platform::Failure);
}

TEST(Vb, TextsOfNumbersAndFormats)
{
    EXPECT_EQ(vb::Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(vb::Str(-5), QStringLiteral("-5"));
    EXPECT_EQ(vb::CStr(5.0), QStringLiteral("5"));
    EXPECT_EQ(vb::Format(1234567, QStringLiteral("#,##0")), QStringLiteral("1,234,567"));
    EXPECT_EQ(vb::Format(0, QStringLiteral("#,##0")), QStringLiteral("0"));
    EXPECT_EQ(vb::Format(-1500, QStringLiteral("#,##0")), QStringLiteral("-1,500"));
    // The part after the semicolon formats negatives, its parentheses replacing the minus sign.
    EXPECT_EQ(vb::Format(-1500, QStringLiteral("#,##0;(#,##0)")), QStringLiteral("(1,500)"));
    EXPECT_EQ(vb::Format(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
}

TEST(Vb, MidLeftRightCountCharacters)
{
    const QString s = QStringLiteral("شركت زلوران");
    EXPECT_EQ(vb::Left(s, 4), QStringLiteral("شركت"));
    EXPECT_EQ(vb::Right(s, 6), QStringLiteral("زلوران"));
    // Positions count from 1: four letters and a blank come before the sixth.
    EXPECT_EQ(vb::Mid(s, 6, 3), QStringLiteral("زلو"));
    EXPECT_EQ(vb::Len(s), 11);
    EXPECT_THROW(vb::Mid(s, 0), platform::Failure);
    EXPECT_EQ(vb::asciiDigits(QStringLiteral("۱۴۰۳/٠٧/16")), QStringLiteral("1403/07/16"));
}

TEST(Vb, FormatDigitPlaces)
{
    // Places fill from the right and the leftmost takes whatever remains, so 60512 starts with a
    // bare 6 and 13600512 keeps 1360 whole.
    EXPECT_EQ(vb::Format(600512, QStringLiteral("##/##/##")), QStringLiteral("60/05/12"));
    EXPECT_EQ(vb::Format(60512, QStringLiteral("##/##/##")), QStringLiteral("6/05/12"));
    EXPECT_EQ(vb::Format(13600512, QStringLiteral("##/##/##")), QStringLiteral("1360/05/12"));
}
