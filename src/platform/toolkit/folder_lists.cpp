/*
 * Fills the lists for picking a drive, a folder and a file, and keeps the folder tree in step with
 * the drive box. followDrive() hands the box's text to setFolderPath(), which roots the tree at
 * that volume and chooses the folder in it; folderPath() reads the choice back. The tree's model
 * loads in the background, so the scroll to the chosen folder is tried at once and again after a
 * directory has loaded.
 */
#include "platform/toolkit/folder_lists.h"
#include "platform/core/failure.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/prompter.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

namespace platform::toolkit {

QStringList drives()
{
    QStringList list{QDir::rootPath()};
    // The root is listed already, so the duplicate test passes over its own volume.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !list.contains(v.rootPath()))
            list << v.rootPath();
    return list;
}

QString driveOf(const QString& path) { return QStorageInfo(path).rootPath(); }

QComboBox* driveList(QWidget* parent, const QString& name)
{
    QComboBox* box = comboBox(parent, name, false);
    box->addItems(drives());
    return box;
}

QTreeView* folderList(QWidget* parent, const QString& name)
{
    auto* dir = control<QTreeView>(parent, name);
    auto* model = new QFileSystemModel(dir);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dir->setModel(model);
    for (int col = 1; col < model->columnCount(); ++col)
        dir->hideColumn(col);
    dir->setHeaderHidden(true);
    // The model reads folders in the background: the chosen folder comes into view once its
    // parents are read.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, dir, [dir] {
        // After the model's own sort of what it read, which it also leaves to the event loop.
        QTimer::singleShot(0, dir, [dir] {
            if (dir->currentIndex().isValid())
                dir->scrollTo(dir->currentIndex());
        });
    });
    return dir;
}

void setDrive(QComboBox* drive, const QString& path)
{
    const QString root = driveOf(path);
    int index = drive->findText(root);
    // Needed before addItem() too: a row added to an empty box becomes its choice and would raise
    // the change.
    const QSignalBlocker quiet(drive);
    if (index < 0) {
        drive->addItem(root);
        index = drive->count() - 1;
    }
    drive->setCurrentIndex(index);
}

namespace {
// The cast is unchecked, so the tree must be one made by folderList().
QFileSystemModel* modelOf(const QTreeView* dir) { return static_cast<QFileSystemModel*>(dir->model()); }
} // namespace

QString folderPath(const QTreeView* dir)
{
    const QModelIndex current = dir->currentIndex();
    return current.isValid() ? modelOf(dir)->filePath(current) : modelOf(dir)->rootPath();
}

void setFolderPath(QTreeView* dir, const QString& path)
{
    const QFileInfo info(path);
    // Every check comes before the first change to the tree, so a throw leaves it untouched.
    if (!info.exists() || !info.isDir() || !info.isReadable())
        throw Failure(QStringLiteral("Device unavailable: ") + path);
    const QString drive = driveOf(path);
    QFileSystemModel* model = modelOf(dir);
    model->setRootPath(drive);
    dir->setRootIndex(model->index(drive));
    const QModelIndex index = model->index(info.absoluteFilePath());
    dir->setCurrentIndex(index);
    dir->expand(index);
    dir->scrollTo(index);
}

void followDrive(QComboBox* drive, QTreeView* dir)
{
    try {
        setFolderPath(dir, drive->currentText());
    } catch (const Failure&) {
        msgBox(QStringLiteral("درايو مورد نظر در دسترس نميباشد"), vbOKOnly);
        // Should this change run followDrive() again, it ends there: choosing row 0 once more
        // raises no change.
        drive->setCurrentIndex(0); // the root, as drive C was
    }
}

void showFiles(QListWidget* files, const QString& folder, const QString& pattern)
{
    files->clear();
    // IgnoreCase governs the sort; matching ignores case because QDir::CaseSensitive is not among
    // the filters.
    const QStringList names = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    files->addItems(names);
}

QString chosenFile(const QListWidget* files)
{
    const QListWidgetItem* item = files->currentItem();
    // An item can be current without being selected, so both are asked.
    return item && item->isSelected() ? item->text() : QString();
}

QString withSeparator(const QString& folder)
{
    // "/" stays as it is, "/home" becomes "/home/".
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace platform::toolkit
