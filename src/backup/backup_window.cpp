/*
 * Lets the user choose a drive and a folder and writes today's archive there. The controls come
 * from a field table that the accessors later search by name, so the names in both must agree.
 * Loading fills the lists first and then listens to the drive list; after that a drive change
 * moves the folder list, and the button hands the shown folder to the backup routine.
 */
#include "backup/backup_window.h"
#include "backup/backup_archive.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/folder_lists.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/window_parts.h"

#include <QComboBox>
#include <QDir>
#include <QTreeView>

namespace backup {

VELMAR_FORM(FrmBackUp);

namespace tk = platform::toolkit;
using F = tk::RecordField;

FrmBackUp::FrmBackUp()
{
    setCaption(QStringLiteral("تهيه نسخه پشتيبان"));
    setFixedBorder(true);
}

void FrmBackUp::buildControls(QWidget* body)
{
    setClientTwips(5640, 4560);
    body->setFont(tk::uiFont(9));
    table_ = tk::RecordFields({
        tk::placedBox(QStringLiteral("Drive1"), F::Drives, QRect(240, 240, 3600, 315), QStringLiteral("Label1"),
                      QStringLiteral("انتخاب درايو")),
        tk::placedBox(QStringLiteral("Dir1"), F::Folders, QRect(240, 720, 3600, 2880), QStringLiteral("Label2"),
                      QStringLiteral("انتخاب دايركتوري")),
    });
    table_.build(body);
    tk::onClick(tk::button(body, QStringLiteral("Command1"), QStringLiteral("تهيه نسخه پشتيبان"), 1800, 3840, 2040, 495),
                [this] { Command1_Click(); });
}

QComboBox* FrmBackUp::Drive1() const { return table_.box<QComboBox>(QStringLiteral("Drive1")); }
QTreeView* FrmBackUp::Dir1() const { return table_.box<QTreeView>(QStringLiteral("Dir1")); }

void FrmBackUp::Form_Load()
{
    // The lists show the program's current drive and folder.
    const QString here = QDir::currentPath();
    tk::setDrive(Drive1(), here);
    tk::attempt([&] { tk::setFolderPath(Dir1(), here); });
    // Connected after the lists are set, so that choosing the starting drive does not run
    // Drive1_Change over the folder just shown.
    connect(Drive1(), &QComboBox::currentIndexChanged, this,
            [this] { tk::dispatch([this] { Drive1_Change(); }, "Drive1_Change"); });
}

void FrmBackUp::Drive1_Change() { tk::followDrive(Drive1(), Dir1()); }

void FrmBackUp::Command1_Click()
{
    const QString folder = tk::withSeparator(tk::folderPath(Dir1()));
    // For folder /mnt/usb/ and date 1403/05/12 the file is /mnt/usb/Reror14030512.zip.
    backUpInto(folder, todayPersian(), false);
}

} // namespace backup
