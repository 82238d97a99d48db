#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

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

} // namespace platform::excel
