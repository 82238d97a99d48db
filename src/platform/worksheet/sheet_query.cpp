/*
 * Builds the select texts of a filtered, sorted sheet from one stored condition per column. A
 * typed text is first stored as its column's condition, then Srch joins the conditions onto the
 * base select as the current one, to which a filter or sort appends its order.
 */
#include "platform/worksheet/sheet_query.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/sql_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace platform::worksheet {

using platform::data::sqlText;

namespace {
const QString kAnd = QStringLiteral(" And");
}

SheetQuery::SheetQuery(QList<Column> columns, QString allEmpty)
    : columns_(std::move(columns)), allEmpty_(std::move(allEmpty))
{
    for (int i = 0; i < columns_.size(); ++i)
        conditions_ << QString();
    joinOrder_.resize(columns_.size());
    std::iota(joinOrder_.begin(), joinOrder_.end(), 0);
    // Stable, so columns of equal place keep their own order: places 2, 0, 0 join as columns 1, 2,
    // 0.
    std::stable_sort(joinOrder_.begin(), joinOrder_.end(),
                     [this](int a, int b) { return columns_[a].joinPlace < columns_[b].joinPlace; });
}

bool SheetQuery::anyCondition() const
{
    return std::any_of(conditions_.begin(), conditions_.end(), [](const QString& c) { return !c.isEmpty(); });
}

QString SheetQuery::conditionFor(int column, const QString& typed) const
{
    const Column& c = columns_[column];
    switch (c.kind) {
    case Kind::LikeN:
        return c.prefix + u'N' + sqlText(u'%' + typed + u'%') + kAnd;
    case Kind::Like:
        return c.prefix + sqlText(u'%' + typed + u'%') + kAnd;
    case Kind::ExactN:
        return c.prefix + u'N' + sqlText(typed) + kAnd;
    case Kind::Equal:
        return c.prefix + sqlText(typed) + kAnd;
    case Kind::Number:
        return QStringLiteral(" val(%1)=val(%2)").arg(c.field, sqlText(typed)) + kAnd;
    case Kind::AtLeast: {
        // Written without quotes, so it must be a plain number and nothing else.
        static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d+)?\\s*$"));
        // The pattern takes "-12.5" but neither "12." nor "1,000", which throw.
        const QString ascii = vb::asciiDigits(typed);
        if (!number.match(ascii).hasMatch())
            throw Failure(QStringLiteral("مبلغ را بصورت عدد وارد كنيد"));
        return c.prefix + ascii.trimmed() + kAnd;
    }
    case Kind::Flag: {
        const QString digit = vb::asciiDigits(typed).trimmed();
        if (digit == u"0")
            return u' ' + c.field + QStringLiteral("=0") + kAnd;
        if (digit == u"1")
            return u' ' + c.field + QStringLiteral("= 1") + kAnd;
        return conditions_[column];
    }
    case Kind::None:
        break;
    }
    return conditions_[column];
}

// A text that throws leaves the stored condition as it was, the assignment not yet reached.
void SheetQuery::store(int column, const QString& typed) { conditions_[column] = conditionFor(column, typed); }

void SheetQuery::Srch(const QStringList& boxTexts)
{
    for (int i = 0; i < columns_.size(); ++i)
        if (!columns_[i].keptWhenEmpty && i < boxTexts.size() && boxTexts[i].isEmpty())
            conditions_[i].clear();
    if (!anyCondition()) {
        // A whole select by itself: Sql_Where ends in WHERE and cannot stand without a condition.
        Sql_Cur = allEmpty_;
        return;
    }
    QString joined;
    for (int i : joinOrder_)
        joined += conditions_[i];
    // " a=0 And" and " b= 1 And" join as " a=0 And b= 1". The cut is by length alone, so a
    // condition given through setCondition must end in " And" too, or it loses its last four
    // characters.
    Sql_Cur = Sql_Where + joined.left(joined.size() - kAnd.size());
}

QString SheetQuery::sortSql(int column)
{
    const Column& c = columns_[column];
    // The order stays out of Sql_Cur, so a second sort replaces the first instead of adding
    // another ORDER BY.
    const QString sql = Sql_Cur + (Sort_Flag ? c.asc : c.desc);
    Sort_Flag = !Sort_Flag;
    return sql;
}

} // namespace platform::worksheet
