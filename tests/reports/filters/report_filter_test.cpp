// The report filter window and the Access-file filter window: bounds into Filter, then the
// report the code names.
#include "filters_fixture.h"

#include "reports/filters/report_filter.h"
#include "reports/management/report_bounds.h"

#include <functional>

using namespace filters_test;
using namespace filters;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kBoxes[] = {"Text1", "Text2", "Text3", "Text4", "Text5",
                              "Text6", "Text7", "Text8", "Text9", "Text10"};

class ReportFilter : public FilterTest {
protected:
    // Types the bounds into Text1.. in order ("" empties a box).
    void typeBounds(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            retype("Form19", kBoxes[i], texts[i]);
    }
    QStringList boxes()
    {
        QStringList out;
        for (const char* b : kBoxes)
            out << textOf("Form19", b);
        return out;
    }
};

} // namespace

// Every menu item that opens the report filter: the boxes come from Filter, the typed bounds
// (empty boxes as open bounds) go back into it, and the item's report opens.
TEST_F(ReportFilter, EveryReportItemStoresTheBoundsAndOpensItsReport)
{
    const struct Case {
        const char* array;
        int index;
        const char* report;
    } cases[] = {
        {"allreports2", 1, "ActiveReport1"},    {"allreports2", 3, "ActiveReport3"},
        {"allreports2", 5, "ActiveReport4"},    {"allreports2", 7, "ActiveReport11"},
        {"allreports2", 9, "ActiveReport13"},   {"allreports2", 10, "ActiveReport13"},
        {"allreports2", 13, "ActiveReport12"},  {"allreports2", 40, "ActiveReport18"},
        {"allreports2", 87, "ActiveReport61"},  {"allreports2", 88, "ActiveReport64"},
        {"allreports2", 100, "ActiveReport11"}, {"allreports7", 10, "ActiveReport19"},
        {"allreports7", 20, "ActiveReport56"},  {"allreports7", 30, "ActiveReport57"},
        {"allreports7", 40, "ActiveReport58"},  {"allreports7", 50, "ActiveReport59"},
        {"allreports7", 60, "ActiveReport60"},  {"allreports6", 10, "ActiveReport29"},
        {"allreports6", 20, "ActiveReport25"},  {"allreports6", 25, "ActiveReport25"},
        {"allreports6", 30, "ActiveReport25"},  {"allreports6", 35, "ActiveReport25"},
        {"allreports6", 40, "ActiveReport25"},  {"allreports6", 45, "ActiveReport25"},
        {"allreports8", 10, "ActiveReport20"},  {"allreports", 5, "ActiveReport53"},
        {"allreports", 10, "ActiveReport65"},   {"allreports", 30, "ActiveReport62"},
        {"allreports", 40, "ActiveReport63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.array) + " " + std::to_string(c.index));
        window("Form19").Unload();
        setFilterRow(QStringLiteral("x"));
        opened.clear();
        choose(c.array, c.index);
        EXPECT_EQ(boxes(), QStringList(10, QStringLiteral("x"))) << "the boxes come from Filter";
        typeBounds({"14030101", "14031229", "0007", "", "", "120", "", "", "", ""});
        press("Form19", "Command1");
        EXPECT_EQ(filterRow(), QStringList({"1403/01/01", "1403/12/29", "0007", "9999", "0000", "120", "0", "9999",
                                            "0000", "9999", "x", "x"}));
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.report)});
    }
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(ReportFilter, OpenBoundsAreStoredAsTextsAndComeBackOnTheNextActivation)
{
    choose("allreports8", 10);
    typeBounds(QStringList(10, QString()));
    press("Form19", "Command1");
    const QStringList open = {"00/00/00", "99/99/99", "0000", "9999", "0000", "9999", "0", "9999", "0000", "9999"};
    EXPECT_EQ(boxes(), open);
    EXPECT_EQ(filterRow().mid(0, 10), open);
    EXPECT_EQ(filterRow().mid(10), QStringList({"0", "999999"})) << "doc1 and doc2 are not the window's";
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT count(*) FROM Filter WHERE typeof(kandid1) = 'text' AND "
                                           "typeof(pro1) = 'text' AND kandid1 < '0007' AND kandid2 > '0007'"))
                  .toInt(),
              1)
        << "open bounds stay texts that admit every code";
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT count(*) FROM Filter")).toInt(), 1);

    // The printed ranges of the dispatched-motorcycles report, from the boxes as filled.
    ReportBounds bounds;
    for (int n = 1; n <= 10; ++n)
        bounds.*boxBound(n) = open[n - 1];
    const std::optional<Opening> o = openingFor(810, bounds);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->fields, (Assignments{{"Field9", "00/00/00"},
                                      {"Field10", "99/99/99"},
                                      {"Field11", "0"},
                                      {"Field12", "9999"},
                                      {"Field13", "0000"},
                                      {"Field14", "9999"},
                                      {"Field15", "0000"},
                                      {"Field16", "9999"}}));

    // Back from the report: the stored bounds, open ones included, with Text1 selected.
    window("Form19").Unload();
    choose("allreports8", 10);
    EXPECT_EQ(boxes(), open);
    EXPECT_EQ(ui::focused(), box("Form19", "Text1"));
    auto* from = box<QLineEdit>("Form19", "Text1");
    EXPECT_EQ(from->selectedText().trimmed(), QStringLiteral("00/00/00")) << "shown in the date's places";
    EXPECT_EQ(from->selectedText(), from->displayText());

    // A date typed over the open bound is a date again.
    retype("Form19", "Text1", "14020505");
    EXPECT_EQ(textOf("Form19", "Text1"), QStringLiteral("1402/05/05"));
}

// A report reads the same bounds from the window's boxes as from the Filter row the window
// wrote: each box lands in the bound of its column.
TEST_F(ReportFilter, TheWindowAndItsFilterRowGiveTheSameBounds)
{
    choose("allreports8", 10);
    typeBounds({"14020101", "14021229", "0007", "0100", "12", "120", "1101", "1200", "5", "50"});
    press("Form19", "Command1");
    const shell::Bounds fromWindow = ReportFilterReader().read();
    const shell::Bounds fromRow = management::FilterRowReader().read();
    EXPECT_TRUE(fromWindow == fromRow);
    EXPECT_EQ(QStringList({fromRow.date1, fromRow.date2, fromRow.kandid1, fromRow.kandid2, fromRow.order1, fromRow.order2,
                           fromRow.pro1, fromRow.pro2, fromRow.bar1, fromRow.bar2}),
              QStringList({"1402/01/01", "1402/12/29", "0007", "0100", "12", "120", "1101", "1200", "5", "50"}));
}

// A date box holding an open bound keeps its mask: a click into it and typing gives a date,
// wherever the caret stood, and letters and quotes are not taken.
TEST_F(ReportFilter, ADateBoxOverAnOpenBoundTakesOnlyADate)
{
    choose("allreports8", 10);
    typeBounds(QStringList(10, QString()));
    press("Form19", "Command1");
    auto* to = box<BoundDateBox>("Form19", "Text2");
    ASSERT_EQ(textOf("Form19", "Text2"), QStringLiteral("99/99/99"));
    EXPECT_FALSE(to->inputMask().isEmpty());
    const struct Case {
        int caret; // where the click leaves the caret: its first place, its end
        const char* typed;
        const char* date;
    } cases[] = {{10, "14031229", "1403/12/29"}, {0, "x'14030615", "1403/06/15"}, {10, "\b", "    /  /  "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        to->setText(QStringLiteral("99/99/99"));
        QTest::mouseClick(to, Qt::LeftButton, {}, QPoint(c.caret ? to->width() - 4 : 4, to->height() / 2));
        ui::type(to, QString::fromLatin1(c.typed));
        EXPECT_EQ(to->Text(), QString::fromLatin1(c.date));
        EXPECT_FALSE(to->inputMask().isEmpty());
    }
    retype("Form19", "Text2", "14031229");
    retype("Form19", "Text1", "14030101");
    press("Form19", "Command1");
    EXPECT_EQ(filterRow().mid(0, 2), QStringList({"1403/01/01", "1403/12/29"}));
}

TEST_F(ReportFilter, TypedTextIsStoredAsTyped)
{
    choose("allreports", 5);
    typeBounds({"14030101", "", "O'1", " ", "", "", "", "", "", ""});
    press("Form19", "Command1");
    const QStringList row = filterRow();
    EXPECT_EQ(row[0], QStringLiteral("1403/01/01"));
    EXPECT_EQ(row[1], QStringLiteral("99/99/99"));
    EXPECT_EQ(row[2], QStringLiteral("O'1")) << "a quote is kept inside its value";
    EXPECT_EQ(row[3], QStringLiteral(" ")) << "a blank is not an empty box";
    EXPECT_EQ(opened, QStringList{"ActiveReport53"});
}

// Over the open bounds the window shows, the clerk types a date as digits from its first place;
// a date box left neither empty nor whole is refused before anything is stored or run.
TEST_F(ReportFilter, AHalfTypedDateIsRefusedBeforeTheReportRuns)
{
    const QString notice = s("تاريخ را كامل و درست وارد نمائيد");
    const struct Case {
        const char* box;
        const char* typed;
        const char* shown;  // what the clerk sees in the box
        const char* stored; // the box's bound in Filter; "" refused
    } cases[] = {
        {"Text1", "050901", "0509/01/  ", ""},
        {"Text2", "1403", "1403/  /  ", ""},
        {"Text1", "1", "1   /  /  ", ""},
        {"Text1", "14030901", "1403/09/01", "1403/09/01"},
        {"Text2", "14031229", "1403/12/29", "1403/12/29"},
        {"Text1", "\b", "    /  /  ", "00/00/00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        setFilterRow(QStringLiteral("x"));
        stores.sql().execute(QStringLiteral("UPDATE Filter SET date1='00/00/00', date2='99/99/99'"));
        window("Form19").Unload();
        opened.clear();
        prompter.clear();
        choose("allreports8", 10);
        auto* box = this->box<QLineEdit>("Form19", c.box);
        const bool second = QLatin1String(c.box) == QLatin1String("Text2");
        if (second)
            ui::enter(); // the window opens in Text1; Enter moves on
        ASSERT_EQ(ui::focused(), box);
        ui::type(QString::fromLatin1(c.typed));
        EXPECT_EQ(box->displayText(), QString::fromLatin1(c.shown));
        if (!*c.stored)
            prompter.answer(platform::toolkit::vbOK);
        press("Form19", "Command1");
        const int column = second ? 1 : 0;
        if (*c.stored) {
            EXPECT_TRUE(prompter.boxes().isEmpty());
            EXPECT_EQ(filterRow()[column], QString::fromLatin1(c.stored));
            EXPECT_EQ(opened, QStringList{"ActiveReport20"});
        } else {
            ASSERT_EQ(prompter.boxes().size(), 1);
            EXPECT_EQ(prompter.boxes()[0].text, notice);
            EXPECT_EQ(filterRow()[column], second ? QStringLiteral("99/99/99") : QStringLiteral("00/00/00"))
                << "nothing is stored";
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(ui::focused(), box);
        }
    }
}

// The window and generic code set a date box through any pointer to it: the box holds what was
// set last, and the report and the Filter row get that, never an open bound it held before.
TEST_F(ReportFilter, ADateSetByCodeIsTheBoundWhateverPointerSetsIt)
{
    const QList<std::pair<const char*, std::function<void(BoundDateBox*, const QString&)>>> setters = {
        {"BoundDateBox*", [](BoundDateBox* b, const QString& t) { b->setText(t); }},
        {"MaskedBox*", [](BoundDateBox* b, const QString& t) { static_cast<platform::toolkit::MaskedBox*>(b)->setText(t); }},
        {"QLineEdit*", [](BoundDateBox* b, const QString& t) { static_cast<QLineEdit*>(b)->setText(t); }},
    };
    for (const auto& [how, set] : setters) {
        SCOPED_TRACE(how);
        stores.sql().execute(QStringLiteral("UPDATE Filter SET date1='00/00/00', date2='99/99/99'"));
        window("Form19").Unload();
        choose("allreports8", 10);
        auto* from = box<BoundDateBox>("Form19", "Text1");
        ASSERT_EQ(from->Text(), QStringLiteral("00/00/00"));
        set(from, QStringLiteral("1403/02/01"));
        EXPECT_EQ(from->Text(), QStringLiteral("1403/02/01"));
        EXPECT_EQ(ReportFilterReader().read().date1, QStringLiteral("1403/02/01"));
        press("Form19", "Command1");
        EXPECT_EQ(filterRow()[0], QStringLiteral("1403/02/01"));
    }
    // A bound the mask does not take is held through a MaskedBox* too, not refused.
    auto* to = box<BoundDateBox>("Form19", "Text2");
    platform::toolkit::MaskedBox* masked = to;
    EXPECT_NO_THROW(masked->setText(QStringLiteral("99/99/99")));
    EXPECT_EQ(to->Text(), QStringLiteral("99/99/99"));
    masked->clear();
    EXPECT_EQ(to->Text(), QStringLiteral("    /  /  "));
}

TEST_F(ReportFilter, EnterWalksTheBoxesToTheButtonAndEscCloses)
{
    choose("allreports8", 10);
    for (int i = 0; i < 9; ++i) {
        ui::enter(box(("Form19"), kBoxes[i]));
        EXPECT_EQ(ui::focused(), box("Form19", kBoxes[i + 1]));
    }
    ui::enter(box("Form19", "Text10"));
    EXPECT_EQ(ui::focused(), box("Form19", "Command1"));
    EXPECT_TRUE(opened.isEmpty()) << "Enter does not press the button";
    ui::esc(box("Form19", "Text4"));
    EXPECT_FALSE(forms::peek(QStringLiteral("Form19"))->isLoaded());
}

// The code is read when the button is pressed; a code no entry names stores the bounds only.
TEST_F(ReportFilter, ACodeOfAnotherWindowOpensNothing)
{
    choose("allreports7", 10);
    choose("allreports2", 8); // the daily production report's filter stores 26
    window("Form19").Show();
    ui::activate(&window("Form19"));
    retype("Form19", "Text3", "0042");
    press("Form19", "Command1");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(filterRow()[2], QStringLiteral("0042"));
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

TEST_F(ReportFilter, WithoutAFilterRowTheBoxesKeepTheirTextAndTheReportStillOpens)
{
    stores.sql().execute(QStringLiteral("DELETE FROM Filter"));
    choose("allreports7", 30);
    retype("Form19", "Text3", "0007");
    window("Form19").Hide();
    window("Form19").Show();
    ui::activate(&window("Form19"));
    EXPECT_EQ(textOf("Form19", "Text3"), QStringLiteral("0007"));
    press("Form19", "Command1");
    EXPECT_EQ(opened, QStringList{"ActiveReport57"});
    EXPECT_EQ(stores.scalar(QStringLiteral("SELECT count(*) FROM Filter")).toInt(), 0) << "no row is ever added";
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

// The buyer report asks which list: the answer read as a number from 1 to 8 opens one, with its
// data source; 8 is offered nowhere and works all the same.
TEST_F(ReportFilter, TheBuyerReportOpensTheListTheAnswerNames)
{
    const struct Case {
        const char* answer;
        const char* report; // "" opens nothing
        const char* source;
    } cases[] = {
        {"1", "ActiveReport9", " SELECT * FROM Sanad_Buy_Q ORDER BY Doc_No"},
        {"2", "ActiveReport9", " SELECT * FROM Sanad_Buy_Q where buy_name<>'0  0' ORDER BY Doc_No"},
        {"3", "ActiveReport9", " SELECT * FROM Sanad_Buy_Q where buy_name='0  0'  ORDER BY Doc_No"},
        {"4", "ActiveReport15", " SELECT * FROM Sanad_trans_Q ORDER BY Doc_No"},
        {"5", "ActiveReport33", " SELECT * FROM Sanad_trans2_Q ORDER BY Doc_No"},
        {"6", "ActiveReport33", " SELECT * FROM Sanad_trans2_full_Q ORDER BY Doc_No"},
        {"7", "ActiveReport44", " SELECT * FROM Sanad_trans_Q ORDER BY recive_date,Doc_No"},
        {"8", "ActiveReport45", " SELECT * FROM garanti2_Q where sharp_card= 1  ORDER BY kandid_code,barname"},
        {"01", "ActiveReport9", " SELECT * FROM Sanad_Buy_Q ORDER BY Doc_No"},
        {" 7 ", "ActiveReport44", " SELECT * FROM Sanad_trans_Q ORDER BY recive_date,Doc_No"},
        {"", "", ""}, // cancelled
        {"abc", "", ""},
        {"1a", "", ""},
        {"9", "", ""},
        {"0", "", ""},
        {"1.5", "", ""},
    };
    choose("allreports2", 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        opened.clear();
        prompter.clear();
        prompter.answerInput(QString::fromLatin1(c.answer));
        press("Form19", "Command1");
        ASSERT_EQ(prompter.boxes().size(), 1);
        EXPECT_EQ(prompter.boxes()[0].text, kBuyerReportPrompt);
        EXPECT_EQ(prompter.boxes()[0].title, kBuyerReportTitle);
        EXPECT_EQ(opened, *c.report ? QStringList{QString::fromLatin1(c.report)} : QStringList());
        const std::optional<Opening> o = buyerReport(QString::fromLatin1(c.answer));
        EXPECT_EQ(o ? o->source : QString(), QString::fromLatin1(c.source));
    }
    const std::optional<Opening> list4 = buyerReport(QStringLiteral("4"));
    EXPECT_EQ(list4->labels, (Assignments{{"Label55", s("فقره كارت شناسائي ")},
                                          {"Label46", s("خريدار")},
                                          {"Label51", s("نام پدر")},
                                          {"Label52", s("ش شناسنامه")}}));
    EXPECT_EQ(list4->bindings, (Assignments{{"Field16", "Buy_name"}, {"Field17", "Buy_father"}, {"Field19", "Buy_ID_No"}}));
}

// The order window's permit print writes the order into Filter through the main connection
// and shows the filter, which loads it through the side connection and prints that order.
TEST_F(ReportFilter, ThePermitPrintReachesTheReleasePermitThroughTheFilter)
{
    shell::Report_Code = 129;
    platform::data::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM Filter"), shell::Sql_Conn());
    for (const auto& [column, value] : {std::pair{"date1", "1403/02/10"}, std::pair{"date2", "1403/02/10"},
                                        std::pair{"kandid1", "0012"}, std::pair{"kandid2", "0012"},
                                        std::pair{"order1", "5501"}, std::pair{"order2", "5501"}})
        rs.Fields(QLatin1String(column)) = QString::fromLatin1(value);
    rs.Update();
    shell::openWindow(QStringLiteral("Form19"));
    press("Form19", "Command1");
    EXPECT_EQ(opened, QStringList{"ActiveReport1"});
    const PermitBounds p = PermitReader().read();
    EXPECT_EQ(QStringList({p.date1, p.date2, p.kandid1, p.kandid2, p.order1, p.order2}),
              QStringList({"1403/02/10", "1403/02/10", "0012", "0012", "5501", "5501"}));
}

// The Access-file filter stores its four ranges and the permit prints those ranges.
TEST_F(ReportFilter, TheAccessFileFilterHandsItsOwnBoundsToThePermit)
{
    shell::openWindow(QStringLiteral("Form21"));
    retype("Form21", "Text5", "77");
    press("Form21", "Command1");
    QStringList shown;
    for (const char* b : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8"})
        shown << textOf("Form21", b);
    const QStringList expected = {"00/00/00", "99/99/99", "0000", "9999", "77", "9999", "0000", "9999"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(filterRow(), expected + QStringList({"0000", "99999", "0", "999999"})) << "waybill and document kept";
    EXPECT_EQ(opened, QStringList{"ActiveReport1"});
    const PermitBounds p = PermitReader().read();
    EXPECT_EQ(QStringList({p.date1, p.date2, p.kandid1, p.kandid2, p.order1, p.order2}), expected.mid(0, 6));

    // The report filter's own permit prints its own boxes again.
    choose("allreports2", 1);
    retype("Form19", "Text5", "88");
    press("Form19", "Command1");
    EXPECT_EQ(PermitReader().read().order1, QStringLiteral("88"));
    EXPECT_FALSE(handedPermitBounds());

    // Closed with Esc, the Access-file filter hands nothing over any more.
    shell::openWindow(QStringLiteral("Form21"));
    press("Form21", "Command1");
    EXPECT_TRUE(handedPermitBounds());
    ui::esc(box("Form21", "Text3"));
    EXPECT_FALSE(forms::peek(QStringLiteral("Form21"))->isLoaded());
    EXPECT_FALSE(handedPermitBounds());
}

// Without the stand-in, the report shows for real: its viewer, or while it is not built yet its
// placeholder window, named after it.
TEST_F(ReportFilter, TheReportShowsOrItsPlaceholderDoes)
{
    shell::setOpenHook({});
    choose("allreports2", 3);
    press("Form19", "Command1");
    const QString name = QStringLiteral("ActiveReport3");
    if (platform::toolkit::Form* placeholder = shell::placeholderFor(name)) {
        EXPECT_TRUE(placeholder->isVisible());
        EXPECT_EQ(placeholder->Caption(), name);
    } else {
        platform::report::Report* report = platform::report::reports::get(name);
        ASSERT_NE(report, nullptr);
        EXPECT_NE(report->viewer(), nullptr);
    }
}
