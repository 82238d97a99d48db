/*
 * Builds a report's sections, toolbar and lookups, drives its runs through the engine and keeps
 * the default instances in a registry. A run goes either straight to its end or pauses after the
 * first page; the paused engine stays in `layout_`, writes into the report's own page model and is
 * dropped once done, so an empty `layout_` means that every page is final. Showing a report starts
 * such a paused run, then opens a viewer or reloads the open one. Closing the viewer queues the
 * end of the instance unless it is to be kept. The registry owns its reports, and a destroyed
 * report takes its viewer with it.
 */
#include "platform/report/report.h"
#include "platform/report/engine.h"
#include "platform/report/viewer.h"

#include "platform/core/failure.h"
#include "platform/toolkit/mdi_host.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <map>
#include <typeindex>

namespace platform::report {

QSizeF PageSettings::paperSizeTwips() const
{
    QSizeF s;
    // A custom paper needs both sides; with only one set, the paper code decides.
    if (paperWidth > 0 && paperHeight > 0) {
        s = QSizeF(paperWidth, paperHeight);
    } else {
        switch (paperSize) {
        case PaperLetter: s = QSizeF(12240, 15840); break;
        case PaperLegal: s = QSizeF(12240, 20160); break;
        case PaperA3: s = QSizeF(16838, 23811); break;
        case PaperA5: s = QSizeF(8391, 11906); break;
        default: s = QSizeF(11906, 16838); break; // A4, also for a driver-defined code without a size
        }
    }
    // Turns only an upright sheet: A4 becomes 16838 by 11906, while a custom paper already given
    // wide stays as it is. Portrait never turns a wide one back.
    if (orientation == 2 && s.width() < s.height())
        s.transpose();
    return s;
}

Toolbar::Toolbar()
{
    const char* builtIn[] = {"Print", "PDF", "Copy", "First", "Previous", "Next", "Last", "Zoom In", "Zoom Out"};
    int id = 1;
    for (const char* c : builtIn)
        tools_.push_back({id++, QString::fromLatin1(c), true});
}

// The new tool's id follows the last one, so the first tool added after the nine built-in ones
// gets 10. The reference points into the vector and holds only until the next add().
Tool& Toolbar::add(const QString& caption)
{
    const int id = tools_.empty() ? 1 : tools_.back().id + 1;
    tools_.push_back({id, caption, false});
    return tools_.back();
}

// Captions must match exactly, case included, and the first match wins. The pointer is also lost
// with the next add().
const Tool* Toolbar::find(const QString& caption) const
{
    for (const Tool& t : tools_)
        if (t.caption == caption)
            return &t;
    return nullptr;
}

Report::Report(QString name) : name_(std::move(name))
{
    auto make = [this](Section::Kind k, const char* n) {
        auto s = std::make_unique<Section>(k, QString::fromLatin1(n));
        // Each section needs its way back to the report before layout code starts to use it.
        s->report_ = this;
        return s;
    };
    reportHeader_ = make(Section::Kind::ReportHeader, "ReportHeader");
    pageHeader_ = make(Section::Kind::PageHeader, "PageHeader");
    detail_ = make(Section::Kind::Detail, "Detail");
    pageFooter_ = make(Section::Kind::PageFooter, "PageFooter");
    reportFooter_ = make(Section::Kind::ReportFooter, "ReportFooter");
}

Report::~Report()
{
    // The viewer was built on a reference to this report, so it goes first, while the members
    // still exist. The guarded pointer is already null when the window was destroyed earlier,
    // which avoids a second delete.
    if (viewer_)
        delete viewer_.data();
}

// Groups nest in the order they are added: the first is level 1, the outermost. A header and its
// footer always come as a pair, and only the header holds the key.
Section& Report::addGroup(const QString& headerName, const QString& footerName, const QString& key)
{
    auto h = std::make_unique<Section>(Section::Kind::GroupHeader, headerName);
    auto f = std::make_unique<Section>(Section::Kind::GroupFooter, footerName);
    h->report_ = this;
    f->report_ = this;
    h->groupKey = key;
    // The section lives on the heap, so this reference stays good when the pointers move into the
    // list and when the list grows.
    Section& ref = *h;
    groups_.emplace_back(std::move(h), std::move(f));
    return ref;
}

Section& Report::GroupHeader(int level)
{
    if (level < 1 || level > int(groups_.size()))
        throw Failure(QStringLiteral("%1: no group %2").arg(name_).arg(level));
    return *groups_[level - 1].first;
}

Section& Report::GroupFooter(int level)
{
    if (level < 1 || level > int(groups_.size()))
        throw Failure(QStringLiteral("%1: no group %2").arg(name_).arg(level));
    return *groups_[level - 1].second;
}

Section& Report::section(const QString& name)
{
    for (Section* s : {reportHeader_.get(), pageHeader_.get(), detail_.get(), pageFooter_.get(), reportFooter_.get()})
        if (s->name() == name)
            return *s;
    for (auto& [h, f] : groups_) {
        if (h->name() == name)
            return *h;
        if (f->name() == name)
            return *f;
    }
    throw Failure(QStringLiteral("%1: no section %2").arg(name_, name));
}

Control& Report::control(const QString& name)
{
    auto it = controls_.find(name);
    if (it == controls_.end())
        throw Failure(QStringLiteral("%1: no control %2").arg(name_, name));
    return **it;
}

// The map only points to controls and does not own them. A second control of the same name takes
// the place of the first in lookups.
void Report::registerControl(Control* c) { controls_.insert(c->name(), c); }

QString Report::exportSql() { return Data1.RecordSource(); }

void Report::setUnbrokenColumns(const QStringList& columns)
{
    // Each call replaces the earlier list. Names are stored in lower case because printsUnbroken()
    // looks them up that way.
    unbrokenColumns_.clear();
    for (const QString& c : columns)
        unbrokenColumns_.insert(c.toLower());
}

bool Report::printsUnbroken(const TextControl& t) const
{
    if (t.unbroken)
        return true;
    // The column list counts only for fields bound to a column; other text controls print unbroken
    // just by their own mark.
    const auto* f = dynamic_cast<const Field*>(&t);
    return f && !f->dataField.isEmpty() && unbrokenColumns_.contains(f->dataField.toLower());
}

const PageModel& Report::run()
{
    // A handler that asks for a run during the run gets the model as it stands instead of starting
    // a second engine on the same report.
    if (running_)
        return model_;
    // A paused run is given up first, since two engines must not work on one report. The model is
    // replaced only when the full run returns.
    layout_.reset();
    Engine e(*this);
    model_ = e.run();
    return model_;
}

const PageModel& Report::pageModel() const
{
    // Although const, this finishes a paused run: the engine fills `model_` through the pointer it
    // got in runFirstPage(). During a run the pages made so far are returned.
    if (layout_ && !running_) {
        layout_->layOutAll();
        layout_.reset();
    }
    return model_;
}

void Report::runFirstPage()
{
    if (running_)
        return;
    // The old engine goes before the model is emptied, because it holds a pointer to that model.
    layout_.reset();
    model_ = {};
    layout_ = std::make_unique<Engine>(*this, &model_);
    layout_->begin();
    layout_->layOut(0); // pauses the run (not running any more) unless it ended
    if (layout_->done())
        layout_.reset();
}

bool Report::layOutPage(int page)
{
    // With no paused run, or from inside a running one, nothing more is laid out and only final
    // pages count: with three of them, page 2 exists and page 3 does not.
    if (!layout_ || running_)
        return page < finalPageCount();
    // The answer is kept before the engine is dropped, as this call may have laid out the last
    // page.
    const bool there = layout_->layOut(page);
    if (layout_->done())
        layout_.reset();
    return there;
}

// While a run is paused the engine decides which pages can no longer change; afterwards the whole
// model counts.
int Report::finalPageCount() const { return layout_ ? layout_->finalPages() : model_.pageCount(); }

bool Report::allPagesLaidOut() const { return !layout_; }

void Report::initialize()
{
    if (initialized_)
        return;
    // Set before the event, so a handler that leads back here does not raise it again, and a
    // failed one is not repeated.
    initialized_ = true;
    try {
        ActiveReport_Initialize();
    } catch (const std::exception&) {
    }
}

// A report that overrides this without calling it has no "To Excell" tool.
void Report::ActiveReport_Initialize() { toolbar_.add(kToExcell); }

void Report::ActiveReport_ToolbarClick(const Tool& tool)
{
    if (tool.caption != kToExcell)
        return;
    QString sql;
    // The steps share `sql`: if exportSql() throws, the text stays empty, and the default
    // handOverToExcel() passes no empty text on.
    platform::toolkit::silent({
        [&] { sql = exportSql(); },
        [&] { handOverToExcel(sql); },
    });
}

// Calling an empty std::function throws, so the hook is tested before it is used.
void Report::handOverToExcel(const QString& sql)
{
    // A report without SQL text leaves the export alone.
    if (!sql.isEmpty() && exportHook())
        exportHook()(sql);
}

void Report::toolbarClick(const QString& caption)
{
    const Tool* t = toolbar_.find(caption);
    // The handler gets a copy, which stays valid even if it adds tools and the vector moves. A
    // caption not on the toolbar still raises the event, with id 0.
    Tool tool = t ? *t : Tool{0, caption, false};
    try {
        ActiveReport_ToolbarClick(tool);
    } catch (const std::exception&) {
    }
}

void Report::raiseFormat(Section& s)
{
    try {
        switch (s.kind()) {
        case Section::Kind::ReportHeader: ReportHeader_Format(); return;
        case Section::Kind::PageHeader: PageHeader_Format(); return;
        case Section::Kind::Detail: Detail_Format(); return;
        case Section::Kind::PageFooter: PageFooter_Format(); return;
        case Section::Kind::ReportFooter: ReportFooter_Format(); return;
        case Section::Kind::GroupHeader:
        case Section::Kind::GroupFooter: {
            const bool header = s.kind() == Section::Kind::GroupHeader;
            // The last digit of the name picks the event, whatever the group's position:
            // "GroupHeader2" raises GroupHeader2_Format() even if added first. A name ending in 0
            // or in no digit falls back to the level, counted from 1. Numbers above 4 raise
            // nothing.
            int n = s.name().right(1).toInt();
            if (n == 0) {
                for (size_t k = 0; k < groups_.size(); ++k)
                    if (groups_[k].first.get() == &s || groups_[k].second.get() == &s)
                        n = int(k) + 1;
            }
            switch (n) {
            case 1: header ? GroupHeader1_Format() : GroupFooter1_Format(); break;
            case 2: header ? GroupHeader2_Format() : GroupFooter2_Format(); break;
            case 3: header ? GroupHeader3_Format() : GroupFooter3_Format(); break;
            case 4: header ? GroupHeader4_Format() : GroupFooter4_Format(); break;
            default: break;
            }
            return;
        }
        }
    } catch (const std::exception&) {
        // A handler's failure ends that handler only; the run goes on.
    }
}

namespace {
// The window a report is shown from: the main window's active child, unless that is a viewer.
QString openerCaption()
{
    auto* host = platform::toolkit::MdiHost::current();
    platform::toolkit::Form* opener = host ? host->activeChild() : nullptr;
    if (!opener || qobject_cast<ReportViewer*>(opener))
        return {};
    return opener->Caption();
}
} // namespace

void Report::Show()
{
    // Read before the viewer opens, because that window may then be the active child itself. When
    // no caption is found, the one from an earlier showing stays.
    if (const QString opener = openerCaption(); title_.isEmpty() && !opener.isEmpty())
        openerTitle_ = opener;
    runFirstPage();
    if (unloadPending_)
        return; // the report closed itself while it ran: there is nothing to show
    if (!serverFailure_.isEmpty()) {
        toolkit::tellFailure(serverFailure_); // no rows is not what the server holds
        return;
    }
    if (viewer_) {
        auto* v = static_cast<ReportViewer*>(viewer_.data());
        // The run has just replaced the pages, so an open viewer must reload before it is shown
        // again.
        v->reload();
        v->Show();
        return;
    }
    auto* v = new ReportViewer(*this);
    viewer_ = v;
    v->Show(); // inside the main window's MDI area when there is one
}

// The cast relies on Show() being the place that sets `viewer_`, and always to a ReportViewer.
// Null when no viewer is open.
ReportViewer* Report::viewer() const { return static_cast<ReportViewer*>(viewer_.data()); }

void Report::viewerClosed()
{
    // Forgotten first, so the report's destructor does not delete a window that is already
    // closing.
    viewer_ = nullptr;
    if (keepInstance_)
        return;
    // Ended after the close event has unwound.
    endLater();
}

void Report::endLater()
{
    Report* self = this;
    // The queued call runs from the event loop, so without an application object nothing is
    // queued. unload() compares the address with the registry's entries before it uses the report.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self] { reports::unload(self); }, Qt::QueuedConnection);
}

namespace {
ExportHook& hookRef()
{
    static ExportHook h;
    return h;
}

struct Registry {
    // Owns the reports, one for each class; erasing or replacing an entry destroys the report in
    // it.
    std::map<std::type_index, std::unique_ptr<Report>> instances;
    std::map<QString, std::function<std::unique_ptr<Report>()>> factories;
};

// Made at the first call. VELMAR_REPORT registers classes from static initialisers, whose order
// across source files is not fixed, so a plain global might not exist yet.
Registry& registry()
{
    static Registry r;
    return r;
}
} // namespace

void setExportHook(ExportHook hook) { hookRef() = std::move(hook); }
const ExportHook& exportHook() { return hookRef(); }

namespace reports {
namespace detail {
Report* find(const std::type_info& type)
{
    auto& m = registry().instances;
    auto it = m.find(std::type_index(type));
    return it == m.end() ? nullptr : it->second.get();
}

void adopt(const std::type_info& type, std::unique_ptr<Report> r)
{
    // An instance of the same class already held here is destroyed by the assignment.
    registry().instances[std::type_index(type)] = std::move(r);
}

Report* byName(const QString& name)
{
    // Compares the name each report was constructed with, not the name its factory is registered
    // under.
    for (auto& [t, r] : registry().instances)
        if (r->name() == name)
            return r.get();
    return nullptr;
}

void registerFactory(const QString& name, std::function<std::unique_ptr<Report>()> make)
{
    registry().factories[name] = std::move(make);
}
} // namespace detail

Report* get(const QString& name)
{
    if (Report* r = detail::byName(name))
        return r;
    auto& f = registry().factories;
    auto it = f.find(name);
    if (it == f.end())
        return nullptr;
    std::unique_ptr<Report> made = it->second();
    Report* ref = made.get();
    // The type of the object itself, not of the pointer, so get<T>() later finds this instance
    // under the same key.
    const std::type_info& type = typeid(*ref);
    detail::adopt(type, std::move(made));
    // Comes after adoption, so a handler that asks for its own report by class finds this one
    // instead of making another.
    ref->initialize();
    return ref;
}

QStringList registeredNames()
{
    QStringList names;
    for (const auto& [name, make] : registry().factories)
        names << name;
    names.sort();
    return names;
}

void unload(Report* r)
{
    auto& m = registry().instances;
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (it->second.get() == r) {
            if (r->isRunning()) {
                // A handler unloading its own report: the run still uses it, so it ends afterwards.
                r->unloadPending_ = true;
                return;
            }
            // Taken out of the map before it is destroyed: the destructor runs on return, when the
            // entry is gone, so whatever it sets off finds the registry in order.
            std::unique_ptr<Report> gone = std::move(it->second);
            m.erase(it);
            return; // the viewer closes with the report
        }
    }
}

// Does not ask whether a report is running, as unload() does, so it must not be called from a
// handler during a run.
void unloadAll() { registry().instances.clear(); }
} // namespace reports

} // namespace platform::report
