#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"

#include <QPointer>

class QAbstractItemModel;

namespace aftersale {

// Invoices of one order's motorcycles: the order's motorcycles not yet invoiced above, those
// invoiced below; F9 gives the chosen one the next invoice number and the typed date, F10
// prints its invoice. Works on the side store through buy_order_Q.
class Form29 : public platform::toolkit::Form {
    Q_OBJECT
public:
    ~Form29() override;

    platform::data::Recordset Rs;     // counts and the next invoice number
    platform::data::Recordset RsUp;   // DbGrid1
    platform::data::Recordset RsDown; // DBGrid2

    struct Controls {
        QLineEdit* Text1 = nullptr; // order (sale permit) number
        platform::toolkit::MaskedBox* Mask1 = nullptr; // invoice date
        QLineEdit* Text2 = nullptr; // motorcycles on the order
        QLineEdit* Text3 = nullptr; // of them with a buyer
        QLineEdit* Text4 = nullptr; // the invoice number F9 gives
        QTableView* DbGrid1 = nullptr;
        QTableView* DBGrid2 = nullptr;
    };
    const Controls& controls() const { return c_; }

    // Mask1's text with its "_" prompt, as the window writes and prints it.
    QString invoiceDate() const;

protected:
    void buildControls(QWidget* body) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void Text1_KeyPress(int& KeyAscii);
    void Mask1_KeyPress(int& KeyAscii);
    void DbGrid1_KeyDown(int& KeyCode);
    void caption1();
    bool requery(); // false when the lists could not be read (told)
    void proposeNumber();
    qint64 nextNumber();
    // F9 (numbered) or F10 on the upper grid's current row; true when the row was marked.
    bool mark(bool numbered, QString& doc);

    Controls c_;
    QPointer<QAbstractItemModel> upModel_, downModel_;
    QString order_;     // the order the lists show
    qint64 proposed_ = 0; // the number last proposed in Text4
};

} // namespace aftersale
