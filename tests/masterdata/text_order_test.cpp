// The dealer list prints its dealers in the files' order on either store, by name and by code,
// whatever the locale the database server was made with.
#include "report_fixture.h"
#include "support/scripted_prompter.h"
#include "support/text_order.h"

using namespace report_test;
using velmar_test::kCodesInFilesOrder;
using velmar_test::kNamesInFilesOrder;

namespace {

class DealerListOrder : public ReportTest {};

TEST_F(DealerListOrder, NamesAndCodesPrintInTheFilesOrder)
{
    // Each dealer's code and name are each other's place in their lists, so either order is
    // read off the other column too.
    const QStringList names = velmar_test::shuffled(kNamesInFilesOrder);
    const QStringList codes = velmar_test::shuffled(kCodesInFilesOrder);
    for (const QString& name : names)
        stores.insert("kandid", {{"kandid_code", QStringLiteral("n%1").arg(kNamesInFilesOrder.indexOf(name), 2, 10,
                                                                              QLatin1Char('0'))},
                                 {"Kandid_Name", name}});
    const auto after = [](int i) { return QStringLiteral("ییی%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (const QString& code : codes)
        stores.insert("kandid", {{"kandid_code", code}, {"Kandid_Name", after(kCodesInFilesOrder.indexOf(code))}});

    const struct {
        int16_t code;
        const char* field;
        QStringList texts;
    } cases[] = {
        // By name: the names, then the coded dealers' (after every other).
        {551, "Field3", [&] {
             QStringList out = kNamesInFilesOrder;
             for (int i = 0; i < kCodesInFilesOrder.size(); ++i)
                 out << after(i);
             return out;
         }()},
        // By code: the codes of digits, "_" and Latin letters, "n00" on, the Arabic script's.
        {550, "Field2", [&] {
             QStringList out = kCodesInFilesOrder.mid(0, 5);
             for (int i = 0; i < kNamesInFilesOrder.size(); ++i)
                 out << QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'));
             return out + kCodesInFilesOrder.mid(5);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ScriptedPrompter prompter;
        prompter.answerInput(QStringLiteral("0"));
        shell::Report_Code = c.code;
        Report& r = show("ActiveReport2");
        EXPECT_EQ(r.pageModel().texts(QString::fromLatin1(c.field)), c.texts);
    }
}

} // namespace
