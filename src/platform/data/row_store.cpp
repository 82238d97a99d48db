/*
 * Keeps a table of typed cells in memory that is carved off large regions and released only as a
 * whole. reset() fixes the column count and must come before the first appendRow(); the setters or
 * read() then fill the row, and get() turns a cell back into a QVariant. Cell blocks and text
 * chunks both come from take(), while texts and blobs go through storeBytes() and are found again
 * by bytesAt(). Overwriting a text leaves its old bytes in place until the next reset(). Row and
 * column numbers are not checked.
 */
#include "platform/data/row_store.h"

#include <sqlite3.h>

#include <sys/mman.h>

#include <bit>
#include <cstring>
#include <new>
#include <utility>

namespace platform::data::detail {

namespace {
// Tells how the payload is read: the value itself, a double's bits, or the place storeBytes()
// returned for a text or blob.
enum Cell : quint8 { CellNull, CellInt, CellReal, CellText, CellBlob };
}

RowStore::Region::Region(qsizetype bytes, bool huge)
{
    constexpr qsizetype kHuge = 2 << 20;
    if (huge) {
        // Mapped a huge page larger, so that a whole number of them lie aligned inside.
        mapped = (bytes + kHuge - 1) / kHuge * kHuge + kHuge;
        void* m = ::mmap(nullptr, size_t(mapped), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::bad_alloc();
        base = static_cast<char*>(m);
        // Rounds up to the next 2 MiB boundary. A 64 MiB request maps 66 MiB; if base lies 1 MiB
        // past a boundary, data starts 1 MiB in and 65 MiB stay usable.
        data = reinterpret_cast<char*>((reinterpret_cast<quintptr>(base) + kHuge - 1) & ~quintptr(kHuge - 1));
        size = mapped - (data - base);
        ::madvise(data, size_t(size), MADV_HUGEPAGE);
    } else {
        base = data = new char[size_t(bytes)];
        size = bytes;
    }
}

RowStore::Region::~Region()
{
    // The mapping is released by base and its full length, not by the aligned data pointer.
    if (mapped)
        ::munmap(base, size_t(mapped));
    else
        delete[] base;
}

// Lets the vector of regions grow: the source is left with nothing to free, and the memory itself
// stays put, so pointers held in blocks_, chunks_ and free_ remain valid.
RowStore::Region::Region(Region&& other) noexcept
    : base(std::exchange(other.base, nullptr)), mapped(std::exchange(other.mapped, 0)), data(other.data), size(other.size)
{
}

char* RowStore::take(qsizetype bytes)
{
    // Rounds up to a multiple of 8 (13 becomes 16), so the next piece is aligned for quint64
    // payloads.
    bytes = (bytes + 7) & ~qsizetype(7);
    if (bytes > left_) {
        const bool first = regions_.empty();
        // A request larger than the usual region gets a region of its own size or more. What was
        // left of the previous region is given up.
        regions_.emplace_back(qMax(bytes, first ? kFirstRegionBytes : kRegionBytes), !first);
        free_ = regions_.back().data;
        left_ = regions_.back().size;
    }
    char* at = free_;
    free_ += bytes;
    left_ -= bytes;
    return at;
}

void RowStore::reset(int columns)
{
    columns_ = columns;
    rows_ = 0;
    blocks_.clear();
    chunks_.clear();
    regions_.clear();
    free_ = nullptr;
    left_ = 0;
    // Counts as full while there is no chunk, so the first storeBytes() makes one before it uses
    // chunks_.back().
    chunkUsed_ = kChunkBytes;
}

int RowStore::appendRow(bool nulls)
{
    const int row = rows_;
    // Row 2047 still lies in block 0, row 2048 needs block 1. After removeLastRow() the block is
    // already there and is used again.
    if (row / kBlockRows >= int(blocks_.size())) {
        const qsizetype cells = qsizetype(kBlockRows) * qMax(columns_, 1);
        quint64* payload = reinterpret_cast<quint64*>(take(cells * qsizetype(sizeof(quint64))));
        blocks_.push_back({reinterpret_cast<quint8*>(take(cells)), payload});
    }
    ++rows_;
    // Without this the cells hold whatever the memory held, so each must be set before get() reads
    // it.
    if (nulls) {
        Block& b = blocks_[row / kBlockRows];
        const qsizetype base = qsizetype(row % kBlockRows) * columns_;
        std::memset(b.types + base, CellNull, columns_);
        std::memset(b.payload + base, 0, sizeof(quint64) * columns_);
    }
    return row;
}

void RowStore::removeLastRow()
{
    if (rows_ > 0)
        --rows_;
}

quint64 RowStore::storeBytes(const char* data, qsizetype n)
{
    // Length first, seven bits a byte: one byte for any text under 128 bytes.
    char prefix[10];
    int p = 0;
    quint64 len = quint64(n);
    // A length of 300 becomes the bytes 0xAC 0x02: the low seven bits with the continue bit, then
    // 2. Length 0 still writes one byte.
    do {
        prefix[p++] = char((len & 0x7f) | (len > 0x7f ? 0x80 : 0));
        len >>= 7;
    } while (len);
    const qsizetype need = p + n;
    if (chunkUsed_ + need > kChunkBytes) {
        // A text too big for a chunk gets one of its own.
        chunks_.push_back(take(qMax(need, kChunkBytes)));
        chunkUsed_ = 0;
    }
    char* base = chunks_.back() + chunkUsed_;
    std::memcpy(base, prefix, p);
    // An empty value may come with a null pointer, which memcpy must not be given.
    if (n)
        std::memcpy(base + p, data, n);
    // Offset 5 in chunk 2 gives 0x200000005. Offsets stay within 1 MiB, so they fit the low half.
    const quint64 where = (quint64(chunks_.size() - 1) << 32) | quint64(chunkUsed_);
    chunkUsed_ += need;
    if (need > kChunkBytes)
        chunkUsed_ = kChunkBytes; // nothing else goes into an oversized chunk
    return where;
}

// The view points into the chunk itself and is good only until reset(); get() copies out of it.
QByteArrayView RowStore::bytesAt(quint64 where) const
{
    const char* s = chunks_[where >> 32] + (where & 0xffffffffu);
    quint64 len = 0;
    int shift = 0;
    quint8 b;
    do {
        b = quint8(*s++);
        len |= quint64(b & 0x7f) << shift;
        shift += 7;
    } while (b & 0x80);
    return QByteArrayView(s, qsizetype(len));
}

QVariant RowStore::get(int row, int column) const
{
    const qsizetype k = qsizetype(row % kBlockRows) * columns_ + column;
    const Block& b = blocks_[row / kBlockRows];
    const quint64 p = b.payload[k];
    switch (b.types[k]) {
    case CellInt:
        return QVariant(qlonglong(p));
    case CellReal:
        return QVariant(std::bit_cast<double>(p));
    case CellText: {
        const QByteArrayView v = bytesAt(p);
        return QVariant(QString::fromUtf8(v.data(), v.size()));
    }
    case CellBlob:
        return QVariant(bytesAt(p).toByteArray());
    default:
        return QVariant();
    }
}

void RowStore::set(int row, int column, const QVariant& v)
{
    if (v.isNull())
        return setNull(row, column);
    // Integer types and bool share one cell type, so true comes back as the integer 1. Types not
    // listed are kept as their toString() text.
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return setInteger(row, column, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return setReal(row, column, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        type(row, column) = CellBlob;
        payload(row, column) = storeBytes(b.constData(), b.size());
        return;
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        return setText(row, column, u.constData(), u.size());
    }
    }
}

void RowStore::setNull(int row, int column)
{
    type(row, column) = CellNull;
    payload(row, column) = 0;
}

void RowStore::setInteger(int row, int column, qint64 value)
{
    type(row, column) = CellInt;
    payload(row, column) = quint64(value);
}

void RowStore::setReal(int row, int column, double value)
{
    type(row, column) = CellReal;
    payload(row, column) = std::bit_cast<quint64>(value);
}

void RowStore::setText(int row, int column, const char* utf8, qsizetype size)
{
    type(row, column) = CellText;
    payload(row, column) = storeBytes(utf8, size);
}

// The row must exist already; each of its cells is overwritten. With first = 1 and three columns,
// statement columns 1 to 3 fill cells 0 to 2.
void RowStore::read(int row, sqlite3_stmt* st, int first)
{
    // One value a cell, read through the value calls: each column call takes the connection's
    // lock again and costs more than the cell itself (the caller holds that lock for the rows).
    Block& b = blocks_[row / kBlockRows];
    const qsizetype base = qsizetype(row % kBlockRows) * columns_;
    for (int c = 0; c < columns_; ++c) {
        sqlite3_value* v = sqlite3_column_value(st, c + first);
        quint8& t = b.types[base + c];
        quint64& p = b.payload[base + c];
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            t = CellInt;
            p = quint64(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            t = CellReal;
            p = std::bit_cast<quint64>(sqlite3_value_double(v));
            break;
        case SQLITE_TEXT: {
            // The text is asked for before its byte count, since this call may convert the value
            // to UTF-8 and change its length.
            const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
            t = CellText;
            p = storeBytes(s, sqlite3_value_bytes(v));
            break;
        }
        case SQLITE_BLOB: {
            // SQLite gives a null pointer for an empty blob; storeBytes() then writes just the
            // length.
            const char* s = static_cast<const char*>(sqlite3_value_blob(v));
            t = CellBlob;
            p = storeBytes(s, sqlite3_value_bytes(v));
            break;
        }
        default:
            t = CellNull;
            p = 0;
            break;
        }
    }
}

} // namespace platform::data::detail
