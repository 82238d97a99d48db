#include "backup/backup_window.h"
#include "backup/backup_archive.h"
#include "backup/backup_kit.h"

#include "platform/toolkit/folder_lists.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QTreeView>

namespace backup {

VELMAR_FORM(FrmBackUp);

namespace tk = platform::toolkit;
using kit::Kind;

FrmBackUp::FrmBackUp()
{
    setCaption(QStringLiteral("تهيه نسخه پشتيبان"));
    setFixedBorder(true);
}

void FrmBackUp::buildControls(QWidget* body)
{
    setClientTwips(5640, 4560);
    kit::build(body, {
        {Kind::Label, QStringLiteral("Label1"), QStringLiteral("انتخاب درايو"), 3960, 240, 1440, 315},
        {Kind::Drives, QStringLiteral("Drive1"), {}, 240, 240, 3600, 315},
        {Kind::Label, QStringLiteral("Label2"), QStringLiteral("انتخاب دايركتوري"), 3960, 720, 1440, 315},
        {Kind::Folders, QStringLiteral("Dir1"), {}, 240, 720, 3600, 2880},
        {Kind::Button, QStringLiteral("Command1"), QStringLiteral("تهيه نسخه پشتيبان"), 1800, 3840, 2040, 495},
    });
    tk::onClick(kit::child<QPushButton>(body, QStringLiteral("Command1")), [this] { Command1_Click(); });
}

QComboBox* FrmBackUp::Drive1() const { return kit::child<QComboBox>(body(), QStringLiteral("Drive1")); }
QTreeView* FrmBackUp::Dir1() const { return kit::child<QTreeView>(body(), QStringLiteral("Dir1")); }

void FrmBackUp::Form_Load()
{
    // The lists show the program's current drive and folder.
    const QString here = QDir::currentPath();
    tk::setDrive(Drive1(), here);
    tk::attempt([&] { tk::setFolderPath(Dir1(), here); });
    connect(Drive1(), &QComboBox::currentIndexChanged, this,
            [this] { tk::dispatch([this] { Drive1_Change(); }, "Drive1_Change"); });
}

void FrmBackUp::Drive1_Change() { tk::followDrive(Drive1(), Dir1()); }

QString FrmBackUp::getdate(const QString& shortDate) const { return shell::Persian_Date(shortDate); }

void FrmBackUp::Command1_Click()
{
    const QString folder = tk::withSeparator(tk::folderPath(Dir1()));
    backUpInto(folder, getdate(shell::shortDate(QDate::currentDate())), false);
}

} // namespace backup
