#pragma once
#include <QString>
#include <QStringList>

namespace shell {

struct StartOptions {
    QString dataFolder; // empty: the default data folder
    bool demo = false;
};

// Reads --data DIR and --demo; anything else is left for Qt.
StartOptions parseArguments(const QStringList& args);

// Whether a font that covers Persian is installed (Persian shows as boxes without one).
bool persianFontInstalled();

// The fixed values the main window's load sets, in its order: Mdb_Path, Company_Title and
// Sql_ConnStr; then Jet_ConnStr and Dao_Connect, built from Mdb_Path.
void setStoreTexts();
void setAccessTexts();
void setConnectionTexts(); // both of the above
// The ODBC text Mdb_Conn opens with, built from Mdb_Path (not kept in the shared state).
QString mdbConnText();

// Prepares the data folder: creates missing stores, seeds the demo data when asked and the
// stores hold none, with the demo's particulars file where the folder has none. Returns an empty text on success, else the Persian notice to show.
QString prepareData(const StartOptions& options);

} // namespace shell
