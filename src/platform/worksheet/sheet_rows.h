#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

#include <list>
#include <memory>
#include <unordered_map>

namespace platform::data {
class Connection;
class ServerSession;
}

namespace platform::worksheet {

class RowCount;

// A worksheet's record set for a grid over a view of any size: Open runs the query once and
// keeps its first page; where there are more rows they are counted after it, on another thread
// (RowCount), and the grid grows to the count when it comes. Other pages are read when the grid
// scrolls to them (the same statement, skipping to them) and only a bounded number of pages is
// kept. A failed Open throws platform::Failure and leaves the rows of the last successful one
// in place.
class SheetRows {
public:
    static constexpr int kPageRows = 128;
    static constexpr int kKeptPages = 48;
    static constexpr int kPagesPerRead = 4;

    SheetRows();
    ~SheetRows();

    void setConnection(platform::data::Connection* conn) { conn_ = conn; }
    // `unordered`, when given, is the same query without its ORDER BY: the rows are counted on it,
    // which the database answers without computing any column nobody reads.
    void Open(const QString& sql, const QString& unordered = {});
    void Close();
    bool isOpen() const;
    QString Source() const; // the text last opened, "" before any

    // Waits for the count when it has not come yet; throws when it failed.
    int RecordCount() const;
    // The count once it has come; before it, the rows read.
    int rowsKnown() const;
    // The count on its way: null once it has come, or when the open knew it.
    std::shared_ptr<RowCount> pendingCount() const;
    QString countFailure() const; // the store's message when the count failed
    int FieldCount() const;
    QString fieldName(int column) const;
    // Reads the page holding the row when it is not in hand; a page that cannot be read shows
    // as empty cells.
    QVariant value(int row, int column) const;

    // Called around every change of the rows (the grid model resets on them).
    std::function<void()> aboutToChange, changed;
    // Called around the count's coming in place of the rows known before it; only the second
    // when the count failed.
    std::function<void(int known, int count)> aboutToCount;
    std::function<void()> countCame;

private:
    struct State;
    using Page = std::vector<QVariant>; // kPageRows x columns, row major
    const Page* page(int index) const;
    const Page* keepPage(int index) const;
    // The rows of an open (none after a close) in place of the last ones, inside the two calls.
    void replace(std::shared_ptr<State> next);
    void openOnServer(platform::data::ServerSession& srv, const QString& sql, const QString& unordered);
    // The rows of `sql` counted for the open `next`: the count still on its way for the same
    // text is taken over, else one is started.
    void countAfter(State& next, const QString& sql);
    void counted(const std::weak_ptr<State>& of);
    void takeCount(State& st) const; // the count done, in place of the rows read
    std::shared_ptr<State> s_;
    QString sourceAfterClose_;
    platform::data::Connection* conn_ = nullptr;
};

// The statement that reads a window of an adapted SELECT on the server, its bounds bound as the
// two parameters after the query's own `params`; `hidden` is -2 where a "rowid" among the
// result's columns is the one a view's "*" brings and no column of the sheet. Exposed for tests.
struct ServerWindow {
    QString statement;
    int hidden = -1;
};
ServerWindow serverWindow(platform::data::ServerSession& srv, const QString& adapted, int params);

// The grid's model over SheetRows: the header shows the field names; cells are read-only.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(SheetRows& rows, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void counted(); // the rows' count came, or failed

private:
    SheetRows& rows_;
    bool resetOnCount_ = false, growOnCount_ = false;
};

} // namespace platform::worksheet
