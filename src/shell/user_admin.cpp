#include "shell/user_admin.h"
#include "shell/user_admin_parts.h"
#include "shell/menu_tree.h"
#include "shell/module1.h"
#include "shell/save_checks.h"
#include "shell/user_store.h"

#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/record_steps.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>

namespace shell {

VELMAR_FORM(UserView_Form);

namespace tk = platform::toolkit;
using platform::data::DataControl;
using platform::data::Recordset;
using platform::data::sqlText;
using tk::attempt;
using tk::control;
using tk::place;
using tk::silent;
using users::itemKey;

UserView_Form::UserView_Form()
{
    setCaption(QStringLiteral("تعيين سطوح كاربري"));
    setFixedBorder(true);
}

UserView_Form::~UserView_Form() = default;

// ---- load ------------------------------------------------------------------------------------

void UserView_Form::Form_Load()
{
    Controls& c = *c_;
    for (DataControl* d : {&Data1, &Data2, &Data3, &Data4, &Data5, &Data6, &Data7}) {
        attempt([&] { d->setDatabaseName(Mdb_Path); });
        attempt([&] { d->setConnect(Dao_Connect); });
    }
    // The catalogue and the rights grids the store could not give are told, and read again at the
    // next action.
    tk::readListOrTell(c.Combo1, [this] { fillMenuList(); }, [this] { fillMenuList(); });
    silent({
        [&] { c.Combo1->addItems(kGroupCaptions); }, // the first entry is selected: Combo1_Click runs
        [this] { GridFill(); },
        [this] { GridFill2(); },
    });
    setKeyPreview(true);
}

// The catalogue of menu items comes from the main window's menu tree (see users::catalogueMenu).
void UserView_Form::fillMenuList()
{
    Data3.setRecordSource(QStringLiteral("select * from menulist"));
    Data3.Refresh(); // opens the data control's connection
    users::catalogueMenu(Data3.connection());
}

// ---- users -----------------------------------------------------------------------------------

void UserView_Form::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != tk::vbKeyReturn)
        return;
    Controls& c = *c_;
    const QString name = c.Text1->text();
    const QString pass = c.Text2->text();
    // A name of blanks is no name: nobody could tell that user from another in the lists.
    if (vb::Trim(name).isEmpty() || pass.isEmpty()) {
        tk::msgBox(QStringLiteral("نام كاربري و رمز ورود را وارد نماييد"), tk::vbOKOnly);
        attempt([&] { tk::setFocusTo(c.Text1); });
        return;
    }
    // The user, its second copy and its rights rows: see users::create for the order.
    if (!readOrTell([&] {
            Data5.setRecordSource(QStringLiteral("select * from password where username=") + sqlText(name)
                                  + QStringLiteral(" and password=") + sqlText(pass));
            Data5.Refresh(); // opens the data control's connection
            users::create(Data5.connection(), name, pass, true);
        }))
        return;
    attempt([this] { Combo1_Click(); });
    attempt([&] { tk::setFocusTo(c.Combo1); });
}

void UserView_Form::Text5_KeyPress(int& KeyAscii)
{
    if (KeyAscii == tk::vbKeyReturn)
        Command5_Click();
}

void UserView_Form::Command3_Click()
{
    Controls& c = *c_;
    const QString name = c.Text1->text();
    if (name.isEmpty()) {
        tk::msgBox(QStringLiteral("مايل به حذف كدام كاربر مي باشيد!؟"), tk::vbOKOnly);
        tk::setFocusTo(c.Text1);
        return;
    }
    const int answer = tk::msgBox(QStringLiteral("آيا براي حذف كاربر '") + name + QStringLiteral("' اطمينان داريد؟"),
                                  tk::vbYesNoCancel | tk::vbQuestion | tk::vbDefaultButton2 | tk::vbMsgBoxRight,
                                  QStringLiteral("اخطار"));
    if (answer != tk::vbYes)
        return;
    bool removed = false;
    if (!readOrTell([&] {
            Data2.setRecordSource(QStringLiteral("select * from password where username=") + sqlText(name));
            Data2.Refresh(); // opens the data control's connection
            removed = users::remove(Data2.connection(), name);
        })
        || !removed) // nothing to delete: the boxes stay as typed
        return;
    c.Text1->clear();
    c.Text2->clear();
    setGroup(1);
}

void UserView_Form::Command4_Click()
{
    Controls& c = *c_;
    if (c.Text1->text().isEmpty()) {
        tk::msgBox(QStringLiteral("مايل به تغيير رمز عبور كدام كاربر مي باشيد!؟"), tk::vbOKOnly);
        tk::setFocusTo(c.Text1);
        return;
    }
    c.Frame4->show();
    c.Text3->clear();
    c.Text4->clear();
    c.Text5->clear();
    tk::setFocusTo(c.Text3);
}

void UserView_Form::Command5_Click()
{
    Controls& c = *c_;
    if (c.Text3->text().isEmpty() || c.Text4->text().isEmpty() || c.Text5->text().isEmpty()) {
        tk::msgBox(QStringLiteral("لطفاً اطلاعات را تكميل نماييد"), tk::vbOKOnly);
        c.Frame4->hide();
        return;
    }
    const QString name = c.Text1->text();
    Data2.setRecordSource(QStringLiteral("select * from password where username=") + sqlText(name)
                          + QStringLiteral(" and password=") + sqlText(c.Text3->text()));
    // A look-up that fails finds nobody: nothing is changed on its word.
    bool found = false;
    attempt([&] {
        Data2.Refresh();
        found = Data2.Recordset().RecordCount() > 0;
    });
    if (!found) {
        tk::msgBox(QStringLiteral("چنين كاربري موجود نمي باشد"), tk::vbOKOnly);
        c.Frame4->hide();
        return;
    }
    if (c.Text5->text() != c.Text4->text()) {
        tk::msgBox(QStringLiteral("رمز ورود معتبر نمي باشد ، دوباره سعي نماييد"), tk::vbOKOnly);
        c.Text4->clear();
        c.Text5->clear();
        tk::setFocusTo(c.Text4);
        return;
    }
    if (!readOrTell([&] { users::changePassword(Data2.connection(), name, c.Text3->text(), c.Text4->text()); }))
        return;
    tk::msgBox(QStringLiteral("رمز عبور كاربر '") + name + QStringLiteral("' با موفقيت تغيير يافت"), tk::vbOKOnly);
    c.Frame4->hide();
}

void UserView_Form::Command6_Click()
{
    Controls& c = *c_;
    if (!c.DBGrid1->isHidden()) {
        c.DBGrid1->hide();
        return;
    }
    silent({
        [&] { c.DBGrid1->show(); },
        [&] { Data6.setRecordSource(QStringLiteral("select * from password")); },
        [&] { Data6.Refresh(); },
        [this] { caption1(); },
    });
}

void UserView_Form::caption1()
{
    Controls& c = *c_;
    c.usersModel->setCaptions({QStringLiteral("نام كاربر"), QStringLiteral("رمز عبور"), QStringLiteral("وضعيت")});
    const int widths[] = {900, 900, 500};
    for (int i = 0; i < 3; ++i)
        c.DBGrid1->setColumnWidth(i, tk::twips(widths[i]));
}

void UserView_Form::Command7_Click()
{
    Controls& c = *c_;
    if (!c.List1->isHidden()) {
        c.List1->hide();
        return;
    }
    c.List1->show();
    c.List1->clear();
    attempt([&] {
        Data7.setRecordSource(QStringLiteral("select * from logfile"));
        Data7.Refresh();
        Recordset& rs = Data7.Recordset();
        const QString gap = QStringLiteral("    ");
        for (int r = 0; r < rs.RecordCount(); ++r) {
            QStringList pieces;
            for (const char* field : {"usr", "pss", "date", "time", "frm", "dsc", "name"})
                pieces << tk::textOrEmpty(rs.value(r, tk::columnOrThrow(rs, QLatin1String(field))));
            c.List1->addItem(pieces.join(gap));
        }
    });
}

// ---- rights ----------------------------------------------------------------------------------

QString UserView_Form::groupKey() const
{
    const int i = c_->Combo1->currentIndex();
    return i >= 0 && i < kGroupKeys.size() ? kGroupKeys[i] : QString();
}

// Selecting a group reloads the grids, also when it is the group already selected.
void UserView_Form::setGroup(int index)
{
    if (c_->Combo1->currentIndex() == index)
        Combo1_Click();
    else
        c_->Combo1->setCurrentIndex(index);
}

void UserView_Form::loadItems()
{
    Controls& c = *c_;
    Data1.setRecordSource(QStringLiteral("select * from Q_UserAccess where mnusubname=") + sqlText(groupKey())
                          + QStringLiteral("and username=") + sqlText(c.Text1->text())
                          + QStringLiteral("order by mnuindex"));
    // A failed read leaves the grid empty until it is read again; the sub-items follow the items.
    tk::readListOrTell(c.MSGrid1, [this] { Data1.Refresh(); }, [this] {
        Data1.Refresh();
        showItems(c_->MSGrid1);
        loadSubItems();
    });
    showItems(c.MSGrid1);
}

void UserView_Form::showItems(FlexGrid* grid, bool keepRow)
{
    const bool items = grid == c_->MSGrid1;
    grid->bind((items ? Data1 : Data4).Recordset(), {5}, keepRow);
    attempt([&] { items ? GridFill() : GridFill2(); });
}

void UserView_Form::loadSubItems()
{
    Controls& c = *c_;
    // An empty grid's row names no item: the files find no sub-item for "", the server refuses ""
    // as a number; NULL finds none on both.
    const QString parent = c.MSGrid1->TextMatrix(c.MSGrid1->Row(), 3);
    bool whole = false;
    parent.toLongLong(&whole);
    Data4.setRecordSource(QStringLiteral("select * from Q_UserAccess where mnuparentname=") + sqlText(groupKey())
                          + QStringLiteral("and username=") + sqlText(c.Text1->text())
                          + QStringLiteral(" and mnuparentindex=") + (whole ? sqlText(parent) : QStringLiteral("NULL"))
                          + QStringLiteral(" order by mnuindex"));
    tk::readListOrTell(c.MSGrid2, [this] { Data4.Refresh(); }, [this] {
        Data4.Refresh();
        showItems(c_->MSGrid2);
    });
    showItems(c.MSGrid2);
}

void UserView_Form::Combo1_Click()
{
    attempt([this] { loadItems(); });
    attempt([this] { loadSubItems(); });
}

void UserView_Form::MSGrid1_RowColChange()
{
    Controls& c = *c_;
    const int r = c.MSGrid1->Row();
    if (r != 0)
        c.Label4->setText(c.MSGrid1->TextMatrix(r, 4));
    loadSubItems();
}

void UserView_Form::gridFormat(FlexGrid* grid)
{
    struct Column {
        int width;
        Qt::Alignment alignment;
        QString header;
    };
    const Column columns[8] = {
        {300, Qt::AlignCenter, {}},
        {0, Qt::AlignLeading | Qt::AlignVCenter, {}},
        {0, Qt::AlignLeading | Qt::AlignVCenter, {}},
        {0, Qt::AlignLeading | Qt::AlignVCenter, {}},
        // "left" in a right-to-left grid: the caption starts at the leading edge.
        {2000, Qt::AlignLeading | Qt::AlignVCenter, QStringLiteral("نام زير منو")},
        {1000, Qt::AlignCenter, QStringLiteral("نمايش")},
        {0, Qt::AlignLeading | Qt::AlignVCenter, {}},
        {0, Qt::AlignLeading | Qt::AlignVCenter, {}},
    };
    for (int col = 0; col < grid->Cols() && col < 8; ++col) {
        grid->setColWidth(col, columns[col].width);
        grid->setColAlignment(col, columns[col].alignment);
        grid->setTextMatrix(0, col, columns[col].header);
    }
    const QPixmap tick = c_->Image1->pixmap(Qt::ReturnByValue);
    for (int r = 1; r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, 5) == u"-1") {
            grid->setTextMatrix(r, 5, QString());
            grid->setCellPicture(r, 5, tick);
        }
    }
}

void UserView_Form::GridFill() { gridFormat(c_->MSGrid1); }
void UserView_Form::GridFill2() { gridFormat(c_->MSGrid2); }

// Opens Data2 on the rights row of the grid's current row; false when there is none.
bool UserView_Form::findRight(FlexGrid* grid)
{
    const int r = grid->Row();
    // The grid shows the rows of the name it was loaded for: another name typed since has no
    // row here, and its own rights are not touched from someone else's list.
    if (r == 0 || grid->TextMatrix(r, 1) != c_->Text1->text())
        return false;
    Data2.setRecordSource(users::rightRows(rightOf(grid)));
    Data2.Refresh();
    return Data2.Recordset().RecordCount() > 0;
}

users::Right UserView_Form::rightOf(FlexGrid* grid) const
{
    const int r = grid->Row();
    return {c_->Text1->text(), grid->TextMatrix(r, 2), grid->TextMatrix(r, 3)};
}

// Reads the grid's data control again on the text it was loaded with, keeping the current row.
void UserView_Form::refreshGrid(FlexGrid* grid)
{
    attempt([&] { (grid == c_->MSGrid1 ? Data1 : Data4).Refresh(); });
    showItems(grid, true);
}

// `show` written to the grid's row, or, given none, the row's choice turned over. A row that is
// not there (the header row, another name typed since) gets nothing written.
void UserView_Form::storeChoice(FlexGrid* grid, QWidget* panel, std::optional<bool> show)
{
    attempt([&] {
        if (!findRight(grid))
            return;
        if (show)
            users::setShown(Data2.connection(), rightOf(grid), *show);
        else
            users::toggleShown(Data2.connection(), rightOf(grid));
    });
    panel->hide();
    refreshGrid(grid);
}

void UserView_Form::Command1_Click() { storeChoice(c_->MSGrid1, c_->Frame2, c_->Option1->isChecked()); }
void UserView_Form::Command2_Click() { storeChoice(c_->MSGrid2, c_->Frame3, c_->Option3->isChecked()); }
void UserView_Form::MSGrid1_DblClick() { storeChoice(c_->MSGrid1, c_->Frame2, std::nullopt); }
void UserView_Form::MSGrid2_DblClick() { storeChoice(c_->MSGrid2, c_->Frame3, std::nullopt); }

void UserView_Form::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode != tk::vbKeyEscape)
        return;
    // Esc closes an open choice panel, the sub-items' one as well.
    c_->Frame2->hide();
    c_->Frame3->hide();
}

} // namespace shell
