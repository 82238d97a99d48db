/*
 * Drives the making of a transfer file and the taking in of a received one from two windows that
 * share one connection, Data1, to the program's Access file. Form23 turns two date boxes into text
 * bounds and hands them to writeTransferFile. Form24 lets the clerk pick a file, look into it by
 * double-click, merge it through ReceivedFile::mergeInto and then move it to the folder of
 * processed files. Data1 is opened on load, opened again by a command that finds it closed, and
 * closed on unload. During the work the progress callbacks repaint the boxes directly, since
 * control does not return to the event loop.
 */
#include "backup/transfer_windows.h"
#include "backup/backup_archive.h"

#include "platform/core/failure.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/folder_lists.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/window_parts.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTime>
#include <QTreeView>

namespace backup {

VELMAR_FORM(Form23);
VELMAR_FORM(Form24);

namespace tk = platform::toolkit;
using F = tk::RecordField;
using platform::Failure;

namespace {

// Opens `conn` on the program's Access file, as a data control bound to Mdb_Path with the
// connect text Dao_Connect is.
void bindAccessFile(platform::data::Connection& conn)
{
    // Both attempts start from a closed connection, whatever state the caller left it in.
    conn.Close();
    // The connect text carries the password and names the file without its extension; the
    // file's path names it whole.
    try {
        conn.Open(shell::Dao_Connect);
    } catch (const platform::Failure&) {
        // A failure of this second attempt is not caught here: it goes to the caller, which is
        // tk::attempt on load and tk::readOrTell under the two command buttons.
        conn.Open(shell::Mdb_Path);
    }
}

// A box of the two windows, with its caption at its right.
F field(const char* name, F::Kind kind, const QRect& at, const char* label = "", const char* caption = "",
        int captionWidth = 1440)
{
    // Control names are plain ASCII, while the captions are Persian text in UTF-8 and need
    // fromUtf8 to be read correctly.
    return tk::placedBox(QLatin1String(name), kind, at, QLatin1String(label), QString::fromUtf8(caption), {captionWidth});
}

// The window's font and its frame, which lies beneath the controls made after it.
void frameBody(QWidget* body, int width, int height)
{
    // The frame starts 120 from the left, so a width 240 below the window's leaves equal margins:
    // 120 + 6480 = 6600 of 6720 in Form23, 120 + 8760 = 8880 of 9000 in Form24.
    body->setFont(tk::uiFont(9));
    tk::place(tk::control<QGroupBox>(body, QStringLiteral("Frame1")), 120, 60, width, height);
}


// The window is painted while rows are copied without going back to the event loop: a few
// times a second, so a large file is not slowed down by its own progress.
class Repaint {
public:
    // The clock must run before the first call, because elapsed() means nothing on a timer that
    // was not started.
    explicit Repaint(QList<QWidget*> widgets) : widgets_(std::move(widgets)) { clock_.start(); }
    void operator()(bool last = false)
    {
        // Calls at 40 and 90 ms after the last painting are dropped and one at 100 ms paints. With
        // `last` set it paints regardless, so the final row of a phase is never left unshown.
        if (!last && clock_.elapsed() < 100)
            return;
        for (QWidget* w : widgets_)
            w->repaint();
        clock_.restart();
    }

private:
    // Not owned: the widgets must outlive every Progress that holds this object.
    QList<QWidget*> widgets_;
    QElapsedTimer clock_;
};

// The bar follows the rows of the phase under way.
Progress barProgress(QProgressBar* bar, const std::shared_ptr<Repaint>& repaint)
{
    // std::function copies its callable, so the Repaint is held by shared pointer: all copies then
    // keep to one clock.
    return [bar, repaint](int row, int rows) {
        // The range is set before the value, because QProgressBar ignores a value outside its
        // range. After a phase of 45 rows, row 120 of a longer one would not show. The first
        // report also ends the busy state of a 0 to 0 range.
        if (bar->maximum() != rows)
            bar->setRange(0, rows);
        bar->setValue(row);
        (*repaint)(row == rows);
    };
}

} // namespace

TransferWindow::TransferWindow(const QString& caption)
{
    setCaption(caption);
    setFixedBorder(true);
}

void TransferWindow::Form_Load()
{
    // The window still opens when the Access file does not. The commands check isOpen() and try
    // again, and there the failure is told to the clerk.
    tk::attempt([this] { bindAccessFile(Data1); });
}

// The window object outlives its showing: its connection must not.
void TransferWindow::Form_Unload(int&) { Data1.Close(); }

// ---- Form23 ---------------------------------------------------------------------------------

Form23::Form23() : TransferWindow(QStringLiteral("ايجاد فايل انتقالي")) {}

void Form23::buildControls(QWidget* body)
{
    // Sizes are in twips, 1440 to the inch: 6720 by 3120 is 448 by 208 pixels at 96 dpi.
    setClientTwips(6720, 3120);
    frameBody(body, 6480, 1560);
    table_ = tk::RecordFields({
        field("Mask1", F::Date, {3600, 360, 1320, 315}, "Label1", "از تاريخ توليد"),
        field("Mask2", F::Date, {360, 360, 1320, 315}, "Label2", "تا تاريخ توليد"),
        field("Text1", F::Text, {3600, 960, 1320, 315}, "Label3", "از شماره سند"),
        field("Text2", F::Text, {360, 960, 1320, 315}, "Label4", "تا شماره سند"),
        field("Prog1", F::Progress, {120, 1800, 6480, 255}),
    });
    // The boxes exist only from here on, so every look-up by name has to come after it.
    table_.build(body);
    auto* save = tk::button(body, QStringLiteral("Command1"), QStringLiteral("ايجاد"), 3600, 2400, 1440, 495);
    auto* leave = tk::button(body, QStringLiteral("Command2"), QStringLiteral("خروج"), 1680, 2400, 1440, 495);
    auto box = [this](const char* name) { return table_.widget(QLatin1String(name)); };
    // Enter moves through the dates to the button, and through the document numbers to it.
    shell::enterMovesOn(
        {{box("Mask1"), box("Mask2")}, {box("Mask2"), save}, {box("Text1"), box("Text2")}, {box("Text2"), save}});
    tk::onClick(save, [this] { Command1_Click(); });
    tk::onClose(leave, this);
}

void Form23::Form_Activate()
{
    tk::attempt([this] { tk::setFocusTo(table_.box<QWidget>(QStringLiteral("Mask1"))); });
}

void Form23::Command1_Click()
{
    auto* mask1 = table_.box<tk::MaskedBox>(QStringLiteral("Mask1"));
    auto* mask2 = table_.box<tk::MaskedBox>(QStringLiteral("Mask2"));
    auto* text1 = table_.box<QLineEdit>(QStringLiteral("Text1"));
    auto* text2 = table_.box<QLineEdit>(QStringLiteral("Text2"));
    auto* bar = table_.box<QProgressBar>(QStringLiteral("Prog1"));

    // Open bounds for empty dates. They do not fit the date mask, so the boxes stay empty.
    QString from = mask1->Text(), to = mask2->Text();
    // The bounds are compared as text, so "00/00/00" sorts before a date such as "02/05/31" and
    // "99/99/99" after it. Leaving one box empty opens the range on that side only.
    if (from == tk::kEmptyDate)
        from = QStringLiteral("00/00/00");
    if (to == tk::kEmptyDate)
        to = QStringLiteral("99/99/99");
    if (text1->text().isEmpty())
        text1->setText(QStringLiteral("00000000"));
    if (text2->text().isEmpty())
        text2->setText(QStringLiteral("99999999"));

    // A range of 0 to 0 makes the bar a busy indicator until the first row report brings the real
    // number of rows.
    bar->setRange(0, 0);
    bar->setValue(0);
    bar->show();
    const auto hide = [bar] { bar->hide(); };
    // The bar is hidden on both ways out: by readOrTell when the work fails, and below, ahead of
    // the message, when it succeeds.
    const bool made = tk::readOrTell(
        [&] {
            if (!Data1.isOpen())
                bindAccessFile(Data1);
            writeTransferFile(Data1, transferPath(), from, to,
                              barProgress(bar, std::make_shared<Repaint>(QList<QWidget*>{bar})));
        },
        hide, QStringLiteral("فايل انتقالي ساخته نشد:"));
    if (made) {
        hide();
        tk::msgBox(QStringLiteral("فايل آماده ميباشد."), tk::vbOKOnly);
    }
}

// ---- Form24 ---------------------------------------------------------------------------------

Form24::Form24() : TransferWindow(QStringLiteral("ثبت فايل دريافتي در سيستم")) {}

Form24::~Form24() = default;

void Form24::buildControls(QWidget* body)
{
    setClientTwips(9000, 5880);
    frameBody(body, 8760, 4500);
    table_ = tk::RecordFields({
        field("Drive1", F::Drives, {5280, 360, 3360, 315}),
        field("Dir1", F::Folders, {5280, 780, 3360, 1800}),
        field("File1", F::Files, {5280, 2700, 3360, 1680}),
        field("Text1", F::Text, {360, 360, 2880, 315}, "Label1", "تعداد سند", 1680),
        field("Combo1", F::List, {360, 840, 2880, 315}, "Label2", "تاريخهاي رسيده", 1680),
        field("Mask1", F::Date, {360, 1320, 2880, 315}, "Label3", "تاريخ توليد", 1680),
        field("Text2", F::Text, {360, 1800, 2880, 315}, "Label4", "شماره سند", 1680),
        field("Prog1", F::Progress, {120, 4680, 8760, 255}),
    });
    table_.build(body);
    tk::onClick(tk::button(body, QStringLiteral("Command1"), QStringLiteral("ثبت در سيستم"), 6240, 5160, 2280, 495),
                [this] { Command1_Click(); });
    tk::onClick(tk::button(body, QStringLiteral("Command3"), QStringLiteral("آماده جهت فايل بعدي"), 3360, 5160, 2280, 495),
                [this] { Command3_Click(); });
    tk::onClose(tk::button(body, QStringLiteral("Command2"), QStringLiteral("خروج"), 480, 5160, 2280, 495), this);
    // The signals are connected after the boxes are built, so changes made while building them run
    // no handler.
    auto* drive = table_.box<QComboBox>(QStringLiteral("Drive1"));
    connect(drive, &QComboBox::currentIndexChanged, this,
            [this] { tk::dispatch([this] { Drive1_Change(); }, "Drive1_Change"); });
    // The tree's selection model belongs to the model it has now. Giving the tree another model
    // later would replace it and leave this connection on the old one.
    auto* dir = table_.box<QTreeView>(QStringLiteral("Dir1"));
    connect(dir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { tk::dispatch([this] { Dir1_Change(); }, "Dir1_Change"); });
    connect(table_.box<QListWidget>(QStringLiteral("File1")), &QListWidget::itemDoubleClicked, this,
            [this] { tk::dispatch([this] { File1_DblClick(); }, "File1_DblClick"); });
}

void Form24::Form_Activate()
{
    // Every activation goes back to the folder received files arrive in.
    const QString incoming = incomingFolder();
    // The folder is created first, so that there is something for the drive and folder boxes to
    // move to.
    QDir().mkpath(incoming);
    tk::setDrive(table_.box<QComboBox>(QStringLiteral("Drive1")), incoming);
    tk::attempt([&] { tk::setFolderPath(table_.box<QTreeView>(QStringLiteral("Dir1")), incoming); });
    // Called outright because the tree signals only a change of folder. When the incoming folder
    // is already current, files that arrived since would otherwise stay unlisted.
    Dir1_Change();
}

void Form24::Form_Unload(int& Cancel)
{
    // Lets go of the received file when the window closes, even if it was never filed away.
    Data2.reset();
    TransferWindow::Form_Unload(Cancel);
}

QString Form24::folder() const { return tk::folderPath(table_.box<QTreeView>(QStringLiteral("Dir1"))); }

QString Form24::chosenPath() const
{
    const QString name = tk::chosenFile(table_.box<QListWidget>(QStringLiteral("File1")));
    // With no file chosen the result is empty, not the bare folder, so callers can test for it.
    return name.isEmpty() ? QString() : tk::withSeparator(folder()) + name;
}

void Form24::Drive1_Change()
{
    tk::followDrive(table_.box<QComboBox>(QStringLiteral("Drive1")), table_.box<QTreeView>(QStringLiteral("Dir1")));
    Dir1_Change();
}

void Form24::Dir1_Change()
{
    tk::showFiles(table_.box<QListWidget>(QStringLiteral("File1")), folder(), kReceivedPattern);
}

// Looks into the file without writing anything: shows its number of production rows and offers its
// dates in Combo1, from which Command1_Click takes the date to merge.
void Form24::File1_DblClick()
{
    auto* text1 = table_.box<QLineEdit>(QStringLiteral("Text1"));
    auto* combo = table_.box<QComboBox>(QStringLiteral("Combo1"));
    // The earlier file is released before the new one is opened, so a failed opening cannot leave
    // the old one standing in for it.
    Data2.reset();
    tk::Clear(combo);
    tk::readOrTell(
        [&] {
            Data2 = std::make_unique<ReceivedFile>(chosenPath());
            text1->setText(QString::number(Data2->productionRows()));
            for (const QString& date : Data2->productionDates())
                tk::AddItem(combo, date);
        },
        [&] {
            // Reading can also fail after the file has opened, so the half-read file is dropped
            // along with its count.
            Data2.reset();
            text1->clear();
        });
}

void Form24::Command1_Click()
{
    if (!tk::confirm(QStringLiteral("آيا اطلاعات جديد در سيستم ثبت شود"), QStringLiteral("ثبت اطلاعات")))
        return;
    const QString path = chosenPath();
    if (path.isEmpty()) {
        tk::msgBox(QStringLiteral("هيچ فايلي انتخاب نشده است"));
        return;
    }
    auto* text1 = table_.box<QLineEdit>(QStringLiteral("Text1"));
    auto* mask1 = table_.box<tk::MaskedBox>(QStringLiteral("Mask1"));
    auto* text2 = table_.box<QLineEdit>(QStringLiteral("Text2"));
    auto* bar = table_.box<QProgressBar>(QStringLiteral("Prog1"));
    // Empty means every production date. The date narrows the production rows only; the buyer rows
    // are merged whatever it is.
    const QString date = table_.box<QComboBox>(QStringLiteral("Combo1"))->currentText();

    // Opened afresh from the current selection, which need not be the file last double-clicked, or
    // have been double-clicked at all.
    Data2.reset();
    if (!tk::readOrTell([&] { Data2 = std::make_unique<ReceivedFile>(path); }))
        return;
    bar->setRange(0, 0);
    bar->show();
    const auto hide = [bar] { bar->hide(); };
    const bool merged = tk::readOrTell(
        [&] {
            text1->setText(QString::number(Data2->productionRows(date)));
            // One Repaint serves both phases. `shown` only fills the boxes; the progress call that
            // mergeInto makes right after it paints all four.
            const auto repaint = std::make_shared<Repaint>(QList<QWidget*>{text1, mask1, text2, bar});
            auto shown = [&](const QVariant& makeDate, const QVariant& docNo) {
                // A buyer row without a date leaves the production date of the previous phase in
                // its box.
                if (!makeDate.isNull())
                    tk::attempt([&] { mask1->setText(makeDate.toString()); });
                text2->setText(docNo.toString());
            };
            const Progress production = barProgress(bar, repaint);
            // mergeInto reports production first, then buyers, each once with row equal to rows.
            // With 120 production and 45 buyer rows, Text1 shows 120 and ends at 45, and the bar
            // is filled twice.
            const Progress buyers = [&](int row, int rows) {
                text1->setText(QString::number(rows));
                production(row, rows);
            };
            if (!Data1.isOpen())
                bindAccessFile(Data1);
            Data2->mergeInto(Data1, date, shown, production, buyers);
        },
        hide, QStringLiteral("فايل در سيستم ثبت نشد و اطلاعات سيستم تغييري نكرد:"));
    // Data2 stays open after the merge, until another file is opened, this one is filed away or
    // the window closes.
    if (merged)
        hide();
}

void Form24::Command3_Click()
{
    if (!tk::confirm(QStringLiteral("آيا آماده سازي انجام شود؟"), QStringLiteral("آماده سازي")))
        return;
    // The time goes into the name to the second, 14:05:09 as 140509. QFile::rename does not
    // overwrite, so a name already taken ends in the message below.
    const QString target = QDir(receivedFolder()).filePath(
        filedName(todayPersian(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    const QString name = tk::chosenFile(table_.box<QListWidget>(QStringLiteral("File1")));
    // Closed before the move, since Windows refuses to rename a file that SQLite holds open.
    Data2.reset();
    if (name.isEmpty())
        return; // nothing chosen: nothing to file away
    const QString source = tk::withSeparator(folder()) + name;
    QFile file(source);
    // Moved, not copied and deleted: the received file goes only once it is safe at its new place.
    if (!QDir().mkpath(receivedFolder()) || !file.rename(target))
        tk::msgBox(QStringLiteral("فايل به پوشه فايلهاي رسيده منتقل نشد:\n") + file.errorString());
    // Listed again after a failed move too, so the list shows what the folder really holds.
    Dir1_Change();
}

} // namespace backup
