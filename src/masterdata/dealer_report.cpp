/*
 * Prints the dealer list and asks the question that filters it. The constructor fixes the sections
 * and the column table; at the start of each run ActiveReport_ReportStart asks for the branch,
 * turns the answer and the menu's order code into SQL, and opens the data with it. Report_Code is
 * read at that moment, so it has to be set before the run starts.
 */
#include "masterdata/dealer_report.h"
#include "shell/module1.h"

#include "platform/toolkit/prompter.h"

namespace masterdata {

using platform::report::Align;
namespace reports = platform::report::reports;

ActiveReport2::ActiveReport2() : Report_Base(QStringLiteral("ActiveReport2"))
{
    PageHeader().setHeight(1575);
    Detail().setHeight(435);
    PageFooter().setHeight(360);
    constexpr double right = 15591; // print width 15615
    addPageTitles(right, QStringLiteral("ليست نمايندگيها"), 6520);
    // The seven widths add up to 15591, the value of `right`, so widening one column means
    // narrowing another.
    addTable(PageHeader(), 1134, right, 425,
             {
                 {QStringLiteral("رديف"), "Field1", {}, 709},
                 {QStringLiteral("كد نمايندگي"), "Field2", "kandid_code", 992},
                 {QStringLiteral("نام نماينده"), "Field3", "kandid_name", 3118, Align::Right},
                 {QStringLiteral("فروشگاه"), "Field4", "market", 2835, Align::Right},
                 {QStringLiteral("تلفن"), "Field5", "tel", 1701},
                 {QStringLiteral("فكس"), "Field6", "fax", 1701},
                 {QStringLiteral("آدرس"), "Field9", "address", 4535, Align::Right},
             });
}

QString ActiveReport2::dealerSql(const DealerBounds& bounds)
{
    // Any code but the name order lists by code, so no run reuses an earlier run's text.
    const QString order = bounds.reportCode == 551 ? QStringLiteral(" order by kandid_name")
                                                   : QStringLiteral(" order by kandid_code");
    // The answer is only compared and never becomes part of the SQL: "1" selects branch '0101',
    // "2" selects '0102'.
    if (bounds.branch == QLatin1String("1"))
        return QStringLiteral("select * from kandid where branch='0101'") + order;
    if (bounds.branch == QLatin1String("2"))
        return QStringLiteral("select * from kandid where branch='0102'") + order;
    return QStringLiteral("select * from kandid") + order;
}

QString BranchQuestion::normalised(const QString& answer)
{
    // Compared as text, not as a number: "3" and "20" sort after "2" and become "0", while "10"
    // sorts before it and is kept.
    return answer.isEmpty() || answer > QLatin1String("2") ? QStringLiteral("0") : answer;
}

DealerBounds BranchQuestion::read() const
{
    using namespace shell;
    Branch_Choice = platform::toolkit::inputBox(
        QStringLiteral("براي انتخاب نمايندگان تهران عدد يک ،ورکان عدد دو و همه نمايندگان عدد صفر را وارد نمائيد"),
        QStringLiteral("انتخاب نوع نماينده"), QStringLiteral("0"));
    Branch_Choice = normalised(Branch_Choice);
    // "10", "01", " 1" or "-1" stay as answered but name no branch: every dealer is listed.
    return {Report_Code, Branch_Choice};
}

void ActiveReport2::ActiveReport_ReportStart()
{
    setCompanyTitle();
    pageSettings().orientation = 2;
    openDataOrThrow(dealerSql(BranchQuestion().read()));
    setPrintDate();
    resetCounters();
}

VELMAR_REPORT(ActiveReport2);

} // namespace masterdata
