#pragma once
#include "platform/data/server_session.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <QByteArray>
#include <QVariantList>

#include <memory>

namespace platform::data {

class Connection;
class ServerSession;
namespace detail {
class Statement;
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

    int fieldCount() const { return int(names_.size()); }
    const QStringList& fieldNames() const { return names_; }

    bool next(); // to the next row; false after the last

    // The current row's value as the database gives it: on the files no copy is made for text.
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind(int column) const;
    double number(int column) const;
    const char* text(int column) const; // UTF-8, NUL-terminated, valid until next()
    QVariant value(int column) const;

private:
    bool fetchFromServer();
    ServerSession* server() const;

    std::shared_ptr<detail::Session> session_;
    // On the server: a cursor read a batch at a time, the batch's rows and the current one.
    bool onServer_ = false;
    bool ownTransaction_ = false; // the cursor's transaction is the stream's own
    bool cursorOpen_ = false;
    ServerRows batch_;
    int current_ = -1; // the batch's row at hand
    mutable std::vector<QByteArray> texts_; // the current row's numbers as texts, kept until next()
    std::vector<int> shown_;         // the cursor's columns that are the query's own
    std::unique_ptr<detail::Statement> st_;
    QStringList names_;
    int hidden_ = 0; // a rowid read first for the order
};

} // namespace platform::data
