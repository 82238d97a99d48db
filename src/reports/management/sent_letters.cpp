/*
 * Builds the dispatch letters: one per dealer and step date, listing the buyers' rows, with their
 * count set into the sentence. The constructors lay out head, table and hand-over block once; each
 * report start asks for the two names and opens the rows. ActiveReport25 picks its step by the
 * menu's code, ActiveReport29 has one fixed step. Both share step_: the layout takes its date
 * column from it, and GroupHeader2_Format counts by it. So step_ and the title must be set before
 * addLetterHead runs, and addLetterHead must run before addHandOver.
 */
#include "reports/management/sent_letters.h"

#include "platform/core/failure.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/prompter.h"

namespace management {

namespace {

// Top of the heading row inside the letter head. The letter text starts at 1450 and is 800 high,
// so it ends at 2250, just above this.
constexpr double kHeadRows = 2300;

// The outer joins all keep Buy's side: a buyer with no matching order, dealer or product row still
// comes through, with NULL in those columns.
const QString kFrom = QStringLiteral(
    " FROM (kandid RIGHT JOIN ((daily_make RIGHT JOIN Buy ON daily_make.doc_no = Buy.Doc_No) LEFT JOIN Orderr ON "
    "daily_make.order_no = Orderr.order_no) ON kandid.kandid_code = Orderr.kandid_code) LEFT JOIN Produce ON "
    "daily_make.pro_code = Produce.pro_code");

// The texts are written for the ownership-document step; other steps name their own columns.
QString forStep(QString text, const LetterStep& step)
{
    // For code 302, Buy.completed_sanad= 1 turns into Buy.kart_kandid= 1. QString::replace does
    // not rescan what it has inserted, so completed_sanad_empty, which contains the old name, is
    // not extended twice.
    return text.replace(QStringLiteral("completed_date_sanad"), step.dateColumn)
        .replace(QStringLiteral("completed_sanad"), step.flag);
}

// The buyers of one dealer and date by their document, the buyers' key, on either store (the
// rows are the buyers': the joins keep every buyer; the files read a bracketed join as a
// subquery, which hides the buyer's rowid).
const QString kByBuyer = QStringLiteral(",Buy.Doc_No");

const QString kGreeting = QStringLiteral("با سلام به پيوست");
// Room for the count: placeInGaps sets Field21 here, so the sentence has to keep this long run of
// spaces.
const QString kBlankRun = QString(16, QLatin1Char(' '));
QString letter(const QString& rest) { return kGreeting + kBlankRun + rest; }
const QString kTail = QStringLiteral(
    " به حضورتان ارسال گرديد. لطفا پس از بررسي و مطابقت وجود هرگونه مغايرت اين سازمان را مطلع سازيد و رسيد آن را به اين "
    "كارخانه اعلام نمائيد");

const QString kDealer = QStringLiteral("جناب آقاي");

// The first column of the first row of `sql` on the main store as text; `fallback` when the
// statement finds no row or fails.
QString firstValue(const QString& sql, const QString& fallback)
{
    try {
        platform::data::Recordset rs;
        rs.Open(sql, shell::Sql_Conn());
        if (rs.Eof())
            return fallback;
        const QVariant v = rs.Fields(0).Value();
        return v.isNull() ? fallback : v.toString();
    } catch (const platform::Failure&) {
        return fallback;
    }
}

// The letters go to the dealers of the filter's range.
QString dealers(const Bounds& b)
{
    return textRange(QStringLiteral("Orderr.kandid_code"), b.kandid1, b.kandid2, Spelling::Tight);
}

} // namespace

SentLetter::SentLetter(const QString& name) : ManagementReport(name) {}

// Both labels belong to the hand-over block, so addHandOver must have run before; the constructors
// see to that.
void SentLetter::askNames()
{
    const QString deliverer =
        tk::inputBox(QStringLiteral("لطفا نام تحويل دهنده را وارد نمائيد"), QStringLiteral("تحويل دهنده"));
    const QString receiver =
        tk::inputBox(QStringLiteral("لطفا نام تحويل گيرنده را وارد نمائيد"), QStringLiteral("تحويل گيرنده"));
    label(QStringLiteral("Label32")).setCaption(deliverer);
    label(QStringLiteral("Label34")).setCaption(receiver);
}

// Adds a flat outer group per dealer and, inside it, the visible letter head. The inner group gets
// no key here because its date column depends on the step: ActiveReport29 sets the key on the
// returned section, ActiveReport25 at each start.
Section& SentLetter::addLetterHead(const QList<Column>& columns)
{
    PageHeader().setHeight(0);
    Section& dealer = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("kandid_code"));
    dealer.setHeight(0);
    Section& head = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"));
    head.setHeight(kHeadRows + kRow);
    const double mid = kRight / 2;
    head.addLabel(QStringLiteral("Label1"), mid - 2800, 0, 5600, 450).setFont(14, true).setAlignment(Align::Center);
    head.addLabel(QStringLiteral("Label2"), mid - 2800, 450, 5600, 425, title()).setFont(12, true).setAlignment(Align::Center);
    captioned(head, 2900, 60, 330, QStringLiteral("Label3"), QStringLiteral(":تاريخ گزارش"), 1300, QStringLiteral("Field7"), {}, 1500);
    captioned(head, 2900, 450, 330, QStringLiteral("Label4"), QStringLiteral(":صفحه"), 1300, QStringLiteral("Field8"), {}, 1500);
    head.addLabel(QStringLiteral("Label26"), kRight - 3200, 1000, 3200, 400, kDealer).setFont(11, true);
    // The dealer's code lies over the left 1800 of Label26's 3200 units, so it has to be hidden
    // when Label26 carries an addressee's name instead.
    head.addField(QStringLiteral("Field16"), kRight - 3200, 1000, 1800, 400, QStringLiteral("kandid_code")).setFont(11);
    head.addField(QStringLiteral("Field17"), kRight - 3200 - 3600, 1000, 3600, 400, QStringLiteral("kandid_name")).setFont(11);
    captioned(head, 2900, 1000, 400, QStringLiteral("Label5"), QStringLiteral(":تاريخ تكميل"), 1300, QStringLiteral("Field18"),
              step_.dateColumn, 1500);
    // Unbound and without width: GroupHeader2_Format writes the count, and placeInGaps fits the
    // field into the letter's blank run.
    head.addField(QStringLiteral("Field21"), 0, 1450, 0, 400).setFont(11, true).setAlignment(Align::Center);
    addTable(head, kHeadRows, kRight, kRow, columns, 10);
    return head;
}

// Fills the inner group's footer, so the block closes each letter. Label32 and Label34 stay empty
// for askNames, and the two postal lines start hidden.
void SentLetter::addHandOver()
{
    Section& f = GroupFooter(2);
    f.setHeight(1900);
    f.addLabel(QStringLiteral("Label28"), kRight - 1400, 150, 1400, 400, QStringLiteral(":توضيحات")).setFont(11, true);
    f.addLabel(QStringLiteral("Label29"), kRight - 1400, 700, 1400, 400, QStringLiteral(":تحويل دهنده")).setFont(11, true);
    f.addLabel(QStringLiteral("Label32"), kRight - 1400 - 3000, 700, 3000, 400).setFont(11);
    f.addLabel(QStringLiteral("Label30"), 3000, 700, 1500, 400, QStringLiteral(":تحويل گيرنده")).setFont(11, true);
    f.addLabel(QStringLiteral("Label34"), 0, 700, 3000, 400).setFont(11);
    // The postal-cost lines keep their blank runs for handwriting.
    f.addLabel(QStringLiteral("Label40"), 0, 1150, kRight, 350,
               QStringLiteral("ضمنا از بابت هزينه پستي كارتها مبلغ                             ريال به حساب شماره                                      بانك"))
        .setFont(10)
        .setVisible(false);
    f.addLabel(QStringLiteral("Label41"), 0, 1500, kRight, 350,
               QStringLiteral("به نام                                                                واريز و فيش آنرا به اين كارخانه فكس نمائيد"))
        .setFont(10)
        .setVisible(false);
    GroupFooter(1).setHeight(300);
}

// HAVING pins flag, dealer and date to one value each, so at most one row comes back, with the
// count in the first column, where firstValue reads it. With no matching buyer, GROUP BY gives no
// row at all rather than a zero. The dealer and the date are appended after forStep has run, so a
// value is never rewritten as a column name.
QString SentLetter::countSql(const LetterStep& step, const QString& dealer, const QString& date)
{
    return forStep(QStringLiteral("SELECT Count(Buy.Doc_No) AS CountOfDoc_No, Buy.completed_sanad, Orderr.kandid_code, "
                                  "Buy.completed_date_sanad")
                       + kFrom
                       + QStringLiteral(" GROUP BY Buy.completed_sanad, Orderr.kandid_code, Buy.completed_date_sanad HAVING "
                                        "Buy.completed_sanad= 1 AND Orderr.kandid_code="),
                   step)
           + sqlText(dealer) + forStep(QStringLiteral(" AND Buy.completed_date_sanad="), step) + sqlText(date);
}

// Takes dealer and date from the bound fields of the letter being formatted; Field16 is read even
// when a step with its own addressee hides it. No row, or a failed count, prints as 0.
void SentLetter::GroupHeader2_Format()
{
    // Counted on the main store, where the listed rows come from.
    field(QStringLiteral("Field21"))
        .setText(firstValue(countSql(step_, field(QStringLiteral("Field16")).text(), field(QStringLiteral("Field18")).text()),
                            QStringLiteral("0")));
}

// ---- the six steps --------------------------------------------------------------------------

const QList<LetterStep>& ActiveReport25::steps()
{
    // The first entry's columns are the very names the SQL templates use, so forStep leaves the
    // texts unchanged for it. Codes must stay distinct, as report start applies each entry whose
    // code matches, and each letterLabel must be one the constructor adds. Codes 301, 303 and 305
    // have an addressee; the others go to the dealer.
    static const QList<LetterStep> all{
        {31, "completed_sanad", "completed_date_sanad", QStringLiteral("ليست ارسال اسناد مالكيت"), {}, "Label27", false},
        {301, "completed", "completed_date", QStringLiteral("ليست ارسال اسناد جهت صدور كارت موتور"), QStringLiteral("موسسه رهگشا"),
         "Label35", false},
        {302, "kart_kandid", "kart_kandid_date", QStringLiteral("ليست ارسال كارت موتور"), {}, "Label36", true},
        {303, "kart_bime", "kart_bime_date", QStringLiteral("ليست ارسال اسناد جهت صدور كارت بيمه"), QStringLiteral("شركت بيمه"),
         "Label37", false},
        {304, "bime_kandid", "bime_kandid_date", QStringLiteral("ليست ارسال كارت بيمه"), {}, "Label38", true},
        {305, "kart_oil", "kart_oil_date", QStringLiteral("ليست ارسال اسناد جهت صدور كارت سوخت"), QStringLiteral("اداره پست"),
         "Label39", false},
    };
    return all;
}

ActiveReport25::ActiveReport25() : SentLetter(QStringLiteral("ActiveReport25"))
{
    setTitle(QStringLiteral("ليست ارسال اسناد مالكيت"));
    // A default for the layout: Field18 is bound to this step's date column until a report start
    // chooses another.
    step_ = steps().first();
    Detail().setHeight(kRow);
    addLetterHead({
        {QStringLiteral("رديف"), "Field1", {}, 700},
        {QStringLiteral("شماره سند"), "Field2", "doc_no", 1200},
        {QStringLiteral("خريدار"), "Field3", "buy_name", 2800, Align::Right},
        {QStringLiteral("شماره موتور"), "Field4", "motor_no", 1900},
        {QStringLiteral("شماره بدنه"), "Field5", "cover_no", 2300},
        {QStringLiteral("پلاك"), "Field6", "pelak", 1000},
        {QStringLiteral("سريال پلاك"), "Field9", "pelak_serial", 1300},
    });
    const struct {
        const char* name;
        QString rest;
    } letters[] = {
        {"Label27", QStringLiteral("فقره سند مالكيت راهنمائي و رانندگي مخصوص موتورسيكلت") + kTail},
        {"Label35", QStringLiteral("فقره سند مالكيت جهت صدرو كارت موتورسيكلت") + kTail},
        {"Label36", QStringLiteral("فقره كارت موتورسيكلت") + kTail},
        {"Label37", QStringLiteral("فقره سند مالكيت راهنمائي و رانندگي جهت صدور كارت بيمه") + kTail},
        {"Label38", QStringLiteral("فقره كارت بيمه مخصوص موتورسيكلت") + kTail},
        {"Label39", QStringLiteral("فقره سند مالكيت راهنمائي و رانندگي مخصوص موتورسيكلت جهت صدور كارت سوخت") + kTail},
    };
    // The six texts share one place in the head, so no more than one may be visible at a time.
    for (const auto& l : letters)
        GroupHeader(2).addLabel(QString::fromLatin1(l.name), 0, 1450, kRight, 800, letter(l.rest)).setFont(11);
    addHandOver();
}

// For code 304 the filter reads Buy.bime_kandid= 1, with the range on Buy.bime_kandid_date.
// Ordering by dealer and then date matches the two group levels; without it one letter could break
// into several.
QString ActiveReport25::letterSql(const LetterStep& step, const Bounds& b)
{
    return forStep(QStringLiteral("SELECT Buy.Doc_No, Buy.Buy_Name, Buy.completed_sanad, Buy.completed_date_sanad, "
                                  "daily_make.motor_no, daily_make.cover_no, daily_make.pelak, Orderr.kandid_code, "
                                  "kandid.kandid_name, daily_make.pelak_serial, Produce.pro_name")
                       + kFrom + QStringLiteral(" WHERE Buy.completed_sanad= 1 and "),
                   step)
           + textRange(forStep(QStringLiteral("Buy.completed_date_sanad"), step), b.date1, b.date2, Spelling::Tight)
           + QStringLiteral(" and ") + dealers(b)
           + forStep(QStringLiteral(" order by Orderr.kandid_code,Buy.completed_date_sanad") + kByBuyer, step);
}

void ActiveReport25::ActiveReport_ReportStart()
{
    askNames();
    pageSettings().orientation = 1;
    setCompanyTitle();
    // Each run starts from the letter as designed; the menu's code then chooses the step.
    for (const LetterStep& s : steps())
        label(s.letterLabel).setVisible(false);
    label(QStringLiteral("Label26")).setCaption(kDealer);
    field(QStringLiteral("Field16")).setVisible(true);
    field(QStringLiteral("Field17")).setVisible(true);
    label(QStringLiteral("Label40")).setVisible(false);
    label(QStringLiteral("Label41")).setVisible(false);
    // Cleared so that a code outside the list does not show the rows of the previous run.
    Data1.setRecordSource({});
    for (const LetterStep& s : steps()) {
        if (s.code != shell::Report_Code)
            continue;
        step_ = s;
        setTitle(s.title);
        label(QStringLiteral("Label2")).setCaption(s.title);
        // Group key, Field18 and the query's date order must use the same column, or the count
        // would be taken for something other than the letter's date.
        GroupHeader(2).setGroupKey(s.dateColumn);
        field(QStringLiteral("Field18")).setDataField(s.dateColumn);
        label(s.letterLabel).setVisible(true);
        // One count field serves six texts, so it is fitted again to the gap of the label now
        // shown.
        placeInGaps(s.letterLabel, {QStringLiteral("Field21")});
        // The addressee's name takes the place of the dealer's code and name, but the grouping
        // stays per dealer.
        if (!s.addressee.isEmpty()) {
            field(QStringLiteral("Field16")).setVisible(false);
            field(QStringLiteral("Field17")).setVisible(false);
            label(QStringLiteral("Label26")).setCaption(s.addressee);
        }
        label(QStringLiteral("Label40")).setVisible(s.postalLines);
        label(QStringLiteral("Label41")).setVisible(s.postalLines);
        openDataOrSay(letterSql(s, FilterRowReader().read()));
    }
    setPrintDate();
    resetCounters();
}

// ---- raw documents ---------------------------------------------------------------------------

const LetterStep& ActiveReport29::rawStep()
{
    static const LetterStep step{300, "completed_sanad_empty", "completed_date_sanad_empty",
                                 QStringLiteral("رسيد ارسال اسناد خام"), {}, "Label27", false};
    return step;
}

ActiveReport29::ActiveReport29() : SentLetter(QStringLiteral("ActiveReport29"))
{
    step_ = rawStep();
    setTitle(step_.title);
    Detail().setHeight(kRow);
    Section& head = addLetterHead({
        {QStringLiteral("رديف"), "Field1", {}, 700},
        {QStringLiteral("پلاك"), "Field6", "pelak", 2000},
        {QStringLiteral("سيستم"), "Field2", "pro_name", 2200, Align::Right},
        {QStringLiteral("شماره سند"), "Field3", "doc_no", 1300},
        {QStringLiteral("شماره موتور"), "Field4", "motor_no", 2300},
        {QStringLiteral("شماره بدنه"), "Field5", "cover_no", 2700},
    });
    // The step never changes in this report, so the key is set once here and not at each start.
    head.setGroupKey(step_.dateColumn);
    head.setNewPage(NewPage::Before);
    // The plate's number at the right of its cell, its series at the left.
    splitPlate(QStringLiteral("Field6"), QStringLiteral("Field9"), kRow)
        .setAlignment(Align::Center)
        .verticalAlignment = VAlign::Middle;
    head.addLabel(QStringLiteral("Label27"), 0, 1450, kRight, 800,
                  letter(QStringLiteral("فقره سند اوليه راهنمائي و رانندگي مخصوص موتورسيكلت") + kTail))
        .setFont(11);
    placeInGaps(QStringLiteral("Label27"), {QStringLiteral("Field21")});
    addHandOver();
}

// The column names are written out instead of passing through forStep, so they must agree with
// rawStep(), which the count uses. Dealer, then date, is the order the two groups need.
QString ActiveReport29::receiptSql(const Bounds& b)
{
    return QStringLiteral("SELECT Buy.Doc_No, Buy.Buy_Name, Buy.completed_sanad_empty, Buy.completed_date, daily_make.motor_no, "
                          "daily_make.cover_no, daily_make.pelak, Orderr.kandid_code, kandid.kandid_name, "
                          "daily_make.pelak_serial, Buy.completed_sanad_empty, Buy.completed_date_sanad_empty, Produce.pro_name")
           + kFrom + QStringLiteral(" WHERE Buy.completed_sanad_empty=1 and ")
           + textRange(QStringLiteral("Buy.completed_date_sanad_empty"), b.date1, b.date2, Spelling::Tight) + QStringLiteral(" and ")
           + dealers(b)
           + QStringLiteral(" order by Orderr.kandid_code,Buy.completed_date_sanad_empty") + kByBuyer;
}

void ActiveReport29::ActiveReport_ReportStart()
{
    askNames();
    pageSettings().orientation = 1;
    openWithPrintDate(receiptSql(FilterRowReader().read()));
}

VELMAR_REPORT(ActiveReport25);
VELMAR_REPORT(ActiveReport29);

} // namespace management
