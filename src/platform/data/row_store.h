#pragma once
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace platform::data::detail {

// The rows of a record set, compactly: per cell one type byte and eight bytes of payload (the
// integer, the double's bits, or where its text lies), texts as UTF-8 in shared chunks. Rows
// live in fixed blocks, so growing never copies what is already stored.
class RowStore {
public:
    void reset(int columns);
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    int appendRow(bool nulls = true); // a row of NULLs, or left unset for read() to fill
    void removeLastRow();
    QVariant get(int row, int column) const;
    void set(int row, int column, const QVariant& value);
    // A cell as the server gives it, with no QVariant made for it.
    void setNull(int row, int column);
    void setInteger(int row, int column, qint64 value);
    void setReal(int row, int column, double value);
    void setText(int row, int column, const char* utf8, qsizetype size);
    // Reads the statement's current row, its columns from `first` on.
    void read(int row, sqlite3_stmt* st, int first);

private:
    static constexpr int kBlockRows = 2048;
    static constexpr qsizetype kChunkBytes = 1 << 20;

    struct Block {
        quint8* types;
        quint64* payload;
    };
    // Memory the set takes and gives back whole: the first region from the heap, the rest in
    // regions that the system may back with huge pages (a register read whole fills hundreds of
    // megabytes, and every small page of it costs a fault).
    struct Region {
        Region(qsizetype bytes, bool huge);
        ~Region();
        Region(Region&& other) noexcept;
        Region(const Region&) = delete;
        Region& operator=(const Region&) = delete;
        Region& operator=(Region&&) = delete;
        char* base = nullptr; // of the mapping, or the heap's block
        qsizetype mapped = 0; // 0: from the heap
        char* data = nullptr;
        qsizetype size = 0;
    };
    static constexpr qsizetype kFirstRegionBytes = 4 << 20;
    static constexpr qsizetype kRegionBytes = 64 << 20;
    char* take(qsizetype bytes);
    quint8& type(int row, int column)
    {
        return blocks_[row / kBlockRows].types[qsizetype(row % kBlockRows) * columns_ + column];
    }
    quint64& payload(int row, int column)
    {
        return blocks_[row / kBlockRows].payload[qsizetype(row % kBlockRows) * columns_ + column];
    }
    quint64 storeBytes(const char* data, qsizetype n); // (chunk << 32) | offset
    QByteArrayView bytesAt(quint64 where) const;

    int columns_ = 0;
    int rows_ = 0;
    std::vector<Block> blocks_;
    std::vector<char*> chunks_;
    std::vector<Region> regions_;
    char* free_ = nullptr; // what is left of the last region
    qsizetype left_ = 0;
    qsizetype chunkUsed_ = kChunkBytes; // of the last chunk
};

} // namespace platform::data::detail
