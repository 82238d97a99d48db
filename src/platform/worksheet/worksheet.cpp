#include "platform/worksheet/worksheet.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/report/report.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/fitting_delegate.h"
#include "platform/toolkit/key_codes.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/window_parts.h"
#include "platform/worksheet/sheet_count.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace platform::worksheet {

namespace tk = platform::toolkit;
using tk::attempt;
using tk::twips;

namespace {

QList<Column> queryColumns(const QList<Pair>& pairs)
{
    QList<Column> out;
    for (const Pair& p : pairs)
        out << p.query;
    return out;
}

// The width a sort button needs to show its caption whole: the caption in the button's own
// font and the room the style keeps around it. The layout's widths were made for Tahoma; the
// six-point captions over the narrow flag columns are wider in our font.
int captionWidth(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return int(std::ceil(QFontMetricsF(button->font()).horizontalAdvance(button->text()))) + button->width()
           - contents.width();
}

} // namespace

Worksheet::Worksheet(Sheet sheet) : sheet_(std::move(sheet)), query_(queryColumns(sheet_.pairs), sheet_.allEmpty)
{
    model_ = new SheetModel(Rs1, this);
    // A count that failed after the rows showed is told as a failed search is.
    connect(model_, &SheetModel::counted, this, [this] {
        if (!Rs1.countFailure().isEmpty())
            tk::readOrTell([this] { throw Failure(Rs1.countFailure()); }, {}, QStringLiteral("جستجو انجام نشد"));
    });
    setCaption(sheet_.caption);
    setClientTwips(sheet_.client.width(), sheet_.client.height());
}

Worksheet::~Worksheet()
{
    // The grid may outlive the rows while the window is torn down: it lets go of the model first.
    // The strip carries the connections that place the pairs; it goes first, so nothing calls
    // into this half-destroyed window.
    delete strip_;
    Rs1.aboutToChange = nullptr;
    Rs1.changed = nullptr;
    Rs1.aboutToCount = nullptr;
    Rs1.countCame = nullptr;
    delete model_;
}

QTableView* Worksheet::grid() const { return grid_; }
QPushButton* Worksheet::sortButton(int column) const { return buttons_.value(column); }
QLineEdit* Worksheet::filterBox(int column) const { return boxes_.value(column); }

QString Worksheet::boxText(int column) const
{
    QLineEdit* box = boxes_.value(column);
    if (!box)
        return {};
    if (auto* masked = qobject_cast<tk::MaskedBox*>(box))
        return masked->Text().trimmed().isEmpty() ? QString() : masked->Text();
    return box->text();
}

QStringList Worksheet::boxTexts() const
{
    QStringList out;
    for (int i = 0; i < sheet_.pairs.size(); ++i)
        out << (sheet_.pairs[i].box.isEmpty() ? QStringLiteral("-") : boxText(i));
    return out;
}

void Worksheet::buildControls(QWidget* body)
{
    Form::buildControls(body);
    tk::paintBody(body, sheet_.back);

    grid_ = tk::control<QTableView>(body, sheet_.gridName);
    tk::place(grid_, sheet_.grid.x(), sheet_.grid.y(), sheet_.grid.width(), sheet_.grid.height());
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->horizontalHeader()->setVisible(sheet_.gridHeader);
    grid_->verticalHeader()->setVisible(sheet_.gridHeader);
    // The least width Qt allows by default follows the font's widest glyph, which for the
    // Persian font is wider than most of the windows' columns.
    grid_->horizontalHeader()->setMinimumSectionSize(8);
    grid_->setAlternatingRowColors(sheet_.gridHeader);
    grid_->setWordWrap(false);
    // The layout's widths are narrow for our font: a number that does not fit is drawn narrower.
    grid_->setItemDelegate(new tk::FittingDelegate(grid_));

    // The pairs stand in a strip as wide as the grid, so a pair whose column is scrolled away
    // is cut off at the grid's edge instead of standing over the controls beside it.
    strip_ = new QWidget(body);
    strip_->setObjectName(QStringLiteral("strip"));
    const int stripTop = sheet_.buttonTop;
    strip_->setGeometry(twips(sheet_.grid.x()), twips(stripTop), twips(sheet_.grid.width()),
                        twips(sheet_.boxTop + sheet_.rowHeight - stripTop));
    buttons_.clear();
    boxes_.clear();
    for (int i = 0; i < sheet_.pairs.size(); ++i) {
        const Pair& p = sheet_.pairs[i];
        QPushButton* b = nullptr;
        QLineEdit* box = nullptr;
        if (!p.button.isEmpty()) {
            b = tk::control<QPushButton>(strip_, p.button);
            b->setText(p.caption);
            b->setFont(tk::uiFont(p.buttonPoints));
            tk::place(b, p.left - sheet_.grid.x(), 0, p.width, sheet_.rowHeight);
            tk::onClick(b, [this, i] { sortClick(i); });
        }
        if (!p.box.isEmpty()) {
            if (p.mask.isEmpty()) {
                box = tk::control<QLineEdit>(strip_, p.box);
            } else {
                box = new tk::MaskedBox(strip_, p.mask);
                box->setObjectName(p.box);
            }
            box->setFont(tk::uiFont(8.25));
            tk::place(box, p.left - sheet_.grid.x(), sheet_.boxTop - stripTop, p.width, sheet_.rowHeight);
            tk::onKeyPress(box, [this, i](int& KeyAscii) {
                if (KeyAscii == tk::vbKeyReturn)
                    filterEnter(i);
            });
        }
        buttons_ << b;
        boxes_ << box;
    }
    if (!sheet_.report.isEmpty()) {
        auto* r = tk::control<QPushButton>(body, sheet_.reportButton);
        r->setText(QStringLiteral("گزارش"));
        r->setFont(tk::uiFont(8.25, true));
        tk::place(r, sheet_.reportRect.x(), sheet_.reportRect.y(), sheet_.reportRect.width(),
                  sheet_.reportRect.height());
        tk::onClick(r, [this] { reportClick(); });
    }

    QList<QWidget*> order;
    for (const QString& name : sheet_.tabOrder)
        if (QWidget* w = body->findChild<QWidget*>(name))
            order << w;
    tk::tabOrder(order);

    // The pairs follow their columns wherever they move.
    QHeaderView* header = grid_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, strip_, [this] { place(); });
    connect(header, &QHeaderView::geometriesChanged, strip_, [this] { place(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, strip_, [this] { place(); });
    connect(model_, &QAbstractItemModel::modelReset, strip_, [this] { place(); });
}

void Worksheet::place()
{
    if (!grid_ || !strip_)
        return;
    const QHeaderView* header = grid_->horizontalHeader();
    const QWidget* viewport = grid_->viewport();
    const int shown = grid_->model()->columnCount();
    const int origin = viewport->mapTo(strip_->parentWidget(), QPoint(0, 0)).x() - strip_->x();
    // Header geometry without the header's own viewport, which a hidden header never sizes.
    const bool rtl = grid_->layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < sheet_.pairs.size() && i < shown; ++i) {
        const int from = header->sectionPosition(i) - header->offset();
        const int size = header->sectionSize(i);
        const int left = origin + (rtl ? viewport->width() - from - size : from);
        for (QWidget* w : {static_cast<QWidget*>(buttons_.value(i)), static_cast<QWidget*>(boxes_.value(i))})
            if (w)
                w->setGeometry(left, w->y(), size, w->height());
    }
}

void Worksheet::Srch() { query_.Srch(boxTexts()); }

void Worksheet::Srch1()
{
    if (!show(sheet_.reset, sheet_.reset))
        return;
    query_.Sql_Cur = sheet_.reset;
    caption1();
    Caption3();
    showCount();
}

void Worksheet::caption1()
{
    if (!grid_)
        return;
    QHeaderView* header = grid_->horizontalHeader();
    for (int i = 0; i < sheet_.widths.size() && i < header->count(); ++i)
        if (sheet_.widths[i] > 0) {
            const QPushButton* button = buttons_.value(i);
            header->resizeSection(i, std::max(twips(sheet_.widths[i]), button ? captionWidth(button) : 0));
        }
    for (int i = 0; i < header->count(); ++i)
        header->setSectionResizeMode(i, i >= sheet_.fixedFrom && i <= sheet_.fixedTo ? QHeaderView::Fixed
                                                                                    : QHeaderView::Interactive);
}

void Worksheet::Caption3() { place(); }

bool Worksheet::show(const QString& sql, const QString& unordered)
{
    return tk::readOrTell([&] { Rs1.Open(sql, unordered); }, {}, QStringLiteral("جستجو انجام نشد"));
}

void Worksheet::setCount()
{
    // A count still on its way for the caption is let go of (and stopped) unless the grid's is the same.
    captionCount_ = Rs1.pendingCount();
    if (!captionCount_) {
        countText = QString::number(Rs1.RecordCount());
        setCaption(sheet_.countCaption + countText);
        return;
    }
    countText.clear();
    setCaption(sheet_.countCaption);
    RowCount* awaited = captionCount_.get();
    captionCount_->whenDone([w = QPointer<Worksheet>(this), awaited] {
        if (!w || w->captionCount_.get() != awaited)
            return;
        const std::shared_ptr<RowCount> came = std::move(w->captionCount_);
        if (!came->failure().isEmpty())
            return;
        w->countText = QString::number(came->count());
        w->setCaption(w->sheet_.countCaption + w->countText);
    });
}

bool Worksheet::showFilter(const QString& sql, const SheetQuery::Saved& undo)
{
    if (!show(sql, query_.Sql_Cur)) {
        // The failed condition does not stay: the query, the rows and the count are the last good ones.
        query_.restore(undo);
        return false;
    }
    if (!(sheet_.layoutNeedsRows && Rs1.rowsKnown() == 0))
        caption1();
    showCount();
    return true;
}

// The caption tells the count of what the grid shows, after a reset or a sort as after a filter.
void Worksheet::showCount()
{
    if (!sheet_.countCaption.isEmpty())
        setCount();
}

void Worksheet::filterEnter(int column)
{
    const Pair& p = sheet_.pairs[column];
    const SheetQuery::Saved undo = query_.save();
    if (boxText(column).isEmpty()) {
        switch (p.query.emptyEnter) {
        case EmptyEnter::Reset:
            Srch1();
            return;
        case EmptyEnter::StartOnly:
            if (show(Sql_Start, Sql_Start))
                caption1();
            return;
        case EmptyEnter::StartThenSearch:
            if (show(Sql_Start, Sql_Start))
                caption1();
            break;
        case EmptyEnter::Search:
            break;
        }
    } else if (!tk::readOrTell([&] { query_.store(column, boxText(column)); })) {
        return;
    }
    Srch();
    showFilter(query_.filterSql(column), undo);
}

void Worksheet::sortClick(int column)
{
    const QString unordered = query_.Sql_Cur;
    if (!show(query_.sortSql(column), unordered))
        return;
    caption1();
    showCount();
}

void Worksheet::reportClick()
{
    // The report prints what the grid shows: before any query (or after the window was loaded
    // again) that is no row at all, under the current select's columns.
    const QString sql = Rs1.isOpen() ? Rs1.Source()
                                     : QStringLiteral("SELECT * FROM (%1) AS shown WHERE 1 = 0").arg(query_.Sql_Cur);
    platform::report::Report* r = platform::report::reports::get(sheet_.report);
    if (!r)
        throw Failure(QStringLiteral("report %1 is not registered").arg(sheet_.report));
    r->Data1.setRecordSource(sql);
    r->Show();
}

void Worksheet::Form_Load()
{
    Rs1.setConnection(&sheet_.connection());
    Rs1.Close();
    shownSinceLoad_ = false;
    setCaption(sheet_.caption);
    setKeyPreview(true);
    query_.Sql_Where = sheet_.where;
    query_.Sql_Cur = sheet_.start;
    Sql_Start = sheet_.start;
    // The boxes come back empty: a condition no box clears would filter unseen from now on.
    for (int i = 0; i < sheet_.pairs.size(); ++i)
        if (sheet_.pairs[i].query.keptWhenEmpty)
            query_.setCondition(i, {});
    if (!sheet_.tabOrder.isEmpty())
        attempt([this] { tk::setFocusTo(body()->findChild<QWidget*>(sheet_.tabOrder.first())); });
    if (sheet_.openAtLoad)
        show(sheet_.start, sheet_.start);
}

void Worksheet::Form_Activate()
{
    if (sheet_.opensMaximized && !shownSinceLoad_ && frame())
        frame()->showMaximized();
    shownSinceLoad_ = true;
    if (sheet_.activation == Activation::Nothing)
        return;
    if (!sheet_.focusOnActivate.isEmpty())
        attempt([this] { tk::setFocusTo(body()->findChild<QWidget*>(sheet_.focusOnActivate)); });
    if (sheet_.activation == Activation::Reopen && !show(sheet_.start, sheet_.start))
        return;
    query_.Sql_Where = sheet_.where;
    query_.Sql_Cur = sheet_.start;
    Sql_Start = sheet_.start;
    caption1();
    Caption3();
    if (sheet_.activation == Activation::Reopen)
        setCount();
}

void Worksheet::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // F2 is caught and changes nothing: the grid is only read.
    if (KeyCode == tk::vbKeyF2)
        KeyCode = 0;
}

void Worksheet::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    if (sheet_.gridFollowsWidth && grid_ && strip_) {
        grid_->resize(width(), grid_->height());
        strip_->resize(width(), strip_->height());
        place();
    }
}

} // namespace platform::worksheet
