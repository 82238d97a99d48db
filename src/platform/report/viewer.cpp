/*
 * Shows a report one page at a time and lets the user move, zoom, print, copy and export it. A
 * tool press goes through pressTool, which runs the built-in action if the tool has one and tells
 * the report either way. Page and zoom changes end in refreshView, which brings the zoom box and
 * page label up to date and drops the cached picture, so the next paint renders afresh. Pages are
 * laid out on demand: setPage asks for the page it needs, while Last, Print and PDF first lay out
 * the whole report.
 */
#include "platform/report/viewer.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include "platform/toolkit/steps.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace platform::report {

namespace {
constexpr double kScreenDpi = 96.0;

QString display(const QString& caption)
{
    static const QHash<QString, QString> persian{
        {QStringLiteral("Print"), QStringLiteral("چاپ")},
        {QStringLiteral("PDF"), QStringLiteral("PDF")},
        {QStringLiteral("Copy"), QStringLiteral("کپی")},
        {QStringLiteral("First"), QStringLiteral("اول")},
        {QStringLiteral("Previous"), QStringLiteral("قبلی")},
        {QStringLiteral("Next"), QStringLiteral("بعدی")},
        {QStringLiteral("Last"), QStringLiteral("آخر")},
        {QStringLiteral("Zoom In"), QStringLiteral("بزرگ‌نمایی")},
        {QStringLiteral("Zoom Out"), QStringLiteral("کوچک‌نمایی")},
    };
    // A caption with no entry, such as one of the report's own tools, is shown as it is.
    return persian.value(caption, caption);
}
} // namespace

// Paints the current page only, when it is shown.
class PageView : public QWidget {
public:
    explicit PageView(ReportViewer& v) : v_(v)
    {
        // The paper is never mirrored, whatever the application's direction.
        setLayoutDirection(Qt::LeftToRight);
    }
    QSize sizeHint() const override
    {
        const auto& m = v_.report_.pagesLaidOut();
        if (v_.pageCount() == 0)
            return {400, 300};
        // Twips become pixels at 96 dpi: a page 11906 twips wide at zoom 1 is 794 pixels, and 814
        // with the margins.
        const QSizeF s = m.pages[v_.page_].size * (v_.zoom_ * kScreenDpi / kTwipsPerInch);
        return s.toSize() + QSize(20, 20);
    }
    void invalidate()
    {
        // A null image marks the picture as stale. The scroll area does not size its widget, so
        // the view must resize itself when page or zoom changes.
        cache_ = QImage();
        resize(sizeHint());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (v_.pageCount() == 0)
            return;
        if (cache_.isNull()) {
            cache_ = v_.renderPage(v_.page_, v_.zoom_);
            // Counts renderings, not paint events: a repaint after scrolling reuses cache_.
            ++v_.painted_;
        }
        p.drawImage(QPoint(10, 10), cache_);
    }

private:
    ReportViewer& v_;
    QImage cache_;
};

ReportViewer::ReportViewer(Report& report) : report_(report)
{
    setCaption(report.title());
    setClientTwips(12000, 9000);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::buildControls(QWidget* body)
{
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    bar_ = new QToolBar(body);
    bar_->setObjectName(QStringLiteral("Toolbar"));
    layout->addWidget(bar_);
    bool own = true;
    for (const Tool& t : report_.toolbar().tools()) {
        // The report's tools stand apart, after the viewer's own.
        if (own && !t.builtIn) {
            // The flag falls at the first tool that is not built in, so one separator at most is
            // added.
            bar_->addSeparator();
            own = false;
        }
        QAction* a = bar_->addAction(display(t.caption));
        a->setObjectName(t.caption);
        // The untranslated caption is the key that toolAction and builtIn compare with; the
        // displayed text is not.
        a->setData(t.caption);
        const QString caption = t.caption;
        connect(a, &QAction::triggered, this, [this, caption] { pressTool(caption); });
        if (t.caption == QLatin1String("Last")) {
            pageLabel_ = new QLabel(bar_);
            bar_->addWidget(pageLabel_);
        }
    }
    zoomBox_ = new QComboBox(bar_);
    for (int z : {50, 75, 100, 125, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    zoomBox_->setCurrentIndex(2);
    // QComboBox emits activated for a user's choice only, so the setCurrentIndex in refreshView
    // does not come back into setZoom.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    bar_->addWidget(zoomBox_);

    scroll_ = new QScrollArea(body);
    view_ = new PageView(*this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(scroll_, 1);
    page_ = 0;
    refreshView();
}

void ReportViewer::Form_Unload(int&)
{
    closing_ = true;
    report_.viewerClosed();
    // Deletion waits for the event loop, because the form is still running its own unload here.
    deleteLater();
}

int ReportViewer::pageCount() const { return report_.finalPageCount(); }

void ReportViewer::reload()
{
    setCaption(report_.title());
    page_ = 0;
    refreshView();
}

void ReportViewer::refreshView()
{
    // The controls are checked one by one because setPage, setZoom or reload may be called before
    // buildControls has made them.
    if (zoomBox_) {
        // The box names the zoom the buttons reached, also one between its fixed steps.
        const int percent = int(std::lround(zoom_ * 100));
        // Takes out the in-between entry of an earlier zoom, known by its mark in UserRole + 1.
        // Going backwards keeps the indexes still to be visited valid.
        for (int i = zoomBox_->count() - 1; i >= 0; --i)
            if (zoomBox_->itemData(i, Qt::UserRole + 1).toBool())
                zoomBox_->removeItem(i);
        // Dividing the whole percent by 100.0, as buildControls does, gives the very same double,
        // so the exact lookup finds a fixed step.
        int at = zoomBox_->findData(percent / 100.0);
        if (at < 0) {
            at = 0;
            // Keeps the list ascending: zooming in from 125% gives 1.5625, rounded to 156, which
            // goes in at index 5 between 150% and 200%.
            while (at < zoomBox_->count() && zoomBox_->itemData(at).toDouble() * 100 < percent)
                ++at;
            zoomBox_->insertItem(at, QStringLiteral("%1%").arg(percent), percent / 100.0);
            zoomBox_->setItemData(at, true, Qt::UserRole + 1);
        }
        zoomBox_->setCurrentIndex(at);
    }
    if (pageLabel_) {
        // While later pages are still to be laid out: the count so far "and more".
        const QString more = report_.allPagesLaidOut() ? QString() : QStringLiteral(" و بیشتر");
        pageLabel_->setText(QStringLiteral(" %1 / %2%3 ").arg(pageCount() ? page_ + 1 : 0).arg(pageCount()).arg(more));
    }
    if (view_)
        view_->invalidate();
}

void ReportViewer::setPage(int page)
{
    // The count is taken before layOutPage, which may raise it. The clamp must come after, so that
    // Next can reach a page laid out just now; a higher count alone still refreshes the label.
    const int laid = pageCount();
    report_.layOutPage(std::max(0, page));
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == page_ && pageCount() == laid)
        return;
    page_ = page;
    refreshView();
}

void ReportViewer::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    refreshView();
}

QAction* ReportViewer::toolAction(const QString& caption) const
{
    if (!bar_)
        return nullptr;
    for (QAction* a : bar_->actions())
        if (a->data().toString() == caption)
            return a;
    return nullptr;
}

namespace {
// A wait cursor while the pages still to come are laid out or written.
struct Busy {
    // Qt stacks override cursors, so each one set needs exactly one restore; a copy would restore
    // twice.
    Busy() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy() { QGuiApplication::restoreOverrideCursor(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};
} // namespace

// Moves and zoom steps are relative and rely on the clamps in setPage and setZoom: Previous on the
// first page stays there, and Zoom In at 4.0 stays at 4.0.
void ReportViewer::builtIn(const QString& caption)
{
    if (caption == QLatin1String("First")) setPage(0);
    else if (caption == QLatin1String("Previous")) setPage(page_ - 1);
    else if (caption == QLatin1String("Next")) setPage(page_ + 1);
    else if (caption == QLatin1String("Last")) {
        layOutAll(); // to know which page is last
        // With no pages this passes -1, which setPage clamps to 0.
        setPage(pageCount() - 1);
    }
    else if (caption == QLatin1String("Zoom In")) setZoom(zoom_ * 1.25);
    else if (caption == QLatin1String("Zoom Out")) setZoom(zoom_ / 1.25);
    else if (caption == QLatin1String("Print")) {
        layOutAll(); // the dialog offers every page
        printWithDialog(report_.pageModel(), this);
    }
    else if (caption == QLatin1String("Copy")) QGuiApplication::clipboard()->setImage(renderPage(page_, 1.0));
    else if (caption == QLatin1String("PDF")) {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF"), report_.title() + QStringLiteral(".pdf"),
                                                          QStringLiteral("PDF (*.pdf)"));
        // A cancelled dialog gives an empty path.
        if (!path.isEmpty())
            savePdf(path);
    }
}

void ReportViewer::pressTool(const QString& caption)
{
    const Tool* t = report_.toolbar().find(caption);
    if (t && t->builtIn)
        platform::toolkit::dispatch([&] { builtIn(caption); }, "ReportViewer tool");
    report_.toolbarClick(caption);
}

void ReportViewer::layOutAll()
{
    if (report_.allPagesLaidOut())
        return;
    {
        Busy busy;
        // Called for its effect, laying out the remaining pages; the result is not needed here.
        report_.pageModel();
    }
    refreshView(); // the count is final now
}

bool ReportViewer::savePdf(const QString& path)
{
    layOutAll();
    Busy busy;
    return writePdf(report_.pageModel(), path, report_.title());
}

QImage ReportViewer::renderPage(int page, double zoom) const
{
    if (page < 0 || !report_.layOutPage(page))
        return {};
    const auto& m = report_.pagesLaidOut();
    const double scale = zoom * kScreenDpi / kTwipsPerInch;
    // Same scale and rounding as PageView::sizeHint, so the picture fills the view inside its
    // 10-pixel margins.
    const QSize px = (m.pages[page].size * scale).toSize();
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialized pixels, so the paper is filled before anything is drawn.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, m.pages[page], scale);
    return img;
}

} // namespace platform::report
