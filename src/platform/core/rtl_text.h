#pragma once
#include <QString>

namespace platform {

// The text in the order it shows right to left. A Persian line that starts with its period or
// colon (".احتراما ...", ":تاريخ") was written for a left-to-right box, where that mark stands at
// the line's left end; shown right to left it goes last, to stand at the same place. Other lines
// are kept as they are.
QString rightToLeftOrder(const QString& text);

} // namespace platform
