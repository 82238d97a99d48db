/*
 * Lays out and fills the waybill sheet. The constructor fixes the geometry and notes which rules
 * belong to the design column. Each report start reads the filter, sets the bindings that depend
 * on it and on the menu's code, and opens the rows. GroupHeader2_Format then completes each
 * waybill with what the bindings do not give: the receipt sentence, a substitute number and date,
 * and the accessory text. It writes into the page footer too, which works because each waybill
 * starts a new page.
 */
#include "reports/management/waybill_print.h"

#include "platform/core/vb.h"

namespace management {

namespace {
constexpr double kSheetRight = 11197; // the footer's sentences span 425 .. 11197
constexpr double kSheetRow = 380;
// Accessory pairs in a row: yadaki1 to yadaki17, each with its yadaki_amount.
constexpr int kAccessories = 17;
} // namespace

ActiveReport13::ActiveReport13() : ManagementReport(QStringLiteral("ActiveReport13"))
{
    setCounterFields({}, QStringLiteral("Field18"));
    numberRowsPerGroup(2, QStringLiteral("Field18"));
    setTitle(QStringLiteral("بارنامه"));
    auto& ph = PageHeader();
    ph.setHeight(700);
    ph.addLabel(QStringLiteral("Label1"), kSheetRight / 2 - 1500, 100, 3000, 500, QStringLiteral("بارنامه"))
        .setFont(16, true)
        .setAlignment(Align::Center);
    ph.addLabel(QStringLiteral("Label2"), kSheetRight - 4000, 100, 4000, 500).setFont(12, true);

    // The waybill's particulars, a ruled box of five rows.
    Section& bar = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("GroupFooter2"), QStringLiteral("Bar_No"));
    // The height is 5 * 380 + 200 + 380 = 2480: the box takes 2020, and the column headings run
    // from 2080 to 2460.
    bar.setNewPage(NewPage::Before).setHeight(5 * kSheetRow + 200 + kSheetRow);
    bar.addShape(QStringLiteral("Shape1"), 0, 0, kSheetRight, 5 * kSheetRow + 120);
    bar.addLine(QStringLiteral("Line80"), 0, 2 * kSheetRow + 60, kSheetRight, 2 * kSheetRow + 60);
    // Captions take running names from Label20; the eleven pairs reach Label30. Inserting a pair
    // renames those after it.
    int n = 20;
    auto pair = [&](double right, double top, const QString& caption, double cw, const QString& field,
                    const QString& data, double fw) {
        captioned(bar, right, top, 340, QStringLiteral("Label%1").arg(n++), caption, cw, field, data, fw);
    };
    pair(kSheetRight - 100, 40, QStringLiteral(":شماره بارنامه"), 1300, QStringLiteral("Field22"), QStringLiteral("Bar_No"), 1300);
    pair(kSheetRight - 3900, 40, QStringLiteral(":تاريخ بارنامه"), 1300, QStringLiteral("Field23"), QStringLiteral("Bar_Date"), 1300);
    pair(kSheetRight - 7600, 40, QStringLiteral(":نام راننده"), 1100, QStringLiteral("Field24"), QStringLiteral("Driver_Name"), 2400);
    pair(kSheetRight - 100, 40 + kSheetRow, QStringLiteral(":نوع وسيله"), 1300, QStringLiteral("Field26"), QStringLiteral("Trans_Type"), 1300);
    // The vehicle's plate has the room its longest one needs in the row's type.
    pair(kSheetRight - 3900, 40 + kSheetRow, QStringLiteral(":شماره شهرباني"), 1300, QStringLiteral("Field27"), QStringLiteral("Trans_no"), 1800);
    pair(kSheetRight - 7600, 40 + kSheetRow, QStringLiteral(":شماره سفارش"), 1300, QStringLiteral("Field28"), QStringLiteral("order_no"), 900);
    // Sits left of the order number: that pair starts at 11197 - 7600 = 3597, and its widths of
    // 1300 and 900 leave 1397, while this field ends at 1350.
    bar.addField(QStringLiteral("Field29"), 100, 40 + kSheetRow, 1250, kSheetRow, QStringLiteral("order_date"));
    pair(kSheetRight - 100, 100 + 2 * kSheetRow, QStringLiteral(":نمايندگي"), 1100, QStringLiteral("Field31"), QStringLiteral("kandid_code"), 800);
    bar.addField(QStringLiteral("Field25"), kSheetRight - 5000, 100 + 2 * kSheetRow, 3000, kSheetRow, QStringLiteral("kandid_name"));
    pair(kSheetRight - 5300, 100 + 2 * kSheetRow, QStringLiteral(":نام فروشگاه"), 1200, QStringLiteral("Field32"), QStringLiteral("Market"), 3500);
    pair(kSheetRight - 100, 100 + 3 * kSheetRow, QStringLiteral(":شهرستان"), 1100, QStringLiteral("Field33"), QStringLiteral("City"), 2500);
    pair(kSheetRight - 5300, 100 + 3 * kSheetRow, QStringLiteral(":تلفن"), 1200, QStringLiteral("Field34"), QStringLiteral("Tel"), 2500);
    pair(kSheetRight - 100, 100 + 4 * kSheetRow, QStringLiteral(":آدرس"), 1100, QStringLiteral("Field35"), QStringLiteral("Address"), 9800);
    const QList<Column> columns{
        {QStringLiteral("رديف"), "Field18", {}, 600},
        {QStringLiteral("سيستم"), "Field38", "pro_name", 1700, Align::Right},
        {QStringLiteral("طرح"), "Field30", "design_name", 1300, Align::Right},
        {QStringLiteral("رنگ"), "Field40", "color_name", 1200, Align::Right},
        {QStringLiteral("پلاک"), "Field41", "pelak", 1000},
        {QStringLiteral("کد"), "Field42", "pelak_serial", 1000},
        {QStringLiteral("شماره موتور"), "Field43", "Motor_No", 2100},
        {QStringLiteral("شماره بدنه"), "Field44", "Cover_No", 2100},
    };
    addTable(bar, 5 * kSheetRow + 180, kSheetRight, kSheetRow, columns, 45);
    Detail().setHeight(kSheetRow);
    // The rules at the system column's left edge, hidden with the design column.
    const double edge = kSheetRight - 600 - 1700;
    // Picks the upright lines, those with both ends at the edge, and keeps their names for report
    // start to look up. It has to come after addTable, which sets up the table.
    for (Section* s : {&bar, &Detail()})
        for (const auto& c : s->controls())
            if (auto* l = dynamic_cast<Line*>(c.get()); l && l->x1 == edge && l->x2 == edge)
                designRules_ << l->name();
    // Index 1 because it is the first group added, although its name ends in 2.
    GroupFooter(1).setHeight(60);
    GroupFooter(1).addLine(QStringLiteral("Line81"), kSheetRight - tableWidth(columns), 0, kSheetRight, 0);

    // The footer on every page.
    auto& pf = PageFooter();
    pf.setHeight(3600);
    pf.addShape(QStringLiteral("Shape2"), 0, 0, kSheetRight, 3550);
    pf.addLabel(QStringLiteral("Label50"), kSheetRight - 3000, 40, 2900, 340, QStringLiteral("شرح لوازم جانبي ارسال شده")).setFont(10, true);
    pf.addLabel(QStringLiteral("Label51"), 200, 40, kSheetRight - 3300, 340,
                QStringLiteral("توجه:باطري،دزدگير و ساير قطعات برقي شامل گارانتي نميباشد"))
        .setFont(10, true);
    // Unbound; GroupHeader2_Format writes it. It may not grow, because it ends at 400 + 600 = 1000
    // and the next sentence starts at 1050.
    auto& acc = pf.addField(QStringLiteral("Field39"), 100, 400, kSheetRight - 200, 600);
    acc.canGrow = false;
    // The counts and the freight print in the blank runs of their sentences, placed where the
    // runs fall in the printing font. The sentences read right to left: a period ends them.
    pf.addLabel(QStringLiteral("Label52"), 425, 1050, 10772, 340,
                QStringLiteral("احتراما بدينوسيله تعداد                كارت موتور سيكلت               سند                كارت بيمه و                كارت گارانتي ارسال ميگردد"));
    QStringList counts;
    // The order matters: it follows the four blank runs of Label52, which are motorcycle cards,
    // documents, insurance cards and guarantee cards. The fields have no width until placeInGaps
    // fits them.
    for (const auto& [name, data] : {std::pair{"Field45", "kart"}, std::pair{"Field46", "sanad"}, std::pair{"Field48", "bime"},
                                     std::pair{"Field49", "garanti"}}) {
        pf.addField(QString::fromLatin1(name), 0, 1050, 0, 340, QString::fromLatin1(data)).setAlignment(Align::Center);
        counts << QString::fromLatin1(name);
    }
    placeInGaps(QStringLiteral("Label52"), counts);
    pf.addLabel(QStringLiteral("Label53"), 425, 1420, 10772, 340,
                QStringLiteral("احتراما از بابت كرايه حمل و نقل مبلغ                                      ريال به راننده پرداخت نمائيد."));
    pf.addField(QStringLiteral("Field50"), 0, 1420, 0, 340, QStringLiteral("k_haml"))
        .setFormat(QStringLiteral("#,##0"))
        .setAlignment(Align::Center);
    placeInGaps(QStringLiteral("Label53"), {QStringLiteral("Field50")});
    // A first text only: GroupHeader2_Format replaces it with a caption that carries the dealer's
    // name.
    pf.addLabel(QStringLiteral("Label62"), 425, 1790, 10772, 340,
                QStringLiteral("اجناس مشروحه فوق صحيح و سالم به همراه قطعات يدكي به اينجانب                                                      تحويل گرديد."));
    pf.addLabel(QStringLiteral("Label54"), kSheetRight - 1000, 2160, 900, 340, QStringLiteral("توضيحات")).setFont(10, true);
    // Ends at 2160 + 560 = 2720, just above the signature boxes at 2780, so it may not grow
    // either.
    auto& note = pf.addField(QStringLiteral("Field51"), 3600, 2160, kSheetRight - 4700, 560, QStringLiteral("note"));
    note.canGrow = false;
    pf.addLabel(QStringLiteral("Label55"), 100, 2160, 3400, 300, QStringLiteral("تاريخ تحويل و امضاء تحويل گيرنده")).setFont(9, true);
    pf.addField(QStringLiteral("Field47"), 100, 2440, 3400, 300, QStringLiteral("kandid_name")).setAlignment(Align::Center);
    const QStringList boxes{QStringLiteral("تنظيم كننده"), QStringLiteral("تائيد كننده"), QStringLiteral("انبار دار"),
                            QStringLiteral("مدير كارخانه"), QStringLiteral("راننده"), QStringLiteral("انتظامات")};
    // The divisor must equal the number of entries in boxes; each box is about 1866 wide.
    const double boxWidth = kSheetRight / 6;
    for (int i = 0; i < boxes.size(); ++i) {
        // Filled from the right: the first box starts at about 9331, the sixth at 0. The labels
        // run from Label56 to Label61, so a seventh entry would collide with Label62.
        const double left = kSheetRight - (i + 1) * boxWidth;
        pf.addShape(QStringLiteral("Shape%1").arg(3 + i), left, 2780, boxWidth, 420);
        pf.addLabel(QStringLiteral("Label%1").arg(56 + i), left, 2790, boxWidth, 300, boxes[i]).setFont(9, true).setAlignment(Align::Center);
    }
    pf.addLabel(QStringLiteral("Label63"), boxWidth, 3230, kSheetRight - boxWidth, 300,
                QStringLiteral("کليه اجناس فوق تا تسويه حساب نزد شما امانت ميباشد و عندالمطالبه دريافت ميگردد."))
        .setFont(9);
}

// Takes every column of the source, since the bindings and GroupHeader2_Format pick theirs by
// name. Date and number lead the order so that a waybill's rows stay together for the Bar_No
// group.
QString ActiveReport13::waybillSql(const ReportBounds& b)
{
    return QStringLiteral("SELECT * FROM barnameh_Q where ") + waybillRanges(b) + QStringLiteral(" ORDER BY bar_date,bar_no,kandid_code,pelak,motor_no");
}

// Walks both lists to the end of the shorter one. An empty name is skipped like a NULL one, but a
// quantity of 0 is kept: mirror, key and lamp with 2, NULL and 0 list the mirror and the lamp.
QString ActiveReport13::accessories(const QList<QVariant>& names, const QList<QVariant>& quantities)
{
    QString text;
    for (int i = 0; i < names.size() && i < quantities.size(); ++i) {
        const QString name = names[i].toString();
        if (names[i].isNull() || name.isEmpty() || quantities[i].isNull())
            continue;
        text += name + QStringLiteral("  ") + vb::Trim(quantities[i].toString()) + QStringLiteral("  عدد- ");
    }
    return text;
}

// Bindings and visibility are set before the rows are opened. Each is set for both cases, so a run
// for code 345 leaves nothing behind for the next ordinary one.
void ActiveReport13::ActiveReport_ReportStart()
{
    const ReportBounds b = ReportFilterReader().read();
    // Every showing starts from the designed bindings and items.
    field(QStringLiteral("Field22")).setDataField(b.withoutPermit ? QStringLiteral("bar_no2") : QStringLiteral("Bar_No"));
    field(QStringLiteral("Field23")).setDataField(b.withoutPermit ? QStringLiteral("bar_date2") : QStringLiteral("Bar_Date"));
    pageSettings().orientation = 1;
    label(QStringLiteral("Label2")).setCaption(shell::Company_Title);
    const bool police = shell::Report_Code == 345;
    field(QStringLiteral("Field38")).setDataField(police ? QStringLiteral("tip_rahvar") : QStringLiteral("pro_name"));
    // The design column's heading: addTable was given 45 as its first number, and this column is
    // the third, hence 47.
    label(QStringLiteral("Label47")).setVisible(!police);
    field(QStringLiteral("Field30")).setVisible(!police);
    field(QStringLiteral("Field47")).setVisible(!police);
    for (const QString& rule : designRules_)
        line(rule).setVisible(!police);
    openDataOrSay(waybillSql(b));
    field(QStringLiteral("Field18")).setText(QStringLiteral("0"));
}

void ActiveReport13::GroupHeader2_Format()
{
    // The whole caption is rebuilt for each waybill, so the previous dealer's name does not stay
    // in it.
    label(QStringLiteral("Label62"))
        .setCaption(QStringLiteral("اجناس مشروحه فوق  به طور امانت صحيح و سالم به همراه قطعات يدكي به اينجانب ") +
                    vb::Trim(field(QStringLiteral("Field25")).text()) + QStringLiteral(" تحويل گرديد."));
    auto& rs = Data1.Recordset();
    // Nothing writes the second number and date: a waybill without them prints its own.
    for (const auto& [name, own] : {std::pair{"Field22", "Bar_No"}, std::pair{"Field23", "Bar_Date"}}) {
        Field& f = field(QString::fromLatin1(name));
        // A text of blanks counts as empty too. The own column is read only if the recordset has
        // it.
        if (vb::Trim(f.text()).isEmpty() && rs.hasField(QString::fromLatin1(own)))
            f.setValue(rs.Fields(QString::fromLatin1(own)).Value());
    }
    QList<QVariant> names, quantities;
    for (int i = 1; i <= kAccessories; ++i) {
        // A missing column adds a null value instead of nothing, so names and quantities stay
        // paired by index; accessories then drops the pair.
        names << (rs.hasField(QStringLiteral("yadaki%1").arg(i)) ? rs.Fields(QStringLiteral("yadaki%1").arg(i)).Value() : QVariant());
        quantities << (rs.hasField(QStringLiteral("yadaki_amount%1").arg(i))
                           ? rs.Fields(QStringLiteral("yadaki_amount%1").arg(i)).Value()
                           : QVariant());
    }
    field(QStringLiteral("Field39")).setText(accessories(names, quantities));
}

VELMAR_REPORT(ActiveReport13);

} // namespace management
