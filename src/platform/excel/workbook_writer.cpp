/*
 * Streams a table into one worksheet through libxlsxwriter. Cells go to the library at the current
 * row, endRow() moves that row down, and finish() closes the workbook, which writes the file out.
 * Library errors are noted as cells are written and thrown only after the header, at the end of a
 * row or in finish(), and the file is then removed. writeWorkbook drives the same writer from a
 * Table.
 */
#include "platform/excel/workbook_writer.h"
#include "platform/core/failure.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace platform::excel {

namespace {

constexpr int kMaxRows = 1048576; // rows on one sheet, header included

// Bool is not in the list, so it takes the text path and cellText prints it as True or False.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString cellText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("M/d/yyyy"));
    // Without an AM/PM mark h runs from 0 to 23: five past two in the afternoon of 7 March 2024
    // gives 3/7/2024 14:05:00.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss"));
    return v.toString();
}

} // namespace

struct SheetWriter::Impl {
    QString path;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_error err = LXW_NO_ERROR;
    lxw_row_t row = 1; // the row being written; the header is row 0
    bool finished = false;

    // Keeps the first error, so the message thrown later names what went wrong first.
    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR)
            err = e;
    }
    // Cleans up by itself because the constructor calls it too, and a constructor that throws gets
    // no destructor call. Setting finished keeps the destructor, where it does run, from closing
    // the freed workbook again. Closing writes the file, so the removal comes after it.
    void fail()
    {
        const lxw_error e = err;
        finished = true;
        workbook_close(book);
        QFile::remove(path);
        throw Failure(QStringLiteral("cannot write workbook %1: %2").arg(path, QString::fromUtf8(lxw_strerror(e))));
    }
};

SheetWriter::SheetWriter(const QString& path, const QStringList& header, bool headerBold, double headerSize)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one is started, so cells cannot go back to an
    // earlier row.
    options.constant_memory = LXW_TRUE; // rows are written in order; keeps big exports small
    options.tmpdir = const_cast<char*>(tmp.constData());
    d->book = workbook_new_opt(file.constData(), &options);
    if (!d->book)
        throw Failure(QStringLiteral("cannot create workbook %1").arg(path));
    d->sheet = workbook_add_worksheet(d->book, nullptr);
    worksheet_right_to_left(d->sheet);
    lxw_format* headerFormat = nullptr;
    if (headerBold || headerSize > 0) {
        headerFormat = workbook_add_format(d->book);
        if (headerBold)
            format_set_bold(headerFormat);
        if (headerSize > 0)
            format_set_font_size(headerFormat, headerSize);
    }
    for (int c = 0; c < header.size(); ++c)
        d->check(worksheet_write_string(d->sheet, 0, lxw_col_t(c), header[c].toUtf8().constData(), headerFormat));
    if (d->err != LXW_NO_ERROR)
        d->fail();
}

SheetWriter::~SheetWriter()
{
    if (!d->finished) {
        workbook_close(d->book);
        QFile::remove(d->path);
    }
}

void SheetWriter::number(int column, double value)
{
    d->check(worksheet_write_number(d->sheet, d->row, lxw_col_t(column), value, nullptr));
}

void SheetWriter::text(int column, const char* utf8)
{
    if (utf8 && *utf8)
        d->check(worksheet_write_string(d->sheet, d->row, lxw_col_t(column), utf8, nullptr));
}

void SheetWriter::value(int column, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return;
    // The temporary UTF-8 bytes live until the whole call ends, so text() can read the pointer.
    if (isNumber(v))
        number(column, v.toDouble());
    else
        text(column, cellText(v).toUtf8().constData());
}

void SheetWriter::endRow()
{
    if (d->err != LXW_NO_ERROR)
        d->fail();
    // Rows count from 0, so the last valid one is 1048575. Cells written past it have already
    // noted an error above; this test catches a row whose cells were all empty.
    if (d->row >= lxw_row_t(kMaxRows)) { // the row just ended lies past the sheet's last
        d->err = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
        d->fail();
    }
    ++d->row;
}

// The row starts at 1 and moves only in endRow(), so cells of an unended row are not counted:
// after two ended rows it is 3 and the result 2.
int SheetWriter::rowsWritten() const { return int(d->row) - 1; }

void SheetWriter::finish()
{
    if (d->err != LXW_NO_ERROR)
        d->fail();
    const lxw_error closeErr = workbook_close(d->book);
    d->finished = true;
    if (closeErr != LXW_NO_ERROR) {
        QFile::remove(d->path);
        throw Failure(QStringLiteral("cannot write workbook %1: %2").arg(d->path, QString::fromUtf8(lxw_strerror(closeErr))));
    }
}

void writeWorkbook(const QString& path, const Table& table, const Progress& progress)
{
    // Checked before the writer exists, so a table that is too long leaves the file at path
    // untouched: 1048575 rows and the header still fit, 1048576 do not.
    if (table.rowCount + 1 > kMaxRows)
        throw Failure(QStringLiteral("too many rows for one sheet: %1").arg(table.rowCount));
    // If a callback of the table or the progress throws, this writer is destroyed unfinished and
    // removes the file.
    SheetWriter sheet(path, table.header, table.headerBold, table.headerSize);
    for (int r = 0; r < table.rowCount; ++r) {
        for (int c = 0; c < table.header.size(); ++c)
            sheet.value(c, table.value(r, c));
        sheet.endRow();
        if (progress)
            progress(r + 1, table.rowCount);
    }
    sheet.finish();
}

} // namespace platform::excel
