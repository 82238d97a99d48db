#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The worksheet's query held as data, with no widgets: one stored condition per column, joined
// in the window's fixed order onto its base select; the shared sort toggle; the texts a filter,
// a sort and a reset open.
namespace platform::worksheet {

// How a column turns a typed text x into its condition (prefix p, always ending in " And").
enum class Kind {
    LikeN,    // p N'%x%'
    Like,     // p '%x%'
    ExactN,   // p N'x'
    Equal,    // p 'x'
    Number,   // val(column) equal to x read as a number
    AtLeast,  // p x, x a number written without quotes
    Flag,     // digit 0: " col=0", digit 1: " col= 1"; any other text leaves the condition alone
    None,     // the column has no filter box
};

// What Enter in an empty box does.
enum class EmptyEnter {
    Search,          // the box's condition is dropped and the remaining ones searched
    Reset,           // the window's reset select is shown; no condition changes
    StartThenSearch, // the start select is shown, then the remaining conditions are searched
    StartOnly,       // the start select is shown; nothing else changes
};

struct Column {
    QString field;       // the view's column
    Kind kind = Kind::LikeN;
    QString prefix;      // the condition's text before the typed value
    QString filterOrder; // appended after an Enter in the column's box
    QString asc, desc;   // appended by the sort button
    int joinPlace = 0;   // position of the condition in the join, 0 first
    bool keptWhenEmpty = false; // an empty box does not clear this condition
    EmptyEnter emptyEnter = EmptyEnter::Reset;
};

class SheetQuery {
public:
    SheetQuery(QList<Column> columns, QString allEmpty);

    const QList<Column>& columns() const { return columns_; }

    QString Sql_Where; // base select ending in WHERE
    QString Sql_Cur;   // current select without ORDER BY
    bool Sort_Flag = false;

    const QString& condition(int column) const { return conditions_[column]; }
    void setCondition(int column, const QString& condition) { conditions_[column] = condition; }
    bool anyCondition() const;

    // The condition the column's box stores for `typed`, or typed unchanged when the kind leaves
    // the stored one as it is. Throws platform::Failure with a notice for the user when the text
    // cannot go into the statement (a number column that is not given a number).
    QString conditionFor(int column, const QString& typed) const;
    // Stores it.
    void store(int column, const QString& typed);

    // Srch: drops the conditions of empty boxes (boxTexts by column; a column without a box
    // counts as holding text), then Sql_Cur := Sql_Where + the conditions in join order less the
    // final " And", or the all-empty select when none is left.
    void Srch(const QStringList& boxTexts);

    // What a filter opens: Sql_Cur + the column's order after filtering.
    QString filterSql(int column) const { return Sql_Cur + columns_[column].filterOrder; }
    // What a sort opens: Sql_Cur + descending when the toggle is off, ascending when on; flips it.
    QString sortSql(int column);

    // Everything a failed filter must give back.
    struct Saved {
        QStringList conditions;
        QString cur;
    };
    Saved save() const { return {conditions_, Sql_Cur}; }
    void restore(const Saved& s)
    {
        conditions_ = s.conditions;
        Sql_Cur = s.cur;
    }

private:
    QList<Column> columns_;
    QString allEmpty_;
    QStringList conditions_;
    QList<int> joinOrder_;
};

} // namespace platform::worksheet
