#include "shell/user_admin.h"
#include "shell/menu_tree.h"
#include "shell/module1.h"

#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/flex_grid.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QTableView>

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

namespace {

const QStringList kGroupCaptions = {QStringLiteral("اطلاعات پايه"), QStringLiteral("عمليات"),
                                    QStringLiteral("گزارشات"), QStringLiteral("امكانات")};
const QStringList kGroupKeys = {QStringLiteral("Info"), QStringLiteral("Actions"),
                                QStringLiteral("AllReports"), QStringLiteral("Emkan")};

// The tick of a granted item: a black tick of 10 x 15 pixels.
QPixmap tickPicture()
{
    QPixmap pic(10, 15);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawPolyline(QPolygonF({QPointF(1, 8), QPointF(4, 12), QPointF(9, 2)}));
    return pic;
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The position of a field by name (any case); throws when the set has no such field.
int column(const Recordset& rs, const char* name)
{
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.fieldName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    throw platform::Failure(QStringLiteral("Item not found in this collection: ") + QLatin1String(name));
}

// Two menu keys are the same item: the array name without regard to case, the same index.
QString itemKey(const QVariant& sub, const QVariant& index)
{
    return text(sub).toLower() + u'|' + QString::number(index.toLongLong());
}

// The item of the group's own menu under which a sub-menu item is listed in the editor: for a
// sub-menu of a sub-menu, the own-menu item at the top of its chain.
const MenuItem* ownMenuAncestor(const MenuItem& item)
{
    const MenuItem* p = &item;
    for (int guard = 0; p && p->subNumber != 0 && guard < 10; ++guard)
        p = findMenuItem(p->parentArray, p->parentIndex);
    return p && p->subNumber == 0 ? p : nullptr;
}

} // namespace

struct UserView_Form::Controls {
    QGroupBox* Frame1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command3 = nullptr, *Command4 = nullptr, *Command6 = nullptr, *Command7 = nullptr;
    QLabel *Image2 = nullptr, *Image3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLineEdit *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr;
    QPushButton* Command5 = nullptr;
    QTableView* DBGrid1 = nullptr;
    platform::data::RecordsetModel* usersModel = nullptr;
    QListWidget* List1 = nullptr;

    QLabel *Label3 = nullptr, *Label5 = nullptr, *Label4 = nullptr;
    QComboBox* Combo1 = nullptr;
    FlexGrid *MSGrid1 = nullptr, *MSGrid2 = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QLabel* Image1 = nullptr;
};

UserView_Form::UserView_Form()
{
    setCaption(QStringLiteral("تعيين سطوح كاربري"));
    setFixedBorder(true);
}

UserView_Form::~UserView_Form() = default;

void UserView_Form::buildControls(QWidget* body)
{
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;
    setClientTwips(8055, 4200);
    body->setFont(tk::uiFont(8.25));

    auto label = [](QWidget* parent, const QString& name, const QString& caption) {
        auto* l = control<QLabel>(parent, name);
        l->setText(caption);
        return l;
    };
    auto button = [](QWidget* parent, const QString& name, const QString& caption, bool bold = false) {
        auto* b = control<QPushButton>(parent, name);
        b->setText(caption);
        if (bold)
            b->setFont(tk::uiFont(8.25, true));
        return b;
    };
    auto secret = [](QWidget* parent, const QString& name) {
        auto* e = control<QLineEdit>(parent, name);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
        return e;
    };
    auto frame = [](QWidget* parent, const QString& name) {
        auto* f = control<QGroupBox>(parent, name);
        f->setAutoFillBackground(true);
        return f;
    };

    // user box
    c.Frame1 = frame(body, QStringLiteral("Frame1"));
    place(c.Frame1, 120, 0, 7815, 1695);
    c.Label1 = label(c.Frame1, QStringLiteral("Label1"), QStringLiteral("نام كاربر :"));
    place(c.Label1, 6480, 240, 855, 255);
    c.Text1 = control<QLineEdit>(c.Frame1, QStringLiteral("Text1"));
    place(c.Text1, 4560, 240, 1815, 285);
    c.Label2 = label(c.Frame1, QStringLiteral("Label2"), QStringLiteral("رمز عبور :"));
    place(c.Label2, 6480, 600, 855, 255);
    c.Text2 = secret(c.Frame1, QStringLiteral("Text2"));
    place(c.Text2, 4560, 600, 1815, 285);
    c.Command4 = button(c.Frame1, QStringLiteral("Command4"), QStringLiteral("تغيير رمز عبور"));
    place(c.Command4, 2880, 240, 1455, 255);
    c.Command3 = button(c.Frame1, QStringLiteral("Command3"), QStringLiteral("حذف كاربر"));
    place(c.Command3, 2880, 600, 1455, 255);
    c.Command6 = button(c.Frame1, QStringLiteral("Command6"), QStringLiteral("ليست كاربران"));
    place(c.Command6, 2880, 960, 1455, 255);
    c.Command7 = button(c.Frame1, QStringLiteral("Command7"), QStringLiteral("جزئيات"));
    place(c.Command7, 2880, 1320, 1455, 255);
    c.Image2 = control<QLabel>(c.Frame1, QStringLiteral("Image2"));
    c.Image2->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    place(c.Image2, 600, 240, 480, 480);
    c.Image3 = control<QLabel>(c.Frame1, QStringLiteral("Image3"));
    c.Image3->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    place(c.Image3, 1200, 360, 480, 480);

    // rights area
    c.Label3 = label(body, QStringLiteral("Label3"), QStringLiteral("نام منوي اصلي :"));
    place(c.Label3, 6480, 1800, 1335, 255);
    c.Combo1 = tk::comboBox(body, QStringLiteral("Combo1"), false);
    place(c.Combo1, 4680, 1800, 1815, 315);
    c.Label5 = label(body, QStringLiteral("Label5"), QStringLiteral("زير منوهاي منوي :"));
    place(c.Label5, 2760, 1800, 1455, 255);
    c.Label4 = label(body, QStringLiteral("Label4"), QString());
    c.Label4->setFont(tk::uiFont(8.25, true));
    place(c.Label4, 360, 1800, 2295, 255);
    c.MSGrid1 = control<FlexGrid>(body, QStringLiteral("MSGrid1"));
    place(c.MSGrid1, 3960, 2280, 4095, 1695);
    c.MSGrid2 = control<FlexGrid>(body, QStringLiteral("MSGrid2"));
    place(c.MSGrid2, 0, 2280, 3975, 1695);

    auto choicePanel = [&](const QString& name, int left, QRadioButton*& show, QRadioButton*& hide,
                           QPushButton*& confirm, const QString& showName, const QString& hideName,
                           const QString& confirmName) {
        QGroupBox* f = frame(body, name);
        place(f, left, 2280, 2175, 975);
        show = control<QRadioButton>(f, showName);
        show->setText(QStringLiteral("نمايش"));
        place(show, 960, 240, 1095, 195);
        hide = control<QRadioButton>(f, hideName);
        hide->setText(QStringLiteral("عدم نمايش"));
        place(hide, 960, 600, 1095, 195);
        confirm = button(f, confirmName, QStringLiteral("تائيد"));
        place(confirm, 120, 480, 735, 375);
        show->setChecked(true);
        f->hide();
        return f;
    };
    c.Frame2 = choicePanel(QStringLiteral("Frame2"), 2760, c.Option1, c.Option2, c.Command1,
                           QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Command1"));
    c.Frame3 = choicePanel(QStringLiteral("Frame3"), 0, c.Option3, c.Option4, c.Command2,
                           QStringLiteral("Option3"), QStringLiteral("Option4"), QStringLiteral("Command2"));
    c.Image1 = control<QLabel>(body, QStringLiteral("Image1"));
    c.Image1->setPixmap(tickPicture());
    place(c.Image1, 480, 1680, 150, 225);
    c.Image1->hide();

    // password panel, over the right of the user box
    c.Frame4 = frame(body, QStringLiteral("Frame4"));
    place(c.Frame4, 4440, 960, 3615, 1695);
    c.Label6 = label(c.Frame4, QStringLiteral("Label6"), QStringLiteral("رمز عبور قديم :"));
    place(c.Label6, 2160, 240, 1335, 255);
    c.Text3 = secret(c.Frame4, QStringLiteral("Text3"));
    place(c.Text3, 240, 240, 1815, 285);
    c.Label7 = label(c.Frame4, QStringLiteral("Label7"), QStringLiteral("رمز عبور جديد :"));
    place(c.Label7, 2160, 600, 1335, 255);
    c.Text4 = secret(c.Frame4, QStringLiteral("Text4"));
    place(c.Text4, 240, 600, 1815, 285);
    c.Label8 = label(c.Frame4, QStringLiteral("Label8"), QStringLiteral("تائيد رمز جديد :"));
    place(c.Label8, 2160, 960, 1335, 255);
    c.Text5 = secret(c.Frame4, QStringLiteral("Text5"));
    place(c.Text5, 240, 960, 1815, 285);
    c.Command5 = button(c.Frame4, QStringLiteral("Command5"), QStringLiteral("تائيد"));
    place(c.Command5, 240, 1320, 855, 255);
    c.Frame4->hide();

    // users list and log list
    c.DBGrid1 = control<QTableView>(body, QStringLiteral("DBGrid1"));
    c.usersModel = new platform::data::RecordsetModel(Data6.Recordset(), c.DBGrid1);
    c.DBGrid1->setModel(c.usersModel);
    c.DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    place(c.DBGrid1, 240, 240, 2655, 1335);
    c.DBGrid1->hide();
    c.List1 = control<QListWidget>(body, QStringLiteral("List1"));
    place(c.List1, 120, 2280, 7815, 1230);
    c.List1->hide();

    // What lies over what, as at design.
    for (QWidget* w : std::initializer_list<QWidget*>{c.Frame4, c.DBGrid1, c.List1, c.Frame2, c.Frame3})
        w->raise();

    setTabOrder(c.Text1, c.Text2);

    tk::onKeyPress(c.Text1, [this](int& k) { Text1_KeyPress(k); });
    tk::onKeyPress(c.Text2, [this](int& k) { Text2_KeyPress(k); });
    tk::onKeyPress(c.Text3, [this](int& k) { Text3_KeyPress(k); });
    tk::onKeyPress(c.Text4, [this](int& k) { Text4_KeyPress(k); });
    tk::onKeyPress(c.Text5, [this](int& k) { Text5_KeyPress(k); });
    tk::onKeyPress(c.MSGrid1, [this](int& k) { MSGrid1_KeyPress(k); });
    tk::onKeyPress(c.MSGrid2, [this](int& k) { MSGrid2_KeyPress(k); });
    tk::onClick(c.Command1, [this] { Command1_Click(); });
    tk::onClick(c.Command2, [this] { Command2_Click(); });
    tk::onClick(c.Command3, [this] { Command3_Click(); });
    tk::onClick(c.Command4, [this] { Command4_Click(); });
    tk::onClick(c.Command5, [this] { Command5_Click(); });
    tk::onClick(c.Command6, [this] { Command6_Click(); });
    tk::onClick(c.Command7, [this] { Command7_Click(); });
    connect(c.Combo1, &QComboBox::currentIndexChanged, this,
            [this] { tk::dispatch([this] { Combo1_Click(); }, "Combo1_Click"); });
    connect(c.MSGrid1, &FlexGrid::RowColChange, this,
            [this] { tk::dispatch([this] { MSGrid1_RowColChange(); }, "MSGrid1_RowColChange"); });
    connect(c.MSGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { tk::dispatch([this] { MSGrid1_DblClick(); }, "MSGrid1_DblClick"); });
    connect(c.MSGrid2, &QTableWidget::cellDoubleClicked, this,
            [this] { tk::dispatch([this] { MSGrid2_DblClick(); }, "MSGrid2_DblClick"); });
}

// ---- load ------------------------------------------------------------------------------------

void UserView_Form::Form_Load()
{
    Controls& c = *c_;
    for (DataControl* d : {&Data1, &Data2, &Data3, &Data4, &Data5, &Data6, &Data7}) {
        attempt([&] { d->setDatabaseName(Mdb_Path); });
        attempt([&] { d->setConnect(Dao_Connect); });
    }
    attempt([this] { fillMenuList(); });
    silent({
        [&] { c.Combo1->addItems(kGroupCaptions); }, // the first entry is selected: Combo1_Click runs
        [this] { GridFill(); },
        [this] { GridFill2(); },
    });
    setKeyPreview(true);
}

// The catalogue of menu items comes from the main window's menu tree: every item it does not
// list yet is added, so a fresh store (or a later menu item) gets its rows on first use.
void UserView_Form::fillMenuList()
{
    Data3.setRecordSource(QStringLiteral("select * from menulist"));
    Data3.Refresh(); // opens the data control's connection; read again inside the transaction
    platform::data::Transaction tx(Data3.connection());
    Data3.Refresh();
    Recordset& rs = Data3.Recordset();
    QSet<QString> listed;
    const int subCol = column(rs, "mnusubname"), indexCol = column(rs, "mnuindex");
    for (int r = 0; r < rs.RecordCount(); ++r)
        listed.insert(itemKey(rs.value(r, subCol), rs.value(r, indexCol)));
    bool added = false;
    for (const MenuItem& item : menuTree()) {
        if (item.isTopMenu() || item.rightsName().isEmpty())
            continue;
        const QString key = itemKey(item.rightsName(), item.index);
        if (listed.contains(key))
            continue;
        listed.insert(key);
        rs.AddNew();
        rs.Fields(QStringLiteral("mnusubname")) = item.rightsName();
        rs.Fields(QStringLiteral("mnuindex")) = item.index;
        rs.Fields(QStringLiteral("mnucaption")) = item.caption;
        if (item.subNumber != 0) {
            rs.Fields(QStringLiteral("mnuparentname")) = item.group;
            if (const MenuItem* own = ownMenuAncestor(item))
                rs.Fields(QStringLiteral("mnuparentindex")) = own->index;
        }
        rs.Update();
        added = true;
    }
    if (added)
        tx.commit();
}

// ---- users -----------------------------------------------------------------------------------

void UserView_Form::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == tk::vbKeyReturn)
        tk::setFocusTo(c_->Text2);
}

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
    // The user, its second copy and its rights rows are written together or not at all.
    try {
        Data5.setRecordSource(QStringLiteral("select * from password where username=") + sqlText(name)
                              + QStringLiteral(" and password=") + sqlText(pass));
        Data5.Refresh(); // opens the data control's connection; read again inside the transaction
        platform::data::Transaction tx(Data5.connection());
        Data5.Refresh();
        Recordset& rs = Data5.Recordset();
        if (rs.RecordCount() == 0) {
            rs.AddNew();
            rs.Fields(QStringLiteral("username")) = name;
            rs.Fields(QStringLiteral("password")) = pass;
            rs.Update();
        }
        Data5.setRecordSource(QStringLiteral("select * from password_ where username=") + sqlText(name)
                              + QStringLiteral(" and password=") + sqlText(pass));
        Data5.Refresh();
        if (rs.RecordCount() == 0) {
            rs.AddNew();
            rs.Fields(QStringLiteral("username")) = name;
            rs.Fields(QStringLiteral("password")) = pass;
            rs.Update();
        }
        Data2.setRecordSource(QStringLiteral("select * from menulist"));
        Data2.Refresh();
        Recordset& menu = Data2.Recordset();
        const int n = menu.RecordCount();
        Data5.setRecordSource(QStringLiteral("select * from user_access where username=") + sqlText(name));
        Data5.Refresh();
        QSet<QString> held;
        const int subCol = column(rs, "mnusubname"), indexCol = column(rs, "mnuindex");
        for (int r = 0; r < rs.RecordCount(); ++r)
            held.insert(itemKey(rs.value(r, subCol), rs.value(r, indexCol)));
        if (n > 0)
            menu.MoveFirst();
        for (int i = 0; i < n; ++i) {
            const QVariant sub = menu.Fields(QStringLiteral("mnusubname")).Value();
            const QVariant index = menu.Fields(QStringLiteral("mnuindex")).Value();
            if (!held.contains(itemKey(sub, index))) {
                rs.AddNew();
                rs.Fields(QStringLiteral("username")) = name;
                rs.Fields(QStringLiteral("mnusubname")) = sub;
                rs.Fields(QStringLiteral("mnuindex")) = index;
                rs.Fields(QStringLiteral("show_hide")) = 0;
                rs.Update();
                held.insert(itemKey(sub, index));
            }
            menu.MoveNext();
        }
        tx.commit();
    } catch (const platform::Failure& f) {
        tk::msgBox(f.message(), tk::vbOKOnly);
        return;
    }
    attempt([this] { Combo1_Click(); });
    attempt([&] { tk::setFocusTo(c.Combo1); });
}

void UserView_Form::Text3_KeyPress(int& KeyAscii)
{
    if (KeyAscii == tk::vbKeyReturn)
        tk::setFocusTo(c_->Text4);
}

void UserView_Form::Text4_KeyPress(int& KeyAscii)
{
    if (KeyAscii == tk::vbKeyReturn)
        tk::setFocusTo(c_->Text5);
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
    try {
        Data2.setRecordSource(QStringLiteral("select * from password where username=") + sqlText(name));
        Data2.Refresh();
        Recordset& rs = Data2.Recordset();
        if (rs.RecordCount() == 0)
            return; // nothing to delete: the boxes stay as typed
        rs.MoveFirst();
        rs.Delete();
    } catch (const platform::Failure& f) {
        tk::msgBox(f.message(), tk::vbOKOnly);
        return;
    }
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
    Recordset& rs = Data2.Recordset();
    try {
        rs.MoveFirst();
        rs.Fields(QStringLiteral("password")) = c.Text4->text();
        rs.Update();
    } catch (const platform::Failure& f) {
        attempt([&] { rs.CancelUpdate(); });
        tk::msgBox(f.message(), tk::vbOKOnly);
        return;
    }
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
                pieces << text(rs.value(r, column(rs, field)));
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
    attempt([this] { Data1.Refresh(); }); // a failed read leaves the grid empty
    c.MSGrid1->bind(Data1.Recordset(), {5});
    attempt([this] { GridFill(); });
}

void UserView_Form::loadSubItems()
{
    Controls& c = *c_;
    Data4.setRecordSource(QStringLiteral("select * from Q_UserAccess where mnuparentname=") + sqlText(groupKey())
                          + QStringLiteral("and username=") + sqlText(c.Text1->text())
                          + QStringLiteral(" and mnuparentindex=") + sqlText(c.MSGrid1->TextMatrix(c.MSGrid1->Row(), 3))
                          + QStringLiteral(" order by mnuindex"));
    attempt([this] { Data4.Refresh(); });
    c.MSGrid2->bind(Data4.Recordset(), {5});
    attempt([this] { GridFill2(); });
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

void UserView_Form::MSGrid1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != tk::vbKeyReturn)
        return;
    c_->Option1->setChecked(true);
    c_->Frame2->show();
}

void UserView_Form::MSGrid2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != tk::vbKeyReturn)
        return;
    c_->Option3->setChecked(true);
    c_->Frame3->show();
}

// Opens Data2 on the rights row of the grid's current row; false when there is none.
bool UserView_Form::findRight(FlexGrid* grid)
{
    const int r = grid->Row();
    // The grid shows the rows of the name it was loaded for: another name typed since has no
    // row here, and its own rights are not touched from someone else's list.
    if (r == 0 || grid->TextMatrix(r, 1) != c_->Text1->text())
        return false;
    Data2.setRecordSource(QStringLiteral("select * from user_access where username=") + sqlText(c_->Text1->text())
                          + QStringLiteral(" and mnusubname=") + sqlText(grid->TextMatrix(r, 2))
                          + QStringLiteral(" and mnuindex=") + sqlText(grid->TextMatrix(r, 3)));
    Data2.Refresh();
    return Data2.Recordset().RecordCount() > 0;
}

// Reads the grid's data control again on the text it was loaded with, keeping the current row.
void UserView_Form::refreshGrid(FlexGrid* grid)
{
    const bool items = grid == c_->MSGrid1;
    DataControl& data = items ? Data1 : Data4;
    attempt([&] { data.Refresh(); });
    grid->bind(data.Recordset(), {5}, true);
    attempt([&] { items ? GridFill() : GridFill2(); });
}

void UserView_Form::storeChoice(FlexGrid* grid, QWidget* panel, bool show)
{
    // A row that is not there (the header row, another name typed since) gets nothing written.
    attempt([&] {
        if (!findRight(grid))
            return;
        Recordset& rs = Data2.Recordset();
        rs.MoveFirst();
        rs.Fields(QStringLiteral("show_hide")) = show ? 1 : 0;
        rs.Update();
    });
    panel->hide();
    refreshGrid(grid);
}

void UserView_Form::toggle(FlexGrid* grid, QWidget* panel)
{
    attempt([&] {
        if (!findRight(grid))
            return;
        Recordset& rs = Data2.Recordset();
        rs.MoveFirst();
        const QVariant now = rs.Fields(QStringLiteral("show_hide")).Value();
        const bool denied = !now.isNull() && now.toLongLong() == 0;
        rs.Fields(QStringLiteral("show_hide")) = denied ? 1 : 0;
        rs.Update();
    });
    panel->hide();
    refreshGrid(grid);
}

void UserView_Form::Command1_Click() { storeChoice(c_->MSGrid1, c_->Frame2, c_->Option1->isChecked()); }
void UserView_Form::Command2_Click() { storeChoice(c_->MSGrid2, c_->Frame3, c_->Option3->isChecked()); }
void UserView_Form::MSGrid1_DblClick() { toggle(c_->MSGrid1, c_->Frame2); }
void UserView_Form::MSGrid2_DblClick() { toggle(c_->MSGrid2, c_->Frame3); }

void UserView_Form::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode != tk::vbKeyEscape)
        return;
    // Esc closes an open choice panel, the sub-items' one as well.
    if (!c_->Frame2->isHidden())
        c_->Frame2->hide();
    if (!c_->Frame3->isHidden())
        c_->Frame3->hide();
}

} // namespace shell
