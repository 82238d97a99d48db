// The document print filter: modes, the Enter chain, and the prints of each paper kind.
#include "filters_fixture.h"

#include "platform/report/report.h"
#include "reports/filters/document_print_filter.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

using namespace filters_test;

namespace {

class DocumentPrint : public FilterTest {
protected:
    // A click on the option's round mark, at its leading edge.
    void option(int n) { clickMark(box<QRadioButton>("Form22", QStringLiteral("Option%1").arg(n).toLatin1().constData())); }
    QPushButton* button(const char* name) { return box<QPushButton>("Form22", name); }
};

} // namespace

// Each paper kind under each button: the range goes into Filter with the open dates, then the
// kind's prints show in their order.
TEST_F(DocumentPrint, EachPaperKindPrintsItsReportsUnderEachButton)
{
    const struct Case {
        int option;
        bool documents;
        QStringList reports;
    } cases[] = {
        {1, true, {"ActiveReport6"}},
        {2, true, {"ActiveReport6"}},
        {3, true, {"ActiveReport6"}},
        {5, true, {"ActiveReport36", "ActiveReport34"}},
        {6, true, {"ActiveReport36", "ActiveReport40", "ActiveReport39", "ActiveReport38", "ActiveReport37"}},
        {7, true, {"ActiveReport54"}},
        {8, true, {"ActiveReport67"}},
        {9, true, {"ActiveReport69"}},
        {10, true, {"ActiveReport70"}},
        {1, false, {"ActiveReport30"}},
        {2, false, {"ActiveReport31"}},
        {3, false, {"ActiveReport32"}},
        {4, false, {}},
        {5, false, {"ActiveReport35"}},
        {6, false, {}},
        {7, false, {"ActiveReport55"}},
        {8, false, {"ActiveReport68"}},
        {9, false, {}},
        {10, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + (c.documents ? " documents" : " buyers"));
        setFilterRow(QStringLiteral("x"));
        opened.clear();
        window("Form22").Unload();
        choose("allreports2", c.documents ? 11 : 12);
        retype("Form22", "Text1", "1200");
        retype("Form22", "Text2", "1250");
        option(c.option);
        ui::click(button(c.documents ? "Command1" : "Command3"));
        EXPECT_EQ(filterRow(), QStringList({"00/00/00", "99/99/99", "x", "x", "x", "x", "x", "x", "x", "x", "1200", "1250"}));
        EXPECT_EQ(opened, c.reports);
    }
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(DocumentPrint, TheMenuItemSetsTheModeAtEveryActivation)
{
    choose("allreports2", 12);
    QMdiSubWindow* frame = window("Form22").frame();
    ASSERT_NE(frame, nullptr);
    const QSize area = frame->mdiArea()->viewport()->size();
    EXPECT_EQ(frame->pos(), QPoint((area.width() - frame->width()) / 2, (area.height() - frame->height()) / 2))
        << "opens in the middle";
    EXPECT_FALSE(button("Command1")->isEnabled());
    EXPECT_TRUE(button("Command3")->isEnabled());
    EXPECT_EQ(textOf("Form22", "Text3"), QStringLiteral("900"));
    EXPECT_EQ(textOf("Form22", "Text4"), QStringLiteral("500"));
    option(4);
    EXPECT_EQ(textOf("Form22", "Text3"), QStringLiteral("700"));
    EXPECT_EQ(textOf("Form22", "Text4"), QStringLiteral("500"));

    // Away to another window and back through the other item.
    choose("allreports2", 1);
    choose("allreports2", 11);
    EXPECT_TRUE(button("Command1")->isEnabled());
    EXPECT_FALSE(button("Command3")->isEnabled());
    EXPECT_EQ(textOf("Form22", "Text3"), QStringLiteral("450"));
    EXPECT_EQ(textOf("Form22", "Text4"), QStringLiteral("200"));
    EXPECT_EQ(ui::focused(), box("Form22", "Text1"));

    // Enter in the last-document box: an empty one takes the first, then the mode's button.
    ui::type(box("Form22", "Text1"), QStringLiteral("1400\r"));
    EXPECT_EQ(ui::focused(), box("Form22", "Text2"));
    ui::enter(box("Form22", "Text2"));
    EXPECT_EQ(textOf("Form22", "Text2"), QStringLiteral("1400"));
    EXPECT_EQ(ui::focused(), button("Command1"));
    EXPECT_TRUE(opened.isEmpty());

    // Another code since: Enter would go to the disabled buyer button; the focus stays put.
    shell::Report_Code = 26;
    ui::type(box("Form22", "Text2"), QStringLiteral("\r"));
    EXPECT_EQ(ui::focused(), box("Form22", "Text2"));

    clickMark(box<QCheckBox>("Form22", "Check1"));
    const filters::DocumentPrintBounds b = filters::DocumentPrintReader().read();
    EXPECT_EQ(QStringList({b.doc1, b.doc2, b.top, b.right}), QStringList({"1400", "1400", "450", "200"}));
    EXPECT_TRUE(b.kardex);
}

// The office name: the typed name is printed and kept; a cancelled question prints the document
// with an empty office name.
TEST_F(DocumentPrint, TheOldWhitePaperAsksForTheOfficeName)
{
    choose("allreports2", 11);
    retype("Form22", "Text1", "1200");
    retype("Form22", "Text2", "1200");
    option(4);
    prompter.answerInput(QString::fromUtf8("راهور تهران"));
    ui::click(button("Command1"));
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_EQ(prompter.boxes()[0].text, QString::fromUtf8("لطفا نام راهور را وارد نمائيد"));
    EXPECT_EQ(prompter.boxes()[0].title, QString::fromUtf8("تعيين نام راهور"));
    EXPECT_EQ(opened, QStringList{"ActiveReport49"});
    EXPECT_EQ(shell::Rahvar_Name, QString::fromUtf8("راهور تهران"));

    auto officeField = [] {
        return platform::report::reports::get(QStringLiteral("ActiveReport49"))->field(QStringLiteral("Field9")).text();
    };
    EXPECT_EQ(officeField(), QString::fromUtf8("راهور تهران"));

    opened.clear();
    prompter.answerInput(QString());
    ui::click(button("Command1"));
    EXPECT_EQ(opened, QStringList{"ActiveReport49"}) << "cancelled: printed without an office name";
    EXPECT_EQ(shell::Rahvar_Name, QString());
    EXPECT_EQ(officeField(), QString());
}

// Prints that take the range as numbers take whole numbers only; the others any text.
TEST_F(DocumentPrint, ANumericRangeMustBeWholeNumbers)
{
    const struct Case {
        const char* doc1;
        const char* doc2;
        int option;
        bool printed;
    } cases[] = {
        {"1200", "1250", 1, true},  {"12a", "1250", 1, false},   {"1200", "", 7, false},
        {"1 OR 1=1", "2", 10, false}, {"12a", "'x'", 5, true}, // quoted texts in these prints
    };
    choose("allreports2", 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.doc1) + ".." + c.doc2);
        setFilterRow(QStringLiteral("x"));
        opened.clear();
        prompter.clear();
        retype("Form22", "Text1", QString::fromLatin1(c.doc1));
        retype("Form22", "Text2", QString::fromLatin1(c.doc2));
        option(c.option);
        if (!c.printed)
            prompter.answer(1);
        ui::click(button("Command1"));
        EXPECT_EQ(opened.isEmpty(), !c.printed);
        EXPECT_EQ(filterRow()[10], c.printed ? QString::fromLatin1(c.doc1) : QStringLiteral("x"));
        EXPECT_EQ(prompter.texts(), c.printed ? QStringList() : QStringList{QString::fromUtf8("شماره سندها بايد عدد صحيح باشند")});
    }
}

// The count comparison window: its button does nothing.
TEST_F(FilterTest, TheCountComparisonButtonChangesNothing)
{
    setFilterRow(QStringLiteral("x"));
    shell::openWindow(QStringLiteral("Form28"));
    ui::click(box<QPushButton>("Form28", "Command1"));
    EXPECT_TRUE(forms::peek(QStringLiteral("Form28"))->isVisible());
    EXPECT_EQ(filterRow(), QStringList(12, QStringLiteral("x")));
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}
