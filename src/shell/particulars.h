#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// The installation's own particulars that the documents and letters print: the names of the
// board chairman and the managing director, the head-office and factory addresses, telephone
// and fax, postal code, registration number and date. They are the office's, so nothing ships
// with the program: the office writes them into a settings file of the data folder, one
// "key = value" line each, read once at start. A key that is not set prints blank.
namespace shell {

// The settings file's name in the data folder.
inline const QString kParticularsFile = QStringLiteral("company.ini");

// A settings file of "key = value" lines, UTF-8: keys in lower case, the value the rest of the
// line with blanks at either end dropped; blank lines and lines starting with '#' or ';' are
// skipped. A missing or unreadable file gives nothing.
QHash<QString, QString> readSettings(const QString& path);

// The keys the file may set, in the order the README lists them.
const QStringList& particularKeys();

// The start's step: the data folder's file becomes the particulars of the run, and
// Manager_Name the managing director's name from them, the file read by readSettings.
void loadParticulars();
// The particulars of the run, as the start read them (empty before).
const QHash<QString, QString>& particulars();

// One role as the prints show it: a key of the file, or a line made of several: "manager" and
// "chairman" (given and family name), "address_line", "tel_fax" and "factory_line" (each part
// with its caption, only the parts that are set). Empty when none of its keys is set.
QString particular(const QString& role);

// For --demo: invented particulars written into the folder's file, unless it has one.
// Returns false when the file could not be written.
bool writeDemoParticulars(const QString& folder);

} // namespace shell
