#include "platform/data/server_errors.h"
#include "platform/data/stores.h"

#include <QRegularExpression>

namespace platform::data {

namespace {

QString withWords(const QString& sentence, const QString& words)
{
    return words.isEmpty() ? sentence : sentence + u'\n' + words;
}

// By the SQLSTATE's whole code first, then by its class (the first two letters).
const QString& sentenceFor(const QByteArray& state)
{
    static const struct {
        const char* code;
        const QString* text;
    } kCodes[] = {
        {"53100", &kServerDiskFullText},    // disk full
        {"57014", &kServerTimeoutText},     // statement timeout, or cancelled
        {"40P01", &kServerConflictText},    // deadlock
        {"40001", &kServerConflictText},    // serialization failure
        {"55P03", &kStoreBusyText},         // a lock not had within lock_timeout
        {"57P01", &kConnectionLostText},    // ended by the administrator, or a fast shutdown
        {"57P02", &kConnectionLostText},    // another server process crashed
        {"57P03", &kServerStoppingText},    // starting up or shutting down
        {"42501", &kServerPermissionText},  // permission denied
        {"3D000", &kNoDatabaseText},        // no such database
        {"53", &kServerResourcesText},      // out of memory, connections, locks
        {"08", &kConnectionLostText},       // the connection failed
        {"28", &kServerSignInText},         // user or password refused
        {"23", &kStoreConstraintText},      // unique, not null, foreign key, check
        {"P0001", &kStoreConstraintText},   // a trigger's abort (RAISE EXCEPTION)
    };
    for (const auto& c : kCodes)
        if (state.startsWith(c.code))
            return *c.text;
    return kServerFailedText;
}

} // namespace

QString serverFailureText(const QByteArray& state, const QString& words)
{
    return withWords(sentenceFor(state), words);
}

QString connectFailureText(const QString& words, bool needsPassword)
{
    // The server's words at a refused start are its own English (it has no Persian
    // translation); libpq's are English too.
    static const struct {
        QRegularExpression pattern;
        const QString* text;
    } kKinds[] = {
        {QRegularExpression(QStringLiteral("authentication failed|no pg_hba\\.conf entry|role \".*\" does not exist|"
                                           "no password supplied")),
         &kServerSignInText},
        {QRegularExpression(QStringLiteral("database \".*\" does not exist")), &kNoDatabaseText},
        {QRegularExpression(QStringLiteral("permission denied for database")), &kServerPermissionText},
        {QRegularExpression(QStringLiteral("too many clients|remaining connection slots")), &kServerResourcesText},
        {QRegularExpression(QStringLiteral("starting up|shutting down|in recovery mode|not yet accepting connections|"
                                           "not currently accepting connections")),
         &kServerStoppingText},
        {QRegularExpression(QStringLiteral("could not translate host name")), &kServerUnknownText},
        {QRegularExpression(QStringLiteral("Connection refused|No such file or directory")), &kServerRefusedText},
    };
    if (needsPassword)
        return withWords(kServerSignInText, words);
    for (const auto& k : kKinds)
        if (k.pattern.match(words).hasMatch())
            return withWords(*k.text, words);
    return withWords(kServerUnreachableText, words); // a timeout, no route to the host
}

} // namespace platform::data
