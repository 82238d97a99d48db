/*
 * Lays out and fills two dealer reports. ActiveReport50 is a one-page letter whose text all sits
 * in the page header: the constructor places empty labels, and the start asks five questions,
 * looks the dealer up and writes the answers into those labels. ActiveReport51 is a landscape list
 * grouped by dealer: its start asks for a dealer code, followUpSql builds the query and
 * openWithToday loads it into the bound columns. Names such as "Label21" are what joins a
 * constructor to its start, so one changed there must change here too.
 */
#include "reports/management/dealer_letters.h"
#include "masterdata/dealers.h"
#include "shell/logo.h"
#include "shell/particulars.h"

#include "platform/core/failure.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"

namespace management {

namespace {
constexpr double kA5Right = 7790; // A5 portrait within the default margins
// The letter's places filled from the answers and the dealer's row.
const char* const kFilled[] = {"Label21", "Label22", "Label24", "Label25", "Label27", "Label28", "Label30"};
} // namespace

// ---- request letter ---------------------------------------------------------------------

ActiveReport50::ActiveReport50() : ManagementReport(QStringLiteral("ActiveReport50"))
{
    setTitle(QStringLiteral("نامه ارسال اسناد مالكيت"));
    setCounterFields({}, {});
    setDateField(QStringLiteral("Field1"));
    pageSettings().paperSize = PaperA5;
    // Detail takes no height because the whole letter stands in the page header. The header's 9800
    // must also cover the three foot lines, the last of which ends at 9060 + 330 = 9390.
    Detail().setHeight(0);
    Section& ph = PageHeader();
    ph.setHeight(9800);
    const double r = kA5Right;
    // Returns the label so that a caller can go on to align it. Bold is the default; the sentence
    // of the body and the places filled at the start pass false.
    auto text = [&ph](const char* name, double left, double top, double width, const QString& caption, bool bold = true) {
        return &ph.addLabel(QString::fromLatin1(name), left, top, width, 330, caption).setFont(11, bold);
    };
    ph.addPicture(QStringLiteral("Image1"), r - 1500, 0, 1500, 750,
                  shell::logoPicture(QSize(100, 50), QRect(0, 0, 100, 50)).toImage());
    ph.addLabel(QStringLiteral("Label1"), 1000, 100, r - 2600, 450).setFont(14, true).setAlignment(Align::Center);
    ph.addLabel(QStringLiteral("Label2"), 1000, 550, r - 2600, 330, QStringLiteral("با مسئوليت محدود")).setAlignment(Align::Center);
    ph.addShape(QStringLiteral("Shape1"), 0, 1000, r, 7300);
    text("Label3", 0, 1150, r, QStringLiteral("بنام خدا"))->setAlignment(Align::Center);
    text("Label4", r - 2800, 1700, 2700, QStringLiteral(":جـنــــــــــــاب آقـــــــــاي"));
    // A filled place abuts the caption at its right: Label21 ends at r - 5000 + 2200 = r - 2800,
    // exactly where Label4 begins. Widening one means moving the other.
    text("Label21", r - 5000, 1700, 2200, {}, false);
    text("Label5", 2100, 1700, 700, QStringLiteral(":شماره"));
    text("Label30", 1000, 1700, 1100, {}, false);
    text("Label24", 100, 1700, 900, {}, false);
    text("Label6", r - 2000, 2150, 1900, QStringLiteral(":نمايندگي شهرستان"));
    text("Label22", r - 4300, 2150, 2300, {}, false);
    text("Label7", 2100, 2150, 700, QStringLiteral(":تاريخ"));
    ph.addField(QStringLiteral("Field1"), 100, 2150, 2000, 330).setFont(11);
    text("Label8", r - 2000, 2800, 1900, QStringLiteral("با سلام"));
    // The sentence is pieced together from right to left: Label9 and Label25 on the first line,
    // Label10, Label27 and Label11 on the second, Label28 and Label12 on the third. With r = 7790,
    // Label25 runs from 100 to 5190, where Label9 begins.
    text("Label9", r - 2600, 3400, 2500, QStringLiteral("احتراما بدينوسيله تعداد"), false);
    text("Label25", 100, 3400, r - 2700, {}, false);
    text("Label10", r - 3200, 3900, 3100, QStringLiteral("موتور سيكلت طبق درخواست شماره"), false);
    text("Label27", 1400, 3900, r - 4600, {}, false);
    text("Label11", 100, 3900, 1200, QStringLiteral("مورخ"), false);
    text("Label28", r - 1800, 4400, 1700, {}, false);
    text("Label12", 100, 4400, r - 1900, QStringLiteral(".آن نمايندگي محترم به پيوست تقديم ميگردد"), false);
    text("Label13", 300, 5700, 2800, QStringLiteral("با تقديم احترام"))->setAlignment(Align::Center);
    // The signatory and the three lines under the frame (head office, telephone and fax, factory)
    // are the installation's particulars, filled at the start.
    text("Label14", 300, 6200, 2800, {})->setAlignment(Align::Center);
    // Makes Label15, Label16 and Label17 at 8400, 8730 and 9060, below the frame, which ends at
    // 1000 + 7300 = 8300.
    for (int i = 0; i < 3; ++i)
        ph.addLabel(QStringLiteral("Label%1").arg(15 + i), 0, 8400 + i * 330, r, 330).setFont(9).setAlignment(Align::Center);
}

void ActiveReport50::ActiveReport_ReportStart()
{
    setCompanyTitle();
    setPrintDate();
    fillLetterFoot(QStringLiteral("Label14"), QStringLiteral("Label15"), QStringLiteral("Label16"));
    // fillLetterFoot covers the signatory, address and telephone lines only, so the third foot
    // line is filled here.
    label(QStringLiteral("Label17")).setCaption(shell::particular(QStringLiteral("factory_line")));
    pageSettings().orientation = 1;
    // Each run fills the letter from its own answers only.
    for (const char* name : kFilled)
        label(QString::fromLatin1(name)).setCaption({});
    // All five answers are asked for before the code is checked. If the look-up fails, the start
    // ends with the seven places still blank, and the other four answers are not printed.
    RequestLetterAnswers a;
    a.dealer = tk::inputBox(QStringLiteral("لطفا كد نماينده را وارد نمائيد"), QStringLiteral("ورود كد نماينده"));
    a.count = tk::inputBox(QStringLiteral("تعداد:"));
    a.requestNo = tk::inputBox(QStringLiteral("شماره درخواست:"));
    a.requestDate = tk::inputBox(QStringLiteral("تاريخ درخواست:"));
    a.letterNo = tk::inputBox(QStringLiteral("شماره نامه:"));
    // The dealer is looked up through the side connection, where the letter's office reads it.
    // A look-up that cannot run is told as what it is, not as an unknown code.
    QString name, ecCode;
    if (!tk::foundOrRefused(
            [&] {
                // The recordset lives only within this step, so both values are copied into the
                // outer strings before it goes. Only the row it opens on is read, and an empty
                // result returns false, the case the message below is worded for.
                platform::data::Recordset rs;
                rs.Open(masterdata::dealers::byCode(a.dealer), shell::Mdb_Conn());
                if (rs.Eof())
                    return false;
                name = rs.Fields(QStringLiteral("Kandid_Name")).Value().toString();
                ecCode = rs.Fields(QStringLiteral("ec_code")).Value().toString();
                return true;
            },
            QStringLiteral("كد نماينده نامعتبر است")))
        return;
    label(QStringLiteral("Label21")).setCaption(name);
    label(QStringLiteral("Label22")).setCaption(ecCode);
    // The code and its hyphen stand in the cell directly left of the letter number: dealer 12 and
    // letter 345 give "12-" beside "345".
    label(QStringLiteral("Label24")).setCaption(a.dealer + QStringLiteral("-"));
    label(QStringLiteral("Label25")).setCaption(a.count + QStringLiteral("     ") + QStringLiteral("سري سند مالكيت"));
    label(QStringLiteral("Label27")).setCaption(a.requestNo);
    label(QStringLiteral("Label28")).setCaption(a.requestDate);
    label(QStringLiteral("Label30")).setCaption(a.letterNo);
}

void ActiveReport50::ActiveReport_ToolbarClick(const Tool&) {}

// ---- dealer follow-up -------------------------------------------------------------------

ActiveReport51::ActiveReport51() : ManagementReport(QStringLiteral("ActiveReport51"))
{
    // numberRowsPerGroup is not called here, so the end of a dealer's group does not set Field9
    // back to "0".
    setCounterFields(QStringLiteral("Field8"), QStringLiteral("Field9"));
    pageSettings().orientation = 2;
    constexpr double right = 16214;
    PageHeader().setHeight(1100);
    addPageTitles(right, QStringLiteral("گزارش مشخصات موتورسيكلت"), 4961);
    // The group breaks when kandid_code changes, so followUpSql has to sort by that column first;
    // otherwise one dealer's rows would be split over several groups and pages.
    Section& dealer = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("kandid_code"));
    dealer.setHeight(850).setNewPage(NewPage::Before);
    // captioned hands back the code's field, and its left edge becomes the right edge of the
    // dealer's name, which is 4000 wide.
    const double x = captioned(dealer, right, 0, 400, QStringLiteral("Label20"), QStringLiteral("نماينده"), 1000,
                               QStringLiteral("Field15"), QStringLiteral("kandid_code"), 1000).left;
    dealer.addField(QStringLiteral("Field21"), x - 4000, 0, 4000, 400, QStringLiteral("kandid_name")).setFont(10);
    Detail().setHeight(400);
    // The widths add up to 15900 of the 16214 available, so a further column wider than 314 has to
    // take its room from the others. Field9 is bound to no column because it holds the row number.
    addTable(dealer, 420, right, 425,
             {
                 {QStringLiteral("رديف"), "Field9", {}, 700},
                 {QStringLiteral("شماره موتور"), "Field2", "motor_no", 1900},
                 {QStringLiteral("شماره بدنه"), "Field3", "cover_no", 2100},
                 {QStringLiteral("سند"), "Field4", "Doc_No", 1000},
                 {QStringLiteral("پلاك"), "Field5", "pelak", 1200},
                 {QStringLiteral("سريال"), "Field6", "pelak_serial", 1200},
                 {QStringLiteral("خريدار"), "Field10", "buy_name", 2600, Align::Right},
                 {QStringLiteral("تاريخ تكميل"), "Field11", "completed_date_sanad", 1300},
                 {QStringLiteral("ارسال كارت"), "Field12", "completed_date", 1300},
                 {QStringLiteral("دريافت بيمه"), "Field13", "bime_date", 1300},
                 {QStringLiteral("دريافت كارت"), "Field14", "recive_date", 1300},
             },
             30);
    GroupFooter(1).setHeight(300);
}

QString ActiveReport51::followUpSql(const QString& dealer)
{
    // daily_make is the kept side of every join: right of the RIGHT JOIN, left of the LEFT JOINs
    // after it. A motorcycle with no insurance, card or sale row therefore still appears, with
    // those cells empty. Two matching rows in a joined table would list the same motorcycle twice.
    const QString select = QStringLiteral(
        "SELECT daily_make.doc_no, daily_make.pelak, daily_make.pelak_serial, daily_make.cover_no, daily_make.motor_no, "
        "buy_daily_Q.Buy_Name, buy_daily_Q.kandid_code, kandid.kandid_name, bime.bime_date, Buy.completed_date, "
        "Buy.completed_date_sanad, Garanty.recive_date FROM (((bime RIGHT JOIN daily_make ON bime.doc_no = "
        "daily_make.doc_no) LEFT JOIN (buy_daily_Q LEFT JOIN kandid ON buy_daily_Q.kandid_code = kandid.kandid_code) ON "
        "daily_make.doc_no = buy_daily_Q.doc_no) LEFT JOIN Garanty ON daily_make.doc_no = Garanty.doc_no) LEFT JOIN Buy "
        "ON daily_make.doc_no = Buy.Doc_No");
    // A document's motorcycles in the order they were entered, on either store.
    const QString order = QStringLiteral(" ORDER BY buy_daily_Q.kandid_code, daily_make.doc_no, daily_make.rowid");
    if (dealer.isEmpty())
        return select + order;
    // Naming a dealer also drops the motorcycles without a buy_daily_Q row, since their
    // kandid_code is null and equals no code. The unfiltered text above keeps them.
    return select + QStringLiteral(" Where buy_daily_Q.kandid_code=") + sqlText(dealer) + order;
}

void ActiveReport51::ActiveReport_ReportStart()
{
    // An empty answer is a valid choice: followUpSql then leaves out the condition and lists every
    // dealer.
    const QString dealer = tk::inputBox(QStringLiteral("براي گرفتن اطلاعات يك نماينده كد آن را وارد نمائيد"),
                                        QStringLiteral("فيلتر گزارش"), QString());
    openWithToday(followUpSql(dealer));
}

VELMAR_REPORT(ActiveReport50);
VELMAR_REPORT(ActiveReport51);

} // namespace management
