// Every report and document print over the demo data, opened as the office opens it (menu item,
// filter window, worksheet button): no printed text lands on another and no rule runs through
// a text, save where the paper's own layout puts them so.
#include "print_clashes.h"

#include "shell/shell_fixture.h"

#include "platform/report/render.h"
#include "shell/demo_data.h"
#include "shell/menu_tree.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <map>
#include <vector>

using namespace prints_test;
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

    // Checks every report printed since the last look, then closes them all.
    void look(const QString& how)
    {
        const QString keep = qEnvironmentVariable("VELMAR_KEEP_PDF"); // a folder to look at the pages in
        for (const QString& name : reports::registeredNames()) {
            Report* r = reports::detail::byName(name);
            if (!r || r->pageModel().pages.isEmpty())
                continue;
            printed.insert(name);
            const QStringList found = clashes(r->pageModel(), [&](const PageItem& a, const PageItem& b) { return allowed(name, a, b); });
            if (!keep.isEmpty())
                platform::report::writePdf(r->pageModel(), QDir(keep).filePath(name + QStringLiteral(".pdf")), r->title());
            if (found.isEmpty())
                continue;
            QStringList shown = found.mid(0, 12);
            if (found.size() > shown.size())
                shown << QStringLiteral("and %1 more").arg(found.size() - shown.size());
            ADD_FAILURE() << name.toStdString() << " (" << how.toStdString() << "):\n  " << shown.join(QStringLiteral("\n  ")).toStdString();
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
};

} // namespace

TEST_F(PrintsTest, NoTextOfAnyPrintLandsOnAnotherOrUnderARule)
{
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
