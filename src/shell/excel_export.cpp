#include "shell/excel_export.h"
#include "shell/module1.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/row_stream.h"
#include "platform/excel/workbook_writer.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/folder_lists.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace shell {

VELMAR_FORM(Form36);
VELMAR_FORM(Form35);

namespace tk = platform::toolkit;
using platform::data::Recordset;
using tk::attempt;
using tk::control;
using tk::place;

namespace {

WorkbookOpener& opener()
{
    static WorkbookOpener o;
    return o;
}

void openWorkbook(const QString& path)
{
    if (opener())
        opener()(path);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw platform::Failure(QStringLiteral("no program opens ") + path);
}

// The rows of an open record set as the workbook writer reads them; a closed set (its query
// failed) gives an empty sheet.
platform::excel::Table tableOf(Recordset& rs)
{
    platform::excel::Table t;
    if (!rs.isOpen())
        return t;
    for (int i = 0; i < rs.FieldCount(); ++i)
        t.header << rs.fieldName(i);
    t.rowCount = rs.RecordCount();
    t.value = [&rs](int row, int col) { return rs.value(row, col); };
    return t;
}

// Moves the bar once per record; the screen is brought up to date about a hundred times in all.
platform::excel::Progress barProgress(QProgressBar* bar)
{
    return [bar, shown = -1](int done, int total) mutable {
        bar->setValue(done);
        const int step = total > 0 ? int(qint64(done) * 100 / total) : 100;
        if (step != shown) {
            shown = step;
            bar->repaint();
        }
    };
}

void runQuery(Recordset& rs)
{
    tk::prepareSkippingFailures(rs, Sql_Conn());
    rs.Open(Export_Sql);
    attempt([&] {
        rs.MoveFirst();
        rs.MoveLast();
        rs.MoveFirst();
    });
}

} // namespace

void setWorkbookOpener(WorkbookOpener o) { opener() = std::move(o); }

// ---- Form36 ---------------------------------------------------------------------------------

struct Form36::Controls {
    QProgressBar* Bar1 = nullptr;
};

Form36::Form36()
{
    setMdiChild(false);
    setCaption(QStringLiteral("Form36"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

Form36::~Form36() = default;

void Form36::buildControls(QWidget* body)
{
    c_ = std::make_unique<Controls>();
    setClientTwips(4680, 675);
    c_->Bar1 = control<QProgressBar>(body, QStringLiteral("Bar1"));
    c_->Bar1->setTextVisible(false);
    place(c_->Bar1, 0, 120, 4695, 375);
}

namespace {

// Writes the rows of Export_Sql as the statement gives them, one at a time: the register of
// a million motorcycles goes out without ever being held whole.
void streamRows(const QString& path, platform::data::RowStream& rows, qint64 total, QProgressBar* bar)
{
    using Kind = platform::data::RowStream::Kind;
    platform::excel::SheetWriter sheet(path, rows.fieldNames(), true, 10); // the header row is bold, size 10
    const platform::excel::Progress progress = barProgress(bar);
    const int columns = rows.fieldCount();
    qint64 done = 0;
    while (rows.next()) {
        for (int c = 0; c < columns; ++c) {
            switch (rows.kind(c)) {
            case Kind::Integer:
            case Kind::Real:
                sheet.number(c, rows.number(c));
                break;
            case Kind::Text:
                sheet.text(c, rows.text(c));
                break;
            case Kind::Blob:
                sheet.value(c, QString::fromUtf8(rows.value(c).toByteArray()));
                break;
            case Kind::Null:
                break;
            }
        }
        sheet.endRow();
        // The bar moves every few hundred rows: once a row would cost more than the row.
        if (++done % 256 == 0)
            progress(int(std::min(done, total)), int(total));
    }
    progress(int(std::min(done, total)), int(total));
    sheet.finish();
}

} // namespace

void Form36::Form_Load()
{
    QProgressBar* bar = c_->Bar1;
    attempt([this] { Show(); }); // on screen for the whole export
    bar->show();
    // A fresh statement for every export. The count is for the bar only.
    std::unique_ptr<platform::data::RowStream> rows;
    qint64 total = 0;
    attempt([&] {
        total = platform::data::RowStream::countRows(Sql_Conn(), Export_Sql);
        rows = std::make_unique<platform::data::RowStream>(Sql_Conn(), Export_Sql);
    });
    QString path;
    attempt([&] {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/velmar-export-XXXXXX.xlsx"));
        file.setAutoRemove(false); // the spreadsheet program keeps it open after we are gone
        if (!file.open())
            throw platform::Failure(file.errorString());
        path = file.fileName();
    });
    bar->setMinimum(0);
    bar->setMaximum(int(total));
    bool written = !path.isEmpty() && rows && attempt([&] { streamRows(path, *rows, total, bar); });
    // A query that does not run, or stops halfway, gives the empty workbook: never a part of
    // the rows that looks like all of them.
    if (!written && !path.isEmpty()) {
        platform::excel::Table empty;
        written = attempt([&] { platform::excel::writeWorkbook(path, empty); });
    }
    if (written) {
        // With no spreadsheet program to show it, the user is told where the workbook is.
        if (!attempt([&] { openWorkbook(path); }))
            tk::msgBox(QStringLiteral("فايل اکسل در مسير زير ذخيره شد:\n") + QDir::toNativeSeparators(path));
    } else if (!path.isEmpty()) {
        QFile::remove(path);
    }
    bar->hide();
    // Closed once the load is over: whoever showed the window may still be showing it.
    QTimer::singleShot(0, this, [this] { tk::dispatch([this] { Unload(); }, "Form36"); });
}

// ---- Form35 ---------------------------------------------------------------------------------

struct Form35::Controls {
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QProgressBar* Bar1 = nullptr;
};

Form35::Form35()
{
    setMdiChild(false);
    setCaption(QStringLiteral("Form35"));
}

Form35::~Form35() = default;

void Form35::buildControls(QWidget* body)
{
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;
    setClientTwips(8100, 5805);
    body->setFont(tk::uiFont(8.25));
    auto label = [&](const QString& name, const QString& caption, bool bold, int top) {
        auto* l = control<QLabel>(body, name);
        l->setText(caption);
        l->setFont(bold ? tk::uiFont(9, true) : tk::uiFont(8.25));
        l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
        place(l, 6120, top, 1515, 375);
        return l;
    };
    c.Label2 = label(QStringLiteral("Label2"), QStringLiteral("انتخاب مسير"), true, 120);
    c.Drive1 = tk::driveList(body, QStringLiteral("Drive1"));
    place(c.Drive1, 2640, 120, 3420, 315);
    c.Dir1 = tk::folderList(body, QStringLiteral("Dir1"));
    place(c.Dir1, 2640, 480, 3390, 2790);
    c.Label1 = label(QStringLiteral("Label1"), QStringLiteral("تعيين نام فايل "), true, 3240);
    c.Label3 = label(QStringLiteral("Label3"), QStringLiteral("بدون پسوند"), false, 3480);
    c.Text1 = control<QLineEdit>(body, QStringLiteral("Text1"));
    place(c.Text1, 2640, 3360, 3375, 375);
    c.Command1 = control<QPushButton>(body, QStringLiteral("Command1"));
    c.Command1->setText(QStringLiteral("انتقال به Excel"));
    c.Command1->setFont(tk::uiFont(8.25, true));
    place(c.Command1, 6000, 4080, 1575, 495);
    c.Command2 = control<QPushButton>(body, QStringLiteral("Command2"));
    c.Command2->setText(QStringLiteral("انصراف"));
    c.Command2->setFont(tk::uiFont(8.25, true));
    place(c.Command2, 3720, 4080, 1575, 495);
    c.Bar1 = control<QProgressBar>(body, QStringLiteral("Bar1"));
    c.Bar1->setTextVisible(false);
    place(c.Bar1, 0, 4800, 8055, 255);
    c.Bar1->hide();

    setTabOrder(c.Command2, c.Text1);
    setTabOrder(c.Text1, c.Drive1);
    setTabOrder(c.Drive1, c.Dir1);
    setTabOrder(c.Dir1, c.Command1);

    tk::onClick(c.Command1, [this] { Command1_Click(); });
    tk::onClick(c.Command2, [this] { Command2_Click(); });
}

void Form35::Form_Load()
{
    Controls& c = *c_;
    // The drive and folder current for the program.
    const QString here = QDir::currentPath();
    tk::setDrive(c.Drive1, here);
    attempt([&] { tk::setFolderPath(c.Dir1, here); });
    connect(c.Drive1, &QComboBox::currentIndexChanged, this,
            [this] { tk::dispatch([this] { Drive1_Change(); }, "Drive1_Change"); });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void Form35::Drive1_Change()
{
    tk::followDrive(c_->Drive1, c_->Dir1);
}

void Form35::Command1_Click()
{
    Controls& c = *c_;
    const QString file = tk::withSeparator(tk::folderPath(c.Dir1)) + c.Text1->text() + QStringLiteral(".xlsx");
    c.Bar1->show();
    attempt([this] { runQuery(rs_); });
    // The file is made (or emptied) first; a name that cannot be a file gets nothing written.
    const bool created = attempt([&] {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw platform::Failure(f.errorString());
    });
    if (created) {
        const platform::excel::Table table = tableOf(rs_);
        c.Bar1->setMinimum(0);
        c.Bar1->setMaximum(table.rowCount);
        attempt([&] { platform::excel::writeWorkbook(file, table, barProgress(c.Bar1)); });
    }
    c.Bar1->hide();
}

void Form35::Command2_Click() { Unload(); }

} // namespace shell
