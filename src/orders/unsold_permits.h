#pragma once
#include "platform/data/data_control.h"
#include "platform/toolkit/form.h"

#include <QList>
#include <QPointer>

namespace orders {

class GridModel;

// The permit lines not yet delivered, sortable and filterable column by column; a line can be
// deleted and the payments window opened.
class Form16 : public platform::toolkit::Form {
    Q_OBJECT
public:
    Form16();

    void caption1();

    platform::data::DataControl Data3, Data6;
    QString Sql_Where, Sql_Cur;
    bool Sort_Flag = false;

    // The eight visible columns, with their sort buttons and filter boxes, left to right in the
    // query's order.
    static const QStringList& columnNames();

    struct Controls {
        QLineEdit* txtOrder_No = nullptr;
        QLineEdit* txtOrder_Date = nullptr;
        QComboBox* cmbKandid_Name = nullptr;
        QLineEdit* txtKandid_Code = nullptr;
        QLineEdit* txtAmount = nullptr;
        QLineEdit* txtDesign = nullptr;
        QLineEdit* txtPro_Name = nullptr;
        QLineEdit* txtColor_Name = nullptr;
        QLineEdit* txtNote = nullptr;
        QPushButton* cmdOK = nullptr;
        QPushButton* cmdExit = nullptr;
        QPushButton* cmdDelete = nullptr;
        QPushButton* CmdOrder = nullptr;
        QList<QPushButton*> sortButtons; // cmdOrder_No ... cmdNote
        QList<QLineEdit*> filters;       // Text1 ... Text8 (Text2 a masked box)
        QTableView* DbGrid1 = nullptr;
    };
    const Controls& controls() const { return c_; }

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void sortBy(int column);
    void filterKeyPress(int column, int& KeyAscii);
    void cmdDelete_Click();
    void placeStrip();

    Controls c_;
    QPointer<GridModel> model_;
    QStringList conditions_ = QStringList(8, QString());
};

} // namespace orders
