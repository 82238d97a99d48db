#include "masterdata/window_kit.h"

#include "platform/core/failure.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"
#include "platform/data/connection.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

namespace masterdata::kit {

namespace tk = platform::toolkit;
namespace data = platform::data;

namespace {

void setBack(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

} // namespace

void paintBody(QWidget* body, const QColor& back)
{
    body->setAutoFillBackground(true);
    setBack(body, QPalette::Window, back);
    body->setFont(tk::uiFont(8.25));
}

QFrame* shape(QWidget* body, const QString& name, const QColor& fill, int left, int top, int width, int height)
{
    auto* s = tk::control<QFrame>(body, name);
    s->setFrameShape(QFrame::Box);
    s->setAutoFillBackground(true);
    setBack(s, QPalette::Window, fill);
    tk::place(s, left, top, width, height);
    s->lower();
    return s;
}

QLabel* label(QWidget* body, const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* l = tk::control<QLabel>(body, name);
    l->setText(caption);
    // Against its box, which stands at its left.
    l->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
    tk::place(l, left, top, width, height);
    // The Persian font is wider and taller than the one these sizes were made for: a caption
    // grows to the right (away from its box) and down rather than lose letters.
    const QSize needed = l->sizeHint();
    l->resize(std::max(l->width(), needed.width()), std::max(l->height(), needed.height()));
    return l;
}

QLineEdit* textBox(QWidget* body, const QString& name, int left, int top, int width, int height,
                   int maxLength, const QColor& back)
{
    auto* box = tk::control<QLineEdit>(body, name);
    box->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    setBack(box, QPalette::Base, back);
    tk::place(box, left, top, width, height);
    return box;
}

QComboBox* nameBox(QWidget* body, const QString& name, int left, int top, int width, int height, const QColor& back)
{
    QComboBox* box = tk::comboBox(body, name);
    box->setLayoutDirection(Qt::RightToLeft);
    box->setMaxVisibleItems(8);
    setBack(box, QPalette::Base, back);
    tk::place(box, left, top, width, height);
    return box;
}

QPushButton* button(QWidget* body, const QString& name, const QString& caption, int left, int top,
                    int width, int height, double pointSize, const QColor& back)
{
    auto* b = tk::control<QPushButton>(body, name);
    b->setText(caption);
    b->setFont(tk::uiFont(pointSize));
    setBack(b, QPalette::Button, back);
    tk::place(b, left, top, width, height);
    return b;
}

void tabOrder(const QList<QWidget*>& controls)
{
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

void tabOrderByIndex(QList<std::pair<int, QWidget*>> indexed)
{
    std::sort(indexed.begin(), indexed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> order;
    for (const auto& entry : indexed)
        order << entry.second;
    tabOrder(order);
}

void reset(data::Recordset& rs)
{
    tk::silent({
        [&] { rs.Cancel(); },
        [&] { rs.CancelBatch(); },
        [&] { rs.CancelUpdate(); },
        [&] { rs.Close(); },
    });
}

void clearList(QComboBox* list) { tk::Clear(list); }

bool confirm(const QString& question, const QString& title)
{
    return tk::msgBox(question, tk::vbYesNo | tk::vbDefaultButton2, title) == tk::vbYes;
}

void notice(const QString& message)
{
    tk::msgBox(message, tk::vbOKOnly);
}

bool saveRow(data::Recordset& rs, const QString& byCode, const std::function<void()>& write)
{
    reset(rs);
    try {
        rs.Open(byCode);
        const bool existed = rs.RecordCount() >= 1;
        if (existed && !confirm(changeQuestion, changeTitle))
            return false;
        // The answer holds for the row asked about: look again under the write lock, where no
        // box may be shown.
        bool changed = false;
        {
            data::Transaction tx(shell::Sql_Conn());
            reset(rs);
            rs.Open(byCode);
            changed = (rs.RecordCount() >= 1) != existed;
            if (!changed) {
                if (!existed)
                    rs.AddNew();
                write();
                rs.Update();
                tx.commit();
            }
        }
        if (changed) {
            reset(rs);
            notice(shell::kChangedMeanwhile);
            return false;
        }
    } catch (const platform::Failure& f) {
        reset(rs);
        notice(f.message());
        return false;
    }
    return true;
}

bool deleteRow(data::Recordset& rs, const QString& byCode)
{
    if (!confirm(deleteQuestion, deleteTitle))
        return false;
    reset(rs);
    if (tk::attempt([&] { rs.Open(byCode); }) && rs.RecordCount() >= 1) {
        try {
            rs.Delete();
        } catch (const platform::Failure& f) {
            reset(rs);
            notice(f.message());
            return false;
        }
    }
    return true;
}

} // namespace masterdata::kit
