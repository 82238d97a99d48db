#pragma once
#include <QIcon>
#include <QString>

class QTranslator;

namespace shell {

// The program's title: the main window's caption and the title of every box given none.
QString programTitle();

// The program's own icon, on every window's title bar.
QIcon programIcon();

// How the program looks and speaks from the start: its title and icon, Qt's own texts (file and
// print dialogs, standard buttons, the text boxes' menu) in Persian, and access keys without
// underlines, which would break the joining of Persian letters.
// Returns the translator it loaded (null when Qt's Persian texts are not installed).
QTranslator* dressApplication();

} // namespace shell
