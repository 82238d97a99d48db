#pragma once
#include <QPointer>
#include "dispatch/dispatch_kit.h"
#include "dispatch/plate_search.h"

#include <array>

namespace platform::data {
class RecordsetModel;
}

namespace dispatch {

// Waybills: an order is loaded, its motorcycles are put on waybills of at most 30 per order
// (driver, vehicle, papers and accessories with each waybill), a waybill or one motorcycle is
// taken off again, and the order can be handed to the order window.
class Form12 : public DispatchWindow {
    Q_OBJECT
public:
    platform::data::Recordset Rs2, Rs3;

    static constexpr int kAccessories = 17;
    struct Controls {
        QLineEdit *Text3 = nullptr, *Text4 = nullptr, *Text6 = nullptr, *Text1 = nullptr;
        QLineEdit* Text12 = nullptr;
        QPushButton* Command6 = nullptr;
        platform::toolkit::MaskedBox* Text13 = nullptr;
        QLineEdit *Text14 = nullptr, *Text15 = nullptr, *Text16 = nullptr, *Text5 = nullptr, *Text39 = nullptr;
        std::array<QCheckBox*, kAccessories> Check{};
        std::array<QLineEdit*, kAccessories> Quantity{};
        QLineEdit* Text43 = nullptr;
        QLineEdit *Text9 = nullptr, *Text36 = nullptr, *Text37 = nullptr, *Text38 = nullptr;
        QComboBox *Text20 = nullptr, *Text21 = nullptr;
        QLineEdit* Text22 = nullptr;
        QComboBox* Text23 = nullptr;
        QLineEdit *Text24 = nullptr, *Text25 = nullptr, *Text26 = nullptr, *Text2 = nullptr;
        QTableView* DataGrid1 = nullptr;
        QPushButton *cmdOK = nullptr, *Command1 = nullptr, *Command4 = nullptr, *cmdExit = nullptr, *Command5 = nullptr;
    };
    const Controls& controls() const { return c_; }

    // The accessories: check box caption and the name of its quantity box.
    struct Accessory {
        QString caption;
        QString quantityBox;
        QString enterNext;
    };
    static const std::array<Accessory, kAccessories>& accessories();

    void Grid_Init();

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;

private:
    void Text3_KeyPress(int& KeyAscii);
    void Text12_KeyPress(int& KeyAscii);
    void Text20_KeyPress(int& KeyAscii);
    void Text22_KeyPress(int& KeyAscii);
    void Text23_KeyPress(int& KeyAscii);
    void Quantity_KeyPress(int index, int& KeyAscii);
    void DataGrid1_Click();
    void Command6_Click();
    void cmdOK_Click();
    void Command1_Click();
    void Command4_Click();
    void Command5_Click();

    void showCount();
    // The motorcycle the record set stands on, into the motorcycle band (lookups); one already on
    // a waybill is refused.
    void showMotorcycle(bool withEngine);
    // The save's motorcycle: its daily_make row, by engine with frame, or with serial when one
    // is chosen.
    QString motorcycleQuery() const;

    Controls c_;
    // The motorcycle band; the table's boxes of the waybill's own row carry its order_bar columns.
    platform::toolkit::RecordFields band_;
    QPointer<platform::data::RecordsetModel> model_;
    // The number this window proposed: the save takes the next free one in its place if
    // another office used it meanwhile.
    QString proposed_;
};

} // namespace dispatch
