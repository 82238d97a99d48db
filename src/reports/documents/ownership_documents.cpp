/*
 * Prints ownership documents onto pre-printed forms, with one class driving five layouts. Each
 * layout is a pair of item tables, for the group header and the detail band, plus a Design record
 * of heights, margins, sort order and switches. The constructor lays the bands from that record.
 * At report start the window's bounds are read and the query is run for them, and then
 * Detail_Format writes, for each row, the captions that are not bound to a column. The switches
 * must agree with the tables, because they decide which labels are looked up by name.
 */
#include "reports/documents/ownership_documents.h"

#include "shell/module1.h"

namespace documents {

namespace {

// The coordinates match boxes already on the paper, so a moved item leaves its box. doc_no starts
// 425 twips below the band's top; with the 450 top margin and an empty page header that is 875
// twips, about 15 mm, from the edge of the sheet. The final true on the 2693 row hides the
// chairman's names and caption, while the manager's row beneath it prints.
const Item kAR6Header[] = {
    {K::Field, 425, 1276, 1559, 425, "doc_no", A::Right, 12, true},
    {K::Field, 709, 1276, 1559, 425, "fix_date", A::Right, 12, true},
    {K::Field, 1276, 142, 3685, 425, "nombering_code", A::Right, 14, true},
    {K::Field, 2268, 7795, 1418, 425, "rahvar_name", A::Center, 9, true},
    {K::Role, 2693, 8929, 1417, 283, "chairman_first", A::Right, 9, true, true},
    {K::Role, 2693, 6661, 1418, 283, "chairman_last", A::Right, 9, true, true},
    {K::Text, 2693, 3402, 2267, 283, "رئيس هيئت مديره", A::Right, 9, true, true},
    {K::Role, 2976, 8929, 1417, 284, "manager_first", A::Right, 9, true},
    {K::Role, 2976, 6661, 1418, 284, "manager_last", A::Right, 9, true},
    {K::Text, 2976, 3402, 2267, 284, "مدير عامل", A::Right, 9, true},
};

// The four items at top 3543 are the waybill number and date with their captions, which the tick
// can hide on this form. Label16, Label24 and Label25 name no column: Detail_Format fills them by
// these names, so a rename has to be made in both places.
const Item kAR6Detail[] = {
    {K::Field, 283, 2551, 1418, 284, "tafsili", A::Right, 8, false},
    {K::Field, 283, 2126, 709, 284, "design_name", A::Right, 8, true, true},
    {K::Field, 283, 425, 1559, 284, "tip", A::Right, 8, false},
    {K::Field, 425, 8646, 1559, 284, "pelak", A::Center, 12, true},
    {K::Field, 567, 5669, 1559, 425, "model", A::Right, 9, false},
    {K::Field, 567, 2409, 1560, 283, "color_name", A::Right, 9, false},
    {K::Field, 567, 283, 1560, 283, "capacity", A::Right, 8, true},
    {K::Field, 850, 8646, 1559, 284, "pelak_serial", A::Center, 12, true},
    {K::Set, 850, 4535, 2268, 426, "Label16", A::Right, 9, false},
    {K::Field, 1417, 8646, 1559, 284, "fix_date", A::Center, 12, true},
    {K::Set, 1559, 3543, 3685, 425, "Label25", A::Right, 12, false},
    {K::Set, 1559, 0, 3543, 425, "Label24", A::Right, 12, false},
    {K::Field, 1984, 4535, 4961, 425, "kandid_name", A::Right, 9, true},
    {K::Field, 2551, 5244, 4961, 425, "address", A::Right, 9, true},
    {K::Field, 2551, 2693, 2835, 425, "tel", A::Right, 9, true},
    {K::Text, 3543, 4110, 1418, 284, ":طي بارنامه", A::Right, 8, true},
    {K::Field, 3543, 2693, 1701, 284, "barname", A::Right, 8, true},
    {K::Text, 3543, 1843, 1417, 284, ":تاريخ", A::Right, 8, true},
    {K::Field, 3543, 850, 1701, 284, "bar_date", A::Right, 8, true},
    {K::Field, 9213, 3543, 1559, 283, "fish_no", A::Right, 9, true},
    {K::Field, 9360, 570, 1560, 285, "fish", A::Right, 9, true},
    {K::Field, 9496, 3543, 1559, 284, "fish_date", A::Right, 9, true},
    {K::Field, 10488, 992, 2977, 284, "Officer", A::Right, 9, true},
    {K::Text, 10772, 2551, 1418, 283, "از طرف", A::Right, 8, true},
};

// The manager's names come from roles on this form, so there is no Label6 and the manager switch
// stays off.
const Item kAR54Header[] = {
    {K::Field, 567, 283, 1560, 283, "doc_no", A::Right, 10, true},
    {K::Field, 992, 283, 1560, 284, "make_date", A::Right, 9, true},
    {K::Field, 1417, 0, 2976, 284, "nombering_code", A::Right, 10, true},
    {K::Field, 2268, 7795, 1418, 425, "rahvar_name", A::Center, 9, true},
    {K::Role, 2976, 9354, 1418, 284, "manager_first", A::Right, 9, true},
    {K::Role, 2976, 5102, 2552, 284, "manager_last", A::Right, 9, true},
    {K::Text, 2976, 2268, 2267, 284, "مدير عامل", A::Right, 9, true},
};

// The waybill row at 2551 is laid visible, and since this design's kardex switch is off, the tick
// does not change it.
const Item kAR54Detail[] = {
    {K::Field, 1276, 8504, 1559, 425, "karbari", A::Right, 9, true},
    {K::Field, 1276, 4110, 2977, 283, "pro_name", A::Right, 9, true},
    {K::Field, 1276, 1276, 2693, 283, "tip", A::Right, 9, true},
    {K::Field, 1559, 8504, 1559, 425, "model", A::Right, 9, true},
    {K::Field, 1559, 5528, 1559, 284, "color_name", A::Right, 9, true},
    {K::Field, 1559, 1559, 1984, 284, "capacity", A::Right, 9, true},
    {K::Field, 1843, 1276, 1984, 283, "mehvar", A::Right, 9, true},
    {K::Set, 1984, 8787, 1134, 284, "Label16", A::Right, 9, true},
    {K::Set, 2268, 7654, 2409, 425, "Label25", A::Right, 11.5, true},
    {K::Set, 2268, 3685, 3402, 425, "Label24", A::Right, 11.5, true},
    {K::Text, 2551, 4110, 1418, 284, ":طي بارنامه", A::Right, 8, true},
    {K::Field, 2551, 2693, 1701, 284, "barname", A::Right, 8, true},
    {K::Text, 2551, 1843, 1417, 284, ":تاريخ", A::Right, 8, true},
    {K::Field, 2551, 850, 1701, 284, "bar_date", A::Right, 8, true},
    {K::Field, 2976, 4677, 4961, 426, "kandid_name", A::Right, 9, true},
    {K::Field, 3402, 5386, 4960, 425, "address", A::Right, 9, true},
    {K::Field, 3402, 2835, 2834, 425, "tel", A::Right, 9, true},
};

// The date is the only item here, yet the band keeps its 3255 twips so that the detail starts at
// the right height on the form.
const Item kAR69Header[] = {
    {K::Field, 992, 283, 1560, 284, "make_date", A::Right, 9, true},
};

// There is no Label16 in this table, so cilandrLabel must stay false, and no tafsili, so
// Detail_Format passes over that step. K-R-Q is fixed text, the same for every row.
const Item kAR69Detail[] = {
    {K::Text, 850, 3685, 1559, 426, "K-R-Q", A::Right, 11, true},
    {K::Field, 1276, 8362, 1559, 425, "model", A::Right, 9, true},
    {K::Field, 1276, 5669, 1559, 425, "color_name", A::Right, 9, true},
    {K::Set, 2268, 7087, 2551, 425, "Label25", A::Right, 8, true},
    {K::Set, 2268, 3402, 3401, 425, "Label24", A::Right, 10, true},
    {K::Field, 3402, 4961, 4677, 425, "kandid_name", A::Right, 9, true},
    {K::Field, 3402, 2268, 1984, 425, "RegNo", A::Right, 9, true},
    {K::Field, 3402, 0, 1843, 425, "RegDate", A::Right, 9, true},
    {K::Field, 3827, 6378, 3827, 425, "address", A::Right, 9, true},
    {K::Field, 3827, 2835, 2834, 425, "tel", A::Right, 9, true},
    {K::Field, 3827, 0, 1984, 425, "PostCode", A::Right, 9, true},
};

// doc_no and DocNo are separate columns and both print. Label6 has no column either; it gets the
// manager's name at report start.
const Item kAR67Header[] = {
    {K::Field, 142, 1134, 1559, 283, "fix_date", A::Right, 14, true},
    {K::Field, 567, 850, 1559, 283, "doc_no", A::Right, 14, true},
    {K::Field, 992, 0, 3685, 284, "DocNo", A::Left, 14, true},
    {K::Field, 1559, 0, 3402, 425, "nombering_code", A::Left, 14, true},
    {K::Field, 2693, 8362, 1418, 425, "rahvar_name", A::Center, 8.5, true},
    {K::Set, 3543, 8220, 1418, 284, "Label6", A::Right, 9, true},
    {K::Text, 3543, 3260, 2268, 284, "مدير عامل", A::Right, 9, true},
};

// fix_date is placed four times, once under pelak_serial and three times across the foot. The foot
// row ends at 11055 + 284 = 11339, which leaves 31 twips of the 11370 band, so anything placed
// lower needs a larger detailHeight.
const Item kAR67Detail[] = {
    {K::Field, 0, 1843, 1417, 283, "tafsili", A::Right, 8.5, true},
    {K::Field, 0, 1417, 709, 283, "design_name", A::Right, 8.5, true, true},
    {K::Field, 283, 6661, 1559, 284, "tip", A::Right, 8.5, true},
    {K::Field, 283, 1701, 1559, 284, "model", A::Right, 12, true},
    {K::Field, 567, 6661, 1559, 283, "color_name", A::Right, 8.5, true},
    {K::Field, 567, 1701, 1559, 283, "capacity", A::Right, 8.5, true},
    {K::Field, 709, 9213, 1559, 283, "pelak", A::Center, 12, true},
    {K::Field, 992, 9213, 1559, 284, "pelak_serial", A::Center, 12, true},
    {K::Field, 992, 425, 2268, 425, "FuelType", A::Right, 8.5, true},
    {K::Set, 1134, 5386, 2268, 283, "Label16", A::Right, 8.5, true},
    {K::Set, 1417, 3969, 3685, 284, "Label25", A::Right, 12, true},
    {K::Field, 1559, 9213, 1559, 284, "fix_date", A::Center, 12, true},
    {K::Set, 1701, 3402, 3543, 283, "Label24", A::Right, 12, true},
    {K::Field, 1701, 1417, 1559, 283, "CylinderCapacity", A::Right, 14, true},
    {K::Field, 2551, 4110, 5386, 425, "kandid_name", A::Right, 8.5, true},
    {K::Field, 2976, 0, 9921, 567, "address", A::Right, 9, false},
    {K::Field, 3402, 6094, 3969, 425, "tel", A::Right, 11, true},
    {K::Text, 4252, 6945, 1417, 283, ":طي بارنامه", A::Right, 8.5, true},
    {K::Field, 4252, 5528, 1700, 283, "barname", A::Right, 8.5, true},
    {K::Text, 4252, 4677, 1417, 283, ":تاريخ", A::Right, 8.5, true},
    {K::Field, 4252, 3685, 1701, 283, "bar_date", A::Right, 8.5, true},
    {K::Field, 9780, 7087, 1559, 283, "fish_no", A::Right, 14, true},
    {K::Field, 9780, 3260, 1559, 283, "fish_date", A::Right, 14, true},
    {K::Text, 10772, 992, 1417, 283, "از طرف", A::Right, 8.5, true},
    {K::Field, 11055, 7087, 1559, 284, "fix_date", A::Right, 14, true},
    {K::Field, 11055, 3260, 1559, 284, "fix_date", A::Right, 14, true},
    {K::Field, 11055, 0, 1559, 284, "fix_date", A::Right, 14, true},
};

// Holds the same items as kAR67Header at other positions, with nombering_code above DocNo instead
// of below it, so the two tables cannot stand in for each other.
const Item kAR70Header[] = {
    {K::Field, 425, 567, 1559, 284, "fix_date", A::Right, 14, true},
    {K::Field, 850, 425, 1559, 284, "doc_no", A::Right, 14, true},
    {K::Field, 1276, 0, 2976, 425, "nombering_code", A::Left, 12, true},
    {K::Field, 1843, 0, 2976, 425, "DocNo", A::Left, 12, true},
    {K::Field, 2693, 8362, 1418, 425, "rahvar_name", A::Center, 8.5, true},
    {K::Set, 3685, 8079, 1417, 284, "Label6", A::Right, 9, true},
    {K::Text, 3685, 5102, 2268, 284, "مدير عامل", A::Right, 9, true},
};

// Label24 stands above Label25 here (2551 and 2835), the reverse of kAR67Detail (1701 and 1417).
// Tell the two numbers apart by label name, not by their order on the page. fish_no and fish_date
// are laid but hidden.
const Item kAR70Detail[] = {
    {K::Field, 0, 1417, 709, 283, "design_name", A::Right, 8.5, true, true},
    {K::Field, 850, 4677, 2268, 284, "karbari", A::Right, 8.5, true},
    {K::Field, 992, 2268, 567, 284, "Mehvar", A::Right, 8.5, true},
    {K::Field, 1276, 5528, 1417, 283, "tafsili", A::Right, 8.5, true},
    {K::Field, 1276, 709, 2126, 283, "WNo", A::Right, 8.5, true},
    {K::Field, 1559, 5386, 1559, 284, "tip", A::Right, 8.5, true},
    {K::Field, 1559, 709, 2126, 284, "capacity", A::Right, 8.5, true},
    {K::Field, 1701, 8646, 1559, 283, "pelak", A::Center, 12, true},
    {K::Field, 1843, 5386, 1559, 283, "color_name", A::Right, 8.5, true},
    {K::Set, 1843, 567, 2268, 283, "Label16", A::Right, 8.5, true},
    {K::Field, 1984, 8646, 1559, 284, "pelak_serial", A::Center, 12, true},
    {K::Field, 2126, 425, 2410, 425, "FuelType", A::Right, 8.5, true},
    {K::Field, 2268, 5386, 1559, 283, "model", A::Right, 12, true},
    {K::Set, 2551, 3402, 3543, 284, "Label24", A::Right, 12, true},
    {K::Field, 2551, 567, 2268, 284, "CylinderCapacity", A::Right, 14, true},
    {K::Field, 2693, 8787, 1559, 283, "fix_date", A::Center, 12, true},
    {K::Set, 2835, 3260, 3685, 283, "Label25", A::Right, 12, true},
    {K::Text, 3402, 6945, 1417, 283, ":طي بارنامه", A::Right, 8.5, true},
    {K::Field, 3402, 5528, 1700, 283, "barname", A::Right, 8.5, true},
    {K::Text, 3402, 4677, 1417, 283, ":تاريخ", A::Right, 8.5, true},
    {K::Field, 3402, 3685, 1701, 283, "bar_date", A::Right, 8.5, true},
    {K::Field, 5669, 2126, 5386, 425, "kandid_name", A::Right, 8.5, true},
    {K::Field, 6094, 0, 9638, 567, "address", A::Right, 9, false},
    {K::Field, 6803, 6803, 3969, 425, "tel", A::Right, 11, true},
    {K::Field, 8504, 7228, 1559, 283, "fish_no", A::Right, 14, true, true},
    {K::Field, 8504, 3402, 1559, 283, "fish_date", A::Right, 14, true, true},
    {K::Text, 10346, 1134, 1417, 284, "از طرف", A::Right, 8.5, true},
    {K::Field, 10630, 7228, 1559, 283, "fix_date", A::Right, 14, true},
    {K::Field, 10630, 3402, 1559, 283, "fix_date", A::Right, 14, true},
    {K::Field, 10630, 142, 1559, 283, "fix_date", A::Right, 14, true},
};

} // namespace

// The base is built before d_, so it takes its name from the parameter. The caller's Design is a
// temporary; the copy in d_ stays valid because its pointers and spans refer to string literals
// and to the tables above, which live as long as the program.
OwnershipDocument::OwnershipDocument(const Design& d) : DocumentPrint(QString::fromLatin1(d.name)), d_(d)
{
    setTitle(QString::fromUtf8(d.title));
    // Any height here would push the whole form down from its boxes.
    PageHeader().setHeight(0);
    // With an empty column name the band is not tied to doc_no; ActiveReport69 is the one design
    // that asks for this.
    Section& header = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"),
                               d.groupOnDocument ? QStringLiteral("doc_no") : QString());
    // Without the break, documents are kept apart only by how much of the sheet their bands fill.
    header.setHeight(d.headerHeight).setNewPage(d.pageBeforeDocument ? NewPage::Before : NewPage::None);
    Detail().setHeight(d.detailHeight);
    GroupFooter(1).setHeight(d.footerHeight);
    PageFooter().setHeight(d.pageFooterHeight);
    // No vertical shift is passed, so the tops in the tables count from each band's own top.
    lay(header, d.header);
    lay(Detail(), d.detail);
    auto& ps = pageSettings();
    // ActiveReport54 and ActiveReport69 leave the paper size as they find it.
    if (d.driverPaper)
        ps.paperSize = platform::report::PaperCustom;
    ps.leftMargin = d.left;
    ps.rightMargin = d.right;
    ps.topMargin = d.top;
    ps.bottomMargin = d.bottom;
}

// openDocuments has to come first, because it reads the bounds that the waybill choice below
// depends on.
void OwnershipDocument::ActiveReport_ReportStart()
{
    // The lambda is needed because documentSql is a member that reads this design's sort order.
    // Bounds that are not both whole numbers give an empty text, and then nothing is run.
    openDocuments([this](const DocumentBounds& b) { return documentSql(b); });
    // Called with true as well as false, so a run without the tick shows the waybill again after a
    // run that hid it.
    if (d_.kardex)
        showWaybill(!bounds().kardex);
    // Only ActiveReport67 and ActiveReport70 lay a Label6, and only they set this switch.
    if (d_.manager)
        label(QStringLiteral("Label6")).setCaption(shell::Manager_Name);
}

// Runs for each record and rewrites every caption it owns, so no text is carried over from the
// previous document.
void OwnershipDocument::Detail_Format()
{
    // Three of the five forms lay this field, hence the check. The text is rebuilt from the row,
    // not from the control, so the padding never piles up: "AB" becomes one space, AB and two
    // spaces, and NULL becomes three spaces.
    if (hasControl(QStringLiteral("tafsili"))) {
        const QString t = value(QStringLiteral("tafsili"));
        field(QStringLiteral("tafsili")).setText(QStringLiteral(" ") + t + QStringLiteral("  "));
    }
    // All five detail tables lay Label24 and Label25, so these two need no check; a new table must
    // lay them as well.
    label(QStringLiteral("Label24")).setCaption(value(QStringLiteral("cover_no")));
    label(QStringLiteral("Label25")).setCaption(value(QStringLiteral("motor_no")));
    if (d_.cilandrLabel)
        label(QStringLiteral("Label16")).setCaption(value(QStringLiteral("cilandr")));
    // Must stay last: the base shrinks texts that are too long for their boxes, and it has to
    // measure the captions just written.
    DocumentPrint::Detail_Format();
}

// The bands add up to 3255 + 11070 + 90 + 105 = 14520 twips, and with the top and bottom margins
// of 450 and 200 the form needs 15170, about 268 mm of paper.
ActiveReport6::ActiveReport6()
    : OwnershipDocument({"ActiveReport6", "چاپ سند مالكيت", kAR6Header, kAR6Detail, 3255, 11070, 90, 105, true, true,
                         true, 300, 200, 450, 200, " ORDER BY doc", true, false, true})
{
}

// A short form: 8700 twips of bands and 850 of margins, about 168 mm. The page break before each
// document starts every one on a fresh sheet.
ActiveReport54::ActiveReport54()
    : OwnershipDocument({"ActiveReport54", "چاپ سند فلات", kAR54Header, kAR54Detail, 3255, 4725, 360, 360, true, true,
                         false, 300, 200, 450, 400, " ORDER BY doc", false, false, true})
{
}

// The only design with every switch off: no grouping on doc_no, no page break before the band, and
// no labels beyond Label24 and Label25 to fill.
ActiveReport69::ActiveReport69()
    : OwnershipDocument({"ActiveReport69", "چاپ سند سه چرخ", kAR69Header, kAR69Detail, 3255, 4785, 360, 360, false,
                         false, false, 300, 200, 450, 400, " ORDER BY doc", false, false, false})
{
}

// 4695 + 11370 twips of bands and the 450 top margin come to 16515, which fits the length of A4
// (16838) but not of Letter (15840). Rows are sorted by the column they are grouped on, so the
// rows of one document stay together.
ActiveReport67::ActiveReport67()
    : OwnershipDocument({"ActiveReport67", "چاپ سند 93", kAR67Header, kAR67Detail, 4695, 11370, 0, 0, true, true, true,
                         200, 200, 450, 0, " ORDER BY doc_no", true, true, true})
{
}

// No page break is asked for, so the height does the separating: one document takes 4695 + 11280 =
// 15975 twips, and a sheet of A4 length has no room for a second. Sorting on the converted number
// puts 998 before 1000, which a sort as text would reverse.
ActiveReport70::ActiveReport70()
    : OwnershipDocument({"ActiveReport70", "چاپ سند 99", kAR70Header, kAR70Detail, 4695, 11280, 0, 0, true, false,
                         true, 200, 200, 450, 0, " ORDER BY convert(integer,doc_no)", true, true, true})
{
}

VELMAR_REPORT(ActiveReport6);
VELMAR_REPORT(ActiveReport54);
VELMAR_REPORT(ActiveReport69);
VELMAR_REPORT(ActiveReport67);
VELMAR_REPORT(ActiveReport70);

} // namespace documents
