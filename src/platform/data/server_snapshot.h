#pragma once
#include <QString>
#include <QStringList>

namespace platform::data {

class ServerSession;

// Writes tables of the server's main store into a new SQLite file at path, with the files'
// definitions (db/main/tables.sql: the tables named and their indexes), every row keeping its
// row key as its rowid, so the file is what a snapshot of the main store file holds and
// restores onto either store. All tables are read in one transaction that sees one moment of
// the server. Throws platform::Failure; a file that exists is not touched.
void writeServerSnapshot(ServerSession& server, const QString& path, const QStringList& tables);

} // namespace platform::data
