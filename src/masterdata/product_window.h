#pragma once
#include "platform/toolkit/record_fields.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

#include <array>

namespace masterdata {

// Products: fifteen columns of `produce` in fifteen boxes, found by their code, and a grid of
// the whole table.
class Form1 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form1();

    platform::data::Recordset Rs1; // look-up, save, delete
    platform::data::Recordset Rs2; // the grid

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

    void Grid_Init();
    void readGrid(); // the grid's products; throws platform::Failure
    void Text1_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    QString byCode() const;
    void emptyBoxes();

    // This load's controls; Text[1] to Text[15].
    struct Controls {
        std::array<QLineEdit*, 16> Text{};
        QPushButton* Command1 = nullptr;
        QPushButton* Command2 = nullptr;
        QPushButton* Command3 = nullptr;
        QTableView* DataGrid1 = nullptr;
    } c_;
    // The boxes as one table: layout, showing a row, writing it.
    platform::toolkit::RecordFields fields_;
};

} // namespace masterdata
