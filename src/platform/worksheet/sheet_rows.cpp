#include "platform/worksheet/sheet_rows.h"
#include "platform/worksheet/sheet_count.h"

#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/column_names.h"
#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "platform/data/trigram_search.h"
#include "platform/data/dialect.h"
#include "platform/data/select_shape.h"
#include "platform/data/session.h"
#include "platform/data/sql_text.h"

#include <sqlite3.h>

#include <algorithm>

namespace platform::worksheet {

using platform::data::detail::Statement;
using namespace Qt::StringLiterals;

struct SheetRows::State {
    QString source;
    QString adapted; // the statement as run: the query within a window of rows (limit, offset)
    QVariantList params;
    bool windowed = false;   // `adapted` is the query within a window
    bool byPosition = false; // a page is read by skipping to it: no sort stands between the rows
    bool onServer = false;   // `adapted` is the server's text, its window bound last as $n
    int hidden = -1;         // on the server: the rowid column "*" brings from a view, not shown
    QStringList names;
    // The rows read until the count comes (when it comes, or when it is waited for).
    mutable int count = 0;
    mutable std::shared_ptr<RowCount> counting; // the count on its way
    mutable QString countFailure;
    // Pages in hand, the most recently used first.
    mutable std::list<std::pair<int, Page>> pages;
};

SheetRows::SheetRows() = default;
SheetRows::~SheetRows() = default;

namespace {

sqlite3* handleOf(platform::data::Connection* conn)
{
    if (!conn || !conn->handle())
        throw Failure(QStringLiteral("Operation is not allowed when the object is closed."));
    return conn->handle();
}

void readRow(const Statement& q, int columns, std::vector<QVariant>& into)
{
    for (int c = 0; c < columns; ++c)
        into.push_back(q.value(c));
}

// The query within a window of its rows, the window's bounds bound after the query's own
// values. Every read of one open runs this same text, so the database keeps one plan and one
// order for all of them; the rows skipped before the window are not computed, only passed.
QString windowed(const QString& sql, int params)
{
    return QStringLiteral("SELECT * FROM (%1\n) LIMIT ?%2 OFFSET ?%3")
        .arg(sql, QString::number(params + 1), QString::number(params + 2));
}

constexpr int kFindRowid = -2;

platform::data::ServerSession* serverOf(platform::data::Connection* conn)
{
    return conn ? platform::data::detail::serverOf(conn->session().get()) : nullptr;
}

// The query within a window of its rows, for a query whose order leaves no two rows equal: the
// server stops at the window's end and may read the order from an index. A query of another
// order stands apart from its window and is sorted whole for every page: a sort told it needs
// only the first rows of a window puts rows of equal keys in another order for another window,
// and a row would show on two pages and another on none.
QString serverWindowed(const QString& sql, int params, bool total)
{
    return (total ? u"SELECT * FROM (%1\n) AS shown LIMIT $%2 OFFSET $%3"_s
                  : u"WITH shown AS MATERIALIZED (%1\n) SELECT * FROM shown LIMIT $%2 OFFSET $%3"_s)
        .arg(sql, QString::number(params + 1), QString::number(params + 2));
}

// The rows of the server's window, cut into pages of the sheet, without the column `hidden`
// (kFindRowid: a "rowid" of the names, which leave it out).
int readServerPages(platform::data::ServerSession& srv, const QString& sql, QVariantList params,
                    qint64 rows, qint64 skip, QStringList* names, int& hidden,
                    std::vector<std::vector<QVariant>>& into)
{
    params << rows << skip;
    const auto findHidden = [&] {
        if (hidden == kFindRowid && names) {
            hidden = int(names->indexOf(QStringLiteral("rowid")));
            if (hidden >= 0)
                names->removeAt(hidden);
        }
    };
    int n = 0;
    srv.stream(sql, params, [&](const QVariantList& row) {
        findHidden();
        if (n % SheetRows::kPageRows == 0)
            into.emplace_back().reserve(size_t(SheetRows::kPageRows) * row.size());
        for (int c = 0; c < row.size(); ++c)
            if (c != hidden)
                into.back().push_back(row[c]);
        ++n;
    }, names);
    findHidden();
    return n;
}

void bindWindow(Statement& q, const QVariantList& params, qint64 rows, qint64 skip)
{
    q.bindAll(params);
    q.bind(int(params.size()) + 1, rows);
    q.bind(int(params.size()) + 2, skip);
}

} // namespace

ServerWindow serverWindow(platform::data::ServerSession& srv, const QString& adapted, int params)
{
    namespace detail = platform::data::detail;
    ServerWindow w;
    const platform::data::sql::Tokens t = platform::data::sql::tokenize(adapted);
    const detail::Shape shape = detail::shapeOf(t);
    const QString carrier = shape.single ? detail::rowidCarrier(srv, shape.table) : QString();
    // A view that carries its leading table's rowid lists its rows in that order where the text
    // asks for none, as the files' scan does; the rowid "*" brings is no column of the sheet.
    if (carrier == u"v") {
        bool named = false;
        for (qsizetype k = shape.afterSelect; k < shape.listEnd; ++k)
            named = named || t[k].isWord(u"rowid");
        w.hidden = named ? -1 : kFindRowid;
    }
    QString ordered = adapted;
    const bool keyed = carrier == u"v" || carrier == u"r" || carrier == u"p";
    if (keyed && shape.orderBy < 0) {
        ordered = detail::inRowidOrder(t, shape);
    } else if (keyed) {
        // Rows of equal sort keys follow their row key, so every window of the order is a part
        // of one and the same order; the way the last key goes, as an index that ends with the
        // row key gives them read either way (and as the files' indexes do).
        qsizetype end = shape.limit >= 0 ? shape.limit : shape.end;
        while (end > shape.orderBy && !t[end - 1].significant())
            --end;
        bool down = false;
        int depth = 0;
        for (qsizetype k = shape.orderBy; k < end; ++k) {
            depth += t[k].isPunct(u"(") ? 1 : t[k].isPunct(u")") ? -1 : 0;
            if (depth == 0 && t[k].isPunct(u","))
                down = false;
            else if (depth == 0 && t[k].isWord(u"desc"))
                down = true;
        }
        ordered = platform::data::sql::join(t, 0, end) + u", "_s + shape.qualifier + u".rowid"_s
                  + (down ? u" DESC"_s : QString()) + platform::data::sql::join(t, end);
    }
    w.statement = serverWindowed(ordered, params, keyed);
    return w;
}

// On the server: the query within a window of its rows, the first page kept, the rest counted
// after it by the server without sending them (the caller's unordered text where it has one).
void SheetRows::openOnServer(platform::data::ServerSession& srv, const QString& sql, const QString& unordered)
{
    using platform::data::SqlTarget;
    const auto trimmed = [](platform::data::AdaptedStatement st) {
        st.sql = platform::data::statementBody(st.sql);
        return st;
    };
    const platform::data::AdaptedStatement st = trimmed(platform::data::adaptStatement(sql, SqlTarget::Postgres));
    if (st.sql.isEmpty())
        throw Failure(QStringLiteral("The SQL text holds no statement."));
    auto next = std::make_shared<State>();
    next->source = sql;
    next->params = st.params;
    next->onServer = true;
    next->windowed = true;
    next->byPosition = true;
    const ServerWindow window = serverWindow(srv, st.sql, int(st.params.size()));
    next->adapted = window.statement;
    next->hidden = window.hidden;
    std::vector<Page> read;
    int n = readServerPages(srv, next->adapted, st.params, kPageRows + 1, 0, &next->names, next->hidden, read);
    next->names = platform::data::filesColumnNames(sql, next->names, conn_->store(), st.sql);
    if (n > kPageRows) {
        read.pop_back(); // the row past the first page only said there are more
        n = kPageRows;
        countAfter(*next, unordered.isEmpty() ? sql : unordered);
    }
    next->count = n;
    next->pages.emplace_front(0, read.empty() ? Page() : std::move(read.front()));
    replace(std::move(next));
}

void SheetRows::Open(const QString& sql, const QString& unordered)
{
    if (platform::data::ServerSession* srv = serverOf(conn_)) {
        openOnServer(*srv, sql, unordered);
        return;
    }
    sqlite3* h = handleOf(conn_);
    auto next = std::make_shared<State>();
    next->source = sql;
    platform::data::AdaptedStatement st = platform::data::adaptStatement(sql);
    st.sql = platform::data::narrowWithTrigramIndex(h, st.sql); // filter boxes' LIKEs through the number index
    next->params = st.params;

    // The names as the query itself gives them (a window over it would rename a repeated one).
    int columns = 0;
    {
        Statement plain(h, st.sql);
        if (plain.isEmpty())
            throw Failure(QStringLiteral("The SQL text holds no statement."));
        columns = sqlite3_column_count(plain.get());
        for (int c = 0; c < columns; ++c)
            next->names << QString::fromUtf8(sqlite3_column_name(plain.get(), c));
    }
    next->adapted = windowed(st.sql, int(st.params.size()));
    std::unique_ptr<Statement> opened;
    try {
        opened = std::make_unique<Statement>(h, next->adapted);
        bindWindow(*opened, st.params, -1, 0);
    } catch (const Failure&) {
        // A text that cannot stand inside a window (a trailing ";") is read as it is.
        next->adapted = st.sql;
        opened = std::make_unique<Statement>(h, st.sql);
        opened->bindAll(st.params);
    }
    Statement& q = *opened;
    // The first page is kept. When there are more rows, they are counted after it, on a
    // count of the same query without its order (the caller's, when it has one), which lets
    // the database skip every column nobody reads.
    Page first;
    first.reserve(size_t(kPageRows) * columns);
    int n = 0;
    bool more = false;
    while (q.step()) {
        if (n == kPageRows) {
            more = true;
            break;
        }
        readRow(q, columns, first);
        ++n;
    }
    const bool sorted = sqlite3_stmt_status(q.get(), SQLITE_STMTSTATUS_SORT, 0) > 0;
    next->windowed = next->adapted != st.sql;
    next->byPosition = !sorted && next->windowed;
    bool rest = more;
    if (more && sorted) {
        // Rows a sort has at hand cost little to keep, and reading them again later would mean
        // sorting everything again: as many pages as are kept are kept for the scroll.
        Page page;
        int index = 1;
        rest = false;
        do {
            if (index == kKeptPages) {
                rest = true;
                break;
            }
            readRow(q, columns, page);
            ++n;
            if (page.size() == size_t(kPageRows) * columns) {
                next->pages.emplace_back(index++, std::move(page));
                page = Page();
            }
        } while (q.step());
        if (!page.empty())
            next->pages.emplace_back(index, std::move(page));
    }
    if (rest)
        countAfter(*next, unordered.isEmpty() ? sql : unordered);
    next->count = n;
    next->pages.emplace_front(0, std::move(first));
    replace(std::move(next));
}

void SheetRows::replace(std::shared_ptr<State> next)
{
    if (aboutToChange)
        aboutToChange();
    s_ = std::move(next);
    if (changed)
        changed();
    if (s_ && s_->counting)
        s_->counting->whenDone([this, of = std::weak_ptr<State>(s_)] { counted(of); });
}

void SheetRows::countAfter(State& next, const QString& sql)
{
    if (s_ && s_->counting && s_->counting->pendingFor(*conn_, sql))
        next.counting = s_->counting; // a new order of the same rows
    else
        next.counting = RowCount::start(*conn_, sql);
}

// The count comes in place of the rows read, for the open it was made for only.
void SheetRows::counted(const std::weak_ptr<State>& of)
{
    const std::shared_ptr<State> st = of.lock();
    if (st && st == s_ && st->counting)
        takeCount(*st);
}

void SheetRows::takeCount(State& st) const
{
    const std::shared_ptr<RowCount> came = std::move(st.counting);
    st.countFailure = came->failure();
    if (st.countFailure.isEmpty()) {
        if (aboutToCount)
            aboutToCount(st.count, came->count());
        st.count = came->count();
    }
    if (countCame)
        countCame();
}

void SheetRows::Close()
{
    if (!s_)
        return;
    // The source text stays, as a closed ADO set keeps its Source.
    sourceAfterClose_ = s_->source;
    replace(nullptr);
}

bool SheetRows::isOpen() const { return bool(s_); }
QString SheetRows::Source() const { return s_ ? s_->source : sourceAfterClose_; }
int SheetRows::RecordCount() const
{
    if (!s_)
        throw Failure(QStringLiteral("Operation is not allowed when the object is closed."));
    if (s_->counting) {
        s_->counting->wait();
        takeCount(*s_);
    }
    if (!s_->countFailure.isEmpty())
        throw Failure(s_->countFailure);
    return s_->count;
}
int SheetRows::rowsKnown() const { return s_ ? s_->count : 0; }
std::shared_ptr<RowCount> SheetRows::pendingCount() const { return s_ ? s_->counting : nullptr; }
QString SheetRows::countFailure() const { return s_ ? s_->countFailure : QString(); }
int SheetRows::FieldCount() const { return s_ ? int(s_->names.size()) : 0; }
QString SheetRows::fieldName(int column) const
{
    return s_ && column >= 0 && column < s_->names.size() ? s_->names[column] : QString();
}

const SheetRows::Page* SheetRows::page(int index) const
{
    auto& pages = s_->pages;
    const auto held = [&](int at) {
        return std::any_of(pages.begin(), pages.end(), [at](const auto& p) { return p.first == at; });
    };
    if (held(index))
        return keepPage(index);
    // The page is read by running the statement of the open again: the same text keeps the
    // same plan and so the same order, and rows of equal sort keys never move between pages.
    // Where no sort stands between the rows, the database skips to the page itself without
    // computing the rows before it; after a sort (whose window would be a different sort) the
    // rows before it are stepped past. Nothing stays pending between events, so the
    // connection's writes are never held up by a grid. The pages after it come along, for a
    // grid scrolled on.
    try {
        if (s_->onServer) {
            platform::data::ServerSession* srv = serverOf(conn_);
            if (!srv)
                return nullptr;
            std::vector<Page> read;
            int hidden = s_->hidden;
            readServerPages(*srv, s_->adapted, s_->params, qint64(kPagesPerRead) * kPageRows,
                            qint64(index) * kPageRows, nullptr, hidden, read);
            for (size_t k = 0; k < read.size(); ++k) {
                const int at = index + int(k);
                if (!held(at))
                    pages.emplace_back(at, std::move(read[k]));
            }
            return keepPage(index);
        }
        const int columns = int(s_->names.size());
        Statement q(handleOf(conn_), s_->adapted);
        const qint64 skip = qint64(index) * kPageRows;
        if (s_->byPosition) {
            bindWindow(q, s_->params, qint64(kPagesPerRead) * kPageRows, skip);
        } else {
            if (s_->windowed)
                bindWindow(q, s_->params, -1, 0);
            else
                q.bindAll(s_->params);
            for (qint64 i = 0; i < skip; ++i)
                if (!q.step())
                    return nullptr;
        }
        for (int k = 0; k < kPagesPerRead; ++k) {
            Page rows;
            rows.reserve(size_t(kPageRows) * columns);
            int r = 0;
            for (; r < kPageRows && q.step(); ++r)
                readRow(q, columns, rows);
            if (r == 0 && k > 0)
                break;
            if (!held(index + k))
                pages.emplace_back(index + k, std::move(rows));
            if (r < kPageRows)
                break;
        }
    } catch (const Failure&) {
        return nullptr;
    }
    return keepPage(index);
}

// The page asked for first; the oldest go when too many are kept.
const SheetRows::Page* SheetRows::keepPage(int index) const
{
    auto& pages = s_->pages;
    for (auto it = pages.begin(); it != pages.end(); ++it)
        if (it->first == index) {
            pages.splice(pages.begin(), pages, it);
            break;
        }
    while (int(pages.size()) > kKeptPages)
        pages.pop_back();
    if (pages.empty() || pages.front().first != index)
        return nullptr;
    return &pages.front().second;
}

QVariant SheetRows::value(int row, int column) const
{
    if (!s_ || row < 0 || row >= s_->count || column < 0 || column >= s_->names.size())
        return {};
    const Page* p = page(row / kPageRows);
    const size_t at = size_t(row % kPageRows) * s_->names.size() + column;
    return p && at < p->size() ? (*p)[at] : QVariant();
}

SheetModel::SheetModel(SheetRows& rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows)
{
    rows_.aboutToChange = [this] { beginResetModel(); };
    rows_.changed = [this] { endResetModel(); };
    // The grid grows to the count; fewer rows than were read (some deleted meanwhile) show anew.
    rows_.aboutToCount = [this](int known, int count) {
        resetOnCount_ = count < known;
        if (resetOnCount_)
            beginResetModel();
        else if (count > known)
            beginInsertRows({}, known, count - 1);
        growOnCount_ = count > known;
    };
    rows_.countCame = [this] {
        if (resetOnCount_)
            endResetModel();
        else if (growOnCount_)
            endInsertRows();
        resetOnCount_ = growOnCount_ = false;
        emit counted();
    };
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.rowsKnown();
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.FieldCount();
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return rows_.value(index.row(), index.column());
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return rows_.fieldName(section);
}

} // namespace platform::worksheet
