/*
 * Builds the window for users and their menu rights and ties its controls to the handlers of
 * UserView_Form. The user box lies on top, the menu group and its two grids below; the choice
 * panels, the password panel and the two lists lie over them and start hidden until a key or
 * button opens them. The pointers are kept in the shared Controls object, which the handlers read,
 * so every control has to exist before its signal is connected. No data is read here: Form_Load
 * and the handlers fill the controls later.
 */
#include "shell/user_admin.h"
#include "shell/user_admin_parts.h"
#include "platform/toolkit/flex_grid.h"
#include "shell/menu_tree.h"
#include "shell/module1.h"
#include "shell/user_store.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

#include <tuple>

namespace shell {

namespace tk = platform::toolkit;
using tk::control;
using tk::place;

QPixmap tickPicture()
{
    // The size matches Image1: 150 by 225 twips at 15 twips to the pixel (96 dpi) is 10 by 15.
    QPixmap pic(10, 15);
    // A new pixmap's content is undefined; the transparent fill lets the grid cell show around the
    // tick.
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    // Y grows downwards: the short stroke falls from (1, 8) to (4, 12), the long one rises to (9,
    // 2).
    p.drawPolyline(QPolygonF({QPointF(1, 8), QPointF(4, 12), QPointF(9, 2)}));
    return pic;
}

void UserView_Form::buildControls(QWidget* body)
{
    // Comes first, since the lines below and the handlers all reach the controls through c_.
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;
    // At 96 dpi this is 537 by 280 pixels. The right grid ends exactly at this width: 3960 + 4095
    // = 8055.
    setClientTwips(8055, 4200);
    body->setFont(tk::uiFont(8.25));

    // Each control made at its place (twips).
    auto placed = [](auto* w, int left, int top, int width, int height) {
        // Gives the control back with its own type, so making, placing and storing it fit in one
        // statement.
        place(w, left, top, width, height);
        return w;
    };
    auto label = [&](QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                     int height) {
        auto* l = control<QLabel>(parent, name);
        l->setText(caption);
        return placed(l, left, top, width, height);
    };
    auto button = [&](QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                      int height) {
        auto* b = control<QPushButton>(parent, name);
        b->setText(caption);
        return placed(b, left, top, width, height);
    };
    auto secret = [&](QWidget* parent, const QString& name, int left, int top, int width, int height) {
        auto* e = control<QLineEdit>(parent, name);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
        return placed(e, left, top, width, height);
    };
    auto frame = [&](QWidget* parent, const QString& name, int left, int top, int width, int height) {
        auto* f = control<QGroupBox>(parent, name);
        // A filled background keeps the controls underneath from showing through the panels that
        // lie over them.
        f->setAutoFillBackground(true);
        return placed(f, left, top, width, height);
    };

    // user box
    c.Frame1 = frame(body, QStringLiteral("Frame1"), 120, 0, 7815, 1695);
    c.Label1 = label(c.Frame1, QStringLiteral("Label1"), QStringLiteral("نام كاربر :"), 6480, 240, 855, 255);
    c.Text1 = placed(control<QLineEdit>(c.Frame1, QStringLiteral("Text1")), 4560, 240, 1815, 285);
    c.Label2 = label(c.Frame1, QStringLiteral("Label2"), QStringLiteral("رمز عبور :"), 6480, 600, 855, 255);
    c.Text2 = secret(c.Frame1, QStringLiteral("Text2"), 4560, 600, 1815, 285);
    c.Command4 = button(c.Frame1, QStringLiteral("Command4"), QStringLiteral("تغيير رمز عبور"), 2880, 240, 1455, 255);
    c.Command3 = button(c.Frame1, QStringLiteral("Command3"), QStringLiteral("حذف كاربر"), 2880, 600, 1455, 255);
    c.Command6 = button(c.Frame1, QStringLiteral("Command6"), QStringLiteral("ليست كاربران"), 2880, 960, 1455, 255);
    c.Command7 = button(c.Frame1, QStringLiteral("Command7"), QStringLiteral("جزئيات"), 2880, 1320, 1455, 255);
    c.Image2 = placed(control<QLabel>(c.Frame1, QStringLiteral("Image2")), 600, 240, 480, 480);
    // 32 pixels are 480 twips at 96 dpi, the size of the label.
    c.Image2->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    c.Image3 = placed(control<QLabel>(c.Frame1, QStringLiteral("Image3")), 1200, 360, 480, 480);
    c.Image3->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));

    // rights area
    c.Label3 = label(body, QStringLiteral("Label3"), QStringLiteral("نام منوي اصلي :"), 6480, 1800, 1335, 255);
    // Stays empty here. Form_Load adds the captions, and groupKey uses the selected index to look
    // up the key, so captions and keys must keep the same order.
    c.Combo1 = placed(tk::comboBox(body, QStringLiteral("Combo1"), false), 4680, 1800, 1815, 315);
    c.Label5 = label(body, QStringLiteral("Label5"), QStringLiteral("زير منوهاي منوي :"), 2760, 1800, 1455, 255);
    // Starts without text; MSGrid1_RowColChange writes the current item's name into it, as the
    // heading of the sub-items grid.
    c.Label4 = label(body, QStringLiteral("Label4"), QString(), 360, 1800, 2295, 255);
    c.Label4->setFont(tk::uiFont(8.25, true));
    c.MSGrid1 = placed(control<FlexGrid>(body, QStringLiteral("MSGrid1")), 3960, 2280, 4095, 1695);
    c.MSGrid2 = placed(control<FlexGrid>(body, QStringLiteral("MSGrid2")), 0, 2280, 3975, 1695);

    // Fills the caller's three pointers through references and returns the panel. The two radio
    // buttons share the panel as parent, so Qt makes them exclusive to each other and independent
    // of the other panel's pair.
    auto choicePanel = [&](const QString& name, int left, QRadioButton*& show, QRadioButton*& hide,
                           QPushButton*& confirm, const QString& showName, const QString& hideName,
                           const QString& confirmName) {
        QGroupBox* f = frame(body, name, left, 2280, 2175, 975);
        show = placed(control<QRadioButton>(f, showName), 960, 240, 1095, 195);
        show->setText(QStringLiteral("نمايش"));
        hide = placed(control<QRadioButton>(f, hideName), 960, 600, 1095, 195);
        hide->setText(QStringLiteral("عدم نمايش"));
        confirm = button(f, confirmName, QStringLiteral("تائيد"), 120, 480, 735, 375);
        // One button is checked from the start, so the confirm handlers need to read only the
        // "show" one: unchecked means hide.
        show->setChecked(true);
        f->hide();
        return f;
    };
    c.Frame2 = choicePanel(QStringLiteral("Frame2"), 2760, c.Option1, c.Option2, c.Command1,
                           QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Command1"));
    c.Frame3 = choicePanel(QStringLiteral("Frame3"), 0, c.Option3, c.Option4, c.Command2,
                           QStringLiteral("Option3"), QStringLiteral("Option4"), QStringLiteral("Command2"));
    // Never displayed: the label only holds the tick, which gridFormat copies into column 5 of
    // each row whose value is -1.
    c.Image1 = placed(control<QLabel>(body, QStringLiteral("Image1")), 480, 1680, 150, 225);
    c.Image1->setPixmap(tickPicture());
    c.Image1->hide();

    // password panel, over the right of the user box
    c.Frame4 = frame(body, QStringLiteral("Frame4"), 4440, 960, 3615, 1695);
    // The panel starts at 960, below Text2, which ends at 600 + 285 = 885, so the name whose
    // password is being changed stays in sight.
    c.Label6 = label(c.Frame4, QStringLiteral("Label6"), QStringLiteral("رمز عبور قديم :"), 2160, 240, 1335, 255);
    c.Text3 = secret(c.Frame4, QStringLiteral("Text3"), 240, 240, 1815, 285);
    c.Label7 = label(c.Frame4, QStringLiteral("Label7"), QStringLiteral("رمز عبور جديد :"), 2160, 600, 1335, 255);
    c.Text4 = secret(c.Frame4, QStringLiteral("Text4"), 240, 600, 1815, 285);
    c.Label8 = label(c.Frame4, QStringLiteral("Label8"), QStringLiteral("تائيد رمز جديد :"), 2160, 960, 1335, 255);
    c.Text5 = secret(c.Frame4, QStringLiteral("Text5"), 240, 960, 1815, 285);
    c.Command5 = button(c.Frame4, QStringLiteral("Command5"), QStringLiteral("تائيد"), 240, 1320, 855, 255);
    // Command4_Click opens the panel with its three boxes emptied. Command5_Click closes it,
    // except when the new passwords differ or the change cannot be stored.
    c.Frame4->hide();

    // users list and log list
    c.DBGrid1 = placed(control<QTableView>(body, QStringLiteral("DBGrid1")), 240, 240, 2655, 1335);
    // The model reads Data6, which Command6_Click refreshes each time it opens the list. The grid
    // is the model's parent and deletes it.
    c.usersModel = new platform::data::RecordsetModel(Data6.Recordset(), c.DBGrid1);
    c.DBGrid1->setModel(c.usersModel);
    c.DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Explicitly hidden, so it does not appear with the window; Command6_Click tests isHidden to
    // decide between opening and closing, as Command7_Click does for List1.
    c.DBGrid1->hide();
    c.List1 = placed(control<QListWidget>(body, QStringLiteral("List1")), 120, 2280, 7815, 1230);
    c.List1->hide();

    // What lies over what, as at design.
    for (QWidget* w : std::initializer_list<QWidget*>{c.Frame4, c.DBGrid1, c.List1, c.Frame2, c.Frame3})
        w->raise();

    setTabOrder(c.Text1, c.Text2);

    // Enter moves from the name to the password, and on through the three password boxes.
    enterMovesOn({{c.Text1, c.Text2}, {c.Text3, c.Text4}, {c.Text4, c.Text5}});
    // Enter in these two boxes ends a chain instead of moving on: in Text2 it creates the user, in
    // Text5 it does the same as Command5.
    tk::onKeyPress(c.Text2, [this](int& k) { Text2_KeyPress(k); });
    tk::onKeyPress(c.Text5, [this](int& k) { Text5_KeyPress(k); });
    // Enter on a grid opens its choice panel with "show" chosen.
    const std::tuple<FlexGrid*, QRadioButton*, QGroupBox*> choices[] = {{c.MSGrid1, c.Option1, c.Frame2},
                                                                         {c.MSGrid2, c.Option3, c.Frame3}};
    // The lambda copies the pointers under new names, as it runs long after the loop's variables
    // are gone.
    for (const auto& [grid, show, panel] : choices)
        tk::onKeyPress(grid, [option = show, frame = panel](int& k) {
            if (k != tk::vbKeyReturn)
                return;
            // Sets "show" again at each opening, so a choice left from an earlier row is not
            // carried over.
            option->setChecked(true);
            frame->show();
        });
    tk::onClick(c.Command1, [this] { Command1_Click(); });
    tk::onClick(c.Command2, [this] { Command2_Click(); });
    tk::onClick(c.Command3, [this] { Command3_Click(); });
    tk::onClick(c.Command4, [this] { Command4_Click(); });
    tk::onClick(c.Command5, [this] { Command5_Click(); });
    tk::onClick(c.Command6, [this] { Command6_Click(); });
    tk::onClick(c.Command7, [this] { Command7_Click(); });
    // Must be connected before Form_Load adds the captions, as the first selection loads the
    // grids. The signal stays silent when the same entry is set again, which is why setGroup calls
    // Combo1_Click itself in that case.
    connect(c.Combo1, &QComboBox::currentIndexChanged, this,
            [this] { tk::dispatch([this] { Combo1_Click(); }, "Combo1_Click"); });
    // Only the first grid needs this: its current row decides which sub-items the second one
    // lists.
    connect(c.MSGrid1, &FlexGrid::RowColChange, this,
            [this] { tk::dispatch([this] { MSGrid1_RowColChange(); }, "MSGrid1_RowColChange"); });
    // A double click turns the row's choice over at once, without the panel. The clicked cell is
    // not passed on; the handler works on the grid's current row.
    connect(c.MSGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { tk::dispatch([this] { MSGrid1_DblClick(); }, "MSGrid1_DblClick"); });
    connect(c.MSGrid2, &QTableWidget::cellDoubleClicked, this,
            [this] { tk::dispatch([this] { MSGrid2_DblClick(); }, "MSGrid2_DblClick"); });
}

} // namespace shell
