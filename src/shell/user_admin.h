#pragma once
#include "platform/data/data_control.h"
#include "platform/toolkit/form.h"
#include "shell/user_store.h"

#include <memory>
#include <optional>

namespace platform::toolkit {
class FlexGrid;
}

namespace shell {

using platform::toolkit::FlexGrid;

// Users and their menu rights. Everything goes through the window's data controls on the side
// store; `password` and `user_access` are the main store's tables reached through it, so what
// is written here is what the next sign-in reads.
class UserView_Form : public platform::toolkit::Form {
    Q_OBJECT
public:
    UserView_Form();
    ~UserView_Form() override;

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    struct Controls;

    // users
    void Text2_KeyPress(int& KeyAscii);
    void Text5_KeyPress(int& KeyAscii);
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void caption1();

    // rights
    void Combo1_Click();
    void MSGrid1_RowColChange();
    void Command1_Click();
    void Command2_Click();
    void MSGrid1_DblClick();
    void MSGrid2_DblClick();
    void GridFill();
    void GridFill2();

    QString groupKey() const;
    void setGroup(int index);
    void loadItems();
    void loadSubItems();
    // The grid shows its data control's rows, formatted; on the row it stood on when `keepRow`.
    void showItems(FlexGrid* grid, bool keepRow = false);
    bool findRight(FlexGrid* grid);
    users::Right rightOf(FlexGrid* grid) const;
    void refreshGrid(FlexGrid* grid);
    void storeChoice(FlexGrid* grid, QWidget* panel, std::optional<bool> show);
    void gridFormat(FlexGrid* grid);
    void fillMenuList();

    std::unique_ptr<Controls> c_;
    platform::data::DataControl Data1, Data2, Data3, Data4, Data5, Data6, Data7;
};

} // namespace shell
