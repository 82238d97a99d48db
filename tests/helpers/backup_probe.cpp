// A backup in a process of its own, for the tests that end one in mid-write: writes the
// archive of the data folder's main store at the path given.
//   backup_probe DATA ARCHIVE
#include "backup/backup_archive.h"
#include "platform/core/failure.h"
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
    try {
        backup::writeArchive(a[2]);
    } catch (const platform::Failure& f) {
        std::fprintf(stderr, "%s\n", f.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
