#include "reports/filters/report_filter.h"
#include "reports/filters/filter_layout.h"

#include "platform/core/vb.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/list_reads.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>

namespace filters {

using namespace platform::toolkit;

namespace {

// Columns of Filter behind Text1 to Text10, as the window writes and reads them.
const std::array<QString, 10> kColumns = {
    QStringLiteral("date1"),   QStringLiteral("date2"),  QStringLiteral("kandid1"), QStringLiteral("kandid2"),
    QStringLiteral("order1"),  QStringLiteral("order2"), QStringLiteral("pro1"),    QStringLiteral("pro2"),
    QStringLiteral("Bar1"),    QStringLiteral("bar2"),
};
const QStringList kOpenBounds = {
    kLowDate,           kHighDate,          QStringLiteral("0000"), QStringLiteral("9999"), QStringLiteral("0000"),
    QStringLiteral("9999"), QStringLiteral("0"), QStringLiteral("9999"), QStringLiteral("0000"), QStringLiteral("9999"),
};
const QStringList kCaptions = {
    QStringLiteral("از تاريخ"),   QStringLiteral("تا تاريخ"), QStringLiteral("از نماينده"), QStringLiteral("تا نماينده"),
    QStringLiteral("از سفارش"),   QStringLiteral("تا سفارش"), QStringLiteral("از كالا"),    QStringLiteral("تا كالا"),
    QStringLiteral("از بارنامه"), QStringLiteral("تا بارنامه"),
};

using Fields = QList<std::pair<QString, int>>; // field := box number 1 to 10

// The printed date range that most reports take from the boxes.
const Fields kDates = {{QStringLiteral("Field9"), 1}, {QStringLiteral("Field10"), 2}};

// What the button "گزارش" opens for the report codes: the report's number and the fields it
// sets from the boxes. Code 25 asks which report first (buyerReport).
struct CodeEntry {
    QList<int> codes;
    int report;
    Fields fields;
};
const CodeEntry kCodes[] = {
    {{1}, 3, {}},
    {{2}, 4, {}},
    {{3, 345}, 13, {}},
    {{6}, 12, {}},
    {{7, 129}, 1, {}},
    {{300}, 29, {}},
    {{310}, 53, kDates},
    {{311}, 65, kDates},
    {{330}, 62, kDates},
    {{327}, 63, kDates},
    {{33, 35}, 11, {}},
    {{28}, 18, {}},
    {{31, 301, 302, 303, 304, 305}, 25, {}},
    {{34}, 19, kDates},
    {{340}, 56, kDates},
    {{341}, 57, kDates},
    {{342}, 58, kDates},
    {{343}, 59, kDates},
    {{344}, 60, kDates},
    {{356}, 61, kDates},
    {{388}, 64, kDates},
    {{810},
     20,
     {{QStringLiteral("Field9"), 1},
      {QStringLiteral("Field10"), 2},
      {QStringLiteral("Field11"), 7},
      {QStringLiteral("Field12"), 8},
      {QStringLiteral("Field13"), 9},
      {QStringLiteral("Field14"), 10},
      {QStringLiteral("Field15"), 3},
      {QStringLiteral("Field16"), 4}}},
};

// The ranges the Access-file filter window handed to the permit, while it stays open and until
// the report filter window prints a permit of its own.
std::optional<PermitBounds>& handedPermit()
{
    static std::optional<PermitBounds> bounds;
    return bounds;
}

// Empty boxes take their open bounds; then Filter takes the boxes, Text1 into date1 and on.
void storeBoxes(platform::data::Recordset& rs, std::span<QLineEdit* const> boxes, const QStringList& open, int times)
{
    openEmptyBoxes({boxes.begin(), boxes.end()}, open);
    Assignments values;
    for (size_t i = 0; i < boxes.size(); ++i)
        values.push_back({kColumns[i], filters::boxText(boxes[i])});
    // The clerk asked for the report: a failure from here on is the report's.
    const platform::toolkit::SavesOfAStep step;
    writeFilter(rs, values, times);
}

} // namespace

std::optional<Opening> buyerReport(const QString& answer)
{
    static const struct {
        const char* report;
        const char* sql;
    } kinds[] = {
        {"ActiveReport9", " SELECT * FROM Sanad_Buy_Q ORDER BY Doc_No"},
        {"ActiveReport9", " SELECT * FROM Sanad_Buy_Q where buy_name<>'0  0' ORDER BY Doc_No"},
        {"ActiveReport9", " SELECT * FROM Sanad_Buy_Q where buy_name='0  0'  ORDER BY Doc_No"},
        {"ActiveReport15", " SELECT * FROM Sanad_trans_Q ORDER BY Doc_No"},
        {"ActiveReport33", " SELECT * FROM Sanad_trans2_Q ORDER BY Doc_No"},
        {"ActiveReport33", " SELECT * FROM Sanad_trans2_full_Q ORDER BY Doc_No"},
        {"ActiveReport44", " SELECT * FROM Sanad_trans_Q ORDER BY recive_date,Doc_No"},
        {"ActiveReport45", " SELECT * FROM garanti2_Q where sharp_card= 1  ORDER BY kandid_code,barname"},
    };
    // The answer is a number: "01" and " 1" are 1; 8 is not offered by the question and works.
    const QString number = vb::asciiDigits(answer);
    const double n = vb::IsNumeric(number) ? vb::Trim(number).toDouble() : 0;
    if (n != std::trunc(n) || n < 1 || n > std::size(kinds))
        return std::nullopt;
    const auto& kind = kinds[int(n) - 1];
    Opening o{QString::fromLatin1(kind.report), {}, {}, QString::fromLatin1(kind.sql), {}};
    if (n == 4) { // the identity cards letter names the buyer
        o.labels = {{QStringLiteral("Label55"), QStringLiteral("فقره كارت شناسائي ")},
                    {QStringLiteral("Label46"), QStringLiteral("خريدار")},
                    {QStringLiteral("Label51"), QStringLiteral("نام پدر")},
                    {QStringLiteral("Label52"), QStringLiteral("ش شناسنامه")}};
        o.bindings = {{QStringLiteral("Field16"), QStringLiteral("Buy_name")},
                      {QStringLiteral("Field17"), QStringLiteral("Buy_father")},
                      {QStringLiteral("Field19"), QStringLiteral("Buy_ID_No")}};
    }
    return o;
}

QString shell::Bounds::*boxBound(int n)
{
    using B = shell::Bounds;
    static QString B::*const boxes[] = {&B::date1,  &B::date2, &B::kandid1, &B::kandid2, &B::order1,
                                        &B::order2, &B::pro1,  &B::pro2,    &B::bar1,    &B::bar2};
    return boxes[n - 1];
}

std::optional<Opening> openingFor(int code, const ReportBounds& bounds)
{
    if (code == 25)
        return buyerReport(inputBox(kBuyerReportPrompt, kBuyerReportTitle, QString()));
    for (const CodeEntry& e : kCodes) {
        if (!e.codes.contains(code))
            continue;
        Opening o{QStringLiteral("ActiveReport%1").arg(e.report), {}, {}, {}, {}};
        for (const auto& [field, box] : e.fields)
            o.fields.push_back({field, bounds.*boxBound(box)});
        return o;
    }
    return std::nullopt;
}

ReportBounds ReportFilterReader::read() const { return forms::get<Form19>().bounds(); }

std::optional<PermitBounds> handedPermitBounds() { return handedPermit(); }

PermitBounds PermitReader::read() const
{
    if (handedPermit())
        return *handedPermit();
    return ReportFilterReader().read();
}

// ---- Form19 ----

void Form19::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("فيلتر گزارشگيري"));
    setClientTwips(6240, 4560);
    setFont(uiFont(8.25));
    c_.Label11 = control<QLabel>(body, QStringLiteral("Label11"));
    c_.Label11->setFont(uiFont(9.75, true));
    c_.Label11->setAlignment(Qt::AlignCenter);
    place(c_.Label11, 120, 120, 6000, 375);

    rangeRows(body, c_.Text, kCaptions, 2, 600);

    c_.Check1 = control<QCheckBox>(body, QStringLiteral("Check1"));
    c_.Check1->setText(QStringLiteral("بدون مجوز فروش"));
    setCheckValue(c_.Check1, 1);
    c_.Check1->setVisible(false);
    place(c_.Check1, 3300, 3060, 2580, 315);

    c_.Command1 = filterButton(body, QStringLiteral("Command1"), QStringLiteral("گزارش"), 3600, 3600);
    c_.Command2 = filterButton(body, QStringLiteral("Command2"), QStringLiteral("خروج"), 960, 3600);

    for (int i = 0; i < 10; ++i) {
        QWidget* next = i < 9 ? static_cast<QWidget*>(c_.Text[size_t(i + 1)]) : c_.Command1;
        onKeyPress(c_.Text[size_t(i)], [next](int& k) { shell::Enter_Select(k, next); });
    }
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClose(c_.Command2, this);
}

void Form19::Form_Load()
{
    cancelAndClose(Rs1);
    silent({[this] { prepareSkippingFailures(Rs1, shell::Mdb_Conn()); }});
    setKeyPreview(true);
    setEscUnloads(true);
}

void Form19::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    // Centred across the main window; the top stays where it is.
    if (QMdiSubWindow* f = frame(); f && f->mdiArea())
        f->move((f->mdiArea()->window()->width() - f->width()) / 2, f->y());
}

void Form19::Form_Activate()
{
    cancelAndClose(Rs1);
    // Bounds that could not be read are told, and read at the clerk's next action into the boxes
    // still empty: the report never takes open bounds for the ones stored.
    readListOrTell(c_.Text[0], [this] { showBounds(false); }, [this] {
        cancelAndClose(Rs1);
        showBounds(true);
    });
    shell::Enter_Select(13, c_.Text[0]);
}

void Form19::showBounds(bool intoEmpty)
{
    Rs1.Open(shell::filter_row::kSql);
    for (size_t i = 0; i < c_.Text.size(); ++i)
        if (!intoEmpty || nothingTyped(c_.Text[i]))
            attempt([this, i] { setBoxText(c_.Text[i], textOrThrow(Rs1, kColumns[i])); });
}

QString Form19::boxText(int n) const { return filters::boxText(c_.Text[size_t(n - 1)]); }

ReportBounds Form19::bounds() const
{
    ReportBounds b;
    for (int n = 1; n <= 10; ++n)
        b.*boxBound(n) = boxText(n);
    b.withoutPermit = checkValue(c_.Check1) == 1;
    return b;
}

void Form19::Command1_Click()
{
    if (!datesWhole(c_.Text))
        return;
    storeBoxes(Rs1, c_.Text, kOpenBounds, 3);

    // The code is the one standing now: another window may have stored its own since.
    std::optional<Opening> opening;
    attempt([&] { opening = openingFor(shell::Report_Code, bounds()); });
    if (!opening)
        return;
    // The permit prints this window's boxes again, whatever the other filter window handed over.
    if (opening->report == QLatin1String("ActiveReport1"))
        handedPermit().reset();
    openReport(*opening);
}

// ---- Form21 ----

Form21::~Form21() { handedPermit().reset(); }

void Form21::Form_Unload(int& Cancel)
{
    Form::Form_Unload(Cancel);
    if (!Cancel)
        handedPermit().reset();
}

void Form21::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("Form21"));
    setClientTwips(6240, 3000);
    setFont(uiFont(8.25));
    rangeRows(body, c_.Text, kCaptions.first(8), 2, 240);
    c_.Command1 = filterButton(body, QStringLiteral("Command1"), QStringLiteral("گزارش"), 3600, 2280);
    c_.Command2 = filterButton(body, QStringLiteral("Command2"), QStringLiteral("خروج"), 960, 2280);
    onClick(c_.Command1, [this] { Command1_Click(); });
    onClose(c_.Command2, this);
}

void Form21::Form_Load()
{
    silent({[this] { prepareSkippingFailures(Rs1, shell::Mdb_Conn()); }});
    setKeyPreview(true);
    setEscUnloads(true);
}

QString Form21::boxText(int n) const { return filters::boxText(c_.Text[size_t(n - 1)]); }

void Form21::Command1_Click()
{
    // The lower product bound is "0000" here.
    QStringList open = kOpenBounds.first(8);
    open[6] = QStringLiteral("0000");
    storeBoxes(Rs1, c_.Text, open, 1);
    // The permit prints the ranges typed here, not those of the report filter window.
    handedPermit() = PermitBounds{boxText(1), boxText(2), boxText(3), boxText(4), boxText(5), boxText(6)};
    openReport({QStringLiteral("ActiveReport1"), {}, {}, {}, {}});
}

VELMAR_FORM(Form19);
VELMAR_FORM(Form21);

} // namespace filters
