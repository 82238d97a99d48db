#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::data {
class Connection;
}

// The transfer file that carries production and buyer rows to another site: an SQLite file with
// the tables daily_make and buy, laid out column for column as this site's tables, marked as a
// transfer file of a format version so that the receiving side can refuse anything else.
namespace backup {

inline constexpr int kTransferFormat = 1;

// Where the files live under the data folder: the file made here (database/Reror_temp.sqlite),
// the files received (HyperTerminal, as the receiving window opens it) and the processed files
// filed away (database/Recived).
QString transferPath();
QString incomingFolder();
QString receivedFolder();
// The file-name pattern of a received file; letter case is ignored.
inline const QString kReceivedPattern = QStringLiteral("reror_temp*.sqlite");

// The name a processed file is filed under: "reror_temp", the eight Persian date digits, "_",
// six digits of the time of day, ".sqlite".
QString filedName(const QString& persianDate, const QString& time24);

// Told after each row: the row's number (1-based) and the number of rows of its phase.
using Progress = std::function<void(int row, int rows)>;

struct Counts {
    int production = 0;
    int buyers = 0;
};

// Writes the transfer file at `path`: every daily_make row whose make_date lies between the
// bounds (inclusive, compared as text) and every buy row, read through `source` in one read.
// The file is built under a temporary name beside `path` and renamed over it only when whole.
// Throws platform::Failure with the reason; `path` is then as it was.
Counts writeTransferFile(platform::data::Connection& source, const QString& path, const QString& fromDate,
                         const QString& toDate, const Progress& progress = {});

// A received transfer file, open for reading until close() or the object's end.
class ReceivedFile {
public:
    // Throws platform::Failure with the notice to show when the file is no transfer file, is
    // damaged or cut short, or was made by a newer version of the program.
    explicit ReceivedFile(const QString& path);
    ~ReceivedFile();
    ReceivedFile(const ReceivedFile&) = delete;
    ReceivedFile& operator=(const ReceivedFile&) = delete;

    QString path() const { return path_; }
    // The production rows of one date ("" for all).
    int productionRows(const QString& date = {}) const;
    int buyerRows() const;
    // Every production date of the file once, in ascending text order.
    QStringList productionDates() const;

    // The row being merged: its production date (null for a buyer row without one) and document.
    using RowShown = std::function<void(const QVariant& makeDate, const QVariant& docNo)>;

    // Merges the file into the stores through `target`: each production row of `date` (all when
    // "") is written over the row with the same engine, frame and document numbers, or added;
    // each buyer row over the row with the same document number, or added. Columns go by
    // position. All in one transaction: on any failure nothing is written and it throws.
    Counts mergeInto(platform::data::Connection& target, const QString& date, const RowShown& shown = {},
                     const Progress& production = {}, const Progress& buyers = {});

    void close();

private:
    struct Impl;
    QString path_;
    std::unique_ptr<Impl> d_;
};

} // namespace backup
