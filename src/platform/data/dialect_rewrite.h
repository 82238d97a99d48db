#pragma once
#include "platform/data/dialect.h"
#include "platform/data/sql_tokens.h"

// The dialect's own parts, shared by its files: the rewriter that walks a statement's tokens
// (dialect_rewrite.cpp, its server-only rules in dialect_postgres.cpp) and the literal and
// quoted name both a procedure call and a crosstab write.
namespace platform::data::detail {

QString literal(const QVariant& v);
QString quoteIdent(const QString& name, SqlTarget target = SqlTarget::Sqlite);
QString globPattern(const QString& glob);

class Rewriter {
public:
    Rewriter(const sql::Tokens& t, SqlTarget target) : t_(t), pg_(target == SqlTarget::Postgres) {}

    QString all() { return scope(0, t_.size()); }

private:
    const sql::Tokens& t_;
    const bool pg_;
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

    // The server's own rules.
    bool unnamedSource(qsizetype open, qsizetype close, qsizetype b, qsizetype end) const;
    QString nullsPlace(qsizetype b, qsizetype e) const;
    bool wholeCondition(qsizetype i, qsizetype b, qsizetype end) const;
    bool comparedWithColumn(qsizetype i, qsizetype b, qsizetype end) const;
};

} // namespace platform::data::detail
