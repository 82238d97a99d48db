#pragma once
// The engine's inner parts, shared by its files (run and events, summaries, bands, pages).
#include "platform/report/engine.h"

#include "platform/core/vb.h"

#include <QHash>
#include <QVector>

namespace platform::report {

namespace engine_parts {

constexpr double kEps = 0.5;

inline bool truthy(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || vb::Val(t) != 0;
    }
    return v.toDouble() != 0;
}

inline bool toNumber(const QVariant& v, double& out)
{
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    out = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok)
        out = v.typeId() == QMetaType::QString ? vb::Val(v.toString()) : 0;
    return true;
}

inline QString keyText(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("\x01") : v.toString();
}

inline Qt::Alignment qtAlign(const TextControl& t)
{
    Qt::Alignment a = t.alignment == Align::Left ? Qt::AlignLeft
                    : t.alignment == Align::Center ? Qt::AlignHCenter : Qt::AlignRight;
    a |= t.verticalAlignment == VAlign::Top ? Qt::AlignTop
       : t.verticalAlignment == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
    return a;
}

inline void translate(PageItem& it, double dx, double dy)
{
    it.rect.translate(dx, dy);
    it.line.translate(dx, dy);
}

// 0, 1, ..., n-1: every item of a band.
inline QVector<int> allItems(int n)
{
    QVector<int> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = i;
    return v;
}

} // namespace engine_parts

struct Engine::Level {
    Section* header = nullptr;
    Section* footer = nullptr;
    QVector<int> gid;             // group number of every row
    QVector<int> start, end;      // first and last row of every group
    int instance = 0, active = 0; // groups begun; the one being laid out (0 = none)
    QHash<int, std::pair<int, int>> pages; // instance -> first and last page
};

struct Engine::Block {
    double top = 0, height = 0;
    QVector<int> items;
    bool splittable = false; // a rule or frame taller than a page, drawn piecewise
    bool keepWithNext = false; // a subreport's group header, kept on a page with the next block
};

struct Engine::PendingRef {
    int item, level, instance;
    SummaryRunning running;
    QString format;
};

struct Engine::Content {
    double height = 0;
    QVector<PageItem> items;
    QVector<Block> blocks;
    QVector<PendingRef> refs;
};

struct Engine::Held {
    Content content;
    Section* section = nullptr;
};

} // namespace platform::report
