#pragma once
#include "platform/toolkit/window_parts.h"

#include <functional>

namespace platform::data {
class Recordset;
}

// What the master-data windows share: their look, their record-set routine and the way they
// read a row and ask before a change.
namespace masterdata::kit {

inline const QColor windowBack(0xFF, 0xFF, 0xC0);
inline const QColor boxBack(0xEF, 0xF5, 0xEB);
inline const QColor buttonBack(0xCB, 0xED, 0xD6);
inline const QColor panelFill(0xC2, 0xE7, 0xC2);

inline const QString changeQuestion = QStringLiteral("آيا مايل به تغيير اطلاعات هستيد؟");
inline const QString changeTitle = QStringLiteral("تغيير در اطلاعات");
inline const QString deleteQuestion = QStringLiteral("آيا مايل به حذف اطلاعات هستيد؟");
inline const QString deleteTitle = QStringLiteral("حذف اطلاعات");
inline const QString incompleteInput = QStringLiteral("اطلاعات ناقص است");

// The house look over the toolkit's window parts.
inline void paintBody(QWidget* body, const QColor& back = windowBack) { platform::toolkit::paintBody(body, back); }
inline QLineEdit* textBox(QWidget* body, const QString& name, int left, int top, int width, int height,
                          int maxLength = 0, const QColor& back = boxBack)
{
    return platform::toolkit::textBox(body, name, left, top, width, height, maxLength, back);
}
inline QComboBox* nameBox(QWidget* body, const QString& name, int left, int top, int width, int height,
                          const QColor& back = boxBack)
{
    return platform::toolkit::nameBox(body, name, left, top, width, height, back);
}
inline QPushButton* button(QWidget* body, const QString& name, const QString& caption, int left, int top, int width,
                           int height, double pointSize = 9, const QColor& back = buttonBack)
{
    return platform::toolkit::button(body, name, caption, left, top, width, height, pointSize, back);
}
using platform::toolkit::clearList;
using platform::toolkit::confirm;
using platform::toolkit::label;
using platform::toolkit::notice;
using platform::toolkit::shape;
using platform::toolkit::tabOrder;
using platform::toolkit::tabOrderByIndex;

// The reset before every query: cancel, cancel the batch, cancel the edit, close.
void reset(platform::data::Recordset& rs);

// The save of a code window: the record set is reset and opened on `byCode`; the row found is
// overwritten after the change question (No writes nothing), or a new row is added; `write`
// sets its columns and the row is written. A look-up or write that fails is told in one notice
// and resets the record set. True when the row was written.
bool saveRow(platform::data::Recordset& rs, const QString& byCode, const std::function<void()>& write);
// The delete of a code window: the delete question, then the first row of `byCode`; a code no
// row carries (or a look-up that fails) deletes nothing. A delete the store refuses is told
// and resets the record set. False on No and on a refused delete.
bool deleteRow(platform::data::Recordset& rs, const QString& byCode);

} // namespace masterdata::kit
