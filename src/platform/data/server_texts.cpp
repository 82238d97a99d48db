/*
 * While a recorder is set, hands it the PostgreSQL form of statements meant for SQLite files, with
 * the kind of each parameter instead of its value. noteServerRead() and noteServerText() lead to
 * noteAdaptedServerText(), which makes the call. The atomic flag mirrors whether a recorder is
 * set, so that without one nothing is locked or adapted.
 */
#include "platform/data/server_texts.h"
#include "platform/core/failure.h"
#include "platform/data/backend_driver.h"
#include "platform/data/dialect.h"

#include <QMutex>

#include <atomic>
#include <cmath>

namespace platform::data {

using namespace Qt::StringLiterals;

namespace {

QMutex& recorderMutex()
{
    static QMutex m;
    return m;
}
ServerTextRecorder& recorder()
{
    static ServerTextRecorder r;
    return r;
}
std::atomic<bool> recording{false};

QString kindOfNumber(double d) { return std::trunc(d) == d ? u"number"_s : u"fraction"_s; }

QString kindOf(const QVariant& v)
{
    if (v.isNull())
        return u"null"_s;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return u"number"_s;
    case QMetaType::Double:
    case QMetaType::Float:
        return kindOfNumber(v.toDouble());
    case QMetaType::QByteArray:
        return u"blob"_s;
    default: {
        // A text that reads as a number is classed by its value: " 12 " and "2.0" give number,
        // "2.5" fraction, "abc" text.
        const QString s = v.toString().trimmed();
        bool ok = false;
        s.toLongLong(&ok);
        if (ok)
            return u"number"_s;
        const double d = s.toDouble(&ok);
        return ok ? kindOfNumber(d) : u"text"_s;
    }
    }
}

} // namespace

void setServerTextRecorder(ServerTextRecorder r)
{
    QMutexLocker lock(&recorderMutex());
    recording = bool(r);
    recorder() = std::move(r);
}

namespace detail {

bool recordingServerTexts() { return recording; }

void noteAdaptedServerText(const Driver& files, const QString& serverSql, const QVariantList& params)
{
    if (!recording || files.target() != SqlTarget::Sqlite)
        return;
    ServerText text{serverSql.trimmed(), files.store(), {}};
    for (const QVariant& v : params)
        text.kinds << kindOf(v);
    // The recorder runs with the mutex held, so it must not set a recorder or note a text itself:
    // the mutex is not recursive. It is tested again as it may have been cleared since the flag
    // was read.
    QMutexLocker lock(&recorderMutex());
    if (recorder())
        recorder()(text);
}

void noteServerText(const Driver& files, const QString& programSql, const QVariantList& params)
{
    if (!recording || files.target() != SqlTarget::Sqlite)
        return;
    AdaptedStatement st;
    try {
        st = adaptStatement(programSql, SqlTarget::Postgres);
    } catch (const Failure&) {
        return; // the files' own adaptation fails alike
    }
    // Parameters that the adaptation yields go before the caller's.
    noteAdaptedServerText(files, st.sql, st.params + params);
}

void noteServerRead(Driver& files, const QString& programSql, const QString& filesSql)
{
    if (!recording || files.target() != SqlTarget::Sqlite)
        return;
    try {
        // A read that the files cannot prepare is not noted.
        files.prepare(filesSql);
    } catch (const Failure&) {
        return;
    }
    noteServerText(files, programSql);
}

} // namespace detail

} // namespace platform::data
