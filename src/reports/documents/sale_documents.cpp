/*
 * Draws the vehicle sale document from positioned captions, frames and database values, plus a
 * blank endorsement page. copyBlock adapts a layout table for one addressee, and the SaleDocument
 * constructor lays the result into a group header keyed on doc_no. Once the geometry is fixed,
 * ActiveReport_ReportStart fills in the company titles, opens the rows through the stored SQL
 * function and fits the band to the paper. The number of copies decides the paging: several share
 * one long band at a fixed pitch, while a single copy starts a new page per document. The
 * endorsement page supplies its own single empty row.
 */
#include "reports/documents/sale_documents.h"

#include "shell/module1.h"

namespace documents {

namespace {

// Rows give kind, top, left, width and height, then the caption or column name, alignment, size
// and bold. A Line uses its last two numbers as an end point instead: 10488, 7370, 7370, 12472 is
// a vertical rule at 7370 from 10488 down to 12472. Tops count from the start of one copy.
// copyBlock finds some rows by top, text or column name, so moving the row at 13465 or 7937 needs
// the same change there.
const Item kCopyBlock[] = {
    {K::Emblem, 0, 9354, 1843, 1134, nullptr},
    {K::Text, 0, 5102, 1701, 283, "بسمه تعالي", A::Center, 8, true},
    {K::Text, 142, 2551, 1701, 283, ":شماره سند", A::Left, 8, false},
    {K::Field, 142, 992, 1559, 283, "doc_no", A::Right, 12, true},
    {K::Text, 283, 4677, 2551, 284, "سند فروش وسيله نقليه", A::Center, 8, true},
    {K::Text, 425, 2551, 1701, 284, ":تاريخ", A::Left, 8, false},
    {K::Field, 425, 992, 1559, 284, "make_date", A::Right, 12, true},
    {K::Text, 709, 2551, 1701, 283, ":کد شماره گذاري", A::Left, 8, false},
    {K::Field, 709, 283, 2268, 283, "nombering_code", A::Right, 12, true},
    {K::Title, 1134, 8362, 2977, 283, nullptr, A::Right, 10, true},
    {K::Text, 1134, 6378, 2126, 283, "با مسئوليت محدود", A::Right, 8, true},
    {K::Role, 1417, 6661, 4678, 284, "address", A::Right, 8, false},
    {K::Role, 1701, 8079, 3260, 283, "tel_fax", A::Right, 8, false},
    {K::Text, 1984, 9213, 2126, 284, ":راهنمائي و رانندگي", A::Right, 8, false},
    {K::Field, 1984, 4961, 4393, 284, "rahvar_name", A::Right, 8, true, true},
    {K::Text, 2268, 425, 10914, 283, ".احتراما به اطلاع ميرساند : اين شرکت درخواست شماره گذاري يک دستگاه موتورسيکلت با مشخصات مندرج در اين برگ را مينمايد", A::Right, 8, false},
    {K::Text, 2693, 10913, 426, 283, ":نام", A::Left, 8, false},
    {K::Role, 2693, 9638, 1275, 283, "chairman_first", A::Right, 8, true},
    {K::Text, 2693, 8646, 1275, 283, ":نام خانوادگي", A::Left, 8, false},
    {K::Role, 2693, 6661, 1985, 283, "chairman_last", A::Right, 8, true},
    {K::Text, 2693, 6094, 851, 283, ":عنوان", A::Left, 8, false},
    {K::Text, 2693, 4110, 1984, 283, "رئيس هيئت مديره", A::Right, 8, true},
    {K::Text, 3118, 10913, 426, 284, ":نام", A::Left, 8, false},
    {K::Role, 3118, 9638, 1275, 284, "manager_first", A::Right, 8, true},
    {K::Text, 3118, 8646, 1275, 284, ":نام خانوادگي", A::Left, 8, false},
    {K::Role, 3118, 6661, 1985, 284, "manager_last", A::Right, 8, true},
    {K::Text, 3118, 6094, 851, 284, ":عنوان", A::Left, 8, false},
    {K::Text, 3118, 4110, 1984, 284, "مدير عامل", A::Right, 8, true},
    {K::Text, 3118, 1843, 1133, 284, "مهر و امضاء", A::Left, 8, false},
    {K::Text, 3543, 5102, 2410, 284, "مشخصات وسيله نقليه", A::Center, 8, false},
    {K::Frame, 3685, 7937, 3402, 1701, nullptr},
    {K::Frame, 3685, 142, 7653, 1701, nullptr},
    {K::Text, 3827, 10488, 709, 283, ":پلاک", A::Right, 8, false},
    {K::Text, 3827, 6520, 1134, 283, ":نوع کاربري", A::Left, 8, false},
    {K::Text, 3827, 4819, 1701, 283, "موتور سيکلت", A::Right, 8, false},
    {K::Text, 3827, 3685, 1276, 283, ":سيستم", A::Left, 8, false},
    {K::Field, 3827, 3118, 567, 283, "design_name", A::Center, 8, true},
    {K::Text, 3827, 1984, 1134, 283, "چهار زمانه", A::Right, 8, true},
    {K::Text, 3827, 1417, 992, 283, ":تيپ", A::Left, 8, false},
    {K::Field, 3827, 425, 992, 283, "tip", A::Right, 12, true},
    {K::Text, 4110, 6520, 1134, 284, ":مدل", A::Left, 8, false},
    {K::Field, 4110, 5244, 1276, 284, "model", A::Right, 12, true},
    {K::Text, 4110, 3685, 1276, 284, ":رنگ", A::Left, 8, false},
    {K::Field, 4110, 2409, 1276, 284, "color_name", A::Right, 8, true},
    {K::Text, 4110, 1417, 992, 284, ":ظرفيت", A::Left, 8, false},
    {K::Text, 4110, 567, 850, 284, "يک نفر", A::Right, 8, true},
    {K::Text, 4394, 6520, 1417, 283, ":تعداد سيلندر", A::Left, 8, false},
    {K::Field, 4394, 5244, 1276, 283, "cilandr", A::Right, 8, true},
    {K::Text, 4394, 3685, 1276, 283, ":نوع سوخت", A::Left, 8, false},
    {K::Text, 4394, 2835, 850, 283, "بنزين", A::Right, 8, true},
    {K::Text, 4394, 1417, 992, 283, ":تعداد محور", A::Left, 8, false},
    {K::Text, 4394, 567, 850, 283, "دو", A::Right, 8, true},
    {K::Text, 4677, 9921, 1276, 284, ":تاريخ نصب", A::Right, 8, false},
    {K::Text, 4677, 6520, 1134, 284, ":تعداد چرخ", A::Left, 8, false},
    {K::Text, 4677, 5528, 992, 284, "دو", A::Right, 8, true},
    {K::Text, 4677, 3685, 1276, 284, ":کشور سازنده", A::Left, 8, false},
    {K::Text, 4677, 1417, 2268, 284, "جمهوري اسلامي ايران", A::Right, 8, true},
    {K::Text, 4961, 6520, 1134, 283, ":شماره موتور", A::Left, 8, false},
    {K::Field, 4961, 4677, 1843, 283, "motor_no", A::Right, 14, true},
    {K::Text, 4961, 3685, 1276, 283, ":شماره تنه", A::Left, 8, false},
    {K::Field, 4961, 1843, 1842, 283, "cover_no", A::Right, 14, true},
    // Ends where the frame number's box starts, so a long frame number never prints over it.
    {K::Text, 4961, 142, 1701, 283, "KQ2***125A", A::Right, 12, true},
    {K::Watermark, 5386, 425, 10630, 5102, nullptr},
    {K::Text, 5528, 7937, 3118, 283, "(مشخصات (شرکت / نمايندگي ", A::Center, 8, true},
    {K::Frame, 5669, 142, 11197, 1843, nullptr},
    {K::Text, 5953, 9354, 1843, 283, ":شرکت / نمايندگي", A::Left, 8, false},
    {K::Title, 5953, 5953, 3401, 283, nullptr, A::Right, 8, false},
    {K::Text, 5953, 3969, 1842, 283, ":شماره ثبت", A::Left, 8, false},
    {K::Role, 5953, 2835, 1134, 283, "reg_no", A::Right, 12, false},
    {K::Text, 5953, 1417, 1276, 283, ":تاريخ ثبت", A::Left, 8, false},
    {K::Role, 5953, 283, 1134, 283, "reg_date", A::Right, 12, true},
    {K::Text, 6378, 9354, 1843, 283, ":آدرس", A::Left, 8, false},
    {K::Role, 6378, 4252, 5102, 283, "address_short", A::Right, 8, false},
    {K::Text, 6378, 3969, 1842, 283, ":تلفن", A::Left, 8, false},
    {K::Role, 6378, 2551, 1418, 283, "tel", A::Right, 12, true},
    {K::Text, 6378, 1417, 1276, 283, ":کد پستي", A::Left, 8, false},
    {K::Role, 6378, 142, 1275, 283, "postal_code", A::Right, 12, true},
    {K::Text, 6803, 9354, 1985, 284, ":مهر و امضاء  نمايندگي", A::Left, 8, false},
    {K::Text, 6803, 3969, 1842, 284, ":مهر و امضاء شرکت", A::Left, 8, false},
    {K::Text, 7654, 9496, 1559, 283, "مشخصات خريدار", A::Center, 8, true},
    {K::Frame, 7795, 142, 11197, 2410, nullptr},
    {K::Text, 7937, 9638, 1275, 283, "کد پستي", A::Center, 8, false},
    {K::Text, 8504, 8504, 2409, 283, ":(خريدار (حقيقي / حقوقي ", A::Left, 8, false},
    {K::Text, 8504, 4394, 850, 283, ":نام پدر", A::Left, 8, false},
    {K::Text, 8504, 1701, 992, 283, ":کد ملي", A::Left, 8, false},
    {K::Text, 8929, 4394, 2126, 284, ":سال تولد / تاريخ ثبت", A::Left, 8, false},
    {K::Text, 8929, 1701, 992, 284, ":محل صدور", A::Left, 8, false},
    {K::Text, 9071, 8504, 2693, 283, ":شماره شناسنامه/شماره ثبت", A::Left, 8, false},
    {K::Text, 9354, 4394, 708, 284, ":تلفن", A::Left, 8, false},
    {K::Text, 9354, 1701, 1275, 284, ":کد پستي", A::Left, 8, false},
    {K::Text, 9638, 10488, 709, 283, ":آدرس", A::Right, 8, false},
    {K::Text, 9780, 2268, 708, 283, "امضاء", A::Right, 8, false},
    {K::Text, 10346, 9496, 1559, 284, "مشخصات مدارک", A::Center, 8, true},
    {K::Frame, 10488, 142, 11197, 2835, nullptr},
    {K::Line, 10488, 7370, 7370, 12472, nullptr},
    {K::Line, 10488, 3827, 3827, 12472, nullptr},
    {K::Text, 10772, 9213, 1984, 283, ":پروانه گمرکي", A::Left, 8, false},
    {K::Text, 10772, 5528, 708, 283, ":شماره", A::Right, 8, false},
    {K::Text, 10772, 1559, 709, 283, ":شماره", A::Right, 8, false},
    {K::Text, 10913, 6236, 851, 284, ":ماليات", A::Left, 8, false},
    {K::Text, 10913, 2268, 1417, 284, ":عوارض شهرداري", A::Left, 8, false},
    {K::Text, 11055, 5528, 708, 284, ":تاريخ", A::Right, 8, false},
    {K::Line, 11055, 6236, 4252, 11055, nullptr},
    {K::Text, 11055, 1559, 709, 284, ":تاريخ", A::Right, 8, false},
    {K::Line, 11055, 2268, 283, 11055, nullptr},
    {K::Text, 11197, 9213, 1984, 283, ":گواهينامه گمرکي", A::Left, 8, false},
    {K::Text, 11622, 9213, 1984, 284, ":گمرک ترخيص", A::Left, 8, false},
    {K::Text, 12047, 9213, 1984, 284, ":تاريخ ترخيص", A::Left, 8, false},
    {K::Text, 12047, 4110, 992, 284, "مهر و امضاء", A::Right, 8, false},
    {K::Text, 12047, 283, 993, 284, "مهر و امضاء", A::Right, 8, false},
    {K::Line, 12472, 142, 11339, 12472, nullptr},
    {K::Text, 12614, 9638, 708, 284, ":شماره", A::Right, 8, false},
    {K::Text, 12614, 5528, 708, 284, ":شماره", A::Right, 8, false},
    {K::Text, 12756, 10346, 851, 283, ":نام بيمه", A::Left, 8, false},
    {K::Text, 12756, 6236, 1134, 283, ":فيش پلاک", A::Left, 8, false},
    {K::Text, 12756, 2409, 1276, 283, ":فيش عوارض", A::Left, 8, false},
    {K::Text, 12898, 9638, 708, 283, ":تاريخ", A::Right, 8, false},
    {K::Line, 12898, 10346, 8362, 12898, nullptr},
    {K::Text, 12898, 5528, 708, 283, ":تاريخ", A::Right, 8, false},
    {K::Line, 12898, 6236, 4252, 12898, nullptr},
    {K::Frame, 13465, 142, 11197, 566, nullptr},
    {K::Text, 13465, 142, 11197, 566, "نسخه مخصوص راهور", A::Center, 20, true},
    {K::Text, 13606, 9921, 1276, 284, ":توضيحات", A::Right, 8, false},
    {K::Frame, 14173, 142, 11197, 1134, nullptr},
    {K::Line, 14173, 7370, 7370, 15307, nullptr},
    {K::Line, 14173, 3827, 3827, 15307, nullptr},
    {K::Text, 14315, 7512, 3685, 283, "نظريه کارشناس عالي تصادفات و امور فني", A::Right, 8, false},
    {K::Text, 14315, 4394, 2834, 283, "مهر و امضاء متصدي شماره گذاري", A::Right, 8, false},
    {K::Text, 14315, 850, 2835, 283, "مهر و امضاء رئيس شماره گذاري", A::Right, 8, false},
    {K::Text, 14882, 7795, 992, 283, "مهر و امضاء", A::Right, 8, false},
};

// The first two rows are the heading and the rule beneath it; the rest form one transfer entry.
// The ActiveReport36 constructor splits the table at that point with first(2) and subspan(2), so a
// row added to the heading must change both numbers.
const Item kEndorsementBlock[] = {
    {K::Text, 142, 0, 11197, 283, "ملاحظات", A::Center, 9, false},
    {K::Line, 567, 0, 11197, 567, nullptr},
    {K::Text, 709, 8929, 2268, 283, "موتور سيكلت شماره", A::Right, 8, false},
    {K::Text, 709, 3969, 3968, 283, "كه مشخصات آن در روي ورقه قيد شده بموجب", A::Right, 8, false},
    {K::Text, 709, 2693, 709, 283, "مورخ", A::Right, 8, false},
    {K::Text, 709, 1276, 850, 283, "به آقاي", A::Right, 8, false},
    {K::Text, 1276, 10488, 709, 283, "شهرت", A::Right, 8, false},
    {K::Text, 1276, 7512, 1701, 283, "شناسنامه شماره", A::Right, 8, false},
    {K::Text, 1276, 5669, 851, 283, "صادره", A::Right, 8, false},
    {K::Text, 1276, 4110, 851, 283, "فرزند", A::Right, 8, false},
    {K::Text, 1276, 1843, 1700, 283, "ساکن شهرستان", A::Right, 8, false},
    {K::Text, 1276, 567, 709, 283, "بخش", A::Right, 8, false},
    {K::Text, 1843, 10346, 851, 283, "خيابان", A::Right, 8, false},
    {K::Text, 1843, 8646, 850, 283, "کوچه", A::Right, 8, false},
    {K::Text, 1843, 6803, 851, 283, "پلاک", A::Right, 8, false},
    {K::Text, 1843, 4961, 850, 283, "تلفن", A::Right, 8, false},
    {K::Text, 1843, 1843, 1984, 283, ".منتقل گرديده است", A::Right, 8, false},
};


// One copy block: the layout with this copy's caption band; the one-copy prints hide the buyer
// box's top postal-code caption and move a few values as their layouts do.
std::vector<Item> copyBlock(std::span<const Item> layout, const char* caption, bool oneCopy, int variant)
{
    // The table is shared, so the changes go into a private copy: ActiveReport34 sends the same
    // layout through here four times with different captions.
    std::vector<Item> block(layout.begin(), layout.end());
    for (Item& it : block) {
        // As a QString the tests below compare text, where comparing the char pointers would
        // compare addresses. Rows without text give an empty string and match none of the names.
        const QString what = it.what ? QString::fromUtf8(it.what) : QString();
        // The frame around the caption band also has top 13465, so the kind test is needed to pick
        // out the text. The item keeps just the pointer, so the caption must outlive it; the
        // captions in this file are string literals, which do.
        if (it.kind == K::Text && it.top == 13465)
            it.what = caption;
        // The postal-code captions at 6378 and 9354 begin with a colon, so the exact text leaves
        // them visible.
        if (oneCopy && it.kind == K::Text && it.top == 7937 && what == QStringLiteral("کد پستي"))
            it.hidden = true;
        // The value used to end at 425 + 992 = 1417, exactly where its caption starts; now it ends
        // at 283 + 993 = 1276.
        if (variant == 37 && it.kind == K::Field && what == QLatin1String("tip")) {
            it.left = 283;
            it.width = 993;
        }
        // The two values stay stacked without a gap: doc_no runs from 135 to 420 and make_date
        // starts at 420.
        if (variant == 39 && it.kind == K::Field && (what == QLatin1String("doc_no") || what == QLatin1String("make_date"))) {
            it.left = 990;
            it.width = 1560;
            it.height = 285;
            it.top = what == QLatin1String("doc_no") ? 135 : 420;
        }
    }
    return block;
}

} // namespace

// `copies` is moved into the member first, so the body must read copies_ and not the parameter.
// `sql` is kept as a function pointer and called when the report starts, so nothing is queried
// here.
SaleDocument::SaleDocument(const QString& name, std::vector<Copy> copies, double blockHeight, int variant,
                           std::span<const Item> block, Sql sql)
    : DocumentPrint(name), copies_(std::move(copies)), sql_(sql)
{
    // An empty span is the default argument and selects the addressee layout, which is local to
    // this source file and so cannot be named in the header.
    if (block.empty())
        block = kCopyBlock;
    setTitle(QStringLiteral("سند فروش وسيله نقليه"));
    PageHeader().setHeight(0);
    // A new doc_no starts a new header, and the whole document is drawn in it. Rows of one number
    // must therefore arrive together, or its document would print again; the ordering in
    // documentSql serves this.
    Section& header = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("doc_no"));
    // Four copies give a band of 4 × 15591 = 62364. The lowest frame of a copy ends at 14173 +
    // 1134 = 15307, which leaves 284 clear before the next copy begins.
    const bool continuous = copies_.size() > 1;
    // Copies run on at one pitch, so each lands at the top of its own sheet.
    header.setHeight(continuous ? kCopyPitch * double(copies_.size()) : blockHeight);
    header.setNewPage(continuous ? NewPage::None : NewPage::Before);
    Detail().setHeight(0);
    GroupFooter(1).setHeight(0);
    PageFooter().setHeight(continuous ? 360 : 0);
    // The four copies start at 0, 15591, 31182 and 46773. A lone copy passes true as oneCopy,
    // which hides the buyer box's top caption.
    for (size_t i = 0; i < copies_.size(); ++i)
        lay(header, copyBlock(block, copies_[i].caption, !continuous, variant), kCopyPitch * double(i),
            copies_[i].titles);
    letterPaper(200, 200, 400, 400);
}

// Sorts by number because as text 10 would come before 9. Being static, it can serve as the
// constructor's default Sql pointer, and a derived report can pass its own function of the same
// signature.
QString SaleDocument::documentSql(const DocumentBounds& b)
{
    return QStringLiteral("select * from daily_make_date_Q where ") + documentRange(QStringLiteral("doc_no"), b) +
           QStringLiteral(" ORDER BY convert(integer,doc_no)");
}

void SaleDocument::ActiveReport_ReportStart()
{
    // These must be the names handed to lay in the constructor, since the labels are looked up by
    // name. The title is read now, so it is the one in force when the report starts.
    for (const Copy& c : copies_)
        for (const QString& t : c.titles)
            label(t).setCaption(shell::Company_Title);
    openDocuments(sql_);
    if (copies_.size() > 1) {
        // The footer band is empty; the sheets hold a copy each between even margins.
        PageFooter().visible = false;
        // The band holds all the copies, so the length to fit is one pitch; its full height of
        // 62364 would treat four sheets as one.
        fitToPaper(GroupHeader(1), kCopyPitch);
    } else {
        fitToPaper(GroupHeader(1), GroupHeader(1).height);
    }
}

// The list order is the order down the paper. All four copies share one header, so each needs
// label names of its own, two per copy because the layout has two Title rows.
ActiveReport34::ActiveReport34()
    : SaleDocument(QStringLiteral("ActiveReport34"),
                   {{"نسخه مخصوص راهور", {QStringLiteral("Label1"), QStringLiteral("Label417")}},
                    {"نسخه مخصوص کارخانه", {QStringLiteral("Label129"), QStringLiteral("Label423")}},
                    {"نسخه مخصوص خريدار", {QStringLiteral("Label225"), QStringLiteral("Label436")}},
                    {"نسخه مخصوص راهگشا", {QStringLiteral("Label321"), QStringLiteral("Label442")}}},
                   62325, 34)
{
}

namespace {
// The one-copy reports can share these names because each has its own header with a single copy in
// it.
QStringList oneCopyTitles() { return {QStringLiteral("Label1"), QStringLiteral("Label417")}; }
} // namespace

// The height must stay above 15307, where the lowest frame ends, or the foot of the form would
// fall outside the band. Variant 37 selects the shifted tip value in copyBlock.
ActiveReport37::ActiveReport37()
    : SaleDocument(QStringLiteral("ActiveReport37"), {{"نسخه مخصوص راهور", oneCopyTitles()}}, 15360, 37)
{
}

// Variants 38 and 40 match no move in copyBlock, so both keep the table's positions.
ActiveReport38::ActiveReport38()
    : SaleDocument(QStringLiteral("ActiveReport38"), {{"نسخه مخصوص راهگشا", oneCopyTitles()}}, 15405, 38)
{
}

// Variant 39 selects the adjusted document number and date boxes in copyBlock.
ActiveReport39::ActiveReport39()
    : SaleDocument(QStringLiteral("ActiveReport39"), {{"نسخه مخصوص كارخانه", oneCopyTitles()}}, 15390, 39)
{
}

ActiveReport40::ActiveReport40()
    : SaleDocument(QStringLiteral("ActiveReport40"), {{"نسخه مخصوص خريدار", oneCopyTitles()}}, 15390, 40)
{
}

// With no data to show, everything sits in the page header and the detail band has no height.
ActiveReport36::ActiveReport36() : DocumentPrint(QStringLiteral("ActiveReport36"))
{
    setTitle(QStringLiteral("ملاحظات"));
    PageHeader().setHeight(9315);
    Detail().setHeight(0);
    PageFooter().setHeight(360);
    const std::span<const Item> all(kEndorsementBlock);
    lay(PageHeader(), all.first(2));
    constexpr double kBlockPitch = 2126;
    for (int i = 0; i < 4; ++i) {
        lay(PageHeader(), all.subspan(2), kBlockPitch * i);
        // The first entry's upper rule, at 567, came with the heading. The others get 2693, 4819
        // and 6945, each in the gap between entries: the first entry's last row ends at 2126 and
        // the second entry starts at 709 + 2126 = 2835.
        if (i > 0) {
            const double y = 567 + kBlockPitch * i;
            const Item rule{K::Line, y, 0, 11197, y, nullptr};
            lay(PageHeader(), std::span(&rule, 1));
        }
    }
    // Closes the fourth entry at 567 + 4 × 2126 = 9071, inside the header's 9315. A different
    // pitch or number of entries means working out both again.
    const Item last{K::Line, 9071, 0, 11197, 9071, nullptr};
    lay(PageHeader(), std::span(&last, 1));
    letterPaper(350, 200, 1800, 400);
}

void ActiveReport36::ActiveReport_ReportStart()
{
    pageSettings().orientation = 1;
    // Cleared at each start so that running the same object again prints the page again.
    printed_ = false;
}

void ActiveReport36::ActiveReport_FetchData(bool& eof)
{
    // One empty row: the page with its blocks prints once.
    eof = printed_;
    // Set after eof is answered: the first call gives false and yields the row, the second gives
    // true and ends the run. In the other order the report would end before its row.
    printed_ = true;
}

// Form22 builds these same names from its print numbers: option 5 opens 36 then 34, and option 6
// opens 36, 40, 39, 38 and 37.
VELMAR_REPORT(ActiveReport34);
VELMAR_REPORT(ActiveReport36);
VELMAR_REPORT(ActiveReport37);
VELMAR_REPORT(ActiveReport38);
VELMAR_REPORT(ActiveReport39);
VELMAR_REPORT(ActiveReport40);

} // namespace documents
