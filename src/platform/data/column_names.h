#pragma once
#include "platform/data/stores.h"

#include <QString>
#include <QStringList>

// The server folds every name it was not given quoted to lower case, so its result columns read
// "motor_no" where the files' read "motor_No": a grid's headings, an exported workbook's first
// row and a report's fields show the names as the files give them.
namespace platform::data {

// The names of a result of `sql` (the program's text, as the windows write it) on the files of
// `store`: as the text's own select list writes a name, else as the definition of the table or
// view it reads (db/) writes it; a name neither writes stays as the server gave it.
// A text that calls a procedure names its columns in the body: asRun, the text the server ran.
QStringList filesColumnNames(const QString& sql, const QStringList& serverNames, Store store,
                             const QString& asRun = {});

} // namespace platform::data
