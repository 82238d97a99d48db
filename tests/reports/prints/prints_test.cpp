// Every report and document print over the demo data, opened as the office opens it (menu item,
// filter window, worksheet button): no printed text lands on another and no rule runs through
// a text, save where the paper's own layout puts them so.
#include "print_clashes.h"

#include "shell/shell_fixture.h"

#include "platform/data/row_stream.h"
#include "platform/report/render.h"
#include "shell/demo_data.h"
#include "shell/menu_tree.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace prints_test;
using platform::report::Page;
using platform::report::Report;
namespace reports = platform::report::reports;

namespace {

// Clashes the layouts mean; a control name "*" stands for any.
struct Allowed {
    const char* report;
    const char* first;
    const char* second;
    const char* why;
};
// None today: every layout keeps its texts apart.
const std::vector<Allowed> kAllowed;

bool allowed(const QString& report, const PageItem& a, const PageItem& b)
{
    auto is = [](const char* pattern, const PageItem& it) { return !qstrcmp(pattern, "*") || it.name == QLatin1String(pattern); };
    for (const Allowed& x : kAllowed)
        if (report == QLatin1String(x.report) && ((is(x.first, a) && is(x.second, b)) || (is(x.first, b) && is(x.second, a))))
            return true;
    return false;
}

// Answers every box the prints ask: the queued texts first, else what the box offers.
class Answers : public platform::toolkit::Prompter {
public:
    Answers() : previous_(platform::toolkit::setPrompter(this)) {}
    ~Answers() override { platform::toolkit::setPrompter(previous_); }
    void queue(const QString& text) { queued_ << text; }
    int msgBox(const QString&, int flags, const QString&) override { return platform::toolkit::msgBoxStyle(flags).buttons.value(0, 1); }
    QString inputBox(const QString&, const QString&, const QString& defaultText) override
    {
        return queued_.isEmpty() ? defaultText : queued_.takeFirst();
    }

private:
    platform::toolkit::Prompter* previous_;
    QStringList queued_;
};

class PrintsTest : public shell_test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell::seedDemo(stores.sql(), stores.mdb());
        window = signIn(QStringLiteral("demo"), QStringLiteral("demo"));
        ASSERT_NE(window, nullptr);
    }

    QWidget& form(const char* name) { return forms::get(QString::fromLatin1(name)); }
    template <class T> T* in(const char* window, const char* name) { return ui::find<T>(&form(window), QString::fromLatin1(name)); }

    // What a test checks of each report printed: its name, the report, the way it was opened.
    using Check = std::function<void(const QString& name, const Report& r, const QString& how)>;

    // Opens every print as the office does (menu item, filter window, worksheet button), then
    // what no way in reaches alone from its own start; checks each report printed.
    void printEverything(const Check& check);

    // Checks every report printed since the last look, then closes them all.
    void look(const QString& how)
    {
        const QString keep = qEnvironmentVariable("VELMAR_KEEP_PDF"); // a folder to look at the pages in
        for (const QString& name : reports::registeredNames()) {
            Report* r = reports::detail::byName(name);
            if (!r || r->pageModel().pages.isEmpty())
                continue;
            printed.insert(name);
            if (!keep.isEmpty())
                platform::report::writePdf(r->pageModel(), QDir(keep).filePath(name + QStringLiteral(".pdf")), r->title());
            check_(name, *r, how);
        }
        reports::unloadAll();
    }

    void trigger(const shell::MenuItem& m) { item(window, m.array, m.index)->trigger(); }

    QString valueOf(const QString& sql) { return stores.scalar(sql).toString(); }

    // The demo's first sold documents, as the document window's range.
    std::pair<QString, QString> soldRange()
    {
        platform::data::Recordset rs;
        rs.Open(QStringLiteral("SELECT doc_no FROM buy ORDER BY CAST(doc_no AS INTEGER) LIMIT 3"), stores.sql());
        const QString first = rs.Fields(0).Value().toString();
        rs.MoveLast();
        return {first, rs.Fields(0).Value().toString()};
    }

    shell::MDIForm1* window = nullptr;
    Answers answers;
    QSet<QString> printed;
    Check check_;
};

void PrintsTest::printEverything(const Check& check)
{
    check_ = check;
    using A = shell::MenuAction;
    const auto [first, last] = soldRange();
    for (const shell::MenuItem& m : shell::menuTree()) {
        const QString how = m.array + QLatin1Char(' ') + QString::number(m.index);
        switch (m.action) {
        case A::Report:
        case A::ResetFilter:
            trigger(m);
            look(how);
            break;
        case A::Filter19:
        case A::Filter19Titled:
        case A::Filter19Check:
            trigger(m);
            for (int answer = 1; answer <= (m.code == 25 ? 7 : 1); ++answer) {
                if (m.code == 25)
                    answers.queue(QString::number(answer));
                ui::click(in<QPushButton>("Form19", "Command1"));
                look(how + QStringLiteral(" answer %1").arg(answer));
            }
            break;
        case A::Filter20:
            trigger(m);
            ui::click(in<QPushButton>("Form20", "Command1"));
            look(how);
            break;
        case A::Filter22:
            trigger(m);
            for (int option = 1; option <= 10; ++option) {
                for (const auto& [box, text] : {std::pair{"Text1", first}, std::pair{"Text2", last}}) {
                    in<QLineEdit>("Form22", box)->clear();
                    ui::type(in<QLineEdit>("Form22", box), text);
                }
                in<QRadioButton>("Form22", QStringLiteral("Option%1").arg(option).toLatin1().constData())->click();
                if (m.code == 4 && option == 4)
                    answers.queue(QStringLiteral("راهور تهران"));
                ui::click(in<QPushButton>("Form22", m.code == 4 ? "Command1" : "Command3"));
                look(how + QStringLiteral(" option %1").arg(option));
            }
            break;
        case A::Window: {
            // The windows with a print button.
            static const std::map<QString, const char*> buttons = {
                {"Form6", "Command3"}, {"Form34", "Command3"}, {"Form30", "Command16"}, {"Form31", "Command2"}, {"Form32", "Command1"}};
            const auto b = buttons.find(m.target);
            if (b == buttons.end())
                break;
            trigger(m);
            if (m.target == QLatin1String("Form6")) // Enter in an empty filter box shows every row
                ui::enter(in<QLineEdit>("Form6", "txtMotor_No"));
            if (m.target == QLatin1String("Form30")) // the buyers of the dealer with the most
                ui::type(in<QLineEdit>("Form30", "Text7"),
                         valueOf("SELECT kandid_code FROM buy_daily_Q GROUP BY kandid_code ORDER BY count(*) DESC") + "\r");
            ui::click(in<QPushButton>(m.target.toLatin1().constData(), b->second));
            look(how);
            break;
        }
        default:
            break;
        }
    }
    // The invoice of an order's first motorcycle not invoiced yet: F10 in the invoice window.
    auto& invoices = forms::get(QStringLiteral("Form29"));
    invoices.Show();
    ui::activate(&invoices);
    ui::type(in<QLineEdit>("Form29", "Text1"), valueOf("SELECT order_no FROM daily_make WHERE order_no <> '0' AND COALESCE(print, 0) = 0 "
                                                     "AND doc_no IN (SELECT doc_no FROM buy) ORDER BY rowid") + "\r");
    ui::type(in<QLineEdit>("Form29", "Mask1"), QStringLiteral("14030920\r"));
    auto* grid = in<QTableView>("Form29", "DbGrid1");
    grid->setFocus(Qt::MouseFocusReason);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    ui::key(grid, Qt::Key_F10);
    look(QStringLiteral("Form29 F10"));
    // What no menu or window reaches alone (the subreports; the smart-card letter, whose answer
    // the buyer-report question does not offer) prints from its own start.
    for (const QString& name : reports::registeredNames())
        if (!printed.contains(name)) {
            Report* r = reports::get(name);
            if (name == QLatin1String("ActiveReport45"))
                r->Data1.setRecordSource(QStringLiteral(" SELECT * FROM garanti2_Q where sharp_card= 1  ORDER BY kandid_code,barname"));
            r->Show();
            look(name);
        }
}

} // namespace

TEST_F(PrintsTest, NoTextOfAnyPrintLandsOnAnotherOrUnderARule)
{
    printEverything([](const QString& name, const Report& r, const QString& how) {
        const QStringList found = clashes(r.pageModel(), [&](const PageItem& a, const PageItem& b) { return allowed(name, a, b); });
        if (found.isEmpty())
            return;
        QStringList shown = found.mid(0, 12);
        if (found.size() > shown.size())
            shown << QStringLiteral("and %1 more").arg(found.size() - shown.size());
        ADD_FAILURE() << name.toStdString() << " (" << how.toStdString() << "):\n  " << shown.join(QStringLiteral("\n  ")).toStdString();
    });
}

// A plate, like a number, is never split. Every plated row carries the longest plates: the
// vehicle's on each waybill, the motorcycle's number and series on each motorcycle and its
// guarantee. Every print that shows them prints each plate whole on one line, as it is stored,
// and a motorcycle's number before its series as a reader goes (at its right on one line).
TEST_F(PrintsTest, EveryPlatePrintsWholeOnOneLineInItsOrder)
{
    using platform::report::fitText, platform::report::measureText, platform::report::textWidth;
    auto widest = [](const QStringList& texts) {
        QString w;
        for (const QString& t : texts)
            if (textWidth(t, {}) > textWidth(w, {}))
                w = t;
        return w;
    };
    // The vehicle's plate with its widest letter; the motorcycle's number in its two rows; the
    // widest series the office has.
    QStringList vehicles, serieses;
    for (const char* letter : {"الف", "ب", "پ", "ت", "ث", "ج", "د", "ز", "ژ", "س", "ش", "ص", "ط", "ع", "ق", "ک", "گ", "ل", "م",
                               "ن", "و", "ه", "ی"})
        vehicles << QStringLiteral("88 %1 888 ايران 88").arg(QString::fromUtf8(letter));
    platform::data::Recordset rs;
    for (rs.Open(QStringLiteral("SELECT serial_Name FROM serial"), stores.sql()); !rs.Eof(); rs.MoveNext())
        serieses << rs.Fields(0).Value().toString();
    const QString vehicle = widest(vehicles), number = QStringLiteral("123 45678"), series = widest(serieses);
    ASSERT_FALSE(series.isEmpty());
    stores.sql().execute("UPDATE daily_make SET Pelak = '" + number + "', Pelak_serial = '" + series
                         + "' WHERE Pelak IS NOT NULL AND Pelak <> ''");
    stores.sql().execute("UPDATE garanty SET Pelak = '" + number + "', Pelak_Serial = '" + series
                         + "' WHERE Pelak IS NOT NULL AND Pelak <> ''");
    stores.sql().execute("UPDATE order_bar SET trans_no = '" + vehicle + "'");
    // One plated motorcycle whose plate date was never typed, for the list of those.
    stores.sql().execute("UPDATE daily_make SET Fix_Date = NULL WHERE rowid = (SELECT min(rowid) FROM daily_make "
                         "WHERE Pelak IS NOT NULL AND Pelak <> '')");
    const std::map<QString, QString> plates = {
        {vehicle, "vehicle"}, {number, "number"}, {series, "series"}, {number + "--" + series, "number--series"}};

    // report -> its fields that showed a plate, with the plate each showed; what went wrong, once
    std::map<QString, std::set<QString>> shown;
    std::set<QString> faults;
    printEverything([&](const QString& name, const Report& r, const QString& how) {
        for (const Page& page : r.pageModel().pages) {
            std::vector<const PageItem*> numbers, seriesItems;
            for (const PageItem& it : page.items) {
                const auto plate = plates.find(it.text);
                if (it.kind != PageItem::Kind::Text || plate == plates.end())
                    continue;
                shown[name].insert(it.name + "=" + plate->second);
                const double inner = it.rect.width() - 2 * it.padding;
                const QString what = name + " " + it.name + " (" + how + "): ";
                if (measureText(it.text, it.font, inner, it.wordWrap).lines != 1)
                    faults.insert(what + "split over lines");
                if (textWidth(it.text, it.font) > inner + 1)
                    faults.insert(what + "wider than its box");
                if (fitText(it.text, it.font, inner, it.rect.height(), it.wordWrap) != it.text)
                    faults.insert(what + "cut");
                if (plate->second == u"number")
                    numbers.push_back(&it);
                else if (plate->second == u"series")
                    seriesItems.push_back(&it);
            }
            for (const PageItem* n : numbers)
                for (const PageItem* s : seriesItems)
                    if (s->rect.top() < n->rect.bottom() && n->rect.top() < s->rect.bottom() // on one line
                        && s->rect.center().x() > n->rect.center().x())
                        faults.insert(name + ": series " + s->name + " before number " + n->name);
        }
    });
    EXPECT_EQ(faults, std::set<QString>{});
    const std::map<QString, std::set<QString>> expected = {
        {"ActiveReport3", {"Field11=number"}},
        {"ActiveReport6", {"pelak=number", "pelak_serial=series"}},
        {"ActiveReport10", {"Field15=number", "Field16=series"}},
        {"ActiveReport11", {"Field9=number"}},
        {"ActiveReport13", {"Field27=vehicle", "Field41=number", "Field42=series"}},
        {"ActiveReport14", {"Field2=series"}},
        {"ActiveReport15", {"Field22=number", "Field23=series"}},
        {"ActiveReport17", {"Field9=number", "Field12=series"}},
        {"ActiveReport24", {"Field5=number", "Field6=series"}},
        {"ActiveReport25", {"Field6=number", "Field9=series"}},
        {"ActiveReport26", {"Field5=number", "Field6=series"}},
        {"ActiveReport29", {"Field6=number", "Field9=series"}},
        {"ActiveReport33", {"Field14=number", "Field21=series"}},
        {"ActiveReport41", {"Field23=number", "Field24=series"}},
        {"ActiveReport42", {"Field19=number", "Field20=series"}},
        {"ActiveReport44", {"Field15=number", "Field16=series"}},
        {"ActiveReport45", {"Field12=number", "Field13=series"}},
        {"ActiveReport47", {"Field13=number--series"}},
        {"ActiveReport48", {"Field19=number", "Field20=series"}},
        {"ActiveReport51", {"Field5=number", "Field6=series"}},
        {"ActiveReport61", {"Field3=number", "Field4=series"}},
        {"ActiveReport66", {"Field3=series", "Field11=number", "Field20=series"}},
        {"ActiveReport67", {"pelak=number", "pelak_serial=series"}},
        {"ActiveReport70", {"pelak=number", "pelak_serial=series"}},
    };
    EXPECT_EQ(shown, expected) << "every print that shows a plate, with the fields that show it";
}

// The workbook of every print's "To Excell" has the same first row on the server as on the
// files: the files' run reads each text on a server beside them.
TEST_F(PrintsTest, EveryWorkbookNamesItsColumnsOnTheServerAsOnTheFiles)
{
    if (velmar_test::storesOnServer() || velmar_test::testServer().isEmpty())
        GTEST_SKIP() << "the files' run reads the server beside them";
    struct Export {
        QString report;
        QStringList names;
    };
    std::map<QString, Export> onFiles; // by the text handed over
    QString handed;
    platform::report::setExportHook([&handed](const QString& sql) { handed = sql; });
    printEverything([&](const QString& name, const Report&, const QString&) {
        handed.clear();
        reports::get(name)->toolbarClick(QStringLiteral("To Excell"));
        if (!handed.isEmpty() && !onFiles.count(handed))
            onFiles[handed] = {name, platform::data::RowStream(shell::Sql_Conn(), handed).fieldNames()};
    });
    platform::report::setExportHook({});
    ASSERT_FALSE(onFiles.empty());
    velmar_test::ProgramOnServer server;
    platform::data::Connection onServer;
    onServer.Open(velmar_test::texts::SqlConnStr);
    for (const auto& [sql, files] : onFiles)
        EXPECT_EQ(platform::data::RowStream(onServer, sql).fieldNames().join(u' '), files.names.join(u' '))
            << files.report.toStdString() << ": " << sql.toStdString();
}
