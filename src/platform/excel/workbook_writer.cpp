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
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss"));
    return v.toString();
}

} // namespace

void writeWorkbook(const QString& path, const Table& table, const Progress& progress)
{
    if (table.rowCount + 1 > kMaxRows)
        throw Failure(QStringLiteral("too many rows for one sheet: %1").arg(table.rowCount));
    const QByteArray file = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows are written in order; keeps big exports small
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        throw Failure(QStringLiteral("cannot create workbook %1").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_right_to_left(sheet);

    lxw_error err = LXW_NO_ERROR;
    auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR)
            err = e;
    };
    lxw_format* headerFormat = nullptr;
    if (table.headerBold || table.headerSize > 0) {
        headerFormat = workbook_add_format(book);
        if (table.headerBold)
            format_set_bold(headerFormat);
        if (table.headerSize > 0)
            format_set_font_size(headerFormat, table.headerSize);
    }
    for (int c = 0; c < table.header.size(); ++c)
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), table.header[c].toUtf8().constData(), headerFormat));

    for (int r = 0; r < table.rowCount && err == LXW_NO_ERROR; ++r) {
        for (int c = 0; c < table.header.size(); ++c) {
            const QVariant v = table.value(r, c);
            if (!v.isValid() || v.isNull())
                continue;
            if (isNumber(v))
                check(worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), nullptr));
            else {
                const QString text = cellText(v);
                if (!text.isEmpty())
                    check(worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                                 text.toUtf8().constData(), nullptr));
            }
        }
        if (progress)
            progress(r + 1, table.rowCount);
    }
    const lxw_error closeErr = workbook_close(book);
    if (err == LXW_NO_ERROR)
        err = closeErr;
    if (err != LXW_NO_ERROR) {
        QFile::remove(path);
        throw Failure(QStringLiteral("cannot write workbook %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
    }
}

} // namespace platform::excel
