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

// The connection texts and fixed values the main window sets while it loads.
void setConnectionTexts();

// Prepares the data folder: creates missing stores, seeds the demo data when asked and the
// stores hold none. Returns an empty text on success, else the Persian notice to show.
QString prepareData(const StartOptions& options);

} // namespace shell
