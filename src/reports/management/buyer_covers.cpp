/*
 * Lays out and starts the buyer reports: a plain list, two letters with one page run per dealer,
 * and two lists of documents. BuyerCover holds the shared start sequence and the building blocks
 * for letter heads and closings, while each report's constructor places its own sections, columns
 * and fonts. The data source is given from outside before the start; the start then asks its
 * questions, opens the data and sets date and counters. Controls are found by name, so the names
 * used here have to agree with those buyerReport re-captions and rebinds.
 */
#include "reports/management/buyer_covers.h"
#include "shell/logo.h"

#include "platform/core/vb.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/steps.h"

namespace management {

namespace {

// The ruled lists' headings are Label70, Label71, ...
constexpr int kFirstHeading = 70;

// Turns a size in twips into pixels at 15 twips each and drops the fraction: 2268 by 1134 becomes
// 151 by 75, and 1800 by 900 becomes 120 by 60.
QImage logo(double w, double h) { return shell::logoPicture(QSize(int(w / 15), int(h / 15)), QRect(0, 0, int(w / 15), int(h / 15))).toImage(); }

} // namespace

BuyerCover::BuyerCover(const QString& name, int orientation, bool asksMargin)
    : ManagementReport(name), asksMargin_(asksMargin)
{
    // Names Field25 as the row number with no other counter. A report that needs both names calls
    // setCounterFields again in its own constructor, as ActiveReport9 does with Field8.
    pageSettings().orientation = orientation;
    setCounterFields({}, QStringLiteral("Field25"));
}

// Asks every question before the data is opened. A report adds its own question by overriding
// askBeforeData and leaves the rest of the sequence as it is.
void BuyerCover::ActiveReport_ReportStart()
{
    setCompanyTitle();
    // Label61 is added by addClosing, so its presence tells the letters from the lists, which have
    // no foot to fill.
    if (hasControl(QStringLiteral("Label61"))) // a letter's foot
        fillLetterFoot(QStringLiteral("Label61"), QStringLiteral("Label62"), QStringLiteral("Label63"));
    if (asksMargin_)
        askBottomMargin();
    askBeforeData();
    openGivenData();
    setPrintDate();
    resetCounters();
}

// Field29 is bound to no column, so its text is made here from the current row: dealer code 0123
// gives "0123--". ActiveReport44 calls this from its page header as well, where its Field29
// stands.
void BuyerCover::GroupHeader1_Format()
{
    tk::attempt([this] {
        field(QStringLiteral("Field29"))
            .setText(Data1.Recordset().Fields(QStringLiteral("kandid_code")).Value().toString() + QStringLiteral("--"));
    });
}

// Offers 400 as the answer. Surrounding spaces are ignored and 0 is accepted, but an empty,
// non-numeric or negative answer leaves the margin the report already has.
void BuyerCover::askBottomMargin()
{
    const QString margin = tk::inputBox(QStringLiteral("لطفا فاصله از پائين صفحه را مشخص نمائيد"),
                                        QStringLiteral("تنظيم فاصله از پائين"), QStringLiteral("400"));
    bool number = false;
    const double twips = margin.trimmed().toDouble(&number);
    if (number && twips >= 0)
        pageSettings().bottomMargin = twips;
}

// Opens whatever statement Data1 already carries instead of building one. For these reports
// buyerReport in the filter window's code supplies it, so the source has to be set before the
// report starts.
void BuyerCover::openGivenData() { openDataOrSay(Data1.RecordSource()); }

Field& BuyerCover::countDealerRows(Field& count)
{
    // Each dealer's heading counts the rows it lists, not the whole run's.
    return count.setDataField(QStringLiteral("kandid_code")).setSummary(SummaryType::SubTotal, SummaryFunc::Count);
}

// Groups by dealer code and starts each group on a new page, so every dealer gets a separate
// letter. The section is returned because the opening sentence is unfinished: it stops after the
// count in Field30, whose left edge is 6803, and each letter adds its own wording from there.
BuyerCover::Section& BuyerCover::addLetterHead(double height, bool withLetterNumber)
{
    Section& s = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("kandid_code"));
    s.setHeight(height).setNewPage(NewPage::Before);
    s.addPicture(QStringLiteral("Image1"), 8787, 0, 2268, 1134, logo(2268, 1134));
    s.addLabel(QStringLiteral("Label1"), 2409, 0, 6237, 425).setFont(14, true).setAlignment(Align::Center);
    s.addLabel(QStringLiteral("Label2"), 2409, 425, 6237, 425, QStringLiteral("با مسئوليت محدود")).setAlignment(Align::Center);
    s.addLabel(QStringLiteral("Label3"), 2409, 850, 6237, 425, QStringLiteral("بسمه تعالي")).setFont(11, true).setAlignment(Align::Center);
    captioned(s, 11055, 1417, 284, QStringLiteral("Label4"), QStringLiteral("جناب آقاي "), 1555, QStringLiteral("Field2"),
              QStringLiteral("kandid_name"), 3900, 11)
        .setFont(11, true);
    s.addLabel(QStringLiteral("Label5"), 2126, 1417, 700, 284, QStringLiteral(":شماره")).setFont(11, true);
    // With a letter number the two fields share the space left of Label5: Field29 runs from 709 to
    // 1559 and Field31 from 1559 to 2126. Without one, Field29 alone runs from 992 to the same
    // 2126.
    if (withLetterNumber) {
        s.addField(QStringLiteral("Field31"), 1559, 1417, 567, 284).setFont(11);
        s.addField(QStringLiteral("Field29"), 709, 1417, 850, 284).setFont(11);
    } else {
        s.addField(QStringLiteral("Field29"), 992, 1417, 1134, 284).setFont(11);
    }
    captioned(s, 11055, 1701, 284, QStringLiteral("Label6"), QStringLiteral("فروشگاه"), 1555, QStringLiteral("Field3"),
              QStringLiteral("market"), 3900, 11)
        .setFont(11);
    captioned(s, 2826, 1701, 284, QStringLiteral("Label7"), QStringLiteral(":تاريخ"), 700, QStringLiteral("Field7"), {}, 1559, 11)
        .setFont(11);
    s.addLabel(QStringLiteral("Label8"), 9000, 1984, 2055, 284, QStringLiteral("با سلام")).setFont(11, true);
    s.addLabel(QStringLiteral("Label9"), 7228, 2268, 3827, 284, QStringLiteral("احتراما بدينوسيله فهرست تعداد ")).setFont(11);
    countDealerRows(s.addField(QStringLiteral("Field30"), 6803, 2268, 567, 284)).setFont(11, true).setAlignment(Align::Center);
    return s;
}

// Call this after the second group has been added, since it sets the height of GroupFooter(2). The
// three tops are measured within the first group's footer, and the address lines are 280 high, so
// height has to be at least addressTop + 280.
void BuyerCover::addClosing(double height, double closingTop, double signTop, double addressTop)
{
    GroupFooter(2).setHeight(0);
    Section& s = GroupFooter(1);
    s.setHeight(height);
    s.addLabel(QStringLiteral("Label60"), 1276, closingTop, 2500, 330, QStringLiteral("با تقديم احترام")).setFont(11, true);
    // The signatory and the addresses are the installation's particulars, filled at the start.
    s.addLabel(QStringLiteral("Label61"), 500, signTop, 3900, 330)
        .setFont(11, true)
        .setAlignment(Align::Center);
    s.addLabel(QStringLiteral("Label62"), 2551, addressTop, 8504, 280).setFont(9);
    s.addLabel(QStringLiteral("Label63"), 142, addressTop, 3543, 280).setFont(9);
}

// ---- buyer list -------------------------------------------------------------------------

ActiveReport9::ActiveReport9() : BuyerCover(QStringLiteral("ActiveReport9"), 1, false)
{
    // Replaces the counter names BuyerCover set, adding Field8 and keeping Field25 as the row
    // number.
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field25"));
    PageHeader().setHeight(1450);
    Detail().setHeight(435);
    PageFooter().setHeight(360);
    addPageTitles(kRight, QStringLiteral("گزارش خريدار"), 4961);
    addTable(PageHeader(), 1010, kRight, 435,
             {
                 {QStringLiteral("رديف"), "Field25", {}, 600},
                 {QStringLiteral("شماره سند"), "Field9", "doc_No", 900},
                 {QStringLiteral("نماينده"), "Field10", "kandid_code", 800},
                 {QStringLiteral("كارت"), "Field11", {}, 500},
                 {QStringLiteral("خريدار"), "Field12", "buy_Name", 1700, Align::Right},
                 {QStringLiteral("نام پدر"), "Field13", "Buy_Father", 1000, Align::Right},
                 {QStringLiteral("كد ملي"), "Field14", "Buy_National_Code", 1200},
                 {QStringLiteral("شماره شناسنامه"), "Field15", "Buy_ID_No", 1300},
                 {QStringLiteral("تاريخ تولد"), "Field16", "Buy_Reg_Date", 1000},
                 {QStringLiteral("محل صدور"), "Field17", "Buy_Sodor", 1000},
                 {QStringLiteral("تلفن"), "Field18", "Buy_Tel", 1000},
             }, kFirstHeading);
    // An empty box under "كارت", ticked by hand.
    const Field& card = field(QStringLiteral("Field11"));
    // The column is 500 wide, so 120 on the left and a box of 260 leave 120 on the right. The
    // position follows the field, so the box moves with the column when widths before it change.
    Detail().addCheckBox(QStringLiteral("Check1"), card.left + 120, 80, 260, 260);
    for (const char* name : {"Field9", "Field10", "Field12", "Field13", "Field14", "Field15", "Field16", "Field17", "Field18"})
        field(QString::fromLatin1(name)).setFont(9);
}

// ---- identity cards letter --------------------------------------------------------------

ActiveReport15::ActiveReport15() : BuyerCover(QStringLiteral("ActiveReport15"), 1)
{
    setTitle(QStringLiteral("ارسال كارت شناسائي موتور سيكلت"));
    PageHeader().setHeight(0);
    ReportFooter().setHeight(615);
    // The taller head leaves room for a second line of text: Label11 starts at 2551 and ends at
    // 2835, inside the 2850.
    Section& head = addLetterHead(2850, true);
    // Ends at 6803, where the count begins. buyerReport sets this caption again by the name
    // Label55 for the identity cards letter, so the name has to stay.
    head.addLabel(QStringLiteral("Label55"), 4535, 2268, 2268, 284, QStringLiteral("فقره كارت شناسائي ")).setFont(11);
    head.addLabel(QStringLiteral("Label10"), 142, 2268, 4393, 284, QStringLiteral("موتور سيكلت وارک به درخواست  جنابعالي"))
        .setFont(11);
    head.addLabel(QStringLiteral("Label11"), 3827, 2551, 7228, 284,
                  QStringLiteral(": که پس از صدور ارسال گرديده را بشرح زير اعلام مينمايد"))
        .setFont(11);
    Section& headings = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"));
    headings.setHeight(435);
    // Headings 435 high over rows of 300: each row's rules close at its own foot.
    Detail().setHeight(300);
    addTable(headings, 0, kRight, 435,
             {
                 {QStringLiteral("رديف"), "Field25", {}, 600},
                 {QStringLiteral("شماره سند"), "Field9", "doc_No", 1000},
                 {QStringLiteral("خريدار"), "Field16", "Buy_name", 2000, Align::Right},
                 {QStringLiteral("نام پدر"), "Field17", "Buy_father", 1200, Align::Right},
                 {QStringLiteral("ش شناسنامه"), "Field19", "Buy_ID_No", 1100},
                 {QStringLiteral("شماره موتور"), "Field20", "motor_no", 1700},
                 {QStringLiteral("شماره شاسي"), "Field21", "cover_no", 1900},
                 {QStringLiteral("پلاك"), "Field22", "pelak", 1700},
             }, kFirstHeading, 300);
    // The headings the filter window re-captions go by their own names.
    for (auto [from, to] : {std::pair{"Label72", "Label46"}, std::pair{"Label73", "Label51"}, std::pair{"Label74", "Label52"}}) {
        // Headings are numbered from 70 in column order, so the third, fourth and fifth columns
        // are Label72, Label73 and Label74. Inserting a column before them shifts these numbers,
        // and the pairs in the loop have to follow.
        Label& drawn = label(QString::fromLatin1(from));
        Label& named = headings.addLabel(QString::fromLatin1(to), drawn.left, drawn.top, drawn.width, drawn.height, drawn.caption);
        named.setFont(10, true).setAlignment(Align::Center);
        named.verticalAlignment = VAlign::Middle;
        // The copy lies exactly over the drawn heading, so leaving both visible would print two
        // captions on top of each other once the copy is re-captioned.
        drawn.setVisible(false);
    }
    // Has to come before the font loop below, which also names Field23, the second part of the
    // plate.
    splitPlate(QStringLiteral("Field22"), QStringLiteral("Field23"), 300);
    // Rows are low: numbers in small type stay on one line.
    for (const char* name : {"Field25", "Field9", "Field16", "Field17", "Field19", "Field20", "Field21", "Field22", "Field23"})
        field(QString::fromLatin1(name)).setFont(8);
    // The address lines end at 2126 + 280 = 2406, inside the footer's 2505.
    addClosing(2505, 283, 709, 2126);
}

// The number is asked once per start and printed on every dealer's letter, just right of that
// dealer's own code: answer 57 and dealer 0123 read "0123--57". The answer is not checked; an
// empty one leaves the code part alone. Field31 exists because this report asks addLetterHead for
// a letter number.
void ActiveReport15::askBeforeData()
{
    field(QStringLiteral("Field31")).setText(
        tk::inputBox(QStringLiteral("لطفا شماره نامه را وارد نمائيد"), QStringLiteral("شماره نامه")));
}

// ---- ownership documents list -----------------------------------------------------------

// Orientation 0: neither portrait nor landscape named, so the engine's default page; the list
// is laid out to fit it.
ActiveReport33::ActiveReport33() : BuyerCover(QStringLiteral("ActiveReport33"), 0)
{
    setTitle(QStringLiteral("ليست اسناد ارسالي"));
    PageHeader().setHeight(0);
    PageFooter().setHeight(360);
    // Unlike the letter head, this group is given no field to break on and no new page, so the
    // heading is not tied to a change of dealer.
    Section& head = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    head.setHeight(1425);
    head.addPicture(QStringLiteral("Image1"), kRight - 1800, 0, 1800, 900, logo(1800, 900));
    // Half of kRight less half of the label's 6000 centres the title over the table.
    head.addLabel(QStringLiteral("Label1"), kRight / 2 - 3000, 0, 6000, 425).setFont(14, true).setAlignment(Align::Center);
    head.addLabel(QStringLiteral("Label2"), kRight / 2 - 3000, 425, 6000, 425, title()).setFont(12, true).setAlignment(Align::Center);
    captioned(head, 2400, 709, 330, QStringLiteral("Label3"), QStringLiteral(":تاريخ"), 700, QStringLiteral("Field7"), {}, 1600);
    captioned(head, kRight, 1050, 330, QStringLiteral("Label4"), QStringLiteral(":نماينده"), 1000, QStringLiteral("Field2"),
              QStringLiteral("kandid_name"), 4000);
    Section& headings = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"));
    headings.setHeight(585);
    Detail().setHeight(600);
    // Thirteen columns on the engine's default page: small type, long values wrap.
    addTable(headings, 0, kRight, 600,
             {
                 {QStringLiteral("رديف"), "Field25", {}, 400},
                 {QStringLiteral("شماره سند"), "Field9", "doc_No", 700},
                 {QStringLiteral("شماره موتور"), "Field10", "motor_no", 1300},
                 {QStringLiteral("شماره شاسي"), "Field11", "cover_no", 1450},
                 {QStringLiteral("شماره بارنامه"), "Field12", "barname", 550},
                 {QStringLiteral("رنگ"), "Field13", "color_name", 550},
                 {QStringLiteral("پلاك"), "Field14", "pelak", 1000},
                 {QStringLiteral("خريدار"), "Field15", "buy_Name", 1000, Align::Right},
                 {QStringLiteral("نام پدر"), "Field16", "Buy_Father", 700, Align::Right},
                 {QStringLiteral("شماره شناسنامه"), "Field17", "Buy_ID_No", 700},
                 {QStringLiteral("تاريخ تولد"), "Field18", "Buy_reg_date", 950},
                 {QStringLiteral("محل صدور"), "Field19", "Buy_sodor", 650},
                 {QStringLiteral("آدرس"), "Field20", "Buy_address", 900, Align::Right},
             }, kFirstHeading);
    // Covers the headings of the thirteen columns, Label70 to Label82. Adding or removing a column
    // means changing this range, and the field range below it too.
    for (int i = 70; i <= 82; ++i)
        label(QStringLiteral("Label%1").arg(i)).setFont(8, true);
    for (int i = 9; i <= 20; ++i)
        field(QStringLiteral("Field%1").arg(i)).setFont(7.5);
    // The row number lies outside the run Field9 to Field20, so it is set separately.
    field(QStringLiteral("Field25")).setFont(7.5);
    // The plate's number over its series.
    Field& pelak = field(QStringLiteral("Field14"));
    // The 600 high row is split into two halves: the number takes 0 to 300 and the series 300 to
    // 600. The series comes from its own column, pelak_serial, so splitPlate is not used here.
    pelak.height = 300;
    Detail().addField(QStringLiteral("Field21"), pelak.left, 300, pelak.width, 300, QStringLiteral("pelak_serial")).setFont(7.5).setAlignment(Align::Center);
    GroupFooter(1).setHeight(0);
    GroupFooter(2).setHeight(0);
}

// ---- documents per dealer ---------------------------------------------------------------

ActiveReport44::ActiveReport44() : BuyerCover(QStringLiteral("ActiveReport44"), 1)
{
    setTitle(QStringLiteral("ليست اسناد ارسالي به نماينده"));
    Section& ph = PageHeader();
    ph.setHeight(840);
    ph.addLabel(QStringLiteral("Label1"), kRight / 2 - 3000, 0, 6000, 425).setFont(14, true).setAlignment(Align::Center);
    ph.addLabel(QStringLiteral("Label2"), kRight / 2 - 3000, 425, 6000, 400, title()).setFont(12, true).setAlignment(Align::Center);
    // Stands in the page header and not in the dealer group, so PageHeader_Format fills it for
    // each page.
    ph.addField(QStringLiteral("Field29"), 992, 142, 1134, 284).setFont(10);
    captioned(ph, 2400, 425, 330, QStringLiteral("Label3"), QStringLiteral(":تاريخ"), 700, QStringLiteral("Field7"), {}, 1600);
    Section& dealer = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("kandid_code"));
    dealer.setHeight(660).setNewPage(NewPage::Before);
    // The left edge of the dealer's name is kept so that the shop can be placed 200 to the left of
    // it on the same line. A wider name field pushes the shop along with it.
    const double x = captioned(dealer, kRight, 0, 330, QStringLiteral("Label4"), QStringLiteral("نماينده"), 900,
                               QStringLiteral("Field2"), QStringLiteral("kandid_name"), 3500).left;
    captioned(dealer, x - 200, 0, 330, QStringLiteral("Label5"), QStringLiteral("فروشگاه"), 900, QStringLiteral("Field3"),
              QStringLiteral("market"), 3500);
    // The field is created without a column because countDealerRows binds it to the dealer code
    // and makes it a count.
    countDealerRows(
        captioned(dealer, kRight, 330, 330, QStringLiteral("Label6"), QStringLiteral("تعداد "), 900, QStringLiteral("Field30"), {}, 1000));
    // Nested inside the dealer group: each registration date gets its own date line and its own
    // table headings, while the count above stays per dealer.
    Section& day = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("recive_date"));
    day.setHeight(1005);
    captioned(day, kRight, 60, 330, QStringLiteral("Label7"), QStringLiteral("تاريخ ثبت"), 900, QStringLiteral("Field4"),
              QStringLiteral("recive_date"), 1500);
    Detail().setHeight(450);
    // The headings start below the date line, which ends at 390, and run from 450 to 900 within
    // the section's 1005.
    addTable(day, 450, kRight, 450,
             {
                 {QStringLiteral("رديف"), "Field25", {}, 600},
                 {QStringLiteral("شماره سند"), "Field9", "doc_No", 1000},
                 {QStringLiteral("خريدار"), "Field10", "buy_Name", 1800, Align::Right},
                 {QStringLiteral("نام پدر"), "Field11", "Buy_Father", 1100, Align::Right},
                 {QStringLiteral("شماره شناسنامه"), "Field12", "Buy_ID_No", 1400},
                 {QStringLiteral("شماره موتور"), "Field13", "motor_no", 1700},
                 {QStringLiteral("شماره شاسي"), "Field14", "cover_no", 1900},
                 {QStringLiteral("پلاك"), "Field15", "pelak", 1700},
             }, kFirstHeading);
    // Comes before the font loop because that loop also sets Field16, the second part of the
    // plate.
    splitPlate(QStringLiteral("Field15"), QStringLiteral("Field16"), 450);
    for (const char* name : {"Field25", "Field9", "Field10", "Field11", "Field12", "Field13", "Field14", "Field15", "Field16"})
        field(QString::fromLatin1(name)).setFont(8);
    GroupFooter(1).setHeight(360);
    GroupFooter(2).setHeight(360);
    PageFooter().setHeight(360);
}

// The dealer line above the date names the dealer of the page's rows: the page header is laid
// out before its page's first group header, so it reads the row itself.
void ActiveReport44::PageHeader_Format() { GroupHeader1_Format(); }

// ---- smart cards letter -----------------------------------------------------------------

ActiveReport45::ActiveReport45() : BuyerCover(QStringLiteral("ActiveReport45"), 1)
{
    setTitle(QStringLiteral("ارسال كارت هوشمند موتور سيكلت"));
    PageHeader().setHeight(0);
    PageFooter().setHeight(360);
    // Takes no letter number, so this letter has no Field31 and leaves askBeforeData alone. One
    // line of text follows the count, ending at 2552 inside the 2640.
    Section& head = addLetterHead(2640, false);
    // Ends at 142 + 6661 = 6803, where the count begins, so count and wording read as one
    // sentence.
    head.addLabel(QStringLiteral("Label10"), 142, 2268, 6661, 284,
                  QStringLiteral(".فقره کارت هوشمند موتور سيكلت وارک به شرح زير ارسال ميگردد"))
        .setFont(11);
    Section& headings = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"));
    headings.setHeight(585);
    Detail().setHeight(435);
    addTable(headings, 75, kRight, 435,
             {
                 {QStringLiteral("رديف"), "Field25", {}, 700},
                 {QStringLiteral("بارنامه"), "Field9", "barname", 1400},
                 {QStringLiteral("شماره موتور"), "Field10", "motor_no", 2400},
                 {QStringLiteral("شماره شاسي"), "Field11", "cover_no", 2800},
                 {QStringLiteral("پلاك"), "Field12", "pelak", 3400},
             }, kFirstHeading);
    splitPlate(QStringLiteral("Field12"), QStringLiteral("Field13"), 435);
    // The address lines end at 3260 + 280 = 3540, exactly the footer's height, so lowering them
    // means raising the first number as well.
    addClosing(3540, 992, 1417, 3260);
}

VELMAR_REPORT(ActiveReport9);
VELMAR_REPORT(ActiveReport15);
VELMAR_REPORT(ActiveReport33);
VELMAR_REPORT(ActiveReport44);
VELMAR_REPORT(ActiveReport45);

} // namespace management
