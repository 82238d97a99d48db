// A backup in a process of its own, for the tests that end one in mid-write: writes the
// archive of the data folder's main store, or of the server's when a connection text is given,
// at the path given.
//   backup_probe DATA ARCHIVE [SERVER]
#include "backup/backup_archive.h"
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/stores.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    platform::data::setDataFolder(a[1]);
    if (a.size() > 3)
        platform::data::setServerConnection(a[3]);
    try {
        backup::writeArchive(a[2]);
    } catch (const platform::Failure& f) {
        std::fprintf(stderr, "%s\n", f.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
