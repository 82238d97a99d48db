#include "support/server_fixture.h"

#include <QHash>

namespace velmar_test {

namespace data = platform::data;

namespace {

QString databaseText(const QString& server, const QString& name) { return server + QStringLiteral(" dbname=") + name; }

// Forced, the connections still on it go with it; a template takes none.
void dropDatabase(const QString& server, const QString& name, bool force = true)
{
    data::ServerSession(server).exec(QStringLiteral("DROP DATABASE IF EXISTS %1%2").arg(name, force ? QStringLiteral(" WITH (FORCE)") : QString()));
}

// A database of the stores' owner, named after this process: no other process on the server
// uses the name while it runs. One a killed process of the same id left behind goes first.
// A copy of `from` keeps its grants; a new one gives the clerks' group the right to read and
// write what the owner makes in it, as the README sets up.
void createDatabase(const QString& name, const QString& from = {})
{
    const QString server = testServer();
    dropDatabase(server, name);
    data::ServerSession admin(server);
    if (!from.isEmpty()) {
        admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE %3").arg(name, ScratchDatabase::kOwnerRole, from));
        return;
    }
    admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, ScratchDatabase::kOwnerRole));
    data::ServerSession inside(databaseText(server, name));
    for (const char* grant : {"USAGE ON SCHEMAS", "SELECT, INSERT, UPDATE, DELETE ON TABLES",
                              "USAGE, SELECT, UPDATE ON SEQUENCES", "EXECUTE ON FUNCTIONS"})
        inside.exec(QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 GRANT %2 TO %3")
                        .arg(ScratchDatabase::kOwnerRole, QLatin1String(grant), ScratchDatabase::kClerksGroup));
}

// Each server's copy of the stores this process makes, by the server's connection text.
QHash<QString, QString>& storesTemplates()
{
    static QHash<QString, QString> made;
    return made;
}

// Both stores as their owner makes them from db/, made once per process and server: each
// test's database is a copy of it, which takes a fraction of running db/. A copy needs its
// template free of connections: the session that made it has ended, and it takes no other.
QString storesTemplate()
{
    const QString server = testServer();
    if (const auto it = storesTemplates().constFind(server); it != storesTemplates().cend())
        return *it;
    const QString name = QStringLiteral("velmar_stores_%1_%2").arg(QCoreApplication::applicationPid()).arg(storesTemplates().size());
    createDatabase(name);
    try {
        {
            data::ServerSession owner(databaseText(server, name) + QStringLiteral(" user=") + ScratchDatabase::kOwnerRole,
                                      data::Store::Main);
            data::ensureServerStores(owner);
        }
        data::ServerSession(server).exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(name));
    } catch (...) {
        dropDatabase(server, name);
        throw;
    }
    storesTemplates().insert(server, name);
    return name;
}

} // namespace

ScratchDatabase::ScratchDatabase(Content content)
{
    static int made = 0;
    name_ = QStringLiteral("velmar_scratch_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    createDatabase(name_, content == OwnersStores ? storesTemplate() : QString());
}

ScratchDatabase::~ScratchDatabase()
{
    try {
        dropDatabase(testServer(), name_);
    } catch (...) {
    }
}

void dropStoresTemplates()
{
    for (auto it = storesTemplates().cbegin(); it != storesTemplates().cend(); ++it) {
        try {
            dropDatabase(it.key(), it.value(), false);
        } catch (...) {
        }
    }
    storesTemplates().clear();
}

} // namespace velmar_test
