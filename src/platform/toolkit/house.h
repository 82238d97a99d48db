#pragma once
#include "platform/toolkit/window_parts.h"

namespace platform::data {
class Recordset;
}

// The house look of the record windows over the toolkit's window parts, their shared
// questions, and the record-set reset before every query.
namespace platform::toolkit::house {

inline const QColor windowBack(0xFF, 0xFF, 0xC0);
inline const QColor boxBack(0xEF, 0xF5, 0xEB);
inline const QColor buttonBack(0xCB, 0xED, 0xD6);
inline const QColor panelFill(0xC2, 0xE7, 0xC2);

inline const QString changeQuestion = QStringLiteral("آيا مايل به تغيير اطلاعات هستيد؟");
inline const QString changeTitle = QStringLiteral("تغيير در اطلاعات");
inline const QString deleteQuestion = QStringLiteral("آيا مايل به حذف اطلاعات هستيد؟");
inline const QString deleteTitle = QStringLiteral("حذف اطلاعات");
inline const QString incompleteInput = QStringLiteral("اطلاعات ناقص است");
inline const QString incompleteDate = QStringLiteral("تاريخ را كامل و درست وارد نمائيد");

inline void paintBody(QWidget* body, const QColor& back = windowBack) { toolkit::paintBody(body, back); }
inline QLineEdit* textBox(QWidget* body, const QString& name, int left, int top, int width, int height,
                          int maxLength = 0, const QColor& back = boxBack)
{
    return toolkit::textBox(body, name, left, top, width, height, maxLength, back);
}
inline QComboBox* nameBox(QWidget* body, const QString& name, int left, int top, int width, int height,
                          const QColor& back = boxBack)
{
    return toolkit::nameBox(body, name, left, top, width, height, back);
}
inline QPushButton* button(QWidget* body, const QString& name, const QString& caption, int left, int top, int width,
                           int height, double pointSize = 9, const QColor& back = buttonBack)
{
    return toolkit::button(body, name, caption, left, top, width, height, pointSize, back);
}
using toolkit::confirm;
using toolkit::dateBox;
using toolkit::label;
using toolkit::shape;
using toolkit::tabOrder;
using toolkit::tabOrderByIndex;

// Before every query: cancel, cancel the batch, cancel the edit, close; each step that fails
// is skipped, so the record set ends closed whatever state it was left in.
void cancelAndClose(data::Recordset& rs);

} // namespace platform::toolkit::house
