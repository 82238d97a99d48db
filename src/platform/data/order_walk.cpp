// Walking an order for a count (Walk): the places of its far pages and its rows, on the files in
// the program, on the server on its side.
#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/paged_query.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform::data::detail {

using namespace Qt::StringLiterals;

namespace {

// The values of a row as the server writes it as text, "(a,,\"b c\")": NULL where a field is
// empty and unquoted, each other one as text, which the server reads back as the same value.
RowKeys rowFromText(const QString& text)
{
    RowKeys values;
    QString field;
    bool quoted = false, inQuotes = false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes && c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
            field += c;
            ++i;
        } else if (c == u'"') {
            inQuotes = !inQuotes;
            quoted = true;
        } else if (c == u'\\' && i + 1 < text.size()) {
            field += text[++i];
        } else if (!inQuotes && (c == u',' || (c == u')' && i + 1 == text.size()))) {
            values << (quoted || !field.isEmpty() ? QVariant(field) : QVariant());
            field.clear();
            quoted = false;
        } else {
            field += c;
        }
    }
    return values;
}

// The server's walk: its cursor lives in a transaction of its own, which reads only and ends
// with it, failed or not.
qint64 stepOnServer(Backend& store, const Walk& walk, std::vector<RowKeys>& places, const std::function<bool()>& stopped)
{
    qint64 rows = 0;
    // A stop that came between two statements finds none running: each looks first.
    const auto go = [&] {
        if (stopped && stopped())
            throw Failure(u"The walk was stopped."_s);
    };
    go();
    store.exec(u"BEGIN"_s);
    try {
        // The cursor is planned for all its rows, as a statement that gives them all is.
        store.exec(u"SET LOCAL cursor_tuple_fraction = 1"_s);
        go();
        store.exec(u"DECLARE velmar_walk NO SCROLL CURSOR FOR "_s + walk.st.sql, walk.st.params);
        go();
        store.query(u"SELECT velmar_place, velmar_keys FROM walk_places('velmar_walk', "_s + store.mark(1) + u")"_s,
                    {walk.every}, [&](const QVariantList& row) {
                        if (row.value(1).isNull())
                            rows = row.value(0).toLongLong();
                        else
                            places.push_back(rowFromText(row.value(1).toString()));
                    }, nullptr);
    } catch (...) {
        try {
            store.rollback();
        } catch (const std::exception&) {
            // The connection went with the transaction: the walk's own failure says why.
        }
        throw;
    }
    store.rollback();
    return rows;
}

// The rows numbered in one statement: the keys, then the row's number, then 0 on the last row.
qint64 numberOnServer(Backend& store, const Walk& walk, std::vector<RowKeys>& places)
{
    qint64 rows = 0;
    const int every = std::max(walk.every, 1);
    store.query(walk.numbered.sql, walk.numbered.params, [&](const QVariantList& row) {
        const qint64 at = row.value(row.size() - 2).toLongLong();
        if (at > 0 && at % every == 0) {
            places.resize(std::max(places.size(), size_t(at / every)));
            places[size_t(at / every) - 1] = row.mid(0, row.size() - 2);
        }
        if (row.last().toLongLong() == 0)
            rows = at;
    }, nullptr);
    return rows;
}

// Whether the server's plan of a statement sorts its rows.
bool sortsOnServer(Backend& store, const AdaptedStatement& plan)
{
    static const QRegularExpression sort(u"Sort\\s+\\(cost"_s);
    bool sorts = false;
    store.query(plan.sql, plan.params, [&](const QVariantList& row) {
        sorts = sorts || row.value(0).toString().contains(sort);
    }, nullptr);
    return sorts;
}

} // namespace

qint64 walkOrder(Backend& store, const Walk& walk, std::vector<RowKeys>& places, const std::function<bool()>& stopped)
{
    places.clear();
    if (walk.stepped) {
        // Read along an index, the cursor passes the rows at the index's own cost.
        if (walk.numbered.sql.isEmpty() || (!walk.plan.sql.isEmpty() && !sortsOnServer(store, walk.plan)))
            return stepOnServer(store, walk, places, stopped);
        return numberOnServer(store, walk, places);
    }
    qint64 rows = 0;
    const int every = std::max(walk.every, 1);
    store.query(walk.st.sql, walk.st.params, [&](const QVariantList& row) {
        if (++rows % every == 0)
            places.push_back(row);
    }, nullptr);
    return rows;
}

// The files' plan names a sort "TEMP B-TREE" and a whole index or table read "SCAN".
bool walkCounts(Backend& store, const Walk& walk)
{
    if (walk.counts || walk.plan.sql.isEmpty())
        return walk.counts;
    bool passes = false;
    store.query(walk.plan.sql, walk.plan.params, [&](const QVariantList& row) {
        const QString step = row.value(row.size() - 1).toString().trimmed();
        passes = passes || step.contains(u"TEMP B-TREE"_s) || step.startsWith(u"SCAN "_s);
    }, nullptr);
    return passes;
}

} // namespace platform::data::detail
