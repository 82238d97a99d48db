/*
 * Lays out the buyer window and drives it from the keyboard. buildControls creates the widgets and
 * keeps them in c_, which the load, activation and key handlers rely on, so it has to run before
 * them. The rows of steps() feed both the layout and the Enter handling of the paperwork boxes, so
 * one index means the same step in both. Loading prepares the record sets and the document numbers
 * offered while typing; activation asks for an optional dealer and keeps it in Kandid_Choice.
 * Enter in a document, engine, plate or serial box leads to lookup with the matching key.
 */
#include "buyers/buyer_window.h"
#include "masterdata/dealers.h"

#include "dispatch/dispatch_kit.h"
#include "platform/toolkit/house.h"
#include "platform/core/vb.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringListModel>

namespace buyers {

using namespace platform::toolkit;
namespace kit = platform::toolkit::house;

namespace {

// Tells the user that the dealer is optional and that Enter alone goes on without one;
// Form_Activate matches this by ending its loop on an empty answer.
const QString kAskDealer = QStringLiteral("در صورت تمايل كد نماينده را وارد نمائيد در غير اينصورت Enter را بزنيد.");
const QString kDealerTitle = QStringLiteral("انتخاب نماينده");
const QString kNoSuchDealer = QStringLiteral("چنيني نماينده اي تعريف نشده است");

// Pairs count from the right edge: pair 0 starts at 8150, pair 1 at 4550 and pair 2 at 950.
constexpr int pairLeft(int j) { return 8150 - j * 3600; }

// A check box carrying its own caption.
RecordField tick(const char* name, const QString& caption, const QRect& place)
{
    RecordField f = placedBox(QLatin1String(name), RecordField::Check, place);
    f.caption = caption;
    return f;
}

// Inline completion writes the rest of a registered number after what was typed and selects
// it; Enter looks up only what was typed, so that rest is dropped first.
void dropOffered(QLineEdit* box)
{
    const QCompleter* offer = box->completer();
    if (!offer || !box->hasSelectedText())
        return;
    const QString typed = offer->completionPrefix();
    const QString text = box->text();
    const int start = box->selectionStart();
    // The tail is dropped only when it looks like the completer's own: the cursor stands where the
    // selection starts, the selection runs to the end of the text, and what precedes it equals the
    // completion prefix. With 12 typed and 12345 offered, start is 2, the selected 345 ends at
    // length 5, and the box goes back to 12. A selection that fails one of these tests leaves the
    // text as it is.
    if (!typed.isEmpty() && start == box->cursorPosition() && start + box->selectedText().size() == text.size()
        && text.left(start) == typed)
        box->setText(typed);
}

// The request number is stored as the number 0 when none is typed.
QVariant requestNumber(const QString& typed)
{
    return typed.isEmpty() ? QVariant(0) : QVariant(typed);
}

} // namespace

QString flag(platform::data::Recordset& row, const QString& column)
{
    const QVariant v = row.Fields(column).Value();
    const QString s = v.toString();
    // A flag may read as a word or as a number, so both are tried: True, 1 and -1 give "1", while
    // False, 0 and NULL give "0". A word other than true has no leading number, so Val makes it 0
    // and it counts as not set.
    const bool set = !v.isNull() && (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || vb::Val(s) != 0);
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

// A row's position is its step index: it sets the vertical place of the boxes, their slots in
// stepCheck and stepDate, and the argument of Step_KeyPress. buildControls also names the indexes
// 0, 1, 2 and 4 directly, so inserting or reordering rows changes the Enter path there too.
const std::array<Form18::Step, Form18::kSteps>& Form18::steps()
{
    static const QString done = QStringLiteral("تاريخ تكميل");
    // The last entry of a row need not be its own date box: Check6 dates Mask6 but sends the focus
    // to Mask2. A row too many fails to compile, but a missing one would compile and leave null
    // names for the layout to use.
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

// Works in a fixed order: the general boxes are described, built and bound to c_ by name, then the
// step boxes are made from steps(), and only then are the handlers attached, because they take the
// widget pointers from c_.
void Form18::buildControls(QWidget* body)
{
    // Starts from null pointers, so nothing from an earlier build can remain in c_.
    c_ = {};
    setCaption(QStringLiteral("ثبت خريداران"));
    setClientTwips(11000, 8500);
    kit::paintBody(body);
    using F = platform::toolkit::RecordField;
    // Wider boxes are shifted left to keep the right edge of their column: a default box in pair 0
    // spans 8150 to 9650, and the engine box starts at 7850 with width 1800, ending at 9650 as
    // well. The address starts at 950 and is 8700 wide, which again ends at 9650. Text7 spans 3550
    // to 5300, just left of Text1 at 5350.
    boxes_ = platform::toolkit::RecordFields({
        dispatch::box(QStringLiteral("txtDoc_No"), F::Text, QStringLiteral("شماره سند"), pairLeft(0), 150).shown("doc_no"),
        dispatch::box(QStringLiteral("Text1"), F::Disabled, QStringLiteral("نماينده"), pairLeft(1) + 800, 150, 700),
        dispatch::box(QStringLiteral("Text7"), F::Disabled, QString(), pairLeft(1) - 1000, 150, 1750),
        dispatch::box(QStringLiteral("txtMotor_No"), F::List, QStringLiteral("شماره موتور"), pairLeft(0) - 300, 550, 1800).shown("motor_No"),
        dispatch::box(QStringLiteral("txtCover_NO"), F::Disabled, QStringLiteral("بدنه"), pairLeft(1) - 300, 550, 1800).shown("Cover_No"),
        dispatch::box(QStringLiteral("Text6"), F::Disabled, QStringLiteral("بارنامه"), pairLeft(2), 550).shown("barname"),
        dispatch::box(QStringLiteral("txtPelak"), F::Text, QStringLiteral("پلاك"), pairLeft(0), 950).shown("Pelak"),
        dispatch::box(QStringLiteral("txtPelak_Serial"), F::List, QStringLiteral("سريال پلاك"), pairLeft(1), 950).shown("Pelak_serial"),
        dispatch::box(QStringLiteral("Text2"), F::Disabled, QStringLiteral("مجوز"), pairLeft(2), 950).shown("order_no"),
        dispatch::box(QStringLiteral("Mask3"), F::Date, QStringLiteral("تاريخ نصب"), pairLeft(0), 1600).shown("Fix_Date"),
        dispatch::box(QStringLiteral("Text5"), F::Text, QStringLiteral("شماره فيش"), pairLeft(1), 1600).shown("Fish_No"),
        dispatch::box(QStringLiteral("txtPro_Code"), F::Disabled, QStringLiteral("تيپ"), pairLeft(0), 2000).shown("pro_code"),
        dispatch::box(QStringLiteral("txtDesign"), F::Disabled, QStringLiteral("سيستم"), pairLeft(1), 2000).shown("design"),
        dispatch::box(QStringLiteral("txtColor"), F::Disabled, QStringLiteral("رنگ"), pairLeft(2), 2000).shown("Color"),
        dispatch::box(QStringLiteral("txtBuy_Name"), F::Text, QStringLiteral("خريدار"), pairLeft(0), 2550).on("Buy_Name", vb::Trim),
        dispatch::box(QStringLiteral("txtBuy_Father"), F::Text, QStringLiteral("نام پدر"), pairLeft(1), 2550).on("Buy_Father", vb::Trim),
        dispatch::box(QStringLiteral("txtBuy_National_Code"), F::Text, QStringLiteral("كد ملي"), pairLeft(2), 2550).on("Buy_National_Code", vb::Trim),
        dispatch::box(QStringLiteral("txtBuy_ID_No"), F::Text, QStringLiteral("ش شناسنامه/ثبت"), pairLeft(0), 2950).on("Buy_ID_No", vb::Trim),
        dispatch::box(QStringLiteral("txtBuy_Reg_Date"), F::Date, QStringLiteral("تاريخ تولد/ثبت"), pairLeft(1), 2950).on("Buy_Reg_Date", vb::Trim),
        dispatch::box(QStringLiteral("Text8"), F::Text, QStringLiteral("محل تولد"), pairLeft(2), 2950).on("BirthPlace"),
        dispatch::box(QStringLiteral("Mask11"), F::Date, QStringLiteral("تاريخ صدور"), pairLeft(0), 3350).on("SodorDate"),
        dispatch::box(QStringLiteral("txtBuy_Sodor"), F::Text, QStringLiteral("محل صدور"), pairLeft(1), 3350).on("Buy_Sodor", vb::Trim),
        dispatch::box(QStringLiteral("txtBuy_Pro_Code"), F::Text, QStringLiteral("كد پستي"), pairLeft(2), 3350).on("Buy_Pro_Code"),
        dispatch::box(QStringLiteral("txtBuy_Job"), F::Text, QStringLiteral("شغل"), pairLeft(0), 3750).on("Buy_Job", vb::Trim),
        dispatch::box(QStringLiteral("txtBuy_Tel"), F::Text, QStringLiteral("تلفن ثابت"), pairLeft(1), 3750).on("Buy_Tel"),
        dispatch::box(QStringLiteral("Text9"), F::Text, QStringLiteral("تلفن همراه"), pairLeft(2), 3750).on("CellPhone"),
        dispatch::box(QStringLiteral("txtBuy_Address"), F::Text, QStringLiteral("آدرس"), pairLeft(2), 4150, 8700).on("Buy_Address"),
        dispatch::box(QStringLiteral("Text4"), F::Text, QStringLiteral(":شماره درخواست"), 150, 4980, 1100)
            .shown("darkhast", requestNumber),
        tick("Check1", QStringLiteral("باطل است"), QRect(pairLeft(2) + 1200, 150, 1400, 315)).shown("batel").readAs(flag),
    });
    boxes_.build(body, kit::boxBack);
    // The names here are the keys given in the list above, so a box renamed in one place has to be
    // renamed in the other. Binding follows build because it hands out the widgets that build
    // made.
    boxes_.bind({{"txtDoc_No", c_.txtDoc_No}, {"Text1", c_.Text1}, {"Text7", c_.Text7},
                 {"txtMotor_No", c_.txtMotor_No}, {"txtCover_NO", c_.txtCover_NO}, {"Text6", c_.Text6},
                 {"txtPelak", c_.txtPelak}, {"txtPelak_Serial", c_.txtPelak_Serial}, {"Text2", c_.Text2},
                 {"Mask3", c_.Mask3}, {"Text5", c_.Text5}, {"txtPro_Code", c_.txtPro_Code},
                 {"txtDesign", c_.txtDesign}, {"txtColor", c_.txtColor}, {"txtBuy_Name", c_.txtBuy_Name},
                 {"txtBuy_Father", c_.txtBuy_Father}, {"txtBuy_National_Code", c_.txtBuy_National_Code},
                 {"txtBuy_ID_No", c_.txtBuy_ID_No}, {"txtBuy_Reg_Date", c_.txtBuy_Reg_Date}, {"Text8", c_.Text8},
                 {"Mask11", c_.Mask11}, {"txtBuy_Sodor", c_.txtBuy_Sodor}, {"txtBuy_Pro_Code", c_.txtBuy_Pro_Code},
                 {"txtBuy_Job", c_.txtBuy_Job}, {"txtBuy_Tel", c_.txtBuy_Tel}, {"Text9", c_.Text9},
                 {"txtBuy_Address", c_.txtBuy_Address}, {"Text4", c_.Text4}, {"Check1", c_.Check1}});
    // Qt applies this limit to text set from code as well as to typing, so the box never holds
    // more than 254 characters.
    c_.txtBuy_Address->setMaxLength(254);

    c_.Shape3 = control<QLabel>(body, QStringLiteral("Shape3"));
    c_.Shape3->setStyleSheet(QStringLiteral("background: red; border-radius: 7px;"));
    place(c_.Shape3, 10700, 40, 210, 210);
    c_.Shape3->hide();
    c_.Label26 = kit::label(body, QStringLiteral("Label26"), QString(), pairLeft(1), 1280, 1500, 285);
    c_.Label22 = control<QLabel>(body, QStringLiteral("Label22"));
    c_.Label22->setFont(uiFont(9.75, true));
    place(c_.Label22, 150, 1600, 3300, 315);

    QList<RecordField> stepBoxes;
    for (int s = 0; s < kSteps; ++s) {
        const Step& step = steps()[s];
        // Steps stand 380 apart, from 4600 for the first to 7260 for the eighth, which ends at
        // 7575 and clears the buttons at 7800. The date box ends at 4000, leaving 1400 for its
        // 1300 wide caption before the check box at 5400. More steps or a larger spacing would run
        // into the buttons.
        const int top = 4600 + s * 380;
        stepBoxes << tick(step.check, step.caption, QRect(5400, top, 5450, 315)).on(step.flagColumn).readAs(flag)
                  << dispatch::box(QLatin1String(step.date), F::Date, step.dateCaption, 2700, top, 1300, 1300).on(step.dateColumn);
    }
    steps_ = RecordFields(stepBoxes);
    steps_.build(body, kit::boxBack);
    // A second pass is needed because the widgets are fetched from steps_ by name, after build has
    // made them for the whole list.
    for (int s = 0; s < kSteps; ++s) {
        c_.stepCheck[s] = steps_.box<QCheckBox>(QLatin1String(steps()[s].check));
        c_.stepDate[s] = steps_.box<MaskedBox>(QLatin1String(steps()[s].date));
    }
    c_.cmdOK = kit::button(body, QStringLiteral("cmdOK"), QStringLiteral("ثبت"), 8400, 7800, 1500, 450);
    c_.Command2 = kit::button(body, QStringLiteral("Command2"), QStringLiteral("حذف"), 5200, 7800, 1500, 450);
    c_.Command3 = kit::button(body, QStringLiteral("Command3"), QStringLiteral("خروج"), 2000, 7800, 1500, 450);
    // Tab and Enter follow different orders: Tab goes from the father's name to the national code,
    // while Enter goes on to the identity number and reaches the national code after the address.
    // A new box has to be placed in each list separately.
    kit::tabOrder({c_.txtBuy_Name, c_.txtBuy_Father, c_.txtBuy_National_Code, c_.txtBuy_ID_No, c_.txtBuy_Reg_Date,
                   c_.txtBuy_Sodor, c_.txtBuy_Address, c_.txtBuy_Job, c_.txtBuy_Tel, c_.txtBuy_Pro_Code, c_.cmdOK,
                   c_.Command2, c_.Command3});

    // Each key finds the same motorcycle.
    onLookUpKeyPress(c_.txtDoc_No, [this](int& k) {
        if (k == vbKeyReturn) {
            // Has to come before the look-up, which would otherwise find the completed number in
            // the box instead of the one typed.
            dropOffered(c_.txtDoc_No);
            lookup(Key::Document);
        }
    });
    onLookUpKeyPress(c_.txtMotor_No, [this](int& k) { if (k == vbKeyReturn) lookup(Key::Engine); }, c_.txtDoc_No);
    onLookUpKeyPress(c_.txtPelak, [this](int& k) { if (k == vbKeyReturn) lookup(Key::Plate); }, c_.txtDoc_No);
    onLookUpKeyPress(c_.txtPelak_Serial, [this](int& k) { if (k == vbKeyReturn) lookup(Key::Serial); }, c_.txtDoc_No);
    onGotFocus(c_.txtMotor_No, [this] { silent({[this] { dropDownNext(c_.txtMotor_No); }}); });
    onGotFocus(c_.txtPelak_Serial, [this] { silent({[this] { dropDownNext(c_.txtPelak_Serial); }}); });
    // Slots follow the rows of steps(), not the numbers in the box names: Mask1 belongs to Check2
    // in row 2, and Mask2 to Check3 in row 1.
    auto* mask1 = c_.stepDate[2];
    auto* mask2 = c_.stepDate[1];
    // Together with enterNext this gives the Enter path through the paperwork: Check6, Mask2,
    // Text4, Check2, Mask1, Check5, Mask5. The check boxes are absent as starting points here
    // because Step_KeyPress moves on from them after filling the date.
    shell::enterMovesOn({
        {c_.Mask3, c_.Text5}, {c_.Text5, c_.txtBuy_Name}, {c_.txtBuy_Name, c_.txtBuy_Father},
        {c_.txtBuy_Father, c_.txtBuy_ID_No}, {c_.txtBuy_ID_No, c_.txtBuy_Reg_Date}, {c_.txtBuy_Reg_Date, c_.Text8},
        {c_.Text8, c_.Mask11}, {c_.Mask11, c_.txtBuy_Sodor}, {c_.txtBuy_Sodor, c_.txtBuy_Address},
        {c_.txtBuy_Address, c_.txtBuy_National_Code}, {c_.txtBuy_National_Code, c_.txtBuy_Pro_Code},
        {c_.txtBuy_Pro_Code, c_.txtBuy_Job}, {c_.txtBuy_Job, c_.txtBuy_Tel}, {c_.txtBuy_Tel, c_.Text9},
        {c_.Text9, c_.stepCheck[0]}, {mask2, c_.Text4}, {c_.Text4, c_.stepCheck[2]}, {mask1, c_.stepCheck[4]}});
    // The index is captured by value; a reference to the loop variable would dangle once the loop
    // ends.
    for (int s = 0; s < kSteps; ++s)
        onKeyPress(c_.stepCheck[s], [this, s](int& k) { Step_KeyPress(s, k); });
    onClick(c_.cmdOK, [this] { cmdOK_Click(); });
    onClick(c_.Command2, [this] { Command2_Click(); });
    onClose(c_.Command3, this);
}

void Form18::Form_Load()
{
    platform::toolkit::prepareSkippingFailures(Rs1, shell::Sql_Conn());
    platform::toolkit::prepareSkippingFailures(Rs2, shell::Sql_Conn());
    setKeyPreview(true);
    setEscUnloads(true);
    // No motorcycle is found yet, and a save needs one here.
    found_ = {};
    // The registered document numbers are offered as the user types one.
    auto* completer = new QCompleter(QStringList(), c_.txtDoc_No);
    // The completer starts with an empty list and is owned by the box; the list is filled below
    // once the numbers have been read.
    completer->setCompletionMode(QCompleter::InlineCompletion);
    c_.txtDoc_No->setCompleter(completer);
    // Works only on the record set it is given and holds the box through a QPointer, which turns
    // null when the box is destroyed. It can therefore run after the window has gone and then
    // simply sets no list.
    const auto offer = [box = QPointer<QLineEdit>(c_.txtDoc_No)](platform::data::Recordset& rs) {
        rs.Open(QStringLiteral("SELECT * FROM Buy_Sabt_Q ORDER BY Doc_No"));
        QStringList docs;
        silent({[&] {
            // Takes the first column of the view, so the document number has to stay first there.
            for (int r = 0; r < rs.RecordCount(); ++r)
                docs << rs.value(r, 0).toString();
        }});
        if (auto* list = box ? qobject_cast<QStringListModel*>(box->completer()->model()) : nullptr)
            list->setStringList(docs);
    };
    // The first callback may use Rs2 and capture by reference because offer is still on the stack.
    // The second copies offer and opens a record set of its own, so it depends on neither this
    // call nor the form.
    readListOrTell(c_.txtDoc_No, [&] { offer(Rs2); }, [offer] {
        platform::data::Recordset own;
        platform::toolkit::prepareSkippingFailures(own, shell::Sql_Conn());
        offer(own);
    });
}

void Form18::Form_Activate()
{
    attempt([this] { setFocusTo(c_.txtDoc_No); });
    Kandid_Choice = inputBox(kAskDealer, kDealerTitle);
    // Each pass either accepts the code and returns or reports it as unknown and asks again; an
    // empty answer ends the loop with Kandid_Choice empty.
    while (!Kandid_Choice.isEmpty()) {
        // A dealer that could not be looked up is told, and taken as typed.
        bool found = true;
        // When the query throws, the assignment does not happen and found keeps its initial true,
        // which keeps a failed read apart from an unknown dealer.
        readOrTell([&] { found = foundOrThrow(Rs1, masterdata::dealers::byCode(Kandid_Choice)); });
        if (found) {
            silent({[this] {
                // Both texts are read before setText is called, so if either read throws the label
                // keeps what it showed.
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

// ---- the paperwork steps -----------------------------------------------------------------

void Form18::Step_KeyPress(int index, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    // Only a ticked step without a date is filled, with the last ten characters of Today_Date; a
    // date already entered is kept, and an unticked step gets none.
    if (c_.stepCheck[index]->isChecked() && c_.stepDate[index]->Text() == kEmptyDate)
        silent({[&] { c_.stepDate[index]->setText(vb::Right(shell::Today_Date, 10)); }});
    // The target is found by its object name within the body, so enterNext has to match a name
    // given in buildControls.
    shell::Enter_Next(KeyAscii, body()->findChild<QWidget*>(QLatin1String(steps()[index].enterNext)), c_.stepCheck[index]);
}

VELMAR_FORM(Form18);

} // namespace buyers
