/*
 * Prints the vehicle sale document with the buyer's particulars, one document to a Letter sheet.
 * The page is drawn in full, frames and captions included, from a single item table laid into the
 * header of a group on doc_no; the other bands have no height. At report start the company title
 * is set, the rows for the window's range are fetched through documentSql, and the tall band is
 * then fitted to the paper. That fitting relies on the band height and margins set in the
 * constructor.
 */
#include "reports/documents/sale_documents.h"

#include "shell/module1.h"

namespace documents {

namespace {

// A Line's last two numbers are its end point, not a size: 10488, 7370, 7370, 12898 runs straight
// down at 7370 and ends where the frame does, 10488 + 2410 = 12898. Move a frame and its lines
// must follow. The right-hand frames share the edge 11339 (142 + 11197, 7937 + 3402). Vehicle
// kind, four-stroke, one person, petrol and the two counts of two are fixed captions, not row
// values, so every document states them. Captions with no field beside them, such as the customs
// entries, leave blank space on the sheet.
const Item kAR49Page[] = {
    {K::Emblem, 0, 9354, 1843, 1134, nullptr},
    {K::Text, 0, 5102, 1701, 283, "بسمه تعالي", A::Center, 8, true},
    {K::Text, 142, 2551, 1701, 283, ":شماره", A::Left, 8, false},
    {K::Field, 142, 992, 1559, 283, "doc_no", A::Right, 12, true},
    {K::Text, 283, 4677, 2551, 284, "سند فروش وسيله نقليه", A::Center, 8, true},
    {K::Text, 425, 2551, 1701, 284, ":تاريخ", A::Left, 8, false},
    {K::Field, 425, 992, 1559, 284, "make_date", A::Right, 12, true},
    {K::Text, 709, 1984, 1701, 283, ":کد شماره گذاري", A::Left, 8, false},
    {K::Field, 992, 1134, 2693, 425, "nombering_code", A::Center, 12, true},
    {K::Title, 1134, 8362, 2977, 283, nullptr, A::Right, 10, true},
    {K::Text, 1417, 9071, 2126, 284, "با مسئوليت محدود", A::Right, 8, true},
    {K::Role, 1701, 4677, 6662, 283, "address_line", A::Right, 8, false},
    {K::Role, 1701, 2551, 3260, 283, "tel_fax", A::Right, 8, false},
    {K::Text, 1984, 7228, 4111, 284, "راهنمائي و رانندگي و امور حمل و نقل", A::Right, 8, true},
    {K::Set, 1984, 3543, 4394, 284, "Field9", A::Right, 8, true},
    {K::Text, 2268, 425, 10914, 283, "احتراما به اطلاع ميرساند اين شرکت يکدستگاه موتورسيکلت با مشخصات مندرج در اين برگ را بنامبرده ذيل واگذار", A::Right, 8, false},
    {K::Text, 2551, 425, 10914, 284, ". نموده و اوراق مربوط به پرداخت ماليات و گمرك نيز تحويل خريدار شده است", A::Right, 8, true},
    {K::Text, 2976, 10913, 426, 284, "-1", A::Left, 8, false},
    {K::Text, 2976, 8929, 1984, 284, "-رئيس هيئت مديره", A::Right, 8, true},
    {K::Role, 2976, 5811, 3118, 284, "chairman", A::Right, 8, true},
    {K::Text, 2976, 2835, 1134, 284, "امضاء", A::Left, 8, false},
    {K::Text, 3402, 10913, 426, 283, "-2", A::Left, 8, false},
    {K::Text, 3402, 8929, 1984, 283, "-مدير عامل", A::Right, 8, true},
    {K::Role, 3402, 7795, 2126, 283, "manager", A::Right, 8, true},
    {K::Text, 3402, 2835, 1134, 283, "امضاء", A::Left, 8, false},
    {K::Text, 3827, 4394, 2409, 283, "مشخصات وسيله نقليه", A::Center, 8, true},
    {K::Frame, 3969, 7937, 3402, 1700, nullptr},
    {K::Frame, 3969, 142, 6803, 3543, nullptr},
    {K::Text, 4110, 10488, 709, 284, ":پلاک", A::Right, 8, false},
    {K::Text, 4252, 5244, 1134, 283, ":نوع کاربري", A::Left, 8, false},
    {K::Text, 4252, 3402, 1700, 283, "موتور سيکلت", A::Right, 8, true},
    {K::Text, 4252, 2268, 1275, 283, ":سيستم", A::Left, 8, false},
    {K::Field, 4252, 1701, 567, 283, "design_name", A::Center, 8, true},
    {K::Text, 4252, 567, 1134, 283, "چهار زمانه", A::Right, 8, true},
    {K::Text, 4677, 5244, 992, 284, ":تيپ", A::Left, 8, false},
    {K::Field, 4677, 3260, 1842, 284, "tip", A::Right, 9, true},
    {K::Text, 4677, 2268, 1134, 284, ":مدل", A::Left, 8, false},
    {K::Field, 4677, 850, 1276, 284, "model", A::Right, 12, true},
    {K::Text, 4961, 9921, 1276, 283, ":تاريخ نصب", A::Right, 8, false},
    {K::Text, 5102, 5244, 992, 284, ":رنگ", A::Left, 8, false},
    {K::Field, 5102, 3827, 1275, 284, "color_name", A::Right, 8, true},
    {K::Text, 5102, 2268, 992, 284, ":ظرفيت", A::Left, 8, false},
    {K::Text, 5102, 1276, 850, 284, "يک نفر", A::Right, 8, true},
    {K::Text, 5528, 5244, 1417, 283, ":تعداد سيلندر", A::Left, 8, false},
    {K::Field, 5528, 3827, 1275, 283, "cilandr", A::Right, 8, true},
    {K::Text, 5528, 2268, 1275, 283, ":نوع سوخت", A::Left, 8, false},
    {K::Text, 5528, 1276, 850, 283, "بنزين", A::Right, 8, true},
    {K::Frame, 5811, 7937, 3402, 1701, nullptr},
    {K::Text, 5953, 10063, 1134, 283, ":پلاك موقت", A::Right, 8, false},
    {K::Text, 5953, 5244, 1559, 283, ":تعداد محور", A::Left, 8, false},
    {K::Text, 5953, 4252, 850, 283, "دو", A::Right, 8, true},
    {K::Text, 5953, 2268, 1134, 283, ":تعداد چرخ", A::Left, 8, false},
    {K::Text, 5953, 1134, 992, 283, "دو", A::Right, 8, true},
    {K::Text, 6378, 5244, 1559, 283, ":شماره موتور", A::Left, 8, false},
    {K::Field, 6378, 3260, 1842, 283, "motor_no", A::Right, 14, true},
    {K::Text, 6803, 9921, 1276, 284, ":تاريخ نصب", A::Right, 8, false},
    {K::Text, 6803, 5244, 1559, 284, ":شماره شاسي", A::Left, 8, false},
    {K::Field, 6803, 3260, 1842, 284, "cover_no", A::Right, 14, true},
    {K::Text, 7228, 5244, 1276, 284, ":شماره بدنه", A::Left, 8, false},
    {K::Text, 7228, 2268, 1417, 284, ":کشور سازنده", A::Left, 8, false},
    {K::Text, 7228, 142, 1984, 284, "جمهوري اسلامي ايران", A::Right, 8, true},
    {K::Text, 7654, 9496, 1559, 283, "مشخصات مالك", A::Center, 9, true},
    {K::Frame, 7795, 142, 11197, 2410, nullptr},
    {K::Text, 8079, 8787, 2410, 283, ":خانم/ آقا / شركت", A::Right, 8, false},
    {K::Field, 8079, 6094, 3402, 283, "buy_name", A::Right, 8, true},
    {K::Text, 8079, 1701, 850, 283, ":نام پدر", A::Left, 8, false},
    {K::Field, 8079, 142, 1559, 283, "buy_father", A::Right, 8, true},
    {K::Text, 8504, 8220, 2977, 283, ":شماره شناسنامه/شماره ثبت", A::Right, 8, false},
    {K::Field, 8504, 6378, 1984, 283, "buy_id_no", A::Right, 8, true},
    {K::Text, 8504, 5386, 992, 283, ":محل صدور", A::Left, 8, false},
    {K::Field, 8504, 3827, 1559, 283, "buy_sodor", A::Right, 8, true},
    {K::Text, 8504, 1701, 2409, 283, ":سال تولد / تاريخ ثبت", A::Left, 8, false},
    {K::Field, 8504, 142, 1559, 283, "buy_reg_date", A::Right, 8, true},
    {K::Text, 8929, 9780, 1417, 284, ":آدرس محل كار", A::Right, 8, false},
    {K::Text, 8929, 5386, 992, 284, ":شغل", A::Left, 8, false},
    {K::Text, 8929, 1701, 708, 284, ":تلفن", A::Left, 8, false},
    {K::Field, 8929, 142, 1559, 284, "buy_tel", A::Right, 8, true},
    {K::Text, 9354, 9354, 1843, 284, ":آدرس محل سكونت", A::Right, 8, false},
    {K::Field, 9354, 142, 9212, 567, "buy_address", A::Right, 8, true},
    {K::Text, 9780, 9921, 1276, 283, ":کد پستي", A::Right, 8, false},
    {K::Field, 9780, 8362, 1559, 283, "buy_pro_code", A::Right, 8, true},
    {K::Text, 10346, 9071, 1984, 284, "مشخصات مدارک", A::Center, 9, true},
    {K::Frame, 10488, 142, 11197, 2410, nullptr},
    {K::Line, 10488, 7370, 7370, 12898, nullptr},
    {K::Line, 10488, 3827, 3827, 12898, nullptr},
    {K::Text, 10630, 9213, 1984, 283, ":پروانه گمرکي", A::Left, 8, false},
    {K::Text, 10630, 5528, 708, 283, ":شماره", A::Right, 8, false},
    {K::Text, 10772, 6236, 851, 283, ":ماليات", A::Left, 8, false},
    {K::Text, 10772, 1559, 709, 283, ":شماره", A::Right, 8, false},
    {K::Text, 10913, 5528, 708, 284, ":تاريخ", A::Right, 8, false},
    {K::Line, 10913, 6236, 4252, 10913, nullptr},
    {K::Text, 10913, 2268, 1559, 284, ":عوارض شهرداري", A::Left, 8, false},
    {K::Text, 11055, 9213, 1984, 284, ":گواهينامه گمرکي", A::Left, 8, false},
    {K::Text, 11055, 1559, 709, 284, ":تاريخ", A::Right, 8, false},
    {K::Line, 11055, 2268, 283, 11055, nullptr},
    {K::Text, 11339, 6094, 993, 283, "معاف است", A::Right, 8, false},
    {K::Text, 11480, 9213, 1984, 284, ":گمرک ترخيص", A::Left, 8, false},
    {K::Text, 11764, 5669, 992, 283, "مهر و امضاء", A::Right, 8, false},
    {K::Text, 11764, 1984, 992, 283, "مهر و امضاء", A::Right, 8, false},
    {K::Text, 11906, 9213, 1984, 283, ":تاريخ ترخيص", A::Left, 8, false},
    {K::Text, 12189, 5386, 708, 283, ":شماره", A::Right, 8, false},
    {K::Text, 12331, 9638, 708, 283, ":شماره", A::Right, 8, false},
    {K::Text, 12331, 6094, 1418, 283, ":فيش پلاک", A::Left, 8, false},
    {K::Text, 12472, 10346, 993, 284, ":نام بيمه", A::Left, 8, false},
    {K::Text, 12472, 5386, 708, 284, ":تاريخ", A::Right, 8, false},
    {K::Line, 12472, 6094, 4110, 12472, nullptr},
    {K::Text, 12472, 2126, 1276, 284, ":فيش عوارض", A::Left, 8, false},
    {K::Text, 12614, 9638, 708, 284, ":تاريخ", A::Right, 8, false},
    {K::Line, 12614, 10346, 8362, 12614, nullptr},
    {K::Frame, 13039, 142, 11197, 992, nullptr},
    {K::Text, 13181, 9921, 1276, 284, ":توضيحات", A::Right, 8, true},
    {K::Frame, 14173, 142, 11197, 1134, nullptr},
    {K::Line, 14173, 7370, 7370, 15307, nullptr},
    {K::Line, 14173, 3827, 3827, 15307, nullptr},
    {K::Text, 14315, 7512, 3685, 283, ":نظريه کاردان فني", A::Right, 8, false},
    {K::Text, 14315, 4252, 2835, 283, ":متصدي شماره گذاري", A::Center, 8, false},
    {K::Text, 14315, 1559, 2126, 283, ":مهر و امضاء رئيس ", A::Right, 8, false},
    {K::Text, 14740, 5102, 992, 284, "مهر و امضاء", A::Right, 8, false},
    {K::Text, 14740, 1559, 2126, 283, ":شماره گذاري ", A::Right, 8, false},
    {K::Text, 14882, 7795, 992, 283, "مهر و امضاء", A::Right, 8, false},
};

} // namespace

// The whole document sits in the group header, so it prints once for each doc_no, even if the join
// returns several buyer rows for it.
ActiveReport49::ActiveReport49() : DocumentPrint(QStringLiteral("ActiveReport49"))
{
    setTitle(QStringLiteral("سند فروش وسيله نقليه"));
    // The layout's tops count from the group header, so nothing may take up height above it.
    PageHeader().setHeight(0);
    // A new sheet's content starts when doc_no changes from one row to the next, so the query has
    // to keep the rows of a document together.
    Section& header = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("doc_no"));
    // The lowest frame ends at 14173 + 1134 = 15307, so 83 twips remain below it. No page break is
    // set on the band: its height alone keeps two documents off one sheet, and a much shorter band
    // would let them share it.
    header.setHeight(15390);
    // Rows still pass through the detail band, but with no height they add nothing to the sheet.
    Detail().setHeight(0);
    GroupFooter(1).setHeight(0);
    PageFooter().setHeight(0);
    // The table has one Title item, and this list gives it the name Label1, by which the report
    // start finds it. A second Title item would need a second name here, in table order.
    lay(header, kAR49Page, 0, {QStringLiteral("Label1")});
    // These margins leave a body of 15840 - 800 = 15040 twips, 350 less than the band, which is
    // why the report start has to fit the band to the paper.
    letterPaper(200, 200, 400, 400);
}

// Passed by name to openDocuments, so it depends on nothing but the bounds it is given.
QString ActiveReport49::documentSql(const DocumentBounds& b)
{
    // The LEFT JOIN keeps a document that has no buyer row; its buyer fields are then NULL and
    // print blank. Both sources have a doc_no, so the condition and the sort name the table, and
    // buy_Q's own doc_no is left out of the list so that the result has just one. The sort
    // converts to integer so that 998 comes before 1000, and it relies on the selected numbers
    // being convertible, even when the bounds were compared as text.
    return QStringLiteral("SELECT Daily_Make_Date_Q.*, buy_Q.Buy_Name, buy_Q.Buy_Father, buy_Q.Buy_National_Code, "
                          "buy_Q.Buy_ID_No, buy_Q.Buy_Reg_Date, buy_Q.Buy_Sodor, buy_Q.Buy_Address, buy_Q.Buy_Job, "
                          "buy_Q.Buy_Tel, buy_Q.Buy_Pro_Code FROM Daily_Make_Date_Q LEFT JOIN buy_Q ON "
                          "Daily_Make_Date_Q.doc_no = buy_Q.doc_no  where ") +
           documentRange(QStringLiteral("Daily_Make_Date_Q.doc_no"), b) +
           QStringLiteral(" ORDER BY convert(integer,Daily_Make_Date_Q.doc_no)");
}

// The fitting comes after openDocuments, which sets the orientation, so that it works on the page
// as it will print.
void ActiveReport49::ActiveReport_ReportStart()
{
    // Read at each start and not in the constructor, so a title changed in between appears on the
    // next run.
    label(QStringLiteral("Label1")).setCaption(shell::Company_Title);
    // After this the band is fitted. Its printed part, 15307 twips, is taller than the 15040 body,
    // so it cannot simply be cut; instead the top and bottom margins share the 15840 - 15390 = 450
    // twips that the paper leaves, and no blank page follows a document.
    openDocuments(documentSql);
    // One document to a sheet: the documents follow one another at the band's height.
    fitToPaper(GroupHeader(1), GroupHeader(1).height);
}

VELMAR_REPORT(ActiveReport49);

} // namespace documents
