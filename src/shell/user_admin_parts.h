/*
 * Holds what the sources of one window need in common: the menu groups with their captions, the
 * struct of widget pointers behind UserView_Form, and the tick picture for its lists. The struct
 * is only a holder: the window's code fills it and then reaches its controls through it.
 */
#pragma once
// What the user administration window's files share: its controls and its lists' look.
#include "shell/user_admin.h"

#include "platform/data/recordset_model.h"
#include "platform/toolkit/flex_grid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace shell {

// Runs parallel to kGroupKeys: the caption at a position belongs to the key at the same position,
// so position 3 pairs "امكانات" with "Emkan". Add, drop or move an entry in both lists together.
inline const QStringList kGroupCaptions = {QStringLiteral("اطلاعات پايه"), QStringLiteral("عمليات"),
                                    QStringLiteral("گزارشات"), QStringLiteral("امكانات")};
// Spelled like the sub-menu names in the rights tables, as "Emkan" is in user_store.cpp.
inline const QStringList kGroupKeys = {QStringLiteral("Info"), QStringLiteral("Actions"),
                                QStringLiteral("AllReports"), QStringLiteral("Emkan")};

// The pointers start null, so a control that is not built yet can be told from one that is. The
// struct has no destructor and deletes nothing; the widgets need an owner elsewhere.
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

// The tick of a granted item: a black tick of 10 x 15 pixels.
QPixmap tickPicture();

} // namespace shell
