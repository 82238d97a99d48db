#pragma once
#include "platform/core/failure.h"
#include "platform/data/data_control.h"
#include "platform/report/layout.h"
#include "platform/report/page_model.h"
#include "platform/report/row_source.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform::report {

// Windows paper-size codes the layouts use.
enum PaperCode { PaperLetter = 1, PaperLegal = 5, PaperA3 = 8, PaperA4 = 9, PaperA5 = 11, PaperCustom = 131 };

struct PageSettings {
    int orientation = 1; // 1 portrait, 2 landscape
    int paperSize = PaperA4;
    double paperWidth = 0, paperHeight = 0; // twips; both set: a custom paper, whatever the code
    double leftMargin = 300, rightMargin = 300, topMargin = 400, bottomMargin = 400;

    QSizeF paperSizeTwips() const; // orientation applied
    double printWidth() const { return paperSizeTwips().width() - leftMargin - rightMargin; }
};

// The tool every report adds to its viewer, which hands its SQL text to the export window.
inline const QString kToExcell = QStringLiteral("To Excell");

struct Tool {
    int id = 0;
    QString caption;
    bool builtIn = false;
};

// The viewer's tools: the built-in ones and those a report appends.
class Toolbar {
public:
    Toolbar();
    const std::vector<Tool>& tools() const { return tools_; }
    Tool& add(const QString& caption);
    int count() const { return int(tools_.size()); }
    const Tool* find(const QString& caption) const;

private:
    std::vector<Tool> tools_;
};

class ReportViewer;
class Engine;
class Report;
namespace reports {
void unload(Report* r);
}

// A report class: layout built in code (in the constructor) in twips, events as virtual methods
// named as the layouts' handlers are. One default instance per class through reports::get<T>().
class Report {
public:
    explicit Report(QString name);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return name_; }
    // What the viewer, the PDF's file name and its title show: the report's own title; a report
    // without one carries the caption of the window it was shown from, never its class name.
    QString title() const { return title_.isEmpty() ? openerTitle_ : title_; }
    void setTitle(const QString& title) { title_ = title; }

    // Sections.
    Section& ReportHeader() { return *reportHeader_; }
    Section& PageHeader() { return *pageHeader_; }
    Section& Detail() { return *detail_; }
    Section& PageFooter() { return *pageFooter_; }
    Section& ReportFooter() { return *reportFooter_; }
    // Adds the next inner group; names like "GroupHeader1"/"GroupFooter1" pick the Format events.
    Section& addGroup(const QString& headerName, const QString& footerName, const QString& key = {});
    Section& GroupHeader(int level); // 1 = outermost
    Section& GroupFooter(int level);
    Section& section(const QString& name);

    // Controls by name; a missing name or another type throws platform::Failure.
    Control& control(const QString& name);
    bool hasControl(const QString& name) const { return controls_.contains(name); }
    Label& label(const QString& name) { return as<Label>(name); }
    Field& field(const QString& name) { return as<Field>(name); }
    CheckBox& checkBox(const QString& name) { return as<CheckBox>(name); }
    Line& line(const QString& name) { return as<Line>(name); }
    Shape& shape(const QString& name) { return as<Shape>(name); }
    Picture& picture(const QString& name) { return as<Picture>(name); }
    SubReport& subReport(const QString& name) { return as<SubReport>(name); }
    Chart& chart(const QString& name) { return as<Chart>(name); }

    PageSettings& pageSettings() { return page_; }
    Toolbar& toolbar() { return toolbar_; }

    // Fields bound to one of these columns (in any case) print their text unbroken, as a
    // TextControl marked so does.
    void setUnbrokenColumns(const QStringList& columns);
    bool printsUnbroken(const TextControl& t) const;

    // The data control: connection text, SQL text, Refresh, record set.
    platform::data::DataControl Data1;
    // Rows given directly (reports filled in code, tests); takes the place of Data1's rows.
    void setRows(std::shared_ptr<RowSource> rows) { rows_ = std::move(rows); }
    // The SQL text "To Excell" hands over: Data1's record source.
    virtual QString exportSql();

    // Runs the report into its page model (events raised in order); no window.
    const PageModel& run();
    // Every page of the last run; pages the viewer has not asked for yet are laid out first.
    const PageModel& pageModel() const;
    bool isRunning() const { return running_; }

    // The viewer's run: pages are laid out as they are asked for, so the first shows at once.
    // Starts the run and lays out its first page.
    void runFirstPage();
    // Lays out up to that page (0-based); false when the report has no such page.
    bool layOutPage(int page);
    // The pages laid out so far that will not change any more; all of them once the run is done.
    const PageModel& pagesLaidOut() const { return model_; }
    int finalPageCount() const;
    bool allPagesLaidOut() const;

    // Runs the report and shows it in its modeless viewer (an open viewer is reused). A run the
    // server could not give its rows is told in one notice instead, and shows nothing.
    void Show();
    ReportViewer* viewer() const;
    // Closing the viewer ends the instance unless this is set (the next get() makes a new one).
    void setKeepInstance(bool keep) { keepInstance_ = keep; }

    // A viewer tool was pressed (also called by tests): raises ActiveReport_ToolbarClick.
    void toolbarClick(const QString& caption);

    // Events, in the order the engine raises them.
    virtual void ActiveReport_Initialize(); // by default appends the tool "To Excell"
    virtual void ActiveReport_ReportStart() {}
    virtual void ActiveReport_DataInitialize() {}
    // Only for reports without rows (no Data1 text, no setRows): each call that leaves eof false
    // makes one Detail; the default gives none.
    virtual void ActiveReport_FetchData(bool& eof) { eof = true; }
    virtual void ReportHeader_Format() {}
    virtual void PageHeader_Format() {}
    virtual void GroupHeader1_Format() {}
    virtual void GroupHeader2_Format() {}
    virtual void GroupHeader3_Format() {}
    virtual void GroupHeader4_Format() {}
    virtual void Detail_Format() {}
    virtual void GroupFooter1_Format() {}
    virtual void GroupFooter2_Format() {}
    virtual void GroupFooter3_Format() {}
    virtual void GroupFooter4_Format() {}
    virtual void PageFooter_Format() {}
    virtual void ReportFooter_Format() {}
    virtual void ActiveReport_ReportEnd() {}
    // By default "To Excell" (exactly that caption) hands exportSql() over (handOverToExcel).
    virtual void ActiveReport_ToolbarClick(const Tool& tool);
    // Where "To Excell" takes the SQL text: by default the export hook, a text that is empty
    // reaches nobody. The system's reports also keep it for the export window.
    virtual void handOverToExcel(const QString& sql);

    // Internal: the registry calls this once after construction.
    void initialize();
    void registerControl(Control* c);

private:
    friend class Engine;
    friend class ReportViewer;
    friend void reports::unload(Report* r);
    template <class T> T& as(const QString& name);
    void raiseFormat(Section& s);
    void viewerClosed();
    void endLater();

    QString name_;
    QString title_;
    QString openerTitle_;
    std::unique_ptr<Section> reportHeader_, pageHeader_, detail_, pageFooter_, reportFooter_;
    std::vector<std::pair<std::unique_ptr<Section>, std::unique_ptr<Section>>> groups_;
    QHash<QString, Control*> controls_;
    QSet<QString> unbrokenColumns_; // lower case
    PageSettings page_;
    Toolbar toolbar_;
    std::shared_ptr<RowSource> rows_;
    PageModel model_;
    mutable std::unique_ptr<Engine> layout_; // a run whose later pages are still to be laid out
    bool running_ = false;
    bool keepInstance_ = false;
    bool initialized_ = false;
    bool unloadPending_ = false; // unloaded by its own handler while it ran
    QString serverFailure_;      // the store's failure that left the last run without its rows
    QPointer<QWidget> viewer_;
};

template <class T>
T& Report::as(const QString& name)
{
    auto* t = dynamic_cast<T*>(&control(name));
    if (!t)
        throw Failure(QStringLiteral("%1: control %2 is not of that type").arg(name_, name));
    return *t;
}

// The export hook that "To Excell" calls with the report's SQL text; the shell installs it.
using ExportHook = std::function<void(const QString& sql)>;
void setExportHook(ExportHook hook);
const ExportHook& exportHook();

// Default instances, one per class.
namespace reports {
namespace detail {
Report* find(const std::type_info& type);
void adopt(const std::type_info& type, std::unique_ptr<Report> r);
Report* byName(const QString& name);
void registerFactory(const QString& name, std::function<std::unique_ptr<Report>()> make);
} // namespace detail

template <class T>
T& get()
{
    if (Report* r = detail::find(typeid(T)))
        return static_cast<T&>(*r);
    auto made = std::make_unique<T>();
    T& ref = *made;
    detail::adopt(typeid(T), std::move(made));
    ref.initialize();
    return ref;
}

// Makes a class reachable by its name ("ActiveReport5") through get(name).
template <class T>
void registerReport(const QString& name)
{
    detail::registerFactory(name, [] { return std::make_unique<T>(); });
}
Report* get(const QString& name); // null when the class is neither made nor registered
QStringList registeredNames();    // every class registered by name, sorted
template <class T> bool registerReportClass(const QString& name)
{
    registerReport<T>(name);
    return true;
}

void unload(Report* r); // ends a default instance (closes its viewer)
template <class T> void unload() { if (Report* r = detail::find(typeid(T))) unload(r); }
void unloadAll();
} // namespace reports

} // namespace platform::report

// Registers a report class under its name, for reports::get("Name"). Use once, in its .cpp,
// beside VELMAR_FORM.
#define VELMAR_REPORT(Class)                                                                         \
    [[maybe_unused]] static const bool velmar_report_registered_##Class =                          \
        ::platform::report::reports::registerReportClass<Class>(QStringLiteral(#Class))
