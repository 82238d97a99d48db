/*
 * Unpacks a whole workbook into memory with libarchive and walks two of its XML parts with a
 * stream reader, giving tests plain values to compare. The shared strings are read first, because
 * cells of type s hold only an index into them. Each cell is then placed by its own reference, not
 * by its order in the XML.
 */
#include "support/xlsx_reader.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace testsupport {

namespace {

QMap<QString, QByteArray> unzip(const QString& path)
{
    QMap<QString, QByteArray> files;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) != ARCHIVE_OK) {
        archive_read_free(a);
        throw std::runtime_error("not a zip file: " + path.toStdString());
    }
    archive_entry* entry = nullptr;
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        QByteArray data;
        char buf[8192];
        la_ssize_t n;
        while ((n = archive_read_data(a, buf, sizeof buf)) > 0)
            data.append(buf, int(n));
        files.insert(QString::fromUtf8(archive_entry_pathname(entry)), data);
    }
    archive_read_free(a);
    return files;
}

// Reads the leading letters as a base-26 number with A as 1, then subtracts 1 for a zero-based
// index: AB12 gives 1 * 26 + 2 - 1 = 27. Expects capital Latin letters.
int columnIndex(const QString& ref)
{
    int col = 0;
    for (QChar c : ref) {
        if (!c.isLetter())
            break;
        col = col * 26 + (c.toLatin1() - 'A' + 1);
    }
    return col - 1;
}

// Skips the letters and makes the one-based number zero-based: AB12 gives 11.
int rowIndex(const QString& ref)
{
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    return ref.mid(i).toInt() - 1;
}

} // namespace

Sheet readXlsx(const QString& path)
{
    const auto files = unzip(path);
    QStringList shared;
    {
        QXmlStreamReader x(files.value(QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inSi) {
                // One si may hold several t elements, one for each formatted run; joining them
                // keeps one list entry per si, which the cells' indexes rely on.
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                shared << current;
                inSi = false;
            }
        }
    }
    Sheet sheet;
    QXmlStreamReader x(files.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"sheetView") {
            sheet.rightToLeft = x.attributes().value(QStringLiteral("rightToLeft")) == u"1";
        } else if (x.name() == u"c") {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            type = x.attributes().value(QStringLiteral("t")).toString();
            const int r = rowIndex(ref), c = columnIndex(ref);
            QVariant value;
            // Runs to the cell's end tag, or stops early on broken XML. A cell with neither v nor
            // t keeps the invalid QVariant.
            while (!(x.isEndElement() && x.name() == u"c") && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"v") {
                    const QString t = x.readElementText();
                    if (type == u"s")
                        value = shared.value(t.toInt());
                    else if (type == u"str")
                        value = t;
                    else
                        value = t.toDouble();
                } else if (x.isStartElement() && x.name() == u"t") {
                    value = x.readElementText(); // inline string
                }
            }
            // Pads rows and cells the XML leaves out: if C2 comes first, row 0 is empty and row 1
            // starts with two invalid values.
            while (sheet.rows.size() <= r)
                sheet.rows.append(QVector<QVariant>());
            auto& row = sheet.rows[r];
            while (row.size() <= c)
                row.append(QVariant());
            row[c] = value;
        }
    }
    return sheet;
}

} // namespace testsupport
