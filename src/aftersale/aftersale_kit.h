#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/house.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/window_parts.h"
#include <QString>
#include <functional>
#include <initializer_list>

// What the guarantee, insurance and invoice windows share: their notices, the date check of
// their saves, the motorcycle look-up in Kandid_Q and the invoice sums.
namespace aftersale {

inline const QString kNoSuchPlate = QStringLiteral("چنين پلاكي تعريف نشده است");
inline const QString kIncompleteInput = QStringLiteral("اطلاعات ورودي ناقص ميباشد");
inline const QString kSeveralPlates =
    QStringLiteral("اين شماره پلاك براي چند موتورسيكلت ثبت شده است، با شماره موتور يا شماره بدنه جستجو كنيد");
inline const QString kUnknownMotorcycle =
    QStringLiteral("موتورسيكلتي با اين شماره موتور، شماره بدنه و شماره سند ثبت نشده است");
inline const QString& kDateNeeded = platform::toolkit::house::incompleteDate;

// A masked date as typed: nothing typed, every place typed with a real month and day, or
// anything else (half typed, month 13).
enum class DateState { Empty, Complete, Invalid };
DateState dateState(const QString& maskText);

// The 2% tax, 1% levy and total of an invoice, in rials; exact halves go to the even neighbour.
struct InvoiceSums {
    qint64 tax = 0, levy = 0, total = 0;
};
InvoiceSums invoiceSums(qint64 net);

// One box of an after-sale window, in twips: its caption Label<number> stands at its right.
platform::toolkit::RecordField box(int number, const QString& name, const QString& caption, int left, int top,
                                   int width,
                                   platform::toolkit::RecordField::Kind kind = platform::toolkit::RecordField::Text,
                                   int labelWidth = 1300, int height = 345);

// An option (of `value`) or a check box of the lower area's right column, its text beside it,
// on `column`.
platform::toolkit::RecordField choice(const QString& name, const QString& text, int top,
                                      platform::toolkit::RecordField::Kind kind, const char* column, int value = 1);

// The guarantee and insurance windows' boxes of the motorcycle's numbers, but the plate (a list
// in one, a text box in the other), and their two buttons.
struct MotorcycleBoxes {
    QLineEdit* txtPelak_Serial = nullptr;
    QLineEdit* txtMotor_No = nullptr;
    QLineEdit* txtCover_NO = nullptr;
    QLineEdit* Text1 = nullptr; // document
    QLineEdit* txtKandid_Name = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;
};

// The guarantee and insurance windows: the motorcycle area over the boxes of the window's own
// row, one motorcycle at a time.
class MotorcycleForm : public platform::toolkit::Form {
public:
    platform::data::Recordset Rs1; // the window's own table
    platform::data::Recordset Rs2; // Kandid_Q

protected:
    // Both record sets on Sql_Conn; the window sees its keys first, and Esc closes it.
    void Form_Load() override;
    // The plate box takes the focus.
    void Form_Activate() override;

    // The window and, in its upper framed area, the motorcycle's numbers: plate (`plateBox`, a
    // list where `plateKind` says so) and plate series, engine and frame, document, dealer, each
    // on its Kandid_Q column. The boxes hold the longest engine and frame numbers whole, and are
    // white, as a box the user may type in is.
    void layMotorcycleArea(QWidget* body, const QString& caption, const QString& plateBox,
                           platform::toolkit::RecordField::Kind plateKind, MotorcycleBoxes& boxes);
    // Save at `okLeft` and exit at `exitLeft` (twips), on the window's bottom row.
    void layButtons(QWidget* body, MotorcycleBoxes& boxes, int okLeft, int exitLeft);
    virtual void cmdOK_Click() = 0;

    // Enter in any of `keys` looks the motorcycle up.
    void lookUpOnEnter(std::initializer_list<QWidget*> keys);
    virtual void lookUp(QWidget* key) = 0;
    enum class Found { Nothing, Motorcycle, Row };
    // Enter in the key box `key`: the window's own boxes and the other numbers emptied, Rs2
    // opened on Kandid_Q by the key's column = what it holds, and the motorcycle shown in the
    // other boxes; then the window's own row, `rowSql` of the motorcycle shown, in its boxes. No
    // motorcycle is told, so are several for the plate; a look-up that cannot run, the window's
    // own row's included, is told with the store's message and shows nothing.
    Found showRow(QWidget* key, const std::function<QString()>& rowSql);
    // The row of `rowSql` overwritten, or added: the own boxes' columns, then what `fill` writes.
    // The numbers must name a registered motorcycle, checked inside the write; a write that fails
    // is told with every box kept. Once saved, every box but the plate is emptied.
    bool saveRow(const QString& rowSql, const std::function<void()>& fill);

    platform::toolkit::RecordFields numbers_;
    platform::toolkit::RecordFields own_;
};

} // namespace aftersale
