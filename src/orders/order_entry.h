#pragma once
#include "platform/toolkit/record_fields.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

#include <QPointer>

namespace orders {

class GridModel;

// A dealer's order (sale permit): its header and its lines of design, product, colour and
// amount, saved, deleted line by line or whole, and printed as the release permit.
//
// Another window hands it an order as the waybill window does: it writes the number into
// txtOrder_No of forms::get("Form17") (which loads the window), sets Report_Code to 1717 and
// shows it; the next activation loads that order and sets Report_Code back to 0.
class Form17 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form17();

    // Binds the grid to the line record set and lays out its columns.
    void caption1();

    platform::data::Recordset Rs1; // look-ups, save, deletions
    platform::data::Recordset Rs2; // the lines the grid shows
    platform::data::Recordset Rs3; // the permit print's Filter row

    struct Controls {
        QLineEdit* txtOrder_No = nullptr;
        platform::toolkit::MaskedBox* txtOrder_Date = nullptr;
        QLineEdit* Text2 = nullptr; // reference number (atf)
        QLineEdit* Text1 = nullptr; // Row of the line last picked
        QLineEdit* txtKandid_Code = nullptr;
        QComboBox* cmbKandid_Name = nullptr;
        QLineEdit* txtCity = nullptr;
        QLineEdit* txtTel = nullptr;
        QLineEdit* txtAddress = nullptr;
        QLineEdit* txtAmount = nullptr;
        QComboBox* txtDesign = nullptr;
        QComboBox* txtPro_Code = nullptr;
        QComboBox* txtColor_Code = nullptr;
        QPushButton* cmdOK = nullptr;
        QPushButton* cmdDelete = nullptr;
        QPushButton* cmdDelete1 = nullptr;
        QPushButton* cmdRefresh = nullptr;
        QPushButton* Command1 = nullptr;
        QPushButton* cmdExit = nullptr;
        QTableView* DataGrid1 = nullptr;
    };
    const Controls& controls() const { return c_; }
    QLineEdit* txtOrder_No() const { return c_.txtOrder_No; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdOK_Click();
    void cmdDelete_Click();
    void cmdDelete1_Click();
    void cmdRefresh_Click();
    void Command1_Click();
    void txtKandid_Code_KeyPress(int& KeyAscii);
    void cmbKandid_Name_KeyPress(int& KeyAscii);
    void DataGrid1_RowPick();

    // Loads the order whose number txtOrder_No holds (Enter there, and the hand-over).
    void lookupOrder();
    // The line record set on sql, shown in the grid.
    void showLines(const QString& sql);
    static inline const QString kLinesOf = QStringLiteral(" SELECT * FROM Sale_Permision_Q  WHERE Order_No=");

    Controls c_;
    platform::toolkit::RecordFields header_;
    platform::toolkit::RecordFields line_;
    QPointer<GridModel> model_;
    bool picking_ = false;
};

} // namespace orders
