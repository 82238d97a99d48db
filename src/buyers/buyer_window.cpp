#include "buyers/buyer_window.h"

#include "aftersale/bime.h"
#include "aftersale/garanty.h"
#include "dispatch/dispatch_kit.h"
#include "dispatch/plate_search.h"
#include "production/daily_make.h"
#include "platform/toolkit/house.h"
#include "platform/core/failure.h"
#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"
#include "shell/save_checks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace buyers {

using namespace platform::toolkit;
using dispatch::PlateSearch;
using platform::data::sqlText;
namespace kit = platform::toolkit::house;

namespace {

const QString kNoSuchDoc = QStringLiteral("چنين سندي تعريف نشده است");
const QString kOtherDealerDoc = QStringLiteral("سند وارد شده براي اين نماينده نميباشد");
const QString kOtherDealerEngine = QStringLiteral("شماره موتور وارد شده براي اين نماينده نميباشد");
const QString kNotDispatched = QStringLiteral("اين موتور سيكلت به نماينده ارسال نشده است");
const QString kAskDealer = QStringLiteral("در صورت تمايل كد نماينده را وارد نمائيد در غير اينصورت Enter را بزنيد.");
const QString kDealerTitle = QStringLiteral("انتخاب نماينده");
const QString kNoSuchDealer = QStringLiteral("چنيني نماينده اي تعريف نشده است");

constexpr int pairLeft(int j) { return 8150 - j * 3600; }

// A flag column ticks its box only when it reads as true; NULL does not.
bool flag(const QVariant& v)
{
    if (v.isNull())
        return false;
    const QString s = v.toString();
    return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || vb::Val(s) != 0;
}

// A date box holding part of a date: some places typed, some blank.
bool partial(const MaskedBox* box)
{
    const QString t = box->Text();
    return t != kEmptyDate && t.contains(u' ');
}

} // namespace

const std::array<Form18::Step, Form18::kSteps>& Form18::steps()
{
    static const QString done = QStringLiteral("تاريخ تكميل");
    static const std::array<Step, kSteps> table = {{
        {"Check6", QStringLiteral("تكميل اطلاعات براي ارسال سند خام به نماينده"), "Mask6", done, "completed_sanad_empty",
         "completed_date_sanad_empty", "Mask2"},
        {"Check3", QStringLiteral("تكميل اطلاعات براي ارسال سند خريدار به نماينده"), "Mask2", done, "completed_sanad",
         "completed_date_sanad", "Mask2"},
        {"Check2", QStringLiteral("تكميل اطلاعات براي ارسال به راهور جهت صدور كارت موتور"), "Mask1", done, "completed",
         "completed_date", "Mask1"},
        {"Check7", QStringLiteral("تكميل اطلاعات براي ارسال كارت موتور به نماينده"), "Mask7", done, "kart_kandid",
         "kart_kandid_date", "Mask2"},
        {"Check5", QStringLiteral("تكميل اطلاعات جهت صدور بيمه نامه به بيمه بيمه گذار"), "Mask5",
         QStringLiteral("تاريخ ارسال بيمه نامه"), "kart_bime", "kart_bime_date", "Mask5"},
        {"Check8", QStringLiteral("تكميل اطلاعات براي ارسال كارت بيمه به نماينده"), "Mask8", done, "bime_kandid",
         "bime_kandid_date", "Mask2"},
        {"Check9", QStringLiteral("تكميل اطلاعات براي صدور كارت سوخت"), "Mask9", done, "kart_oil", "kart_oil_date", "Mask2"},
        {"Check10", QStringLiteral("صدور كارت موتورسيكلت"), "Mask10", QStringLiteral("تاريخ دريافت"), "sodor_kart",
         "sodor_kart_date", "Mask2"},
    }};
    return table;
}

void Form18::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("ثبت خريداران"));
    setClientTwips(11000, 8500);
    kit::paintBody(body);
    using F = platform::toolkit::RecordField;
    boxes_ = platform::toolkit::RecordFields({
        dispatch::box(QStringLiteral("txtDoc_No"), F::Text, QStringLiteral("شماره سند"), pairLeft(0), 150),
        dispatch::box(QStringLiteral("Text1"), F::Disabled, QStringLiteral("نماينده"), pairLeft(1) + 800, 150, 700),
        dispatch::box(QStringLiteral("Text7"), F::Disabled, QString(), pairLeft(1) - 1000, 150, 1750),
        dispatch::box(QStringLiteral("txtMotor_No"), F::List, QStringLiteral("شماره موتور"), pairLeft(0) - 300, 550, 1800),
        dispatch::box(QStringLiteral("txtCover_NO"), F::Disabled, QStringLiteral("بدنه"), pairLeft(1) - 300, 550, 1800),
        dispatch::box(QStringLiteral("Text6"), F::Disabled, QStringLiteral("بارنامه"), pairLeft(2), 550),
        dispatch::box(QStringLiteral("txtPelak"), F::Text, QStringLiteral("پلاك"), pairLeft(0), 950),
        dispatch::box(QStringLiteral("txtPelak_Serial"), F::List, QStringLiteral("سريال پلاك"), pairLeft(1), 950),
        dispatch::box(QStringLiteral("Text2"), F::Disabled, QStringLiteral("مجوز"), pairLeft(2), 950),
        dispatch::box(QStringLiteral("Mask3"), F::Date, QStringLiteral("تاريخ نصب"), pairLeft(0), 1600),
        dispatch::box(QStringLiteral("Text5"), F::Text, QStringLiteral("شماره فيش"), pairLeft(1), 1600),
        dispatch::box(QStringLiteral("txtPro_Code"), F::Disabled, QStringLiteral("تيپ"), pairLeft(0), 2000),
        dispatch::box(QStringLiteral("txtDesign"), F::Disabled, QStringLiteral("سيستم"), pairLeft(1), 2000),
        dispatch::box(QStringLiteral("txtColor"), F::Disabled, QStringLiteral("رنگ"), pairLeft(2), 2000),
        dispatch::box(QStringLiteral("txtBuy_Name"), F::Text, QStringLiteral("خريدار"), pairLeft(0), 2550, 0, QStringLiteral("Buy_Name"), true),
        dispatch::box(QStringLiteral("txtBuy_Father"), F::Text, QStringLiteral("نام پدر"), pairLeft(1), 2550, 0, QStringLiteral("Buy_Father"), true),
        dispatch::box(QStringLiteral("txtBuy_National_Code"), F::Text, QStringLiteral("كد ملي"), pairLeft(2), 2550, 0, QStringLiteral("Buy_National_Code"), true),
        dispatch::box(QStringLiteral("txtBuy_ID_No"), F::Text, QStringLiteral("ش شناسنامه/ثبت"), pairLeft(0), 2950, 0, QStringLiteral("Buy_ID_No"), true),
        dispatch::box(QStringLiteral("txtBuy_Reg_Date"), F::Date, QStringLiteral("تاريخ تولد/ثبت"), pairLeft(1), 2950, 0, QStringLiteral("Buy_Reg_Date"), true),
        dispatch::box(QStringLiteral("Text8"), F::Text, QStringLiteral("محل تولد"), pairLeft(2), 2950, 0, QStringLiteral("BirthPlace")),
        dispatch::box(QStringLiteral("Mask11"), F::Date, QStringLiteral("تاريخ صدور"), pairLeft(0), 3350, 0, QStringLiteral("SodorDate")),
        dispatch::box(QStringLiteral("txtBuy_Sodor"), F::Text, QStringLiteral("محل صدور"), pairLeft(1), 3350, 0, QStringLiteral("Buy_Sodor"), true),
        dispatch::box(QStringLiteral("txtBuy_Pro_Code"), F::Text, QStringLiteral("كد پستي"), pairLeft(2), 3350, 0, QStringLiteral("Buy_Pro_Code")),
        dispatch::box(QStringLiteral("txtBuy_Job"), F::Text, QStringLiteral("شغل"), pairLeft(0), 3750, 0, QStringLiteral("Buy_Job"), true),
        dispatch::box(QStringLiteral("txtBuy_Tel"), F::Text, QStringLiteral("تلفن ثابت"), pairLeft(1), 3750, 0, QStringLiteral("Buy_Tel")),
        dispatch::box(QStringLiteral("Text9"), F::Text, QStringLiteral("تلفن همراه"), pairLeft(2), 3750, 0, QStringLiteral("CellPhone")),
        dispatch::box(QStringLiteral("txtBuy_Address"), F::Text, QStringLiteral("آدرس"), pairLeft(2), 4150, 8700, QStringLiteral("Buy_Address")),
        dispatch::box(QStringLiteral("Text4"), F::Text, QStringLiteral(":شماره درخواست"), 150, 4980, 1100),
    });
    boxes_.build(body, kit::boxBack);
    const auto& b = boxes_.boxes();
    int i = 0;
    auto next = [&]() -> QWidget* { return b[i++]; };
    c_.txtDoc_No = static_cast<QLineEdit*>(next());
    c_.Text1 = static_cast<QLineEdit*>(next());
    c_.Text7 = static_cast<QLineEdit*>(next());
    c_.txtMotor_No = static_cast<QComboBox*>(next());
    c_.txtCover_NO = static_cast<QLineEdit*>(next());
    c_.Text6 = static_cast<QLineEdit*>(next());
    c_.txtPelak = static_cast<QLineEdit*>(next());
    c_.txtPelak_Serial = static_cast<QComboBox*>(next());
    c_.Text2 = static_cast<QLineEdit*>(next());
    c_.Mask3 = static_cast<MaskedBox*>(next());
    c_.Text5 = static_cast<QLineEdit*>(next());
    c_.txtPro_Code = static_cast<QLineEdit*>(next());
    c_.txtDesign = static_cast<QLineEdit*>(next());
    c_.txtColor = static_cast<QLineEdit*>(next());
    c_.txtBuy_Name = static_cast<QLineEdit*>(next());
    c_.txtBuy_Father = static_cast<QLineEdit*>(next());
    c_.txtBuy_National_Code = static_cast<QLineEdit*>(next());
    c_.txtBuy_ID_No = static_cast<QLineEdit*>(next());
    c_.txtBuy_Reg_Date = static_cast<MaskedBox*>(next());
    c_.Text8 = static_cast<QLineEdit*>(next());
    c_.Mask11 = static_cast<MaskedBox*>(next());
    c_.txtBuy_Sodor = static_cast<QLineEdit*>(next());
    c_.txtBuy_Pro_Code = static_cast<QLineEdit*>(next());
    c_.txtBuy_Job = static_cast<QLineEdit*>(next());
    c_.txtBuy_Tel = static_cast<QLineEdit*>(next());
    c_.Text9 = static_cast<QLineEdit*>(next());
    c_.txtBuy_Address = static_cast<QLineEdit*>(next());
    c_.txtBuy_Address->setMaxLength(254);
    c_.Text4 = static_cast<QLineEdit*>(next());

    c_.Check1 = control<QCheckBox>(body, QStringLiteral("Check1"));
    c_.Check1->setText(QStringLiteral("باطل است"));
    place(c_.Check1, pairLeft(2) + 1200, 150, 1400, 315);
    c_.Shape3 = control<QLabel>(body, QStringLiteral("Shape3"));
    c_.Shape3->setStyleSheet(QStringLiteral("background: red; border-radius: 7px;"));
    place(c_.Shape3, 10700, 40, 210, 210);
    c_.Shape3->hide();
    c_.Label26 = kit::label(body, QStringLiteral("Label26"), QString(), pairLeft(1), 1280, 1500, 285);
    c_.Label22 = control<QLabel>(body, QStringLiteral("Label22"));
    c_.Label22->setFont(uiFont(9.75, true));
    place(c_.Label22, 150, 1600, 3300, 315);

    for (int s = 0; s < kSteps; ++s) {
        const Step& step = steps()[s];
        const int top = 4600 + s * 380;
        auto* check = control<QCheckBox>(body, QLatin1String(step.check));
        check->setText(step.caption);
        place(check, 5400, top, 5450, 315);
        c_.stepCheck[s] = check;
        platform::toolkit::RecordFields date(
            {dispatch::box(QLatin1String(step.date), F::Date, step.dateCaption, 2700, top, 1300, {}, false, 1300)});
        date.build(body, kit::boxBack);
        c_.stepDate[s] = static_cast<MaskedBox*>(date.boxes()[0]);
    }
    c_.cmdOK = kit::button(body, QStringLiteral("cmdOK"), QStringLiteral("ثبت"), 8400, 7800, 1500, 450);
    c_.Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 5200, 7800, 1500, 450);
    c_.Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 2000, 7800, 1500, 450);
    kit::tabOrder({c_.txtBuy_Name, c_.txtBuy_Father, c_.txtBuy_National_Code, c_.txtBuy_ID_No, c_.txtBuy_Reg_Date,
                   c_.txtBuy_Sodor, c_.txtBuy_Address, c_.txtBuy_Job, c_.txtBuy_Tel, c_.txtBuy_Pro_Code, c_.cmdOK,
                   c_.Command2, c_.Command3});

    onKeyPress(c_.txtDoc_No, [this](int& k) { if (k == vbKeyReturn) lookup(Key::Document); });
    onKeyPress(c_.txtMotor_No, [this](int& k) { if (k == vbKeyReturn) lookup(Key::Engine); });
    onKeyPress(c_.txtPelak, [this](int& k) { if (k == vbKeyReturn) lookup(Key::Plate); });
    onKeyPress(c_.txtPelak_Serial, [this](int& k) { if (k == vbKeyReturn) lookup(Key::Serial); });
    onGotFocus(c_.txtMotor_No, [this] { silent({[this] { dropDownNext(c_.txtMotor_No); }}); });
    onGotFocus(c_.txtPelak_Serial, [this] { silent({[this] { dropDownNext(c_.txtPelak_Serial); }}); });
    auto* mask1 = c_.stepDate[2];
    auto* mask2 = c_.stepDate[1];
    const QList<std::pair<QWidget*, QWidget*>> chain = {
        {c_.Mask3, c_.Text5}, {c_.Text5, c_.txtBuy_Name}, {c_.txtBuy_Name, c_.txtBuy_Father},
        {c_.txtBuy_Father, c_.txtBuy_ID_No}, {c_.txtBuy_ID_No, c_.txtBuy_Reg_Date}, {c_.txtBuy_Reg_Date, c_.Text8},
        {c_.Text8, c_.Mask11}, {c_.Mask11, c_.txtBuy_Sodor}, {c_.txtBuy_Sodor, c_.txtBuy_Address},
        {c_.txtBuy_Address, c_.txtBuy_National_Code}, {c_.txtBuy_National_Code, c_.txtBuy_Pro_Code},
        {c_.txtBuy_Pro_Code, c_.txtBuy_Job}, {c_.txtBuy_Job, c_.txtBuy_Tel}, {c_.txtBuy_Tel, c_.Text9},
        {c_.Text9, c_.stepCheck[0]}, {mask2, c_.Text4}, {c_.Text4, c_.stepCheck[2]}, {mask1, c_.stepCheck[4]}};
    for (const auto& [from, to] : chain)
        onKeyPress(from, [from, to](int& k) { shell::Enter_Next(k, to, from); });
    for (int s = 0; s < kSteps; ++s)
        onKeyPress(c_.stepCheck[s], [this, s](int& k) { Step_KeyPress(s, k); });
    onClick(c_.cmdOK, [this] { cmdOK_Click(); });
    onClick(c_.Command2, [this] { Command2_Click(); });
    onClick(c_.Command3, [this] { Unload(); });
}

void Form18::Form_Load()
{
    platform::toolkit::prepareSkippingFailures(Rs1, shell::Sql_Conn());
    platform::toolkit::prepareSkippingFailures(Rs2, shell::Sql_Conn());
    setKeyPreview(true);
    setEscUnloads(true);
    foundDoc_.clear();
    // The registered document numbers are offered as the user types one.
    QStringList docs;
    silent({[this] { Rs2.Open(QStringLiteral("SELECT * FROM Buy_Sabt_Q ORDER BY Doc_No")); },
            [&] {
                for (int r = 0; r < Rs2.RecordCount(); ++r)
                    docs << Rs2.value(r, 0).toString();
            }});
    auto* completer = new QCompleter(docs, c_.txtDoc_No);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    c_.txtDoc_No->setCompleter(completer);
}

void Form18::Form_Activate()
{
    attempt([this] { setFocusTo(c_.txtDoc_No); });
    Kandid_Choice = inputBox(kAskDealer, kDealerTitle);
    while (!Kandid_Choice.isEmpty()) {
        kit::cancelAndClose(Rs1);
        bool found = true; // a count that cannot be read counts as found
        attempt([&] {
            Rs1.Open(QStringLiteral("select * from kandid where kandid_code=") + sqlText(Kandid_Choice));
            found = Rs1.RecordCount() > 0;
        });
        if (found) {
            silent({[this] {
                c_.Label22->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("kandid_code")) + QStringLiteral("  ")
                                    + platform::toolkit::textOrThrow(Rs1, QStringLiteral("kandid_name")));
            }});
            return;
        }
        c_.Label22->clear();
        msgBox(kNoSuchDealer);
        Kandid_Choice = inputBox(kAskDealer, kDealerTitle);
    }
}

// ---- the lookups -------------------------------------------------------------------------

void Form18::emptyWindow(Key key)
{
    if (key == Key::Plate || key == Key::Serial || key == Key::Engine)
        c_.txtDoc_No->clear();
    if (key != Key::Plate && key != Key::Serial) {
        c_.txtPelak->clear();
        c_.txtPelak_Serial->setEditText(QString());
    }
    if (key == Key::Document || key == Key::Plate)
        c_.txtMotor_No->setEditText(QString());
    if (key == Key::Serial)
        Clear(c_.txtMotor_No);
    if (key == Key::Document)
        c_.Text7->clear();
    for (QLineEdit* box : {c_.txtPro_Code, c_.txtDesign, c_.txtColor, c_.txtCover_NO, c_.txtBuy_Name, c_.txtBuy_Father,
                           c_.txtBuy_National_Code, c_.txtBuy_ID_No, c_.txtBuy_Sodor, c_.txtBuy_Address, c_.txtBuy_Job,
                           c_.txtBuy_Tel, c_.txtBuy_Pro_Code, c_.Text1, c_.Text2, c_.Text4, c_.Text6, c_.Text5, c_.Text8,
                           c_.Text9})
        box->clear();
    emptyDatesAndSteps();
}

void Form18::emptyDatesAndSteps()
{
    c_.txtBuy_Reg_Date->setText(QString());
    c_.Mask3->setText(QString());
    c_.Mask11->setText(QString());
    for (int s = 0; s < kSteps; ++s) {
        setCheckValue(c_.stepCheck[s], 0);
        c_.stepDate[s]->setText(QString());
    }
    c_.Label26->clear();
}

void Form18::showProduction(Key key)
{
    auto show = [this](QLineEdit* box, const char* column) {
        silent({[&] { box->setText(platform::toolkit::textOrThrow(Rs1, QLatin1String(column))); }});
    };
    if (key != Key::Plate)
        show(c_.txtPelak, "Pelak");
    silent({[this] { c_.Label26->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("pelak_serial"))); },
            [this] { c_.txtPelak_Serial->setEditText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Pelak_serial"))); }});
    show(c_.txtPro_Code, "pro_code");
    show(c_.txtDesign, "design");
    show(c_.txtColor, "Color");
    if (key != Key::Document)
        show(c_.txtDoc_No, "doc_no");
    if (key != Key::Engine)
        silent({[this] { c_.txtMotor_No->setEditText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("motor_No"))); }});
    show(c_.txtCover_NO, "Cover_No");
    show(c_.Text2, "order_no");
    silent({[&] {
        const QString request = platform::toolkit::textOrThrow(Rs1, QStringLiteral("darkhast"));
        // The engine and serial look-ups show the stored "0" as no request number.
        if (!(request == u"0" && (key == Key::Engine || key == Key::Serial)))
            c_.Text4->setText(request);
    }});
    silent({[this] { setCheckValue(c_.Check1, flag(Rs1.Fields(QStringLiteral("batel")).Value()) ? 1 : 0); },
            [this] { c_.Mask3->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("Fix_Date"))); }});
    show(c_.Text5, "Fish_No");
    show(c_.Text6, "barname");
}

void Form18::showBuyer()
{
    kit::cancelAndClose(Rs1);
    bool found = false;
    attempt([&] {
        Rs1.Open(QStringLiteral("select * from buy where doc_no=") + sqlText(c_.txtDoc_No->text()));
        found = Rs1.RecordCount() > 0;
    });
    if (found) {
        boxes_.show(Rs1);
        for (int s = 0; s < kSteps; ++s)
            silent({[&] { setCheckValue(c_.stepCheck[s], flag(Rs1.Fields(QLatin1String(steps()[s].flagColumn)).Value()) ? 1 : 0); },
                    [&] { c_.stepDate[s]->setText(platform::toolkit::textOrThrow(Rs1, QLatin1String(steps()[s].dateColumn))); }});
    }
    kit::cancelAndClose(Rs1);
    found = false;
    attempt([&] {
        Rs1.Open(aftersale::bime::byDocument(c_.txtDoc_No->text()));
        found = Rs1.RecordCount() > 0;
    });
    if (found)
        silent({[this] { setCheckValue(c_.stepCheck[4], flag(Rs1.Fields(QStringLiteral("bime")).Value()) ? 1 : 0); },
                [this] { c_.stepDate[4]->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("bime_date"))); }});
}

void Form18::notFoundOrRefused(Key key)
{
    for (QLineEdit* box : {c_.txtPelak, c_.txtPro_Code, c_.txtDesign, c_.txtColor, c_.Text1, c_.Text2, c_.txtCover_NO,
                           c_.txtBuy_Name, c_.txtBuy_Father, c_.txtBuy_National_Code, c_.txtBuy_ID_No, c_.txtBuy_Sodor,
                           c_.txtBuy_Address, c_.txtBuy_Job, c_.txtBuy_Tel, c_.txtBuy_Pro_Code})
        box->clear();
    c_.txtPelak_Serial->setEditText(QString());
    c_.txtMotor_No->setEditText(QString());
    c_.txtBuy_Reg_Date->setText(QString());
    attempt([&] { setFocusTo(key == Key::Engine ? static_cast<QWidget*>(c_.txtMotor_No) : c_.txtDoc_No); });
    msgBox(kNoSuchDoc);
}

void Form18::lookup(Key key)
{
    foundDoc_.clear();
    foundEngine_.clear();
    foundFrame_.clear();
    // Persian digits typed into a key box become the number they spell, in the box too, so the
    // save writes the number found.
    if (key == Key::Document)
        c_.txtDoc_No->setText(vb::asciiDigits(c_.txtDoc_No->text()));
    else if (key == Key::Engine)
        c_.txtMotor_No->setEditText(vb::asciiDigits(c_.txtMotor_No->currentText()));
    else
        c_.txtPelak->setText(vb::asciiDigits(c_.txtPelak->text()));
    emptyWindow(key);
    const QString plate = c_.txtPelak->text();
    if (key == Key::Plate || key == Key::Serial) {
        PlateSearch search(Rs1, c_.txtPelak_Serial, c_.txtMotor_No);
        const auto match = key == Key::Plate ? search.plateEntered(plate) : search.serialEntered(plate);
        if (match == PlateSearch::Several)
            return;
        if (match == PlateSearch::None) {
            if (key == Key::Plate)
                notFoundOrRefused(key);
            return;
        }
    } else {
        const QString typed = key == Key::Document ? c_.txtDoc_No->text() : c_.txtMotor_No->currentText();
        kit::cancelAndClose(Rs1);
        int count = 0;
        attempt([&] {
            Rs1.Open(key == Key::Document ? production::daily_make::byDocument(typed) : production::daily_make::byEngine(typed));
            count = Rs1.RecordCount();
            if (count > 0)
                Rs1.MoveFirst();
        });
        if (count == 0) {
            notFoundOrRefused(key);
            return;
        }
    }
    showProduction(key);
    const QString engine = platform::toolkit::textOrEmpty(Rs1, QStringLiteral("motor_No"));
    const QString frame = platform::toolkit::textOrEmpty(Rs1, QStringLiteral("Cover_No"));
    c_.Shape3->setVisible(c_.Check1->isChecked());
    attempt([this] { setFocusTo(c_.txtPelak); });

    kit::cancelAndClose(Rs1);
    silent({[this] { Rs1.Open(QStringLiteral("select * from orderr where order_no=") + sqlText(c_.Text2->text())); },
            [this] { c_.Text1->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("kandid_code"))); }});
    if (key != Key::Serial) {
        c_.Text7->clear();
        kit::cancelAndClose(Rs1);
        silent({[this] { Rs1.Open(QStringLiteral("select * from kandid where kandid_code=") + sqlText(c_.Text1->text())); },
                [this] { c_.Text7->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("kandid_name"))); }});
    }
    if (!Kandid_Choice.isEmpty() && Kandid_Choice != c_.Text1->text()) {
        msgBox(key == Key::Engine || key == Key::Serial ? kOtherDealerEngine : kOtherDealerDoc);
        if (key != Key::Serial)
            notFoundOrRefused(key);
        return;
    }
    showBuyer();
    foundDoc_ = c_.txtDoc_No->text();
    foundEngine_ = engine;
    foundFrame_ = frame;
    if (key != Key::Serial)
        return;
    if (c_.Label26->text().isEmpty()) {
        kit::cancelAndClose(Rs1);
        bool known = false;
        attempt([&] {
            Rs1.Open(QStringLiteral("select * from serial where serial_code=") + sqlText(c_.txtPelak_Serial->currentText()));
            known = Rs1.RecordCount() > 0;
        });
        if (!known) {
            attempt([this] { setFocusTo(c_.txtPelak); });
            return;
        }
        silent({[this] { c_.Label26->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("serial_name"))); }});
    }
    int enter = 13;
    attempt([&] { shell::Enter_Next(enter, c_.Mask3, c_.txtPelak_Serial); });
}

// ---- the paperwork steps -----------------------------------------------------------------

void Form18::Step_KeyPress(int index, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    if (c_.stepCheck[index]->isChecked() && c_.stepDate[index]->Text() == kEmptyDate)
        silent({[&] { c_.stepDate[index]->setText(vb::Right(shell::Today_Date, 10)); }});
    shell::Enter_Next(KeyAscii, body()->findChild<QWidget*>(QLatin1String(steps()[index].enterNext)), c_.stepCheck[index]);
}

// ---- save and delete ---------------------------------------------------------------------

void Form18::cmdOK_Click()
{
    const QString doc = c_.txtDoc_No->text();
    // Only the motorcycle a look-up found and accepted is written, and only with whole dates.
    bool complete = !foundDoc_.isEmpty() && doc == foundDoc_;
    for (const MaskedBox* box : {c_.Mask3, c_.txtBuy_Reg_Date, c_.Mask11})
        complete = complete && !partial(box);
    for (int s = 0; s < kSteps; ++s)
        complete = complete && !partial(c_.stepDate[s])
                   && !(c_.stepCheck[s]->isChecked() && c_.stepDate[s]->Text() == kEmptyDate);
    if (!complete) {
        msgBox(dispatch::texts::kIncomplete);
        return;
    }
    const QString byDoc = QStringLiteral("SELECT * FROM Buy WHERE Doc_No=") + sqlText(doc);
    kit::cancelAndClose(Rs1);
    shell::SaveChecks checks(Rs1, kit::changeTitle, {{byDoc, kit::changeQuestion, {}, {}}});
    auto& conn = shell::Sql_Conn();
    const bool saved = shell::saveAsked(
        checks, conn,
        [&] {
            kit::cancelAndClose(Rs1);
            Rs1.Open(byDoc);
            const bool existed = Rs1.RecordCount() > 0;
            // A retail buyer buys from a dealer: a motorcycle still in the maker's stock has none.
            if (!existed && !dispatch::rows::takenToDealer(conn, foundEngine_, doc))
                throw platform::Failure(kNotDispatched);
            writeRows(doc, existed);
        },
        [this] { kit::cancelAndClose(Rs1); });
    if (saved)
        clearAfterSave();
}

// The buyer's row, the motorcycle's own columns, its guarantee and its insurance row, inside
// the save's transaction. Throws platform::Failure.
void Form18::writeRows(const QString& doc, bool existed)
{
    if (existed)
        Rs1.MoveFirst();
    else
        Rs1.AddNew();
    auto set = [this](const char* column, const QVariant& value) { Rs1.Fields(QLatin1String(column)) = value; };
    set("doc_no", doc);
    boxes_.write(Rs1);
    static const int order[kSteps] = {2, 1, 0, 3, 4, 5, 6, 7};
    for (int s : order) {
        set(steps()[s].flagColumn, checkValue(c_.stepCheck[s]));
        set(steps()[s].dateColumn, c_.stepDate[s]->Text());
    }
    Rs1.Update();

    kit::cancelAndClose(Rs1);
    Rs1.Open(production::daily_make::byDocument(doc));
    if (Rs1.RecordCount() == 0)
        throw platform::Failure(kNoSuchDoc);
    Rs1.MoveFirst();
    set("batel", checkValue(c_.Check1));
    set("darkhast", c_.Text4->text().isEmpty() ? QVariant(0) : QVariant(c_.Text4->text()));
    set("Pelak", c_.txtPelak->text());
    set("Pelak_serial", c_.Label26->text());
    set("Fix_Date", c_.Mask3->Text());
    set("Fish_No", c_.Text5->text());
    Rs1.Update();

    // The guarantee row belongs to the motorcycle as stored, whatever case was typed.
    kit::cancelAndClose(Rs1);
    Rs1.Open(aftersale::garanty::byKey(foundEngine_, foundFrame_));
    if (Rs1.RecordCount() > 0)
        Rs1.MoveFirst();
    else
        Rs1.AddNew();
    set("Pelak", c_.txtPelak->text());
    set("Pelak_Serial", c_.txtPelak_Serial->currentText());
    set("doc_no", doc);
    set("motor_no", foundEngine_);
    set("cover_no", foundFrame_);
    Rs1.Update();

    kit::cancelAndClose(Rs1);
    Rs1.Open(aftersale::bime::byDocument(doc));
    if (Rs1.RecordCount() > 0)
        Rs1.MoveFirst();
    else
        Rs1.AddNew();
    set("doc_no", doc);
    set("bime", checkValue(c_.stepCheck[4]));
    set("bime_date", c_.stepDate[4]->Text());
    Rs1.Update();
}

void Form18::clearAfterSave()
{
    foundDoc_.clear();
    c_.Shape3->hide();
    for (QLineEdit* box : {c_.txtDoc_No, c_.txtPelak, c_.txtCover_NO, c_.txtPro_Code, c_.txtDesign, c_.txtColor,
                           c_.txtBuy_Father, c_.txtBuy_Name, c_.txtBuy_National_Code, c_.txtBuy_Sodor, c_.txtBuy_Address,
                           c_.txtBuy_Job, c_.txtBuy_Tel, c_.txtBuy_ID_No, c_.txtBuy_Pro_Code, c_.Text1, c_.Text2, c_.Text5,
                           c_.Text8, c_.Text9})
        box->clear();
    c_.txtPelak_Serial->setEditText(QString());
    c_.txtMotor_No->setEditText(QString());
    setCheckValue(c_.Check1, 0);
    emptyDatesAndSteps();
    attempt([this] { setFocusTo(c_.txtDoc_No); });
}

void Form18::Command2_Click()
{
    if (!kit::confirm(kit::deleteQuestion, kit::deleteTitle))
        return;
    const bool deleted = shell::writeOrTell(
        shell::Sql_Conn(),
        [this] {
            kit::cancelAndClose(Rs1);
            Rs1.Open(QStringLiteral("SELECT * FROM buy WHERE doc_no=") + sqlText(c_.txtDoc_No->text()));
            if (Rs1.RecordCount() > 0) {
                Rs1.MoveFirst();
                Rs1.Delete();
            }
        },
        [this] { kit::cancelAndClose(Rs1); });
    if (!deleted)
        return;
    foundDoc_.clear();
    for (QLineEdit* box : {c_.txtDoc_No, c_.txtPelak, c_.txtCover_NO, c_.txtPro_Code, c_.txtDesign, c_.txtColor,
                           c_.txtBuy_Father, c_.txtBuy_Name, c_.txtBuy_National_Code, c_.txtBuy_Sodor, c_.txtBuy_Address,
                           c_.txtBuy_Job, c_.txtBuy_Tel, c_.txtBuy_ID_No, c_.txtBuy_Pro_Code, c_.Text8, c_.Text9})
        box->clear();
    c_.txtPelak_Serial->setEditText(QString());
    c_.txtMotor_No->setEditText(QString());
    c_.txtBuy_Reg_Date->setText(QString());
    c_.Mask11->setText(QString());
    attempt([this] { setFocusTo(c_.txtDoc_No); });
}

VELMAR_FORM(Form18);

} // namespace buyers
