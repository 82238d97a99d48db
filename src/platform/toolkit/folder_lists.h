#pragma once
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QTreeView;
class QWidget;

// VB's drive, folder and file lists, as the windows that pick a place on disk use them: the
// drives are the machine's mounted volumes (the root first), the folder list a tree under the
// chosen drive, the file list the files of one folder that match a pattern.
namespace platform::toolkit {

QStringList drives();
QString driveOf(const QString& path);

// A drive list filled with drives(), and one folder list with its own file-system model.
QComboBox* driveList(QWidget* parent, const QString& name);
QTreeView* folderList(QWidget* parent, const QString& name);

// Chooses the drive that holds `path` (adding it when it is not listed), without its change
// handler running.
void setDrive(QComboBox* drive, const QString& path);

// The folder list's Path: its chosen folder, else the drive it shows.
QString folderPath(const QTreeView* dir);
// Points the folder list at `path` under the drive that holds it; throws platform::Failure
// (and leaves the list as it was) when the folder cannot be read.
void setFolderPath(QTreeView* dir, const QString& path);

// The drive list's change: the folder list follows the chosen drive; a drive that cannot be
// read is told ("درايو مورد نظر در دسترس نميباشد") and the list goes back to its first drive.
void followDrive(QComboBox* drive, QTreeView* dir);

// The file list's Path and Pattern: shows the files of `folder` whose names match `pattern`
// (letter case ignored), sorted by name; an unreadable folder shows none.
void showFiles(QListWidget* files, const QString& folder, const QString& pattern);
// The chosen file's name, "" when none is chosen.
QString chosenFile(const QListWidget* files);

// A folder path with its separator at the end, as the windows join a file name to it.
QString withSeparator(const QString& folder);

} // namespace platform::toolkit
