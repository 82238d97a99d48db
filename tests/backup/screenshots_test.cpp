/*
 * Fills the store, opens the backup, transfer and receive windows in turn, checks the text of each
 * and then grabs it as a picture. The order matters: the transfer window makes the file that is
 * copied into the incoming folder before the receive window opens and has it picked from its list.
 */
#include "backup_fixture.h"

#include "backup/backup_window.h"
#include "backup/transfer_windows.h"
#include "support/waits.h"

#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeView>

using namespace backup_test;

namespace {

// The three windows as a user sees them, written to PNG files (the path is printed) for a look
// by eye. Every Persian letter shown must have a glyph in its font: a missing font draws boxes
// without any warning.
class Screenshots : public BackupTest {
protected:
    static void expectGlyphs(const QWidget* window)
    {
        QStringList missing;
        auto check = [&](const QFont& font, const QString& text) {
            const QFontMetrics metrics(font);
            // Spaces are skipped because they need no glyph; a letter missing in several places is
            // listed once for each.
            for (QChar ch : text)
                if (!ch.isSpace() && !metrics.inFont(ch))
                    missing << QString(ch);
        };
        for (const QLabel* l : window->findChildren<QLabel*>())
            check(l->font(), l->text());
        for (const QPushButton* b : window->findChildren<QPushButton*>())
            check(b->font(), b->text());
        for (const QLineEdit* e : window->findChildren<QLineEdit*>())
            check(e->font(), e->text());
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    }

    static void save(platform::toolkit::Form& w, const QString& name)
    {
        // The folder lists read their folders in the background: each shows its chosen
        // folder's subfolders once read, then scrolls to it.
        for (const QTreeView* tree : w.findChildren<QTreeView*>()) {
            const auto* model = qobject_cast<const QFileSystemModel*>(tree->model());
            if (!model || !tree->currentIndex().isValid())
                continue;
            const QString path = model->filePath(tree->currentIndex());
            // The count on disk is what the model's rows must reach: with three subfolders the
            // wait ends at three rows, with none at once. Hidden folders are not counted, so the
            // model must leave them out too.
            const int folders = int(QDir(path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot).size());
            EXPECT_TRUE(velmar_test::waitUntil([&] { return model->rowCount(tree->currentIndex()) == folders; }))
                << path.toStdString();
        }
        QCoreApplication::processEvents();
        // A form inside a frame is grabbed with that frame, otherwise on its own.
        QWidget* shown = w.frame() ? static_cast<QWidget*>(w.frame()) : &w;
        const QString path = QDir::temp().filePath(name);
        EXPECT_TRUE(shown->grab().save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }
};

TEST_F(Screenshots, BackupAndTransferWindows)
{
    fill(stores.sql(), QStringLiteral("daily_make"), 3);
    fill(stores.sql(), QStringLiteral("buy"), 2);

    auto& backupWindow = open<backup::FrmBackUp>();
    expectGlyphs(&backupWindow);
    save(backupWindow, QStringLiteral("velmar_backup_window.png"));

    auto& making = open<backup::Form23>();
    // The Enter between the two dates moves on from Mask1, so one string fills both ends of the
    // range.
    ui::type(ui::find<QWidget>(&making, QStringLiteral("Mask1")), QStringLiteral("14030101\r14031229"));
    expectGlyphs(&making);
    save(making, QStringLiteral("velmar_transfer_file.png"));

    // The answer is queued first because the box comes up while the click is being handled.
    prompter.answer(platform::toolkit::vbOK);
    ui::click(ui::find<QPushButton>(&making, QStringLiteral("Command1")));
    // QFile::copy creates no folders, so the target folder has to exist beforehand.
    QDir().mkpath(backup::incomingFolder());
    QFile::copy(backup::transferPath(), QDir(backup::incomingFolder()).filePath(QStringLiteral("Reror_temp.sqlite")));
    auto& receiving = open<backup::Form24>();
    auto* files = ui::find<QListWidget>(&receiving, QStringLiteral("File1"));
    clickItem(files, QStringLiteral("Reror_temp.sqlite"), true);
    // Three is the number of daily_make rows filled above; the two buy rows do not count here.
    EXPECT_EQ(ui::find<QLineEdit>(&receiving, QStringLiteral("Text1"))->text(), QStringLiteral("3"));
    expectGlyphs(&receiving);
    save(receiving, QStringLiteral("velmar_receive_file.png"));
}

} // namespace
