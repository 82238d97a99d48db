#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace platform::data {

class Connection;
namespace detail {
class RowCursor;
struct Session;
} // namespace detail

// A query read once from the first row to the last, holding nothing but the row at hand: for
// writing a whole register out, where a record set would hold every row. The text goes through
// the same adapter and index narrowing as a record set's, and its fields carry the same names.
// Every failure throws platform::Failure.
class RowStream {
public:
    RowStream(Connection& conn, const QString& sql);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // The rows the query gives, counted by the database without fetching them.
    static qint64 countRows(Connection& conn, const QString& sql);

    int fieldCount() const;
    const QStringList& fieldNames() const;

    bool next(); // to the next row; false after the last

    // The current row's value as the database gives it: no copy is made for text.
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind(int column) const;
    double number(int column) const;
    const char* text(int column) const; // UTF-8, NUL-terminated, valid until next()
    QVariant value(int column) const;

private:
    std::shared_ptr<detail::Session> session_;
    std::unique_ptr<detail::RowCursor> rows_;
};

} // namespace platform::data
