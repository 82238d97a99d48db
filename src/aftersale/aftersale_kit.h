#pragma once
#include "platform/data/recordset.h"
#include "platform/toolkit/form.h"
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
inline const QString kDateNeeded = QStringLiteral("تاريخ را كامل و درست وارد نمائيد");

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

// The guarantee and insurance windows are this wide (twips), for their numbers.
inline constexpr int kNumbersWindowWidth = 7560;
// Their two framed areas and, in the upper one, the motorcycle's numbers: plate (`plateBox`, a
// list where `plateKind` says so) and plate series, engine and frame, document, dealer, each on
// its Kandid_Q column. The boxes hold the longest engine and frame numbers whole, and are white,
// as a box the user may type in is.
platform::toolkit::RecordFields layMotorcycleArea(QWidget* body, const QString& plateBox,
                                                  platform::toolkit::RecordField::Kind plateKind);
// A framed area behind the controls made after it.
QFrame* area(QWidget* body, const QString& name, int left, int top, int width, int height);

// Enter in the key box `key` of the motorcycle area `numbers`: the other boxes emptied, `rs`
// reset and opened on Kandid_Q by the key's column = what it holds, and the motorcycle shown in
// the other boxes. Shows the not-found notice when no row holds it and, for the plate
// (`oneOnly`), the several-motorcycles notice when more than one does; a look-up that cannot run
// is told with the store's message. True when `rs` stands on the motorcycle.
bool showMotorcycle(platform::data::Recordset& rs, const platform::toolkit::RecordFields& numbers, const QString& key,
                    bool oneOnly);

// Whether the main store registers a motorcycle with these three numbers (each as given),
// read through `rs` on Sql_Conn. Throws platform::Failure when the read fails.
bool registered(platform::data::Recordset& rs, const QString& doc, const QString& engine, const QString& frame);

// The guarantee and insurance windows: the motorcycle area over the boxes of the window's own
// row, one motorcycle at a time.
class MotorcycleForm : public platform::toolkit::Form {
public:
    platform::data::Recordset Rs1; // the window's own table
    platform::data::Recordset Rs2; // Kandid_Q

protected:
    // Both record sets on Sql_Conn; the window sees its keys first, and Esc closes it.
    void Form_Load() override;

    // Enter in any of `keys` looks the motorcycle up.
    void lookUpOnEnter(std::initializer_list<QWidget*> keys);
    virtual void lookUp(QWidget* key) = 0;
    enum class Found { Nothing, Motorcycle, Row };
    // The window's own boxes emptied, the motorcycle of the key box shown (see showMotorcycle;
    // the plate box finds one only), then the window's own row, `rowSql` of the motorcycle
    // shown, in its boxes. A row that cannot be read is shown as none.
    Found showRow(QWidget* key, const std::function<QString()>& rowSql);
    // The row of `rowSql` overwritten, or added: the own boxes' columns, then what `fill` writes.
    // The numbers must name a registered motorcycle, checked inside the write; a write that fails
    // is told with every box kept. Once saved, every box but the plate is emptied.
    bool saveRow(const QString& rowSql, const std::function<void()>& fill);

    platform::toolkit::RecordFields numbers_;
    platform::toolkit::RecordFields own_;
};

} // namespace aftersale
