#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

namespace testsupport {

// Cells of the first sheet of an .xlsx file, row by row; numbers as double, text as QString,
// empty cells as an invalid QVariant. Also tells whether the sheet is right to left.
struct Sheet {
    QVector<QVector<QVariant>> rows;
    bool rightToLeft = false;
};

Sheet readXlsx(const QString& path);

} // namespace testsupport
