/*
 * Describes four worksheet windows as data and leaves their common behaviour to the Worksheet base
 * class. Each sheet function fills a Sheet with its SQL texts, search columns, grid widths,
 * placement and report, and the matching constructor passes it to the base. The columns start as
 * compact Row tables, which pairs() turns into button and box pairs with their part of the query.
 * A pair's position in the list is its number, used by later adjustments and by Form6's date
 * range; the place of its condition in the joined query is set separately. Form6 and Form30 add
 * controls of their own, and Form15 adds a step before loading.
 */
#include "worksheets/worksheet_windows.h"
#include "shell/filter_row.h"

#include "shell/module1.h"

#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/steps.h"
#include "platform/toolkit/window_parts.h"

#include <QLabel>
#include <QPushButton>

namespace worksheets {

namespace tk = platform::toolkit;
using namespace platform::worksheet;
using platform::data::sqlText;

namespace {

// The background of Form6, Form15 and Form30; Form34 uses the grey.
const QColor kGreen(203, 237, 214);
const QColor kGrey(224, 224, 224);
// Shared by Form6 and Form34, so changing it changes both titles.
const QString kProductionCount = QStringLiteral("كاربرگ توليد - تعداد : ");

// One row of a window's column table: button and caption, box, what the box stores and the
// order it shows, the sort texts (descending: the ascending text + " DESC" unless given), and
// where the pair stands before the first placement.
struct Row {
    // Object names, not visible texts. Tab orders and focus settings refer to controls by these
    // names, so a rename has to be carried over there.
    const char* button;
    const char* caption;
    const char* box;
    const char* field;
    // Decides how the typed text becomes a condition. The Flag and Number rows below have an empty
    // prefix, while the other kinds bring the column and operator in theirs.
    Kind kind;
    const char* prefix;
    // The order after a search, which may differ from the order of the sort button. Form15 sorts a
    // search on Kandid_code by val(Kandid_code) but its button sorts by the plain text.
    const char* filterOrder;
    const char* asc;
    // Null means derived from asc; set it only where the descending text is not simply asc with
    // DESC added.
    const char* desc = nullptr;
    // In twips. The tables of Form15 and Form30 leave these at 0 because lineUp computes them
    // afterwards.
    int left = 0, width = 0;
};

// The pairs of the rows; `joinPlace` gives each row's place in the join.
QList<Pair> pairs(const QList<Row>& rows, const std::function<int(int)>& joinPlace, EmptyEnter empty)
{
    QList<Pair> out;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Kept in a variable because the descending text is built from it: " ORDER BY Pelak" gives
        // " ORDER BY Pelak DESC".
        const QString asc = QString::fromUtf8(r.asc);
        const Column query{.field = QString::fromUtf8(r.field),
                           .kind = r.kind,
                           .prefix = QString::fromUtf8(r.prefix),
                           .filterOrder = QString::fromUtf8(r.filterOrder),
                           .asc = asc,
                           .desc = r.desc ? QString::fromUtf8(r.desc) : asc + QStringLiteral(" DESC"),
                           .joinPlace = joinPlace(i),
                           .emptyEnter = empty};
        // Members not given here, such as the mask and the button's type size, keep their
        // defaults. Sheet functions set them by position afterwards.
        out << Pair{QString::fromUtf8(r.button), QString::fromUtf8(r.caption), QString::fromUtf8(r.box), query,
                    r.left, r.width};
    }
    return out;
}

// Pairs standing edge to edge from the grid's right edge, as wide as their columns.
void lineUp(QList<Pair>& pairs, const QList<int>& widths, int right)
{
    // The width is taken off before the left edge is stored, because each pair ends where the
    // previous one began. In Form30, starting from 14055, widths 900 and 800 give left edges 13155
    // and 12355.
    for (int i = 0; i < pairs.size(); ++i) {
        // A pair beyond the end of the width list gets 1000. This happens in Form15, which has 14
        // pairs and 13 widths.
        pairs[i].width = widths.value(i, 1000);
        right -= pairs[i].width;
        pairs[i].left = right;
    }
}

// The order here is the grid's column order, so it must match the widths and rows that go with it.
// pro_code has to stay first, since form34Sheet drops the first name to get its own list.
// make_date is not included; form6Sheet adds it where it is wanted.
const QString kForm6Columns = QStringLiteral(
    "pro_code,pro_name,motor_no,cover_no,color_name,design_name,doc_no,order_no,barname,kandid_name,pelak,"
    "pelak_serial,completed_sanad,completed_sanad_empty,sodor_kart,kart_kandid,bime_kandid,kart_oil");

// The production worksheet's columns, shared by both production windows where they agree.
const QList<Row> kProductionRows = {
    {"Command12", "کد محصول", "Text10", "pro_code", Kind::ExactN, " Pro_Code =", " ORDER BY Pro_Code", " ORDER BY Pro_Code", nullptr, 14880, 855},
    {"cmdPro_Name", "سيستم", "txtPro_Name", "pro_name", Kind::LikeN, " Pro_Name like ", " ORDER BY Pro_Name", " ORDER BY Pro_Name", nullptr, 13680, 1215},
    {"cmdMotor_No", "شماره موتور", "txtMotor_No", "motor_no", Kind::LikeN, " motor_no like ", " ORDER BY motor_no", " ORDER BY Motor_No", nullptr, 12600, 1100},
    {"cmdCover_NO", "شماره بدنه", "txtCover_NO", "cover_no", Kind::LikeN, " cover_no like ", " ORDER BY cover_no", " ORDER BY Cover_NO", nullptr, 10920, 1695},
    {"cmdColor_Name", "رنگ", "txtColor_Name", "color_name", Kind::LikeN, " color_Name like ", " ORDER BY color_Name", " ORDER BY Color_Name", nullptr, 9960, 975},
    {"cmdDesign_Name", "طرح", "txtDesign_Name", "design_name", Kind::LikeN, " design_Name like ", " ORDER BY design_Name", " ORDER BY Design_Name", nullptr, 8400, 1575},
    {"cmdDoc_No", "ش سند", "txtDoc_No", "doc_no", Kind::LikeN, " doc_no like ", " ORDER BY convert(integer,doc_no)", " ORDER BY convert(integer,doc_no)", nullptr, 7680, 735},
    {"CmdOrder", "سفارش", "TxtOrder", "order_no", Kind::LikeN, " order_no like ", " ORDER BY order_no", " ORDER BY (order_No)", nullptr, 6960, 735},
    {"cmdBarNo", "بارنامه", "txtBarNo", "barname", Kind::LikeN, " barname like ", " ORDER BY barname", " ORDER BY barname", " ORDER BY barName DESC", 6360, 615},
    {"CmdKandid", "نماينده", "TxtKandid", "kandid_name", Kind::LikeN, " kandid_Name like ", " ORDER BY kandid_Name", " ORDER BY kandid_name", nullptr, 5640, 735},
    {"Command4", "پلاك", "Text1", "pelak", Kind::LikeN, " pelak like ", " ORDER BY pelak", " ORDER BY pelak", nullptr, 4920, 735},
    {"Command5", "سريال", "Text2", "pelak_serial", Kind::LikeN, " pelak_serial like ", " ORDER BY pelak_serial", " ORDER BY pelak_serial", nullptr, 4200, 735},
    {"Command6", "ارسال سند", "Text3", "completed_sanad", Kind::LikeN, " completed_sanad like ", " ORDER BY completed_sanad", " ORDER BY completed_sanad", nullptr, 3600, 615},
    {"Command7", "سند خام", "Text4", "completed_sanad_empty", Kind::LikeN, " completed_sanad_empty like ", " ORDER BY completed_sanad_empty", " ORDER BY completed_sanad_empty", nullptr, 3000, 615},
    {"Command8", "صدرو كارت", "Text5", "sodor_kart", Kind::LikeN, " sodor_kart like ", " ORDER BY sodor_kart", " ORDER BY sodor_kart", nullptr, 2400, 615},
    {"Command9", "ارسال كارت", "Text6", "kart_kandid", Kind::LikeN, " kart_kandid like ", " ORDER BY kart_kandid", " ORDER BY kart_kandid", nullptr, 1800, 615},
    {"Command10", "بيمه", "Text7", "bime_kandid", Kind::LikeN, " bime_kandid like ", " ORDER BY bime_kandid", " ORDER BY bime_kandid", nullptr, 1200, 615},
    {"Command11", "سوخت", "Text8", "kart_oil", Kind::LikeN, " kart_oil like ", " ORDER BY kart_oil", " ORDER BY kart_oil", nullptr, 600, 615},
    {"Command1", "تاريخ توليد", "Text9", "make_date", Kind::LikeN, " make_date like ", " ORDER BY make_date", " ORDER BY make_date", nullptr, 0, 615},
};

// The 19 pairs, the 19 widths and the columns of the start query run in the same order, with
// make_date last at position 18.
Sheet form6Sheet()
{
    Sheet s;
    s.caption = QStringLiteral("كاربرگ توليد");
    s.countCaption = kProductionCount;
    // Ends in WHERE so that the joined conditions can follow directly; the start text is the same
    // query without it.
    s.where = QStringLiteral("SELECT %1,make_date FROM Daily_Make_Q WHERE").arg(kForm6Columns);
    s.start = QStringLiteral("SELECT %1,make_date FROM Daily_Make_Q").arg(kForm6Columns);
    s.allEmpty = QStringLiteral("SELECT * FROM daily_make_Q");
    // Unlike the start query, this one leaves out make_date and so yields 18 columns instead of
    // 19.
    s.reset = QStringLiteral("SELECT %1 FROM Daily_Make_Q").arg(kForm6Columns);
    // Column 0's condition is joined last, after those of columns 1 to 18.
    s.pairs = pairs(kProductionRows, [](int i) { return i == 0 ? 18 : i - 1; }, EmptyEnter::Reset);
    // Pair 18 is make_date, the number under which Command2_Click stores its range. Without this
    // flag an empty Text9 would count as no condition and the range would be lost.
    s.pairs[18].query.keptWhenEmpty = true; // also written by the date range
    // These seven buttons are just 615 twips wide, so their captions are set in smaller type.
    for (int i = 12; i <= 18; ++i)
        s.pairs[i].buttonPoints = 6;
    s.widths = {800, 1800, 2000, 2000, 900, 900, 900, 900, 1800, 800, 900, 500, 500, 500, 500, 500, 500, 900, 900};
    s.fixedTo = 10;
    s.client = {19230, 8970};
    s.back = kGreen;
    s.grid = {0, 1200, 19215, 7695};
    // Leaves the strip above for the report button and the date range, whose controls end at 375.
    // Boxes follow at 840 and the grid at 1200.
    s.buttonTop = 480;
    s.boxTop = 840;
    s.report = QStringLiteral("ActiveReport41");
    s.reportButton = QStringLiteral("Command3");
    s.reportRect = {13080, 120, 1335, 255};
    // The function itself is handed over, not its result, so no connection is asked for while the
    // sheet is being described.
    s.connection = shell::Sql_Conn;
    return s;
}

// Borrows part of the production table, so an edit to rows 1 to 11 there changes this window as
// well.
Sheet form34Sheet()
{
    Sheet s;
    s.caption = QStringLiteral("Form34");
    s.countCaption = kProductionCount;
    s.where = QStringLiteral("SELECT * FROM Daily_Make2_Q WHERE");
    s.start = QStringLiteral("SELECT * FROM Daily_Make2_Q");
    s.allEmpty = s.start;
    // Its reset shows its own view, the columns of the production worksheet's reset but pro_code.
    s.reset = QStringLiteral("SELECT %1 FROM Daily_Make2_Q").arg(kForm6Columns.section(u',', 1));
    // The production worksheet's pairs from the system to the dealer, standing 2520 twips further left.
    QList<Row> rows = kProductionRows.mid(1, 11);
    // mid() returned a copy, so the shift does not reach Form6. The system pair moves from 13680
    // to 11160 and the plate series from 4200 to 1680.
    for (Row& r : rows)
        r.left -= 2520;
    // Document numbers sort as text here.
    rows[5].filterOrder = " ORDER BY doc_no";
    // Position 5 here is row 6 of the shared table. Both texts must change before pairs() runs,
    // since the row has no desc and its descending order is derived from this one.
    rows[5].asc = " ORDER BY Doc_No";
    s.pairs = pairs(rows, [](int i) { return i; }, EmptyEnter::Reset);
    // There are 18 widths for 11 pairs: the columns after the plate series are shown but have no
    // search box.
    s.widths = {1800, 1000, 1700, 1000, 700, 800, 600, 800, 1800, 600, 600, 400, 400, 400, 400, 400, 400, 800};
    s.fixedTo = 1000; // the user resizes no column of this grid
    s.client = {12465, 7230};
    s.back = kGrey;
    // The tab order below refers to the grid by this name.
    s.gridName = QStringLiteral("Flex1");
    s.grid = {0, 1200, 12375, 5535};
    s.buttonTop = 480;
    s.boxTop = 840;
    s.gridHeader = true;
    // Holds the grid, the report button and the button and box of each of the 11 pairs, 24 names
    // in all. A pair added to or taken from the rows has to be reflected here.
    s.tabOrder = {"Flex1", "Text2", "Command5", "Text1", "Command4", "Command3", "CmdKandid", "TxtKandid", "CmdOrder",
                  "TxtOrder", "txtDoc_No", "txtDesign_Name", "txtBarNo", "txtColor_Name", "txtCover_NO",
                  "txtMotor_No", "txtPro_Name", "cmdDoc_No", "cmdDesign_Name", "cmdBarNo", "cmdColor_Name",
                  "cmdCover_NO", "cmdMotor_No", "cmdPro_Name"};
    s.activation = Activation::Reopen;
    // The same printout as Form6's, so a change to that report shows in both windows.
    s.report = QStringLiteral("ActiveReport41");
    s.reportButton = QStringLiteral("Command3");
    s.reportRect = {10560, 120, 1335, 255};
    s.connection = shell::Sql_Conn;
    return s;
}

// Unlike the production sheets, this one has no count caption and no report.
Sheet form15Sheet()
{
    // The rows below follow this same order, which keeps each search box over its own column.
    const QString columns = QStringLiteral("Pelak_Serial , Pelak, Kandid_code, Order_No, Price_Sabt, Price, Sailled, "
                                           "Doc_No, Model, Design, Cover_NO, Motor_No,Pro_Name,Color_Name");
    Sheet s;
    s.caption = QStringLiteral("كاربرگ سفارش");
    s.where = QStringLiteral(" SELECT %1 FROM Daily_Make_Order_V WHERE").arg(columns);
    s.start = QStringLiteral("SELECT %1 FROM Daily_Make_Order_V").arg(columns);
    s.allEmpty = s.start;
    // The orders with val() sort by number where the plain ones sort as text: as text "10" comes
    // before "9", with val() after it. The two price columns search for amounts from the typed one
    // upwards.
    const QList<Row> rows = {
        {"Command1", "سريال پلاك", "Text1", "Pelak_Serial", Kind::Like, " Pelak_Serial like ", " ORDER BY Pelak_Serial", " ORDER BY Pelak_Serial"},
        {"Command2", "پلاك", "Text2", "Pelak", Kind::Like, " Pelak like ", " ORDER BY Pelak", " ORDER BY Pelak"},
        {"Command3", "نمايندگي", "Text3", "Kandid_code", Kind::Like, " Kandid_code like ", " ORDER BY val(Kandid_code)", " ORDER BY Kandid_code"},
        {"Command4", "سفارش", "Text4", "Order_No", Kind::Like, " Order_No like ", " ORDER BY Order_No", " ORDER BY Order_No"},
        {"Command5", "مبلغ ثبتي", "Text5", "Price_Sabt", Kind::AtLeast, " Price_Sabt>=", " ORDER BY Price_Sabt", " ORDER BY Price_Sabt"},
        {"Command6", "مبلغ فروش", "Text6", "Price", Kind::AtLeast, " Price >=", " ORDER BY Price", " ORDER BY Price"},
        {"Command7", "فروخته شده", "Text7", "Sailled", Kind::Flag, "", " ORDER BY Sailled", " ORDER BY Sailled"},
        {"Command8", " سند", "Text8", "Doc_No", Kind::Like, " Doc_No like ", " ORDER BY Doc_No", " ORDER BY Doc_No"},
        {"Command9", "مدل", "Text9", "Model", Kind::Like, " Model like ", " ORDER BY Model", " ORDER BY Model"},
        {"Command10", "سيستم", "Text10", "Design", Kind::Like, " Design like ", " ORDER BY Design", " ORDER BY Design"},
        {"Command11", "شماره بدنه", "Text11", "Cover_NO", Kind::Like, " Cover_No like ", " ORDER BY Cover_No", " ORDER BY val(Cover_NO)"},
        {"Command12", "شماره موتور", "Text12", "Motor_No", Kind::Like, " Motor_No like ", " ORDER BY Motor_No", " ORDER BY val(Motor_No)"},
        {"Command13", "تيپ", "Text13", "Pro_Name", Kind::Like, " Pro_Name like ", " ORDER BY Pro_Name", " ORDER BY Pro_Name"},
        {"Command14", "رنگ", "Text14", "Color_Name", Kind::Like, " Color_Name like ", " ORDER BY Color_Name", " ORDER BY Color_Name"},
    };
    // Joined from the product name back to the plate series, the colour last.
    s.pairs = pairs(rows, [](int i) { return i < 13 ? 12 - i : 13; }, EmptyEnter::StartThenSearch);
    // pairs() gives all rows one behaviour for Enter in an empty box; the product name and the
    // colour get theirs here, after the call.
    s.pairs[12].query.emptyEnter = EmptyEnter::StartOnly;
    s.pairs[13].query.emptyEnter = EmptyEnter::StartOnly;
    // Pair 6 is Sailled, the yes or no column; the mask has a single place, so one character can
    // be typed.
    s.pairs[6].mask = QStringLiteral("#");
    s.widths = {1000, 1000, 1000, 1000, 1000, 1000, 1300, 1000, 800, 800, 1800, 2000, 1000};
    s.fixedTo = 12;
    // Needs the widths set above. 14895 is the right edge of the grid placed below, so the two
    // numbers change together.
    lineUp(s.pairs, s.widths, 14895);
    s.client = {14850, 11145};
    s.back = kGreen;
    s.grid = {0, 840, 14895, 9135};
    s.buttonTop = 120;
    s.boxTop = 480;
    s.gridFollowsWidth = true;
    s.opensMaximized = true;
    s.openAtLoad = true;
    s.activation = Activation::Restart;
    // Text13 is the product name, whose condition is also the first to be joined.
    s.focusOnActivate = QStringLiteral("Text13");
    s.connection = shell::Sql_Conn;
    return s;
}

// Pairs, widths and columns all count 12 and run in the same order, from the order number to the
// buyer's name.
Sheet form30Sheet()
{
    const QString columns = QStringLiteral("order_no,pelak_serial,pelak,doc_no,cover_no,motor_no,kandid_code,buy_sodor,"
                                           "buy_reg_date,buy_id_no,buy_father,buy_name");
    Sheet s;
    s.caption = QStringLiteral("کاربرگ خريدار");
    s.countCaption = QStringLiteral("كاربرگ خريدار - تعداد : ");
    s.where = QStringLiteral("SELECT %1 FROM buy_daily_Q WHERE").arg(columns);
    // The window starts on buyers named 'xxyy', so the grid is empty unless there is such a buyer.
    // The allEmpty text is the same, so empty boxes do not bring up the whole view; the WHERE text
    // above carries no such limit.
    s.start = QStringLiteral("SELECT %1 FROM buy_daily_Q where buy_name='xxyy'").arg(columns);
    s.allEmpty = s.start;
    // Codes, dates and places must match exactly, while the identity number and the two names are
    // searched with like. The Number rows have no prefix, as their condition is not written as a
    // plain comparison here.
    const QList<Row> rows = {
        {"Command1", "سفارش", "Text1", "order_no", Kind::Equal, " order_no=", " ORDER BY order_no", " ORDER BY order_no"},
        {"Command2", "سريال", "Text2", "pelak_serial", Kind::Equal, " pelak_serial=", " ORDER BY pelak_serial", " ORDER BY pelak_serial"},
        {"Command3", "پلاک", "Text3", "pelak", Kind::Equal, " pelak=", " ORDER BY pelak", " ORDER BY pelak"},
        {"Command4", "سند", "Text4", "doc_no", Kind::Number, "", " ORDER BY val(doc_no)", " ORDER BY doc_no"},
        {"Command5", "ش بدنه", "Text5", "cover_no", Kind::Number, "", " ORDER BY val(cover_no)", " ORDER BY val(cover_no)"},
        {"Command6", "ش موتور", "Text6", "motor_no", Kind::Number, "", " ORDER BY val(motor_no)", " ORDER BY val(motor_no)"},
        {"Command7", "نماينده", "Text7", "kandid_code", Kind::Equal, " kandid_code=", " ORDER BY kandid_code", " ORDER BY kandid_code"},
        {"Command8", "محل صدور", "Text8", "buy_sodor", Kind::Equal, " buy_sodor=", " ORDER BY buy_sodor", " ORDER BY buy_sodor"},
        {"Command9", "تاريخ تولد", "Text9", "buy_reg_date", Kind::Equal, " buy_reg_date=", " ORDER BY buy_reg_date", " ORDER BY buy_reg_date"},
        {"Command10", "ش شناسنامه", "Text10", "buy_id_no", Kind::LikeN, " buy_id_no like ", " ORDER BY buy_id_no", " ORDER BY buy_id_no"},
        {"Command11", "نام پدر", "Text11", "buy_father", Kind::LikeN, " buy_father like ", " ORDER BY buy_father", " ORDER BY buy_father"},
        {"Command12", "خريدار", "Text12", "buy_name", Kind::LikeN, " buy_name like ", " ORDER BY buy_name", " ORDER BY buy_name"},
    };
    // Joined from the last grid column to the first.
    s.pairs = pairs(rows, [](int i) { return 11 - i; }, EmptyEnter::Search);
    s.widths = {900, 800, 600, 900, 1500, 1500, 1000, 1100, 1000, 700, 1300, 2000};
    s.fixedTo = 11;
    // The 12 widths add up to 13300, so the last pair, the buyer, starts at 755.
    lineUp(s.pairs, s.widths, 14055);
    s.client = {14040, 9195};
    s.back = kGreen;
    s.grid = {0, 1080, 14055, 8055};
    // Keeps 0 to 255 free for the report button and for the button that Form30::buildControls adds
    // beside it.
    s.buttonTop = 360;
    s.boxTop = 720;
    s.layoutNeedsRows = true;
    s.activation = Activation::Reopen;
    s.focusOnActivate = QStringLiteral("Text12");
    s.report = QStringLiteral("ActiveReport42");
    s.reportButton = QStringLiteral("Command16");
    s.reportRect = {2880, 0, 1335, 255};
    s.connection = shell::Sql_Conn;
    return s;
}

} // namespace

Form6::Form6() : Worksheet(form6Sheet()) {}

// Adds the date range line above the search row. The boxes are children of the body under fixed
// names, which is how Command2_Click finds them again.
void Form6::buildControls(QWidget* body)
{
    Worksheet::buildControls(body);
    tk::label(body, QStringLiteral("Label1"), QStringLiteral("تاريخ توليد از:"), 8160, 0, 1335, 255)
        ->setFont(tk::uiFont(8.25, true));
    tk::label(body, QStringLiteral("Label2"), QStringLiteral("تا:"), 6480, 0, 255, 255)->setFont(tk::uiFont(8.25, true));
    // Read from right to left: Mask2 is the start of the range and Mask3, further left, its end.
    tk::dateBox(body, QStringLiteral("Mask2"), 6720, 0, 1335, 375);
    tk::dateBox(body, QStringLiteral("Mask3"), 4920, 0, 1455, 375);
    auto* run = tk::control<QPushButton>(body, QStringLiteral("Command2"));
    run->setText(QStringLiteral("اجرا"));
    tk::place(run, 3720, 0, 855, 375);
    tk::onClick(run, [this] { Command2_Click(); });
}

// Turns the two date boxes into one condition, joins it with those of the search boxes and shows
// the result. The bounds are compared as text, which follows the calendar because year, month and
// day stand in that order with two digits each: "85/09/30" sorts before "85/10/01".
void Form6::Command2_Click()
{
    auto* from = body()->findChild<tk::MaskedBox*>(QStringLiteral("Mask2"));
    auto* to = body()->findChild<tk::MaskedBox*>(QStringLiteral("Mask3"));
    const QString& empty = tk::kEmptyDate;
    // An empty bound is open: "00/00/00" lies before and "99/99/99" after every date.
    const QString first = from->Text() == empty ? QStringLiteral("00/00/00") : from->Text();
    const QString last = to->Text() == empty ? QStringLiteral("99/99/99") : to->Text();
    // Must be taken before setCondition, so that it still holds the query as it was without the
    // new range.
    const auto undo = query().save();
    // Shares number 18 with the make_date box, so the range replaces a date searched there and the
    // other way round. The closing And is part of the text, as further conditions may follow it.
    // With an empty start and an end of 85/03/10, the bounds are 00/00/00 and 85/03/10.
    query().setCondition(18, QStringLiteral(" make_date >=%1 And make_date <=%2 And").arg(sqlText(first), sqlText(last)));
    // Has to run between setting the condition and reading Sql_Cur below, which would otherwise
    // still lack the range.
    Srch();
    // Within one day the document numbers are ordered as integers, so 9 comes before 10.
    showFilter(query().Sql_Cur + QStringLiteral(" ORDER BY make_date,convert(integer,doc_no) "), undo);
}

Form34::Form34() : Worksheet(form34Sheet()) {}

Form15::Form15() : Worksheet(form15Sheet()) {}

// Writes the bounds on each load, so limits left from earlier use do not carry over.
void Form15::Form_Load()
{
    // Open date and document bounds in the report bounds row; a table without a row gets none.
    shell::filter_row::writeFirst(shell::Sql_Conn(), {{QStringLiteral("date1"), QStringLiteral("00/00/00")},
                                                      {QStringLiteral("date2"), QStringLiteral("99/99/99")},
                                                      {QStringLiteral("doc1"), QStringLiteral("00000000")},
                                                      {QStringLiteral("doc2"), QStringLiteral("99999999")}});
    // Comes last because this sheet opens its query at load; by then the bounds row has been
    // written.
    Worksheet::Form_Load();
}

Form30::Form30() : Worksheet(form30Sheet()) {}

// Adds one button to the base's controls, between the report button's right edge at 4215 and the
// window's right side.
void Form30::buildControls(QWidget* body)
{
    Worksheet::buildControls(body);
    // The delete button of the design is never shown: no row can be deleted here.
    auto* remove = tk::control<QPushButton>(body, QStringLiteral("Command15"));
    remove->setText(QStringLiteral("حذف"));
    remove->setFont(tk::uiFont(8.25, true));
    tk::place(remove, 4440, 0, 1335, 255);
    // The button exists under its name but stays hidden, and no click handler is attached to it.
    remove->setVisible(false);
}

VELMAR_FORM(Form6);
VELMAR_FORM(Form34);
VELMAR_FORM(Form15);
VELMAR_FORM(Form30);

} // namespace worksheets
