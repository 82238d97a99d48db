#include "dispatch/waybill_window.h"
#include "dispatch/dispatch_kit.h"

#include "platform/toolkit/house.h"
#include "production/daily_make.h"
#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/navigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace dispatch {

using namespace platform::toolkit;
using platform::data::sqlText;
namespace kit = platform::toolkit::house;

namespace {

const QString kCaption = QStringLiteral(" ثبت بارنامه") + QString(10, QLatin1Char(' '));
const QString kAskDeleteWaybill = QStringLiteral("آيا مايل به حذف بارنامه هستيد؟");
const QString kDeleteWaybill = QStringLiteral("حذف بارنامه");
const QString kAskTakeOff = QStringLiteral("آيا مايل به حذف موتور از بارنامه هستيد؟");
const QString kTakeOff = QStringLiteral("حذف موتور از بارنامه");
const QString kNoSuchPlate = QStringLiteral("اين شماره پلاك وجود ندارد");
const QString kBadEngine = QStringLiteral("شماره موتور معتبر نميباشد");
const QString kBadFrame = QStringLiteral("شماره بدنه معتبر نميباشد");

// The count of one waybill's motorcycles, as the window has always asked it.
QString waybillCount(const QString& order, const QString& waybill)
{
    return QStringLiteral("SELECT daily_make.order_no, daily_make.barname, Count(daily_make.barname) AS Count From daily_make"
                          " GROUP BY daily_make.order_no, daily_make.barname having daily_make.order_no =  ")
           + sqlText(order) + QStringLiteral(" and daily_make.barname=") + sqlText(waybill);
}

// Pair j of a row, counted from the right: where its box starts.
constexpr int pairLeft(int j) { return 12440 - j * 2850; }

enum class Refusal { None, NoOrder, NoMotorcycle, OnWaybill, OverLimit };

} // namespace

const std::array<Form12::Accessory, Form12::kAccessories>& Form12::accessories()
{
    static const std::array<Accessory, kAccessories> table = {{
        {QStringLiteral("باطري"), QStringLiteral("Text10"), QStringLiteral("Text11")},
        {QStringLiteral("كمر بند باطري"), QStringLiteral("Text11"), QStringLiteral("Text17")},
        {QStringLiteral("جك بغل"), QStringLiteral("Text17"), QStringLiteral("Text18")},
        {QStringLiteral("فنر جك بغل"), QStringLiteral("Text18"), QStringLiteral("Text40")},
        {QStringLiteral("ميل ركاب"), QStringLiteral("Text19"), QStringLiteral("Text27")},
        {QStringLiteral("كيسه آچار با متعلقات"), QStringLiteral("Text27"), QStringLiteral("Text28")},
        {QStringLiteral("لاستيك ركاب"), QStringLiteral("Text28"), QStringLiteral("Text29")},
        {QStringLiteral("گل پخش كن"), QStringLiteral("Text29"), QStringLiteral("Text41")},
        {QStringLiteral("پيچ آلات"), QStringLiteral("Text30"), QStringLiteral("Text31")},
        {QStringLiteral("كاور"), QStringLiteral("Text31"), QStringLiteral("Text32")},
        {QStringLiteral("آينه"), QStringLiteral("Text32"), QStringLiteral("Text33")},
        {QStringLiteral("كلاه ايمني"), QStringLiteral("Text33"), QStringLiteral("Text42")},
        {QStringLiteral("قفل پا شاخ"), QStringLiteral("Text34"), QStringLiteral("Text35")},
        {QStringLiteral("ترك بند"), QStringLiteral("Text35"), QStringLiteral("Text9")},
        {QStringLiteral("جك تعويض چرخ "), QStringLiteral("Text40"), QStringLiteral("Text19")},
        {QStringLiteral("زاپاس"), QStringLiteral("Text41"), QStringLiteral("Text30")},
        {QStringLiteral("آچار چرخ"), QStringLiteral("Text42"), QStringLiteral("Text34")},
    }};
    return table;
}

Form12::Form12() = default;


void Form12::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(kCaption);
    setClientTwips(15300, 8100);
    kit::paintBody(body);
    using F = platform::toolkit::RecordField;
    platform::toolkit::RecordFields table({
        box(QStringLiteral("Text3"), F::Text, QStringLiteral("شماره سفارش"), pairLeft(0), 150),
        box(QStringLiteral("Text4"), F::Text, QStringLiteral("تاريخ سفارش"), pairLeft(1), 150),
        box(QStringLiteral("Text1"), F::Text, QStringLiteral("كد نمايندگي"), pairLeft(2), 150),
        box(QStringLiteral("Text6"), F::Text, QStringLiteral("نام نماينده"), pairLeft(1), 550, 4350),
        box(QStringLiteral("Text12"), F::Text, QStringLiteral("شماره بارنامه"), pairLeft(0) + 500, 1000, 1000),
        box(QStringLiteral("Text13"), F::Date, QStringLiteral("تاريخ بارنامه"), pairLeft(1), 1000),
        box(QStringLiteral("Text5"), F::Disabled, QStringLiteral("تعداد ثبت شده در بارنامه"), pairLeft(2), 1000, 700),
        box(QStringLiteral("Text14"), F::Text, QStringLiteral("نام راننده"), pairLeft(0), 1400),
        box(QStringLiteral("Text15"), F::Text, QStringLiteral("نوع وسيله"), pairLeft(1), 1400),
        box(QStringLiteral("Text16"), F::Text, QStringLiteral("شماره شهرباني"), pairLeft(2), 1400),
        box(QStringLiteral("Text39"), F::Text, QStringLiteral("كرايه حمل"), pairLeft(0), 1800),
        box(QStringLiteral("Text43"), F::Text, QStringLiteral("توضيحات"), pairLeft(2), 4500, 7200),
        // The motorcycle band: engine and frame numbers, plate with its serial, are wider than the
        // header's pairs, so the band keeps its own columns.
        box(QStringLiteral("Text20"), F::List, QStringLiteral("شماره موتور"), 12040, 5850, 1900),
        box(QStringLiteral("Text21"), F::List, QStringLiteral("شماره شاسي"), 8490, 5850, 2200),
        box(QStringLiteral("Text22"), F::Text, QStringLiteral("شماره شهرباني"), 13040, 6250, 900),
        box(QStringLiteral("Text23"), F::List, QString(), 11900, 6250, 1100),
        box(QStringLiteral("Text24"), F::Text, QStringLiteral("رنگ"), 9250, 6250, 1300),
        box(QStringLiteral("Text25"), F::Text, QStringLiteral("مدل"), 6900, 6250, 1000),
        box(QStringLiteral("Text26"), F::Text, QStringLiteral("سيستم"), pairLeft(0), 6650),
        box(QStringLiteral("Text2"), F::Text, QStringLiteral("شماره سند"), pairLeft(1), 6650),
    });
    table.build(body, kit::boxBack);
    const auto& boxes = table.boxes();
    auto edit = [&](int i) { return static_cast<QLineEdit*>(boxes[i]); };
    c_.Text3 = edit(0), c_.Text4 = edit(1), c_.Text1 = edit(2), c_.Text6 = edit(3), c_.Text12 = edit(4);
    c_.Text13 = static_cast<MaskedBox*>(boxes[5]);
    c_.Text5 = edit(6), c_.Text14 = edit(7), c_.Text15 = edit(8), c_.Text16 = edit(9), c_.Text39 = edit(10);
    c_.Text43 = edit(11);
    c_.Text43->setMaxLength(200);
    c_.Text43->resize(c_.Text43->width(), twips(630));
    c_.Text20 = static_cast<QComboBox*>(boxes[12]);
    c_.Text21 = static_cast<QComboBox*>(boxes[13]);
    c_.Text22 = edit(14);
    c_.Text23 = static_cast<QComboBox*>(boxes[15]);
    c_.Text24 = edit(16), c_.Text25 = edit(17), c_.Text26 = edit(18), c_.Text2 = edit(19);
    c_.Command6 = kit::button(body, QStringLiteral("Command6"), QStringLiteral("جديد"), pairLeft(0), 1000, 450, 315, 8.25);

    // The accessories, four columns read from the right: 1-4 and 15; 5-8 and 16; 9-12 and 17; 13, 14.
    kit::label(body, QStringLiteral("Label20"), QStringLiteral("لوازم  جانبي"), 13800, 2200, 1300, 285);
    static const int column[kAccessories] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 0, 1, 2};
    static const int row[kAccessories] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 4, 4, 4};
    for (int i = 0; i < kAccessories; ++i) {
        const int right = 15150 - column[i] * 2100;
        const int top = 2550 + row[i] * 360;
        c_.Quantity[i] = kit::textBox(body, accessories()[i].quantityBox, right - 400, top, 400, 300);
        c_.Check[i] = control<QCheckBox>(body, QStringLiteral("Check%1").arg(i + 1));
        c_.Check[i]->setText(accessories()[i].caption);
        place(c_.Check[i], right - 2090, top, 1650, 300);
    }

    // The cover letter: one sentence with the four counts set into its gaps.
    const QString parts[] = {QStringLiteral("احتراما بدينوسيله تعداد"), QString(13, u' '), QStringLiteral("كارت موتور سيكلت"),
                             QString(12, u' '), QStringLiteral("سند"), QString(13, u' '), QStringLiteral("كارت بيمه و"),
                             QString(13, u' '), QStringLiteral("كارت گارانتي ارسال ميگردد")};
    auto* letter = control<QLabel>(body, QStringLiteral("Label19"));
    letter->setText(QStringList(std::begin(parts), std::end(parts)).join(QString()));
    letter->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    place(letter, 6740, 5300, 8410, 330);
    const QFontMetrics metrics(letter->font());
    const int rightEdge = letter->geometry().right();
    QLineEdit** counts[] = {&c_.Text9, &c_.Text36, &c_.Text37, &c_.Text38};
    const char* countNames[] = {"Text9", "Text36", "Text37", "Text38"};
    QString before;
    for (int k = 0; k < 4; ++k) {
        before += parts[2 * k];
        const int start = metrics.horizontalAdvance(before);
        const int gap = metrics.horizontalAdvance(parts[2 * k + 1]);
        before += parts[2 * k + 1];
        auto* box = kit::textBox(body, QLatin1String(countNames[k]), 0, 0, 0, 0);
        box->setGeometry(rightEdge - start - gap + 2, letter->y() + 2, std::max(gap - 4, 24), letter->height() - 4);
        *counts[k] = box;
    }

    c_.DataGrid1 = control<QTableView>(body, QStringLiteral("DataGrid1"));
    place(c_.DataGrid1, 120, 150, 6400, 7750);
    c_.DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    c_.DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new platform::data::RecordsetModel(Rs2, c_.DataGrid1);
    c_.DataGrid1->setModel(model_);

    auto button = [&](const QString& name, const QString& text, int left) {
        return kit::button(body, name, text, left, 7300, 1550, 450, 9);
    };
    c_.cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral(" ثبت بارنامه"), 13600);
    c_.Command1 = button(QStringLiteral("Command1"), QStringLiteral("حذف بارنامه"), 11900);
    c_.Command4 = button(QStringLiteral("Command4"), QStringLiteral("حذف موتور از بارنامه"), 10200);
    c_.Command5 = button(QStringLiteral("Command5"), QStringLiteral("اصلاح سفارش"), 8500);
    c_.cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("خروج"), 6800);

    onKeyPress(c_.Text3, [this](int& k) { Text3_KeyPress(k); });
    onKeyPress(c_.Text12, [this](int& k) { Text12_KeyPress(k); });
    onKeyPress(c_.Text20, [this](int& k) { Text20_KeyPress(k); });
    onKeyPress(c_.Text22, [this](int& k) { Text22_KeyPress(k); });
    onKeyPress(c_.Text23, [this](int& k) { Text23_KeyPress(k); });
    const QList<std::pair<QWidget*, QWidget*>> chain = {
        {c_.Text13, c_.Text14}, {c_.Text14, c_.Text15}, {c_.Text15, c_.Text16}, {c_.Text16, c_.Text20},
        {c_.Text39, c_.Quantity[0]}, {c_.Text9, c_.Text36}, {c_.Text36, c_.Text37}, {c_.Text37, c_.Text38},
        {c_.Text38, c_.Text22}, {c_.Text24, c_.Text25}, {c_.Text25, c_.Text26}, {c_.Text26, c_.cmdOK}};
    for (const auto& [from, to] : chain)
        onKeyPress(from, [from, to](int& k) { shell::Enter_Next(k, to, from); });
    for (int i = 0; i < kAccessories; ++i)
        onKeyPress(c_.Quantity[i], [this, i](int& k) { Quantity_KeyPress(i, k); });
    onGotFocus(c_.Text20, [this] { silent({[this] { dropDownNext(c_.Text20); }}); });
    onGotFocus(c_.Text23, [this] { silent({[this] { dropDownNext(c_.Text23); }}); });
    connect(c_.DataGrid1, &QTableView::clicked, this, [this] { platform::toolkit::dispatch([this] { DataGrid1_Click(); }, "DataGrid1_Click"); });
    onClick(c_.Command6, [this] { Command6_Click(); });
    onClick(c_.cmdOK, [this] { cmdOK_Click(); });
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClick(c_.Command4, [this] { Command4_Click(); });
    onClick(c_.Command5, [this] { Command5_Click(); });
    onClick(c_.cmdExit, [this] { Unload(); });
}

void Form12::Form_Load()
{
    platform::toolkit::prepareSkippingFailures(Rs3, shell::Sql_Conn());
    platform::toolkit::prepareSkippingFailures(Rs1, shell::Sql_Conn());
    platform::toolkit::prepareSkippingFailures(Rs2, shell::Sql_Conn());
    setKeyPreview(true);
    setEscUnloads(true);
}

void Form12::Form_Activate()
{
    attempt([this] { setFocusTo(c_.Text3); });
}

void Form12::Rs1_Close() { kit::cancelAndClose(Rs1); }

void Form12::Grid_Init()
{
    silent({[this] { Rs2.Close(); },
            [this] {
                Rs2.Open(QStringLiteral("select motor_no,cover_no,pelak,pelak_serial,color_name from barnameh_Q where order_no=")
                         + sqlText(c_.Text3->text()) + QStringLiteral(" order by convert(bigint,doc_no)"));
            },
            [this] { c_.DataGrid1->resizeColumnToContents(0); },
            [this] { c_.DataGrid1->resizeColumnToContents(1); },
            [this] { c_.DataGrid1->setColumnWidth(2, twips(600)); },
            [this] { c_.DataGrid1->setColumnWidth(3, twips(800)); },
            [this] { c_.DataGrid1->setColumnWidth(4, twips(900)); }});
}

// ---- the order -------------------------------------------------------------------------

void Form12::Text3_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    const QString order = c_.Text3->text();
    proposed_.clear();
    Rs1_Close();
    attempt([&] { Rs1.Open(QStringLiteral("SELECT * FROM Orderr WHERE Order_No=") + sqlText(order)); });
    for (QLineEdit* box : {c_.Text12, c_.Text1, c_.Text4, c_.Text5, c_.Text6, c_.Text14, c_.Text15, c_.Text16, c_.Text39,
                           c_.Text43, c_.Text9, c_.Text36, c_.Text37, c_.Text38, c_.Text22, c_.Text24, c_.Text25,
                           c_.Text26, c_.Text2})
        box->clear();
    for (QLineEdit* box : c_.Quantity)
        box->clear();
    for (QComboBox* box : {c_.Text20, c_.Text21, c_.Text23})
        box->setEditText(QString());
    c_.Text13->setText(QString());
    for (QCheckBox* box : c_.Check)
        setCheckValue(box, 0);
    silent({[this] { c_.Text4->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("order_date"))); },
            [this] { c_.Text1->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("kandid_code"))); },
            [this] { c_.Text4->setEnabled(false); },
            [this] { c_.Text1->setEnabled(false); }});
    Rs1_Close();
    silent({[this] { Rs1.Open(QStringLiteral("SELECT * FROM Kandid WHERE Kandid_Code=") + sqlText(c_.Text1->text())); },
            [this] { c_.Text6->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Kandid_Name"))); },
            [this] { c_.Text6->setEnabled(false); }});
    kit::cancelAndClose(Rs3);
    silent({[this] { Rs3.Open(QStringLiteral("select * from filter")); },
            [&] {
                Rs3.MoveFirst();
                Rs3.Fields(QStringLiteral("order1")) = order;
                Rs3.Fields(QStringLiteral("order2")) = order;
                Rs3.Update();
            }});
    Grid_Init();

    Rs1_Close();
    attempt([&] { Rs1.Open(QStringLiteral("SELECT * FROM Order_Bar where order_no=") + sqlText(order)); });
    if (platform::toolkit::foundOrUnknown(Rs1)) {
        silent({[this] { c_.Text12->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Bar_No"))); },
                [this] { c_.Text13->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Bar_date"))); },
                [this] { c_.Text14->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("driver_name"))); },
                [this] { c_.Text15->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("trans_type"))); },
                [this] { c_.Text16->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("trans_no"))); },
                [this] { c_.Text9->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("kart"))); },
                [this] { c_.Text36->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("sanad"))); },
                [this] { c_.Text37->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("bime"))); },
                [this] { c_.Text38->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("garanti"))); },
                [this] { c_.Text39->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("k_haml"))); },
                [this] { c_.Text43->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("note"))); }});
        for (int i = 0; i < kAccessories; ++i) {
            bool travels = true; // an unreadable column ticks its box, as the window always did
            attempt([&] { travels = !platform::toolkit::textOrEmpty(Rs1, QStringLiteral("yadaki%1").arg(i + 1)).isEmpty(); });
            if (travels)
                silent({[&] { setCheckValue(c_.Check[i], 1); }});
            silent({[&] { c_.Quantity[i]->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("yadaki_amount%1").arg(i + 1))); }});
        }
        Rs1_Close();
        silent({[&] { Rs1.Open(waybillCount(order, c_.Text12->text())); },
                [this] { c_.Text5->setText(Rs1.Fields(2).Value().toString()); }});
        return;
    }
    Rs1_Close();
    qint64 next = 0;
    attempt([&] { next = rows::nextWaybillNumber(shell::Sql_Conn()); });
    if (next > 1) {
        proposed_ = QString::number(next);
        c_.Text12->setText(proposed_);
        attempt([this] { setFocusTo(c_.Text13); });
    } else {
        attempt([this] { setFocusTo(c_.Text12); });
    }
}

void Form12::Quantity_KeyPress(int index, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    setCheckValue(c_.Check[index], vb::Val(c_.Quantity[index]->text()) > 0 ? 1 : 0);
    auto* next = body()->findChild<QWidget*>(accessories()[index].enterNext);
    shell::Enter_Next(KeyAscii, next, c_.Quantity[index]);
}

// ---- the waybill number ------------------------------------------------------------------

void Form12::Command6_Click()
{
    c_.Text12->clear();
    Rs1_Close();
    attempt([this] {
        proposed_ = QString::number(rows::nextWaybillNumber(shell::Sql_Conn()));
        c_.Text12->setText(proposed_);
    });
}

void Form12::showCount()
{
    c_.Text5->clear();
    Rs1_Close();
    silent({[this] { Rs1.Open(waybillCount(c_.Text3->text(), c_.Text12->text())); },
            [this] { c_.Text5->setText(Rs1.Fields(2).Value().toString()); }});
}

void Form12::Text12_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    showCount();
    attempt([this] { setFocusTo(c_.Text13); });
}

// ---- finding the motorcycle --------------------------------------------------------------

void Form12::showMotorcycle(bool withEngine)
{
    silent({[this] { c_.Text21->setEditText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Cover_No"))); },
            [&] {
                if (withEngine)
                    c_.Text20->setEditText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("motor_No")));
            },
            [&] {
                if (!withEngine)
                    c_.Text22->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Pelak")));
            },
            [this] { c_.Text23->setEditText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Pelak_serial"))); },
            [this] { c_.Text24->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Color"))); },
            [this] { c_.Text25->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Model"))); },
            [this] { c_.Text26->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("design"))); },
            [this] { c_.Text2->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("doc_no"))); },
            [this] { setFocusTo(c_.cmdOK); }});
}

static bool onWaybill(platform::data::Recordset& rs)
{
    bool sold = false;
    attempt([&] { sold = rs.Fields(QStringLiteral("Sailled")).Value().toInt() != 0; });
    return sold;
}

void Form12::Text20_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    const QString engine = c_.Text20->currentText();
    const QString serial = c_.Text23->currentText();
    Rs1_Close();
    bool hit = false; // a look-up that cannot run finds nothing
    attempt([&] {
        Rs1.Open(serial.isEmpty() ? production::daily_make::byEngine(engine)
                                  : production::daily_make::byEngineAndSerial(engine, serial));
        hit = Rs1.RecordCount() > 0;
    });
    if (!hit) {
        msgBox(texts::kNoSuchEngine);
        attempt([this] { setFocusTo(c_.Text20); });
        return;
    }
    Clear(c_.Text21);
    kit::cancelAndClose(Rs3);
    platform::toolkit::fillListSkippingFailures(c_.Text21, Rs3, production::daily_make::byEngine(engine),
                  QStringLiteral("Cover_No"));
    if (onWaybill(Rs1)) {
        msgBox(texts::kAlreadyOnWaybill);
        return;
    }
    showMotorcycle(false);
}

void Form12::Text22_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    c_.Text23->setEditText(QString());
    PlateSearch search(Rs1, c_.Text23, c_.Text20);
    switch (search.plateEntered(c_.Text22->text())) {
    case PlateSearch::None:
        msgBox(kNoSuchPlate);
        attempt([this] { setFocusTo(c_.Text20); });
        return;
    case PlateSearch::Several:
        return;
    case PlateSearch::One:
        // A motorcycle already on a waybill is refused here as by its engine number.
        if (onWaybill(Rs1)) {
            msgBox(texts::kAlreadyOnWaybill);
            return;
        }
        showMotorcycle(true);
    }
}

void Form12::Text23_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    PlateSearch search(Rs1, c_.Text23, c_.Text20);
    if (search.serialEntered(c_.Text22->text()) != PlateSearch::Several)
        attempt([this] { setFocusTo(c_.Text24); });
}

void Form12::DataGrid1_Click()
{
    for (QComboBox* box : {c_.Text20, c_.Text21, c_.Text23})
        box->setEditText(QString());
    c_.Text22->clear();
    c_.Text24->clear();
    const int row = c_.DataGrid1->currentIndex().row();
    if (row < 0 || !Rs2.isOpen() || row >= Rs2.RecordCount())
        return;
    auto cell = [&](int column) {
        const QVariant v = Rs2.value(row, column);
        return v.isNull() ? QString() : v.toString();
    };
    c_.Text20->setEditText(cell(0));
    c_.Text21->setEditText(cell(1));
    c_.Text22->setText(cell(2));
    c_.Text23->setEditText(cell(3));
    c_.Text24->setText(cell(4));
}

// ---- the save --------------------------------------------------------------------------

QString Form12::motorcycleQuery() const
{
    const QString serial = c_.Text23->currentText();
    if (serial.isEmpty())
        return production::daily_make::byEngineAndFrame(c_.Text20->currentText(), c_.Text21->currentText());
    return production::daily_make::byEngineAndSerial(c_.Text20->currentText(), serial);
}

void Form12::cmdOK_Click()
{
    const QString order = c_.Text3->text();
    QString waybill = c_.Text12->text();
    // A waybill without its order or number would be a row nothing finds again.
    if (vb::Trim(order).isEmpty() || vb::Trim(waybill).isEmpty()) {
        msgBox(texts::kIncomplete);
        return;
    }
    const bool noMotorcycle = c_.Text20->currentText().isEmpty() || c_.Text21->currentText().isEmpty();
    auto& conn = shell::Sql_Conn();
    Refusal refusal = Refusal::None;
    try {
        // The deciding checks run under the write lock; their notices wait until it is released.
        platform::data::Transaction tx(conn);
        if (!rows::orderExists(conn, order)) {
            refusal = Refusal::NoOrder;
        } else if (!noMotorcycle) {
            Rs1_Close();
            Rs1.Open(motorcycleQuery());
            if (Rs1.RecordCount() == 0)
                refusal = Refusal::NoMotorcycle;
            else if (onWaybill(Rs1))
                refusal = Refusal::OnWaybill;
            else if (rows::motorcyclesOnOrder(conn, order) >= kOrderLimit)
                refusal = Refusal::OverLimit;
        }
        if (refusal != Refusal::None) {
            Rs1_Close();
            tx.rollback();
        } else {
            // The window's own proposal is taken again now: a number another office used meanwhile
            // gives way to the next free one.
            if (!proposed_.isEmpty() && waybill == proposed_)
                waybill = QString::number(rows::nextWaybillNumber(conn));
            Rs3.Close();
            Rs3.Open(QStringLiteral("SELECT * FROM Order_Bar WHERE Order_No=") + sqlText(order) + QStringLiteral(" and bar_no=")
                     + sqlText(waybill));
            if (Rs3.RecordCount() == 0)
                Rs3.AddNew();
            else
                Rs3.MoveFirst();
            const std::pair<const char*, QString> header[] = {
                {"order_no", order}, {"bar_no", waybill}, {"bar_date", c_.Text13->Text()}, {"driver_name", c_.Text14->text()},
                {"trans_type", c_.Text15->text()}, {"trans_no", c_.Text16->text()}, {"kart", c_.Text9->text()},
                {"sanad", c_.Text36->text()}, {"bime", c_.Text37->text()}, {"garanti", c_.Text38->text()},
                {"k_haml", c_.Text39->text()}, {"note", c_.Text43->text()}};
            for (const auto& [column, value] : header)
                Rs3.Fields(QLatin1String(column)) = value;
            for (int i = 0; i < kAccessories; ++i) {
                const QString amount = c_.Quantity[i]->text();
                if (!amount.isEmpty())
                    Rs3.Fields(QStringLiteral("yadaki%1").arg(i + 1)) = c_.Check[i]->text();
                Rs3.Fields(QStringLiteral("yadaki_amount%1").arg(i + 1)) = amount;
            }
            Rs3.Update();
            if (!noMotorcycle) {
                Rs1.MoveFirst();
                Rs1.Fields(QStringLiteral("order_no")) = order;
                Rs1.Fields(QStringLiteral("Sailled")) = 1;
                Rs1.Fields(QStringLiteral("barname")) = waybill;
                Rs1.Update();
            }
            tx.commit();
        }
    } catch (const platform::Failure& f) {
        Rs1_Close();
        kit::cancelAndClose(Rs3);
        msgBox(f.message());
        return;
    }
    switch (refusal) {
    case Refusal::NoOrder:
        msgBox(texts::kNoSuchOrder);
        attempt([this] { setFocusTo(c_.Text3); });
        return;
    case Refusal::NoMotorcycle:
        msgBox(texts::kNoSuchEngine);
        return;
    case Refusal::OnWaybill:
        msgBox(texts::kAlreadyOnWaybill);
        return;
    case Refusal::OverLimit:
        msgBox(texts::kOverThirty);
        return;
    case Refusal::None:
        break;
    }
    proposed_.clear();
    c_.Text12->setText(waybill);
    // The header alone was stored: the motorcycle boxes say what is missing.
    if (c_.Text20->currentText().isEmpty()) {
        msgBox(kBadEngine);
        return;
    }
    if (c_.Text21->currentText().isEmpty()) {
        msgBox(kBadFrame);
        return;
    }
    showCount();
    Grid_Init();
    for (QComboBox* box : {c_.Text20, c_.Text21, c_.Text23})
        box->setEditText(QString());
    for (QLineEdit* box : {c_.Text22, c_.Text24, c_.Text25, c_.Text26, c_.Text2})
        box->clear();
    attempt([this] { setFocusTo(c_.Text22); });
}

// ---- removals and the hand-over ----------------------------------------------------------

void Form12::Command1_Click()
{
    if (!kit::confirm(kAskDeleteWaybill, kDeleteWaybill))
        return;
    const QString order = c_.Text3->text();
    const QString waybill = c_.Text12->text();
    if (vb::Trim(waybill).isEmpty()) {
        msgBox(texts::kIncomplete);
        return;
    }
    const QString where = QStringLiteral(" WHERE order_no=") + sqlText(order) + QStringLiteral(" and ");
    auto& conn = shell::Sql_Conn();
    try {
        platform::data::Transaction tx(conn);
        Rs1_Close();
        conn.execute(QStringLiteral("DELETE FROM Order_Bar") + where + QStringLiteral("bar_no=") + sqlText(waybill));
        conn.execute(production::daily_make::clearWaybill(order, waybill));
        conn.execute(QStringLiteral("DELETE FROM order_detail_orj") + where + QStringLiteral("barname=") + sqlText(waybill));
        tx.commit();
    } catch (const platform::Failure& f) {
        msgBox(f.message());
        return;
    }
    Grid_Init();
}

void Form12::Command4_Click()
{
    if (!kit::confirm(kAskTakeOff, kTakeOff))
        return;
    auto& conn = shell::Sql_Conn();
    bool found = false;
    try {
        platform::data::Transaction tx(conn);
        Rs1_Close();
        Rs1.Open(motorcycleQuery());
        found = Rs1.RecordCount() > 0;
        if (found) {
            Rs1.MoveFirst();
            // The movement row goes by the motorcycle found, not by a document number shown
            // for another one.
            const QString engine = platform::toolkit::textOrEmpty(Rs1, QStringLiteral("motor_No"));
            const QString doc = platform::toolkit::textOrEmpty(Rs1, QStringLiteral("doc_no"));
            Rs1.Fields(QStringLiteral("order_no")) = QString();
            Rs1.Fields(QStringLiteral("Sailled")) = 0;
            Rs1.Fields(QStringLiteral("barname")) = QString();
            Rs1.Update();
            conn.execute(QStringLiteral("DELETE FROM order_detail_orj WHERE rowid = (SELECT min(rowid) FROM order_detail_orj"
                                        " WHERE motor_no=%1 and doc_no=%2)")
                             .arg(sqlText(engine), sqlText(doc)));
            tx.commit();
        }
    } catch (const platform::Failure& f) {
        Rs1_Close();
        msgBox(f.message());
        return;
    }
    if (!found) {
        msgBox(texts::kNoSuchEngine);
        return;
    }
    Grid_Init();
}

void Form12::Command5_Click()
{
    const QString order = c_.Text3->text();
    Form& orders = shell::windowNamed(QStringLiteral("Form17"));
    attempt([&] {
        auto* box = orders.body() ? orders.body()->findChild<QLineEdit*>(QStringLiteral("txtOrder_No")) : nullptr;
        if (!box)
            throw platform::Failure(QStringLiteral("Form17.txtOrder_No"));
        box->setText(order);
    });
    shell::Report_Code = 1717;
    shell::openWindow(QStringLiteral("Form17"));
}

VELMAR_FORM(Form12);

} // namespace dispatch
