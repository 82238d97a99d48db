/*
 * Runs SQL on a SQLite handle and turns SQLite's result codes into the program's exceptions.
 * Statement compiles the first statement of a text and keeps the remainder as its tail, which exec
 * follows to run a whole script; scalar and objectType stand on Statement as well. A failed call
 * leads to fail, which reads the error from the connection, so no other call on that handle may
 * come between. The SQL functions at the end are added to one connection at a time, and must be
 * there before a statement that calls them is compiled.
 */
#include "platform/data/sqlite_calls.h"
#include "platform/data/stores.h"
#include "platform/core/failure.h"
#include "platform/core/money.h"
#include "platform/core/vb.h"
#include "platform/data/dialect.h"
#include "platform/data/sql_tokens.h"
#include "platform/data/store_build.h"
#include "platform/data/store_failure.h"

#include <sqlite3.h>

#include <cmath>

namespace platform::data::detail {

namespace {
// The server's SQLSTATE for a rule of the data the files' store refused by.
QByteArray constraintState(int extended)
{
    // SQLite's primary code is the same for all of these; only the extended code tells a duplicate
    // key from a missing value. A kind not listed gets 23000, the general state for a broken
    // constraint.
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return "23505";
    case SQLITE_CONSTRAINT_NOTNULL:
        return "23502";
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return "23503";
    case SQLITE_CONSTRAINT_CHECK:
        return "23514";
    case SQLITE_CONSTRAINT_TRIGGER:
        return "P0001";
    default:
        return "23000";
    }
}
} // namespace

void fail(sqlite3* db)
{
    if (!db)
        throw Failure(QStringLiteral("The connection is closed."));
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
    const int code = sqlite3_errcode(db) & 0xff;
    const QString words = QString::fromUtf8(sqlite3_errmsg(db));
    // The store's own failures, told as the server's of the same meaning (its SQLSTATE).
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw StoreFailure(kStoreBusyText, "55P03");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        throw StoreFailure(damagedStoreNotice(QString::fromUtf8(sqlite3_db_filename(db, "main"))), "XX001");
    case SQLITE_FULL:
        throw StoreFailure(kStoreDiskFullText + u'\n' + words, "53100");
    case SQLITE_IOERR:
        throw StoreFailure(kStoreReadWriteText + u'\n' + words, "58030");
    case SQLITE_NOMEM:
        throw StoreFailure(kStoreFailedText + u'\n' + words, "53200");
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
        throw StoreFailure(kStoreFailedText + u'\n' + words, {});
    case SQLITE_CONSTRAINT:
        throw StoreFailure(kStoreConstraintText + u'\n' + words, constraintState(sqlite3_extended_errcode(db)));
    default:
        break;
    }
    // SUM over integers that leave 64 bits
    if (code == SQLITE_ERROR && words == u"integer overflow")
        throw SumTooLarge();
    throw Failure(words); // the statement's text refused
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db), sql_(sql.toUtf8())
{
    if (!db)
        fail(nullptr);
    const char* tail = nullptr;
    // A constructor that throws runs no destructor, so stmt_ is finalized here before fail.
    if (sqlite3_prepare_v2(db, sql_.constData(), int(sql_.size()), &stmt_, &tail) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        fail(db);
    }
    // tail points into sql_, so its distance from the end is the length left: "SELECT 1; SELECT 2"
    // leaves " SELECT 2", copied into tail_.
    if (tail)
        tail_ = QByteArray(tail, sql_.constData() + sql_.size() - tail);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::bind(int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    // The Qt type picks how SQLite stores the value: the number 5 is bound as an integer, the text
    // "5" as text. index counts from 1.
    if (v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(stmt_, index, v.toLongLong());
            break;
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt_, index, qint64(v.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, as b is gone before the statement
            // runs.
            rc = sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString s = v.toString();
            // The length is in bytes, two for each UTF-16 unit, so "abc" passes 6. Types with no
            // case above, dates among them, arrive here as their QVariant text.
            rc = sqlite3_bind_text16(stmt_, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(db_);
}

void Statement::bindAll(const QVariantList& values)
{
    // The list counts from 0 and SQL parameters from 1, so values[0] becomes ?1.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::step()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(db_);
}

QVariant Statement::value(int column) const
{
    // Text and blobs are copied out, so the result stays valid after the next step. NULL gives an
    // invalid QVariant.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                          sqlite3_column_bytes(stmt_, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                   sqlite3_column_bytes(stmt_, column)));
    default:
        return QVariant();
    }
}

int exec(sqlite3* db, const QString& sql, const QVariantList& params)
{
    QString rest = sql;
    bool first = true;
    int changes = 0;
    while (!rest.trimmed().isEmpty()) {
        Statement st(db, rest);
        // A remainder holding only a comment is not blank, yet compiles to no statement.
        if (st.isEmpty())
            break;
        // Only the first statement gets params; a later one with parameters of its own runs with
        // them unset, which SQLite reads as NULL.
        if (first)
            st.bindAll(params);
        first = false;
        while (st.step()) {
        }
        // sqlite3_changes keeps the count of the latest INSERT, UPDATE or DELETE on the
        // connection, so after a CREATE or SELECT this is still an earlier statement's count.
        changes = sqlite3_changes(db);
        rest = QString::fromUtf8(st.tail());
    }
    return changes;
}

QVariant scalar(sqlite3* db, const QString& sql, const QVariantList& params)
{
    Statement st(db, sql);
    st.bindAll(params);
    // No row and a NULL in the first column both give an invalid QVariant.
    return st.step() ? st.value(0) : QVariant();
}

QString objectType(sqlite3* db, const QString& name, const QString& schema)
{
    QStringList schemas;
    if (!schema.isEmpty()) {
        schemas << schema;
    } else {
        Statement list(db, QStringLiteral("PRAGMA database_list"));
        // temp goes first because SQLite looks up a name without a schema there before main and
        // the attached databases; the first match below wins.
        schemas << QStringLiteral("temp");
        while (list.step()) {
            const QString s = list.value(1).toString();
            if (s != u"temp")
                schemas << s;
        }
    }
    for (const QString& s : schemas) {
        const QString master = s.compare(u"temp", Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("sqlite_temp_master")
                                   : QStringLiteral("\"%1\".sqlite_master").arg(s);
        const QVariant type = scalar(db,
                                     QStringLiteral("SELECT type FROM %1 WHERE name = ?1 COLLATE NOCASE "
                                                    "AND type IN ('table', 'view')")
                                         .arg(master),
                                     {name});
        if (!type.isNull())
            return type.toString();
    }
    return {};
}

void createTempViews(sqlite3* db, const QString& script)
{
    for (const QString& statement : sql::splitStatements(script)) {
        sql::Tokens t = sql::tokenize(fileView(statement));
        const qsizetype create = sql::nextSignificant(t, 0);
        const qsizetype view = sql::nextSignificant(t, create + 1);
        if (create < 0 || view < 0 || !t[create].isWord(u"create"))
            continue;
        // "CREATE VIEW v" runs as "CREATE TEMP VIEW v", since in SQLite only a temporary view may
        // read tables of another attached database. A statement already marked temporary runs as
        // it is, and others are passed over.
        if (t[view].isWord(u"view"))
            t[view].text = QStringLiteral("TEMP VIEW");
        else if (!t[view].isWord(u"temp") && !t[view].isWord(u"temporary"))
            continue;
        exec(db, sql::join(t));
    }
}

// ---- SQL functions ------------------------------------------------------------------------

namespace {

QString textOf(sqlite3_value* v)
{
    return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_value_text16(v)),
                              sqlite3_value_bytes16(v) / 2);
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_value(ctx, argv[0]);
        return;
    default: {
        const double d = vb::Val(textOf(argv[0]));
        // 12.0 goes back as the integer 12 and 12.5 as a real. The bound lies under 2^63, about
        // 9.22e18, so the cast cannot overflow.
        if (std::floor(d) == d && std::fabs(d) < 9.0e18)
            sqlite3_result_int64(ctx, sqlite3_int64(d));
        else
            sqlite3_result_double(ctx, d);
    }
    }
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, vb::Left(textOf(argv[0]), sqlite3_value_int(argv[1])));
}

void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, vb::Right(textOf(argv[0]), sqlite3_value_int(argv[1])));
}

void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, vb::Len(textOf(argv[0])));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // A C++ exception must not pass through SQLite's C code, so it becomes an SQL error, which the
    // running Statement's step throws again as a Failure.
    try {
        resultText(ctx, vb::Mid(textOf(argv[0]), sqlite3_value_int(argv[1]),
                                argc > 2 ? sqlite3_value_int(argv[2]) : -1));
    } catch (const Failure& f) {
        sqlite3_result_error(ctx, f.what(), -1);
    }
}

void fnIsNull(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const bool null = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    // isnull(x) answers 1 or 0, while isnull(x, y) gives y in place of a NULL x.
    if (argc == 1)
        sqlite3_result_int(ctx, null ? 1 : 0);
    else
        sqlite3_result_value(ctx, null ? argv[1] : argv[0]);
}

struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};
// callsProgramFunction and registerFunctions both read this table, so a new row serves both. A
// name taking two counts of arguments has a row for each.
const Fn kFunctions[] = {
    {"val", 1, fnVal},     {"vb_left", 2, fnLeft}, {"vb_right", 2, fnRight},    {"len", 1, fnLen},
    {"mid", 2, fnMid},     {"mid", 3, fnMid},   {"isnull", 1, fnIsNull}, {"isnull", 2, fnIsNull},
};

} // namespace

bool callsProgramFunction(const QString& statement)
{
    const sql::Tokens t = sql::tokenize(statement);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!t[i].is(sql::Tok::Name))
            continue;
        const qsizetype next = sql::nextSignificant(t, i + 1);
        // Only a name with "(" next, blanks and comments aside, is a call, so a column called len
        // does not count.
        if (next < 0 || !t[next].isPunct(u"("))
            continue;
        for (const Fn& f : kFunctions)
            if (t[i].name().compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

void registerFunctions(sqlite3* db)
{
    // A double-quoted text is a name on the server: held to the common forms, the files read it so too.
    if (commonFormsOnly())
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite
    // reuse one; a function added to the table must keep to that.
    for (const Fn& f : kFunctions)
        if (sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       f.fn, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            fail(db);
}

} // namespace platform::data::detail
