/*
 * Checks two groups of helpers: those that turn a Gregorian date into Persian date text, and those
 * that move the focus when Enter is pressed. Each date goes through Persian_Date twice, as a QDate
 * and as the text shortDate() makes of it.
 */
#include "platform/core/failure.h"
#include "shell/module1.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(PersianDate, OfficialCalendar)
{
    // The cases gather around month and year ends, where leap years show. 1387 has a 30th day in
    // its last month, so 2009-03-20 is 1387/12/30, whereas 1386 and 1388 end on the 29th.
    const struct { int y, m, d; const char* persian; } cases[] = {
        {2008, 3, 20, "1387/01/01"}, {2008, 3, 19, "1386/12/29"}, {2008, 2, 29, "1386/12/10"},
        {2009, 3, 20, "1387/12/30"}, {2009, 3, 21, "1388/01/01"}, {2010, 3, 20, "1388/12/29"},
        {2010, 3, 21, "1389/01/01"}, {2009, 1, 1, "1387/10/12"},  {2009, 1, 19, "1387/10/30"},
        {2009, 1, 20, "1387/11/01"}, {2009, 1, 21, "1387/11/02"}, {2010, 1, 1, "1388/10/11"},
        {2010, 1, 20, "1388/10/30"}, {2010, 1, 21, "1388/11/01"}, {2009, 12, 31, "1388/10/10"},
        {2024, 10, 7, "1403/07/16"},
        // Where a fixed leap rule drifts from the official calendar.
        {2029, 3, 20, "1408/01/01"}, {2025, 3, 20, "1403/12/30"}, {2025, 3, 21, "1404/01/01"},
    };
    for (const auto& c : cases) {
        const QDate date(c.y, c.m, c.d);
        EXPECT_EQ(shell::Persian_Date(date), QString::fromLatin1(c.persian)) << c.y << '-' << c.m << '-' << c.d;
        EXPECT_EQ(shell::Persian_Date(shell::shortDate(date)), QString::fromLatin1(c.persian));
    }
}

TEST(PersianDate, ShortDateFormAndBadText)
{
    EXPECT_EQ(shell::shortDate(QDate(2024, 10, 7)), QStringLiteral("10/7/2024"));
    EXPECT_THROW(shell::Persian_Date(QStringLiteral("not a date")), platform::Failure);
    // The shape is right, but there is no month 13 and no day 40.
    EXPECT_THROW(shell::Persian_Date(QStringLiteral("13/40/2024")), platform::Failure);
}

class EnterKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* l = new QVBoxLayout(&window);
        a = new QLineEdit(&window);
        b = new QLineEdit(&window);
        l->addWidget(a);
        l->addWidget(b);
        window.show();
        // A widget reports the focus only inside the active window, so the window is activated
        // before setFocus().
        QApplication::setActiveWindow(&window);
        a->setFocus();
    }
    QWidget window;
    QLineEdit* a = nullptr;
    QLineEdit* b = nullptr;
};

TEST_F(EnterKeys, EnterNextMovesOnlyOnEnter)
{
    // 65 is not the Enter key, 13, so the focus stays on a.
    shell::Enter_Next(65, b, a);
    EXPECT_TRUE(a->hasFocus());
    shell::Enter_Next(13, b, a);
    EXPECT_TRUE(b->hasFocus());
    // A hidden widget cannot take the focus. Enter_Next throws for it, where Enter_Select stays
    // silent.
    b->hide();
    EXPECT_THROW(shell::Enter_Next(13, b, a), platform::Failure);
}

TEST_F(EnterKeys, EnterSelectSelectsTheWholeText)
{
    b->setText(QStringLiteral("1387/01/01"));
    b->setCursorPosition(3);
    shell::Enter_Select(13, b);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(b->selectedText(), QStringLiteral("1387/01/01"));
    b->hide();
    EXPECT_NO_THROW(shell::Enter_Select(13, b)); // silent: a failed step is skipped
}
