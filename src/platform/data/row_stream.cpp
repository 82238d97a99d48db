#include "platform/data/row_stream.h"
#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"

namespace platform::data {

RowStream::RowStream(Connection& conn, const QString& sql) : session_(conn.session())
{
    rows_ = detail::backendOf(session_.get()).rows(sql, session_->store);
}

RowStream::~RowStream() = default;

qint64 RowStream::countRows(Connection& conn, const QString& sql)
{
    return detail::backendOf(conn.session().get()).countRows(sql);
}

int RowStream::fieldCount() const { return int(rows_->names().size()); }
const QStringList& RowStream::fieldNames() const { return rows_->names(); }

bool RowStream::next()
{
    detail::backendOf(session_.get()); // closed under the stream
    return rows_->next();
}

static_assert(int(RowStream::Kind::Blob) == int(detail::Cells::Kind::Blob));
RowStream::Kind RowStream::kind(int column) const { return Kind(rows_->row().kind(column)); }
double RowStream::number(int column) const { return rows_->row().real(column); }
const char* RowStream::text(int column) const { return rows_->row().text(column); }
QVariant RowStream::value(int column) const { return rows_->row().value(column); }

} // namespace platform::data
