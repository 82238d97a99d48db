// A second program on one data folder: opens the program's two connections (the main store,
// then the side store that attaches it) and saves numbered rows of its own, one transaction
// each. Prints the number of saves it was told were done. With START it first makes the stores
// as the program's start does, and the probe table if it is missing.
//   store_writer DATA TAG FIRST COUNT [DELAY_MS [START]]
// With $VELMAR_SERVER set the stores are on that server.
// With SQL it runs one statement on the main store in a transaction of its own and prints 1:
//   store_writer DATA SQL STATEMENT
#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/stores.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

using namespace platform::data;
using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // The stores on a database server, as the program takes them from its environment.
    if (const QString server = qEnvironmentVariable("VELMAR_SERVER"); !server.isEmpty())
        setServerConnection(server);
    if (a.size() == 4 && a[2] == u"SQL"_s) {
        setDataFolder(a[1]);
        try {
            Connection sql;
            sql.Open(u"Initial Catalog=Velmar_Sana"_s);
            Transaction tx(sql);
            sql.execute(a[3]);
            tx.commit();
        } catch (const platform::Failure& f) {
            std::fprintf(stderr, "%s\n", f.what());
            return 1;
        }
        std::printf("1\n");
        return 0;
    }
    if (a.size() < 5)
        return 2;
    setDataFolder(a[1]);
    const QString tag = a[2];
    const int first = a[3].toInt();
    const int count = a[4].toInt();
    const int delay = a.size() > 5 ? a[5].toInt() : 0;
    const bool start = a.size() > 6 && a[6] == u"START"_s;
    int done = 0;
    try {
        if (start)
            ensureStores(a[1]);
        Connection sql;
        sql.Open(u"Initial Catalog=Velmar_Sana"_s);
        if (start)
            sql.execute(u"CREATE TABLE IF NOT EXISTS probe (tag TEXT, n INTEGER)"_s);
        Connection mdb;
        mdb.Open(u"e:\\data\\reror_varek.mdb"_s);
        for (int i = first; i < first + count; ++i) {
            try {
                Transaction tx(i % 2 ? mdb : sql);
                (i % 2 ? mdb : sql).execute(u"INSERT INTO probe (tag, n) VALUES ('"_s + tag + u"', "_s
                                            + QString::number(i) + u")"_s);
                tx.commit();
                ++done;
            } catch (const platform::Failure& f) {
                std::fprintf(stderr, "%s %d: %s\n", qPrintable(tag), i, f.what());
            }
            if (delay)
                QThread::msleep(delay);
        }
    } catch (const platform::Failure& f) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(tag), f.what());
    }
    std::printf("%d\n", done);
    return 0;
}
