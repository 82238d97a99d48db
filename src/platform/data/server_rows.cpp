// Reading a result's cells as libpq holds them: each column's type found once, numbers
// parsed in place.
#include "platform/data/server_session.h"
#include "platform/core/failure.h"
#include "platform/core/money.h"

#include <libpq-fe.h>

#include <charconv>

namespace platform::data {

namespace {

// Type oids of pg_type that read back as numbers; everything else reads as text.
enum : Oid { kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700 };

// How a column's texts read, from its type.
enum ColumnType : quint8 { ColInteger, ColNumeric, ColReal, ColBool, ColText };

ColumnType columnType(Oid type)
{
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
        return ColInteger;
    case kNumeric:
        return ColNumeric;
    case kFloat4:
    case kFloat8:
        return ColReal;
    case kBool:
        return ColBool;
    default:
        return ColText;
    }
}

qint64 wholeNumber(const char* v, int n, bool* ok)
{
    qint64 x = 0;
    const auto [end, ec] = std::from_chars(v, v + n, x);
    *ok = ec == std::errc() && end == v + n;
    return x;
}

double realNumber(const char* v, int n)
{
    double x = 0;
    const auto [end, ec] = std::from_chars(v, v + n, x);
    if (ec == std::errc() && end == v + n)
        return x;
    return QByteArray(v, n).toDouble(); // NaN, Infinity: the server's spellings
}

} // namespace

ServerRows::~ServerRows()
{
    if (r_)
        PQclear(r_);
}

ServerRows::ServerRows(ServerRows&& other) noexcept
    : r_(std::exchange(other.r_, nullptr)), types_(std::move(other.types_))
{
}

ServerRows& ServerRows::operator=(ServerRows&& other) noexcept
{
    if (this != &other) {
        if (r_)
            PQclear(r_);
        r_ = std::exchange(other.r_, nullptr);
        types_ = std::move(other.types_);
    }
    return *this;
}

void ServerRows::take(PGresult* r)
{
    if (r_)
        PQclear(r_);
    r_ = r;
    const int n = r ? PQnfields(r) : 0;
    if (int(types_.size()) == n)
        return; // the next row of the same statement: the same columns
    types_.resize(n);
    for (int c = 0; c < n; ++c)
        types_[c] = columnType(PQftype(r, c));
}

int ServerRows::rows() const { return r_ ? PQntuples(r_) : 0; }

QString ServerRows::name(int column) const { return QString::fromUtf8(PQfname(r_, column)); }

ServerRows::Kind ServerRows::kind(int row, int column) const
{
    if (PQgetisnull(r_, row, column))
        return Kind::Null;
    switch (types_[column]) {
    case ColInteger:
    case ColBool:
        return Kind::Integer;
    case ColReal:
        return Kind::Real;
    case ColNumeric: {
        // A sum of whole numbers is a whole number, as on the files, and one past 64 bits is
        // the files' overflow, not a rounded figure.
        const char* v = PQgetvalue(r_, row, column);
        const int n = PQgetlength(r_, row, column);
        if (std::memchr(v, '.', n) || std::memchr(v, 'e', n) || std::memchr(v, 'N', n))
            return Kind::Real;
        bool whole = false;
        wholeNumber(v, n, &whole);
        if (!whole)
            throw SumTooLarge();
        return Kind::Integer;
    }
    default:
        return Kind::Text;
    }
}

qint64 ServerRows::integer(int row, int column) const
{
    const char* v = PQgetvalue(r_, row, column);
    if (types_[column] == ColBool)
        return v[0] == 't' ? 1 : 0; // a flag reads 0/1, as on the file store
    bool ok = false;
    return wholeNumber(v, PQgetlength(r_, row, column), &ok);
}

double ServerRows::real(int row, int column) const
{
    if (types_[column] == ColInteger || types_[column] == ColBool)
        return double(integer(row, column));
    return realNumber(PQgetvalue(r_, row, column), PQgetlength(r_, row, column));
}

const char* ServerRows::text(int row, int column) const { return PQgetvalue(r_, row, column); }

int ServerRows::length(int row, int column) const { return PQgetlength(r_, row, column); }

// The server writes a whole number as QString::number does: digits, a minus before a negative one.
bool ServerRows::spelledAsValue(int column) const
{
    return types_[column] == ColInteger || types_[column] == ColText;
}

QVariant ServerRows::value(int row, int column) const
{
    switch (kind(row, column)) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return qlonglong(integer(row, column));
    case Kind::Real:
        return real(row, column);
    case Kind::Text:
        break;
    }
    return QString::fromUtf8(text(row, column), length(row, column));
}

} // namespace platform::data
