#include "platform/data/keyed_pages.h"
#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/select_shape.h"
#include "platform/data/sql_text.h"

#include <algorithm>

namespace platform::data::detail {

using namespace Qt::StringLiterals;

namespace {

// The terms of the top-level ORDER BY of a single-source SELECT without a LIMIT, when its last
// one is the source's row key; empty for any other text, and where a term names a column by its
// place, which a select list of its own would not keep.
QList<SortKey> totalOrder(const sql::Tokens& t, const Shape& shape, bool nullsLargest)
{
    if (!shape.single || shape.orderBy < 0 || shape.limit >= 0)
        return {};
    const qsizetype by = sql::nextSignificant(t, shape.orderBy + 1);
    if (by < 0 || !t[by].isWord(u"by"))
        return {};
    // Each term's significant tokens; its way and where its NULLs go come last, the rest is
    // the expression.
    QList<QList<qsizetype>> terms{{}};
    int depth = 0;
    for (qsizetype k = by + 1; k < shape.end; ++k) {
        if (!t[k].significant())
            continue;
        depth += t[k].isPunct(u"(") ? 1 : t[k].isPunct(u")") ? -1 : 0;
        if (depth == 0 && t[k].isPunct(u","))
            terms << QList<qsizetype>{};
        else
            terms.last() << k;
    }
    QList<SortKey> keys;
    for (QList<qsizetype> term : terms) {
        SortKey key;
        while (term.size() > 1) {
            const sql::Token& w = t[term.last()];
            if (w.isWord(u"asc") || w.isWord(u"desc")) {
                key.desc = w.isWord(u"desc");
                term.removeLast();
            } else if ((w.isWord(u"first") || w.isWord(u"last")) && t[term[term.size() - 2]].isWord(u"nulls")) {
                key.nullsFirst = w.isWord(u"first");
                key.nullsSaid = true;
                term.resize(term.size() - 2);
            } else {
                break;
            }
        }
        if (!key.nullsSaid)
            key.nullsFirst = key.desc == nullsLargest;
        if (term.isEmpty() || (term.size() == 1 && t[term[0]].is(sql::Tok::Number)))
            return {};
        key.expr = sql::join(t, term.first(), term.last() + 1);
        keys << key;
    }
    const QString last = keys.last().expr.toLower();
    if (last != u"rowid" && !last.endsWith(u".rowid"))
        return {};
    return keys;
}

} // namespace

AdaptedStatement pageText(const QString& sql, SqlTarget target)
{
    AdaptedStatement st = adaptStatement(sql, target);
    st.sql = statementBody(st.sql);
    if (st.sql.isEmpty())
        throw Failure(u"The SQL text holds no statement."_s);
    return st;
}

KeyedPages::KeyedPages(Backend& store, PagePlan plan) : store_(store), plan_(std::move(plan))
{
    if (!plan_.keyed)
        return;
    const sql::Tokens t = sql::tokenize(plan_.st.sql);
    const Shape shape = shapeOf(t);
    keys_ = totalOrder(t, shape, plan_.nullsLargest);
    if (keys_.isEmpty())
        return;
    filtered_ = shape.where >= 0;
    // The select list gains the keys; the order is written again over them for each read.
    QString list = sql::join(t, 0, shape.listEnd).trimmed();
    for (int i = 0; i < keys_.size(); ++i)
        list += u", "_s + keys_[i].expr + u" AS velmar_key_"_s + QString::number(i + 1);
    keyedText_ = list + u' ' + sql::join(t, shape.listEnd, shape.orderBy).trimmed();
}

QString KeyedPages::keyName(int i) const { return u"shown.velmar_key_"_s + QString::number(i + 1); }

QString KeyedPages::orderBy(bool back, const QList<bool>& fixed) const
{
    QStringList terms;
    for (int i = 0; i < keys_.size(); ++i) {
        if (fixed.value(i) && i + 1 < keys_.size())
            continue;
        const bool desc = keys_[i].desc != back;
        const bool nullsFirst = keys_[i].nullsFirst != back;
        // Said only where the text says it: the store's own way is the way its indexes go.
        terms << keyName(i) + (desc ? u" DESC"_s : u" ASC"_s)
                     + (!keys_[i].nullsSaid ? QString() : nullsFirst ? u" NULLS FIRST"_s : u" NULLS LAST"_s);
    }
    return u" ORDER BY "_s + terms.join(u", "_s);
}

void KeyedPages::learn(const QStringList& asRead)
{
    if (learned_)
        return;
    learned_ = true;
    ownColumns_ = int(asRead.size() - keys_.size());
    QStringList own = asRead.mid(0, ownColumns_);
    if (plan_.hideRowid)
        for (int c = ownColumns_ - 1; c >= 0 && hidden_ < 0; --c)
            if (own[c].compare(u"rowid", Qt::CaseInsensitive) == 0)
                hidden_ = c;
    names_ = filesNames(own, hidden_);
}

void KeyedPages::keep(const std::function<QVariant(int)>& cell, int cells, qint64 position, PagedRows& into) const
{
    into.columns = shownColumns();
    for (int c = 0; c < ownColumns_; ++c)
        if (c != hidden_)
            into.cells.push_back(cell(c));
    RowKeys keys;
    if (keys_.isEmpty())
        keys << position;
    for (int c = ownColumns_; c < cells; ++c)
        keys << cell(c);
    into.keys.push_back(std::move(keys));
}

void KeyedPages::read(const AdaptedStatement& st, PagedRows& into, qint64 position)
{
    sent_ << st;
    QStringList asRead;
    store_.query(st.sql, st.params, [&](const QVariantList& row) {
        learn(asRead);
        keep([&row](int c) { return row[c]; }, int(row.size()), position++, into);
    }, learned_ ? nullptr : &asRead);
    learn(asRead);
    into.columns = shownColumns();
}

AdaptedStatement KeyedPages::firstStatement(qint64 limit) const
{
    AdaptedStatement st{QString(), plan_.st.params};
    const int p = int(plan_.st.params.size());
    if (!keys_.isEmpty()) {
        st.sql = u"SELECT * FROM ("_s + keyedText_ + u"\n) AS shown"_s + orderBy(false) + u" LIMIT "_s
                 + store_.mark(p + 1);
        st.params << limit;
        return st;
    }
    st.sql = (plan_.materialized ? u"WITH shown AS MATERIALIZED (%1\n) SELECT * FROM shown LIMIT %2 OFFSET %3"_s
                                 : u"SELECT * FROM (%1\n) AS shown LIMIT %2 OFFSET %3"_s)
                 .arg(plan_.st.sql, store_.mark(p + 1), store_.mark(p + 2));
    st.params << limit << 0;
    return st;
}

PagedRows KeyedPages::first(int want, int)
{
    sent_.clear();
    PagedRows out;
    if (readFromKeys(false, want, out))
        return out;
    read(firstStatement(want + 1), out, 0);
    if (out.size() > want) {
        out.more = true;
        out.keys.pop_back();
        out.cells.resize(out.cells.size() - size_t(out.columns));
    }
    return out;
}

// The rows after a row are those tied with it on every key but the last that differ on the next
// one the way the order goes, the most tied first: each such part of the order is one range of an
// index that ends with the row key, read in order and cut at the page's end, so no row before the
// page is passed. NULLs stand apart from every value, so a part that reaches them is two ranges.
PagedRows KeyedPages::next(const RowKeys& from, bool back, int want)
{
    sent_.clear();
    if (keys_.isEmpty()) {
        if (from.isEmpty())
            return back ? byPlace(std::max<qint64>(0, rowCount() - want), int(std::min<qint64>(want, rowCount())))
                        : byPlace(0, want);
        const qint64 at = from.value(0).toLongLong();
        const qint64 start = back ? std::max<qint64>(0, at - want) : at + 1;
        return byPlace(start, back ? int(at - start) : want);
    }
    PagedRows out;
    if (from.isEmpty() && back && readFromKeys(true, want, out)) {
        return out;
    } else if (from.isEmpty()) {
        readKeyed({}, {}, back, want, out);
    } else {
        for (int i = int(keys_.size()) - 1; i >= 0 && out.size() < want; --i) {
            QStringList same;
            QVariantList values;
            // A key held to one value orders nothing: left out of the order, which the files
            // otherwise sort again where it is an expression, though its index gives the rest.
            QList<bool> fixed(keys_.size(), false);
            const int p = int(plan_.st.params.size());
            for (int j = 0; j < i; ++j) {
                fixed[j] = from.value(j).isValid() || !plan_.nullKeysOrder;
                if (!from.value(j).isValid()) {
                    same << keyName(j) + u" IS NULL"_s;
                } else {
                    values << from.value(j);
                    same << keyName(j) + u" = "_s + store_.mark(p + int(values.size()));
                }
            }
            // The ranges past the row's value of this key, in the order: values, or NULLs.
            const bool desc = keys_[i].desc != back;
            const bool nullsFirst = keys_[i].nullsFirst != back;
            const QVariant& v = from.value(i);
            if (v.isValid()) {
                readKeyed((same + QStringList{keyName(i) + (desc ? u" < "_s : u" > "_s) + store_.mark(p + int(values.size()) + 1)})
                              .join(u" AND "_s),
                          values + QVariantList{v}, back, want - out.size(), out, fixed);
            }
            fixed[i] = v.isValid() && !plan_.nullKeysOrder;
            if (out.size() < want && (v.isValid() ? !nullsFirst : nullsFirst))
                readKeyed((same + QStringList{keyName(i) + (v.isValid() ? u" IS NULL"_s : u" IS NOT NULL"_s)})
                              .join(u" AND "_s),
                          values, back, want - out.size(), out, fixed);
        }
    }
    if (back) {
        // Read nearest first: given in the order.
        std::reverse(out.keys.begin(), out.keys.end());
        std::vector<QVariant> cells;
        cells.reserve(out.cells.size());
        for (int r = out.size() - 1; r >= 0; --r)
            for (int c = 0; c < out.columns; ++c)
                cells.push_back(std::move(out.cells[size_t(r) * out.columns + c]));
        out.cells = std::move(cells);
    }
    return out;
}

void KeyedPages::readKeyed(const QString& cond, QVariantList values, bool back, int want, PagedRows& into,
                           const QList<bool>& fixed)
{
    AdaptedStatement st{QString(), plan_.st.params + values};
    st.sql = u"SELECT * FROM ("_s + keyedText_ + u"\n) AS shown"_s + (cond.isEmpty() ? QString() : u" WHERE "_s + cond)
             + orderBy(back, fixed) + u" LIMIT "_s + store_.mark(int(st.params.size()) + 1);
    st.params << want;
    read(st, into, 0);
}

QString KeyedPages::keyList() const
{
    QStringList list;
    for (int i = 0; i < keys_.size(); ++i)
        list << keyName(i);
    return list.join(u", "_s);
}

AdaptedStatement KeyedPages::keysOnly(bool fromEnd, const QString& limit, const QVariant& value) const
{
    AdaptedStatement st{u"SELECT "_s + keyList() + u" FROM ("_s + keyedText_ + u"\n) AS shown"_s + orderBy(fromEnd),
                        plan_.st.params};
    if (!limit.isEmpty()) {
        st.sql += limit + store_.mark(int(plan_.st.params.size()) + 1);
        st.params << value;
    }
    return st;
}

// The files step through the keys in their own process; the server moves a cursor over them on
// its side (walk_places) and sends one row in `every`.
Walk KeyedPages::walk(int every) const
{
    Walk w{{}, every, plan_.walkStepped};
    if (keys_.isEmpty() || every <= 0)
        return w;
    w.counts = plan_.walkIsCount;
    w.st = keysOnly(false);
    // A condition on rows in an order of their own: the store's plan tells whether the walk
    // passes more than the rows it gives; stepped, whether it sorts them.
    if (!plan_.explain.isEmpty() && (w.stepped || (!w.counts && filtered_ && keys_.size() > 1)))
        w.plan = {plan_.explain + w.st.sql, w.st.params};
    if (!w.stepped)
        return w;
    const int p = int(plan_.st.params.size());
    w.numbered = {u"SELECT * FROM (SELECT "_s + keyList() + u", row_number() OVER velmar_order AS velmar_place, "
                      u"lead(1, 1, 0) OVER velmar_order AS velmar_more FROM ("_s + keyedText_
                      + u"\n) AS shown WINDOW velmar_order AS ("_s + orderBy(false).trimmed() + u")) AS placed WHERE "
                      u"velmar_place % "_s + store_.mark(p + 1) + u" = 0 OR velmar_more = 0"_s,
                  plan_.st.params + QVariantList{every}};
    return w;
}

RowKeys KeyedPages::keysAt(bool fromEnd, qint64 skip)
{
    sent_.clear();
    if (keys_.isEmpty()) {
        const qint64 at = fromEnd ? rowCount() - 1 - skip : skip;
        return at < 0 ? RowKeys{} : RowKeys{at};
    }
    // Only the keys: the rows passed on the way compute no column of the query.
    const AdaptedStatement st = keysOnly(fromEnd, u" LIMIT 1 OFFSET "_s, skip);
    sent_ << st;
    RowKeys keys;
    store_.query(st.sql, st.params, [&keys](const QVariantList& row) { keys = row; });
    return keys;
}

// The keys of the rows alone first, then those rows by their row keys (the server's ANY): the
// rows passed on the way are never fetched.
bool KeyedPages::readFromKeys(bool fromEnd, int want, PagedRows& into)
{
    if (!plan_.keysFirst || keys_.isEmpty())
        return false;
    const int looked = fromEnd ? want : want + 1; // from the start, one more tells whether more follow
    AdaptedStatement st = keysOnly(fromEnd, u" LIMIT "_s, looked);
    sent_ << st;
    QStringList rowKeys;
    store_.query(st.sql, st.params, [&](const QVariantList& row) { rowKeys << row.last().toString(); });
    into.more = rowKeys.size() > want;
    if (into.more)
        rowKeys.removeLast();
    const int p = int(plan_.st.params.size());
    st = {u"SELECT * FROM ("_s + keyedText_ + u"\n) AS shown WHERE "_s + keyName(int(keys_.size()) - 1) + u" = ANY ("_s
              + store_.mark(p + 1) + u")"_s + orderBy(false),
          plan_.st.params + QVariantList{u"{"_s + rowKeys.join(u',') + u"}"_s}};
    read(st, into, 0);
    return true;
}

PagedRows KeyedPages::byPlace(qint64 from, int want)
{
    PagedRows out;
    if (want <= 0)
        return out;
    AdaptedStatement st = firstStatement(want);
    st.params.last() = from;
    read(st, out, from);
    return out;
}

qint64 KeyedPages::rowCount()
{
    if (count_ < 0) {
        const AdaptedStatement counted{u"SELECT count(*) FROM ("_s + plan_.st.sql + u"\n) AS counted"_s, plan_.st.params};
        sent_ << counted;
        count_ = store_.scalar(counted.sql, counted.params).toLongLong();
    }
    return count_;
}

} // namespace platform::data::detail
