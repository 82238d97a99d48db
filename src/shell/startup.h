#pragma once
#include <QString>
#include <QStringList>

namespace shell {

struct StartOptions {
    QString dataFolder; // empty: the default data folder
    QString server;     // a libpq connection text; empty: as $VELMAR_SERVER or the settings file say
    bool demo = false;
};

// Reads --data DIR, --server TEXT and --demo; anything else is left for Qt.
StartOptions parseArguments(const QStringList& args);

// The data folder's settings file that names the office's database server: a line
// "server = TEXT", read as the particulars file is.
inline const QString kServerSettingsFile = QStringLiteral("server.conf");

// The database server of this start, as a libpq connection text: --server, else $VELMAR_SERVER,
// else the settings file of the data folder; empty: the store files of the folder.
QString chooseServer(const StartOptions& options, const QString& folder);

// Whether a font that covers Persian is installed (Persian shows as boxes without one).
bool persianFontInstalled();

// The fixed values the main window's load sets, in its order: Mdb_Path, Company_Title and
// Sql_ConnStr; then Jet_ConnStr and Dao_Connect, built from Mdb_Path.
void setStoreTexts();
void setAccessTexts();
void setConnectionTexts(); // both of the above
// The ODBC text Mdb_Conn opens with, built from Mdb_Path (not kept in the shared state).
QString mdbConnText();

// Prepares the data folder and the stores: on the chosen server its two schemas (made where
// missing), else the folder's files; repairs a half-written user, seeds the demo data when asked
// and the stores hold none, with the demo's particulars file where the folder has none. Returns
// an empty text on success, else the Persian notice to show (a server that does not answer says
// so).
QString prepareData(const StartOptions& options);

} // namespace shell
