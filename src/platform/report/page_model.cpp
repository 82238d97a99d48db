/*
 * Turns font settings into a QFont and looks up laid-out items by control name, in the order they
 * sit on the page. A control may yield several items, so the lookups return all matches, except
 * Page::text, which stops at the first.
 */
#include "platform/report/page_model.h"

namespace platform::report {

QFont FontSpec::toQFont() const
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QVector<const PageItem*> Page::find(const QString& name) const
{
    // These pointers lead into the page's own items and go stale when that list changes.
    QVector<const PageItem*> out;
    for (const PageItem& it : items)
        if (it.name == name)
            out.push_back(&it);
    return out;
}

QString Page::text(const QString& name) const
{
    for (const PageItem& it : items)
        if (it.name == name)
            return it.text;
    return QString();
}

QStringList Page::texts(const QString& name) const
{
    QStringList out;
    for (const PageItem& it : items)
        if (it.name == name)
            out << it.text;
    return out;
}

QStringList PageModel::texts(const QString& name) const
{
    QStringList out;
    for (const Page& p : pages)
        out << p.texts(name);
    return out;
}

} // namespace platform::report
