#include "orders/older_orders.h"
#include "masterdata/dealers.h"
#include "production/dealer_orders.h"
#include "orders/order_kit.h"
#include "platform/core/typed_number.h"
#include "orders/order_request.h"

#include "platform/toolkit/house.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/money_rule.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

namespace orders {

using namespace platform::toolkit;
namespace kit = platform::toolkit::house;
using platform::data::sqlText;

namespace {
const QString kBadProduct = QStringLiteral("كد محصول غير معتبر است");
const QString kNameTheOrder = QStringLiteral("لطفا شماره سفارش را مشخص نمائيد");
const QString kBadNumber = QStringLiteral("تعداد و نرخ بايد عدد صحيح باشد");
} // namespace

bool Form11::headerReady()
{
    if (vb::Trim(c_.Text3->text()).isEmpty()) {
        msgBox(kNameTheOrder);
        return false;
    }
    if (c_.Text4->Text() == kEmptyDate) {
        // Not while the order's look-up is owed: the date is what it fills.
        tellIncomplete(c_.Text4, kEnterDate);
        return false;
    }
    return foundOrRefused(Data3, masterdata::dealers::byCode(c_.Text1->text()), kBadDealer);
}

// Inside the caller's transaction on Data1's connection.
void Form11::writeHeader()
{
    production::orderr::write(Data1.Recordset(), c_.Text3->text(),
                        {{QStringLiteral("order_date"), c_.Text4->Text()}, {QStringLiteral("kandid_code"), c_.Text1->text()}});
    // The dealer checked before the write must still be there now that the write holds the lock.
    shell::stillThere(Data1.connection(), masterdata::dealers::byCode(c_.Text1->text()));
}

void Form11::emptyLineBoxes()
{
    boxes_.clear(boxNames({"Text2", "Text8", "Text14", "Text5", "Text9", "Text10", "Text11"}));
    silent({[this] { setFocusTo(c_.Text2); }});
}

// Header and line: every check first, then both rows in one write.
void Form11::Command1_Click()
{
    if (!headerReady())
        return;
    if (!foundOrRefused(Data2, QStringLiteral("select * from produce where pro_code=") + sqlText(c_.Text2->text()),
                        kBadProduct))
        return;
    if (!moneyAccepted(c_.Text8->text()) || !moneyAccepted(c_.Text14->text()))
        return;
    auto number = [](const QString& typed) { return typed.trimmed().isEmpty() || platform::wholeNumber(typed, nullptr, true); };
    if (!platform::wholeNumber(c_.Text5->text(), nullptr, true) || !number(c_.Text8->text()) || !number(c_.Text14->text())) {
        msgBox(kBadNumber);
        return;
    }
    if (!writeOn(Data1, production::orderr::byNumber(c_.Text3->text()), [&] {
        writeHeader();
        requery(Data1, QStringLiteral("select * from order_detail where order_no=") + sqlText(c_.Text3->text())
                           + QStringLiteral(" and pro_code=") + sqlText(c_.Text2->text()));
        auto& rs = Data1.Recordset();
        platform::toolkit::firstOrNew(rs);
        rs.Fields(QStringLiteral("order_no")) = c_.Text3->text();
        boxes_.write(rs);
        rs.Update();
    }))
        return;
    emptyLineBoxes();
}

// Header and allotment of every motorcycle marked sold without an order, in one write.
void Form11::Command9_Click()
{
    if (!headerReady())
        return;
    if (!writeOn(Data1, production::orderr::byNumber(c_.Text3->text()), [&] {
        writeHeader();
        production::orderr::stampSold(Data1.Recordset(), c_.Text3->text());
    }))
        return;
    emptyLineBoxes();
}

void Form11::Command5_Click()
{
    const QString byOrder = production::orderr::byNumber(c_.Text3->text());
    if (!foundOrRefused(Data3, byOrder, kBadOrder))
        return;
    // A waybill without its number would be a row nothing finds again.
    if (vb::Trim(c_.Text12->text()).isEmpty())
        return refuseIncomplete(c_.Text12);
    if (!writeOn(Data1, production::order_bar::byWaybill(c_.Text3->text(), c_.Text12->text()), [&] {
        // The order is looked at again under the write lock: one deleted meanwhile takes no waybill.
        shell::stillThere(Data1.connection(), byOrder);
        Data1.Refresh();
        auto& rs = Data1.Recordset();
        platform::toolkit::firstOrNew(rs);
        rs.Fields(QStringLiteral("order_no")) = c_.Text3->text();
        rs.Fields(QStringLiteral("bar_no")) = c_.Text12->text();
        rs.Fields(QStringLiteral("bar_date")) = c_.Text13->Text();
        rs.Update();
    }))
        return;
    boxes_.clear(boxNames({"Text12", "Text13"}));
    silent({[this] { setFocusTo(c_.Text3); }});
}

// The order's lines, then its header, in one write.
void Form11::Command2_Click()
{
    if (!kit::confirm(QStringLiteral("آيا مايل به حذف سفارش ميباشيد؟"), QStringLiteral("حذف سفارش")))
        return;
    if (c_.Text3->text().isEmpty()) {
        msgBox(kNameTheOrder);
        return;
    }
    const QString number = sqlText(c_.Text3->text());
    writeOn(Data4, QStringLiteral("select * from order_detail where order_no=") + number, [&] {
        Data4.Refresh();
        auto& rs = Data4.Recordset();
        deleteAll(rs);
        production::orderr::removeFirst(rs, c_.Text3->text());
    });
}

void Form11::moveLine(int where)
{
    auto& rs = Data5.Recordset();
    attempt([&] {
        const int count = rs.RecordCount();
        if (count == 0)
            return;
        int pos = rs.AbsolutePosition();
        if (pos < 1)
            pos = 1;
        switch (where) {
        case 0: pos = 1; break;
        case 2: pos = count; break;
        case 1: pos = std::min(pos + 1, count); break;
        default: pos = std::max(pos - 1, 1); break;
        }
        rs.setAbsolutePosition(pos);
    });
    // The line moved to into its boxes, but for the sale price.
    boxes_.show(rs, boxNames({"Text2", "Text5", "Text8", "Text9", "Text10", "Text11"}));
    silent({[this] {
                requery(Data2, QStringLiteral("select * from produce where pro_code=") + sqlText(c_.Text2->text()));
                c_.Text7->setEditText(textOrThrow(Data2.Recordset(), QStringLiteral("pro_name")));
            }});
}

} // namespace orders
