#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace platform::excel {

// What a workbook is written from: a header of field names and rows read by position.
struct Table {
    QStringList header;
    int rowCount = 0;
    std::function<QVariant(int row, int column)> value;
    bool headerBold = false;
    double headerSize = 0; // points; 0 keeps the sheet's default
};

// Progress after each row written (rows done, rows in all).
using Progress = std::function<void(int done, int total)>;

// Writes one right-to-left sheet: the header row, then one row per record. Text stays text
// (leading zeros kept), numbers stay numbers, NULL is an empty cell. Throws platform::Failure
// when the file cannot be written; a partly written file is removed.
void writeWorkbook(const QString& path, const Table& table, const Progress& progress = {});

// The same sheet written row by row as the rows come, holding none of them: cells of a row are
// given in any order, then endRow(). Nothing is left behind by a writer that is not finished
// (an error, or one given up): its file is removed. Throws platform::Failure.
class SheetWriter {
public:
    SheetWriter(const QString& path, const QStringList& header, bool headerBold = false, double headerSize = 0);
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    void number(int column, double value);
    void text(int column, const char* utf8); // NUL-terminated; an empty text leaves the cell empty
    void value(int column, const QVariant& v); // a number, a text, or nothing for NULL
    void endRow();                              // throws when the sheet has no row left
    int rowsWritten() const;                    // records, header not counted
    void finish();                              // writes the file out

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform::excel
