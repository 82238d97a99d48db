#pragma once
#include "platform/toolkit/form.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolBar>

class QAction;

namespace platform::report {

class Report;
class PageView;

// The preview of a report's page model: a modeless MDI child with a toolbar (print, PDF, page
// moves, zoom, and the report's own tools). Only the page on screen is painted.
class ReportViewer : public platform::toolkit::Form {
    Q_OBJECT
public:
    explicit ReportViewer(Report& report);
    ~ReportViewer() override;

    Report& report() const { return report_; }
    void reload(); // the report ran again

    int currentPage() const { return page_; } // 0-based
    int pageCount() const;
    void setPage(int page);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

    QToolBar* toolBar() const { return bar_; }
    QAction* toolAction(const QString& caption) const; // by the tool's caption
    // Does what a press of the tool does: the built-in action, then ActiveReport_ToolbarClick.
    void pressTool(const QString& caption);
    bool savePdf(const QString& path);

    // What the screen shows of a page at a zoom (1 = 96 dpi); pages painted so far on screen.
    QImage renderPage(int page, double zoom) const;
    int paintedPages() const { return painted_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Unload(int& Cancel) override;

private:
    friend class PageView;
    void builtIn(const QString& caption);
    void refreshView();
    void layOutAll(); // every page still to come, under a wait cursor

    Report& report_;
    QPointer<QToolBar> bar_;
    QPointer<QScrollArea> scroll_;
    QPointer<PageView> view_;
    QPointer<QLabel> pageLabel_;
    QPointer<QComboBox> zoomBox_;
    int page_ = 0;
    double zoom_ = 1.0;
    int painted_ = 0;
    bool closing_ = false;
};

} // namespace platform::report
