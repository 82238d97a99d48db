#pragma once
#include "platform/data/sql_target.h"
#include "platform/data/sql_tokens.h"

// The dialect's own parts, shared by its files: the rewriter that walks a statement's tokens
// (dialect_rewrite.cpp, its server-only rules in dialect_postgres.cpp) and the literal and
// quoted name both a procedure call and a crosstab write.
namespace platform::data::detail {

QString literal(const QVariant& v);
QString quoteIdent(const QString& name, SqlTarget target = SqlTarget::Sqlite);
QString globPattern(const QString& glob);

class Rewriter;

// Whether a statement is held to the forms both stores read alike: the stores' own making
// (CREATE, ALTER, a transaction's words) is each store's.
bool heldToCommonForms(const sql::Tokens& t);

// How a function the system's texts call reaches each store: the one list of them, which the
// rewriter follows and the forms check reads (db/README.md says it in words).
enum class Reach : unsigned char {
    Same,      // the same name and meaning on both stores (the server's schemas hold ours)
    Rewritten, // the rewriter writes it for each store (its rule)
    Refused,   // means otherwise on the server, or is not there: written some other way
};
struct SqlFunction {
    const char* name;
    Reach reach;
    int minArgs, maxArgs; // a call with another count of arguments is not this form
    // The call's text for the store, its name token at i, "(" at open, ")" at close; an empty
    // text keeps the call as written.
    QString (Rewriter::*rule)(qsizetype i, qsizetype open, qsizetype close);
    const char* why; // for a refused one: what to write instead
};

class Rewriter {
public:
    Rewriter(const sql::Tokens& t, SqlTarget target)
        : t_(t), pg_(target == SqlTarget::Postgres), stars_(pg_ && heldToCommonForms(t))
    {
    }

    QString all() { return scope(0, t_.size()); }

    // The entry of the list for a function name, or null for a function it does not hold.
    static const SqlFunction* function(QStringView name);
    // Whether the name token at i opens a call (a function's name before "("), and not a
    // keyword, a table's column list or a subquery's parenthesis.
    static bool isCall(const sql::Tokens& t, qsizetype i);

private:
    const sql::Tokens& t_;
    const bool pg_;
    const bool stars_; // a table's "*" written as its columns, without the server's rowid
    int derived_ = 0; // names given to subqueries in FROM
    qsizetype lastName_ = -1; // the last name written as it is, and where it ends in its scope's text
    qsizetype lastNameEnd_ = -1;

    static bool isKeyword(const sql::Token& t);
    qsizetype nextSig(qsizetype i, qsizetype e) const;
    qsizetype prevSig(qsizetype i, qsizetype b) const;
    QList<QPair<qsizetype, qsizetype>> args(qsizetype open, qsizetype close) const;
    qsizetype orderBy(qsizetype from, qsizetype end) const;
    QString scope(qsizetype b, qsizetype e);
    static void beforeBlanks(QString& out, const QString& words);
    QString cast(const QString& value, const QString& type) const;
    bool isConcat(qsizetype i, qsizetype b, qsizetype end) const;
    qsizetype topClause(qsizetype select, qsizetype end, QString& out, QString& limit);

    // The calls' rules (the list's entries name them).
    QString callConvert(qsizetype i, qsizetype open, qsizetype close);
    QString callIsnull(qsizetype i, qsizetype open, qsizetype close);
    QString callLeftRight(qsizetype i, qsizetype open, qsizetype close);
    QString callIif(qsizetype i, qsizetype open, qsizetype close);
    QString callGroupConcat(qsizetype i, qsizetype open, qsizetype close);
    QString callInstr(qsizetype i, qsizetype open, qsizetype close);
    QString callTotal(qsizetype i, qsizetype open, qsizetype close);

    // Conditions: a flag, a number or True/False standing alone where the server wants a truth value.
    QString condition(qsizetype b, qsizetype e);
    bool conditionBefore(qsizetype p) const;
    bool conditionAfter(qsizetype n) const;
    bool betweenAnd(qsizetype andAt) const;
    bool searchedWhen(qsizetype when) const;
    qsizetype bareName(qsizetype i, qsizetype end) const;
    QString nameText(qsizetype from, qsizetype to) const;

    // The server's own rules.
    bool unnamedSource(qsizetype open, qsizetype close, qsizetype b, qsizetype end) const;
    QString nullsPlace(qsizetype b, qsizetype e) const;
    bool wholeCondition(qsizetype i, qsizetype b, qsizetype end) const;
    bool comparedWithColumn(qsizetype i, qsizetype b, qsizetype end) const;
    bool column(qsizetype k) const;
    qsizetype starItem(qsizetype i, qsizetype b, qsizetype end) const;
    QString star(qsizetype item, qsizetype star, qsizetype end) const;
};

// Throws platform::Failure naming the first form of a statement that the stores read otherwise
// (dialect_check.cpp): a function the list neither rewrites nor holds as common, or holds with
// another count of arguments, and each form the files forgive and the server does not.
void checkCommonForms(const sql::Tokens& t);

} // namespace platform::data::detail
