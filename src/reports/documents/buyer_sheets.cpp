/*
 * Prints buyers' particulars from buy_Q into pre-printed forms, with one design per form. Each
 * report class passes its table of fields, band, margins and sort order to the BuyerSheet
 * constructor, which creates the controls. At report start the document range is read and the data
 * opened, then typed offsets may replace the margins and a page-header design is fitted to the
 * paper. As sections are formatted, fillRow sets the values that need code and shrinks long texts
 * to their boxes. The tables are static because each sheet keeps a span onto them.
 */
#include "reports/documents/buyer_sheets.h"

#include "shell/module1.h"

namespace documents {

namespace {

// Control names starting with Label become labels without a column, the others become bound
// fields. Here the place of issue is such a label, where most sheets bind buy_sodor to a field.
const SheetField kAR32[] = {
    {"Field2", "buy_father", 2693, 7654, 1842, 425, ""},
    {"Field3", "buy_national_code", 425, 7654, 1701, 425, ""},
    {"Field10", "buy_pro_code", 8929, 7795, 1559, 284, ""},
    {"Field1", "buy_name", 5953, 8079, 2976, 425, ""},
    {"Field5", "buy_reg_date", 2693, 8079, 1842, 425, ""},
    {"Label3", "", 0, 8079, 2126, 425, ""},  // the place of issue, set for each row (step 4)
    {"Field4", "buy_id_no", 7087, 8504, 1700, 425, ""},
    {"Field8", "buy_job", 2976, 8504, 1559, 425, ""},
    {"Field9", "buy_tel", 567, 8504, 1701, 425, ""},
    {"Field7", "buy_address", 2126, 9071, 7795, 425, ""},
};

// The registration date is masked on this sheet and on kAR68; the other tables print it as stored.
const SheetField kAR30[] = {
    {"Field11", "buy_pro_code", 7937, 8646, 1701, 425, ""},
    {"Field1", "buy_name", 6236, 9071, 2551, 283, ""},
    {"Field3", "buy_national_code", 2551, 9071, 1984, 283, ""},
    {"Field2", "buy_father", 142, 9071, 1701, 283, ""},
    {"Field4", "buy_id_no", 6378, 9638, 1701, 283, ""},
    {"Field5", "buy_reg_date", 1843, 9780, 1700, 283, "##/##/##"},
    {"Field6", "buy_sodor", 0, 9780, 1276, 283, ""},
    {"Field7", "buy_address", 850, 10630, 7229, 425, ""},
    {"Field9", "buy_tel", 7654, 11055, 2267, 284, ""},
    {"Field12", "CellPhone", 2409, 11055, 2268, 284, ""},
};

// The address box is 708 high, so fitTexts can allow it more lines than the single-height boxes
// before it starts to shrink the text.
const SheetField kAR31[] = {
    {"Field1", "buy_name", 5953, 7087, 2834, 425, ""},
    {"Field2", "buy_father", 3685, 7087, 1701, 425, ""},
    {"Field3", "buy_national_code", 0, 7087, 1559, 425, ""},
    {"Field4", "buy_id_no", 6661, 7795, 1701, 425, ""},
    {"Field5", "buy_reg_date", 2693, 7795, 1842, 425, ""},
    {"Field6", "buy_sodor", 0, 7795, 1276, 425, ""},
    {"Field7", "buy_address", 6094, 8646, 3969, 708, ""},
    {"Field8", "buy_job", 3969, 8787, 1842, 426, ""},
    {"Field9", "buy_tel", 1843, 8787, 1700, 426, ""},
    {"Field10", "buy_pro_code", 0, 8787, 1417, 426, ""},
};

// Buyer's job is not among the particulars of this form.
const SheetField kAR35[] = {
    {"Field1", "buy_name", 5102, 8504, 3402, 283, ""},
    {"Field2", "buy_father", 2551, 8504, 1843, 283, ""},
    {"Field3", "buy_national_code", 142, 8504, 1559, 283, ""},
    {"Field5", "buy_reg_date", 2551, 8929, 1843, 284, ""},
    {"Field6", "buy_sodor", 142, 8929, 1559, 284, ""},
    {"Field4", "buy_id_no", 6378, 9071, 2126, 283, ""},
    {"Field9", "buy_tel", 2693, 9354, 1701, 284, ""},
    {"Field10", "buy_pro_code", 142, 9354, 1559, 284, ""},
    {"Field7", "buy_address", 3118, 9638, 7370, 567, ""},
};

// Field11 is the product code here but the police office in kAR21, so a control's name does not
// tell its content across tables.
const SheetField kAR55[] = {
    {"Field11", "buy_pro_code", 7795, 7512, 1701, 425, ""},
    {"Field1", "buy_name", 6236, 8220, 2551, 284, ""},
    {"Field2", "buy_father", 3969, 8220, 1700, 284, ""},
    {"Field3", "buy_national_code", 0, 8220, 1984, 284, ""},
    {"Field4", "buy_id_no", 6803, 8787, 1701, 284, ""},
    {"Field5", "buy_reg_date", 2976, 8787, 1701, 284, ""},
    {"Field6", "buy_sodor", 0, 8787, 1701, 284, ""},
    {"Field7", "buy_address", 142, 9780, 8504, 425, ""},
    {"Field8", "buy_job", 6378, 10346, 3685, 284, ""},
    {"Field9", "buy_tel", 5102, 10346, 2268, 284, ""},
};

// Field10 holds the place of issue here and the product code in kAR31. Birthplace, issue date and
// mobile number have boxes of their own, and both dates are masked.
const SheetField kAR68[] = {
    {"Field1", "buy_name", 5669, 9354, 2551, 284, ""},
    {"Field2", "buy_father", 3543, 9354, 1701, 284, ""},
    {"Field4", "buy_id_no", 0, 9354, 992, 284, ""},
    {"Field5", "buy_reg_date", 7654, 9780, 1700, 283, "##/##/##"},
    {"Field6", "BirthPlace", 3118, 9780, 1843, 283, ""},
    {"Field10", "buy_sodor", 0, 9780, 1417, 283, ""},
    {"Field12", "SodorDate", 8079, 10205, 1701, 283, "##/##/##"},
    {"Field3", "buy_national_code", 2976, 10205, 1843, 283, ""},
    {"Field11", "buy_pro_code", 0, 10205, 1984, 283, ""},
    {"Field7", "buy_address", 1984, 10488, 5811, 567, ""},
    {"Field9", "buy_tel", 0, 10488, 1843, 284, ""},
    {"Field13", "CellPhone", 0, 10913, 1843, 284, ""},
};

// National code and product code are absent from this table; ActiveReport21 adds them as invisible
// fields.
const SheetField kAR21[] = {
    {"Field11", "", 3685, 2409, 3827, 426, ""},  // the traffic-police office name `Rahvar_Name`, set for each row
    {"Field1", "buy_name", 7087, 8079, 2267, 425, ""},
    {"Field2", "buy_father", 283, 8079, 1701, 425, ""},
    {"Field4", "buy_id_no", 6803, 8504, 1701, 425, ""},
    {"Field6", "buy_sodor", 3118, 8504, 1701, 425, ""},
    {"Field5", "buy_reg_date", 0, 8504, 992, 425, ""},
    {"Field8", "buy_job", 3120, 8925, 1845, 420, ""},
    {"Field7", "buy_address", 4677, 8929, 4536, 851, ""},
    {"Field9", "buy_tel", 0, 8929, 1701, 425, ""},
};

// The forms that follow the offsets are laid out for these margins.
constexpr double kFormLeft = 500, kFormRight = 500;

} // namespace

QString digitMask(const QString& text, const QString& mask)
{
    // Text with separators already in it, such as 60/05/12, or an empty text is returned
    // unchanged.
    if (!allDigits(text))
        return text;
    QString out;
    int d = int(text.size()) - 1;
    // Filled from the right, so a short text leaves its gaps at the front: 512 through ##/##/##
    // gives /5/12, because separators are kept even where no digit is left.
    for (int i = int(mask.size()) - 1; i >= 0; --i) {
        if (mask[i] != u'#') {
            out.prepend(mask[i]);
            continue;
        }
        if (d >= 0)
            out.prepend(text[d--]);
    }
    // For 13600512 the mask takes the last six digits and d ends at 1, so the first two go in
    // front: 1360/05/12.
    if (d >= 0)
        out.prepend(text.left(d + 1)); // digits beyond the mask stand before it
    return out;
}

BuyerSheet::BuyerSheet(const Design& d) : DocumentPrint(QString::fromLatin1(d.name)), d_(d)
{
    setTitle(QString::fromUtf8(d.title));
    platform::report::Section* band = &Detail();
    // Both heights start at zero, so the band chosen below is the one of the two that takes up
    // room; a group design leaves both at zero.
    PageHeader().setHeight(0);
    Detail().setHeight(0);
    if (d.band == Band::PageHeader) {
        band = &PageHeader();
    } else if (d.band == Band::Group) {
        // A new group starts when doc_no changes, which relies on the rows arriving sorted by
        // doc_no.
        band = &addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("doc_no"));
        GroupFooter(1).setHeight(360);
    }
    band->setHeight(d.bandHeight);
    // The form is printed already, so neither the band nor its fields may grow and push later
    // values out of their boxes.
    band->canGrow = false;
    PageFooter().setHeight(360);
    for (const SheetField& f : d.fields) {
        const QString name = QString::fromLatin1(f.control);
        platform::report::TextControl* c = nullptr;
        if (name.startsWith(QLatin1String("Label")))
            c = &band->addLabel(name, f.left, f.top, f.width, f.height);
        else {
            auto& field = band->addField(name, f.left, f.top, f.width, f.height, QString::fromLatin1(f.column));
            field.canGrow = false;
            c = &field;
        }
        c->setFont(10, true);
        keepDesignSize(*c);
    }
    letterPaper(d.left, d.right, d.top, d.bottom);
    // Must follow letterPaper, which sets the paper size to letter and would undo this.
    if (d.driverPaper)
        pageSettings().paperSize = platform::report::PaperCustom;
}

QString BuyerSheet::documentSql(const DocumentBounds& b) const
{
    // The order text is appended directly, so each design's order begins with a blank.
    return QStringLiteral("select * from buy_Q where ") + documentRange(QStringLiteral("doc_no"), b) +
           QString::fromLatin1(d_.order);
}

double BuyerSheet::offset(const QString& typed, double otherwise)
{
    bool ok = false;
    const double v = typed.trimmed().toDouble(&ok);
    // Zero is accepted as an offset; a negative number falls back to the form's own margin, as an
    // empty text does.
    return ok && v >= 0 ? v : otherwise;
}

double BuyerSheet::leftForRight(double right)
{
    // The paper width cancels out, leaving 1000 - right: a right margin of 500 gives 500 on the
    // left, 200 gives 800, and 1000 or more gives 0.
    return std::max(0.0, kLetterWidth - right - (kLetterWidth - kFormLeft - kFormRight));
}

void BuyerSheet::ActiveReport_ReportStart()
{
    // Comes first because it reads the bounds that hold the typed offsets used below.
    openDocuments([this](const DocumentBounds& b) { return documentSql(b); });
    if (d_.offsets) {
        auto& ps = pageSettings();
        ps.topMargin = offset(bounds().top, d_.top);
        ps.rightMargin = offset(bounds().right, d_.right);
        // The right offset moves the form sideways: the print keeps its width from the right.
        ps.leftMargin = leftForRight(ps.rightMargin);
    }
    // Comes after the offsets, since the room for the band depends on the final top margin.
    if (d_.band == Band::PageHeader)
        fitToPaper(PageHeader());
}

void BuyerSheet::fillRow(Section& band)
{
    // The format handlers of all three bands end here, so controls are found by name and not in
    // the band passed in; that band matters for the fitting below. A masked text replaces the
    // value its field would show.
    for (const SheetField& f : d_.fields)
        if (*f.format)
            field(QString::fromLatin1(f.control))
                .setText(digitMask(value(QString::fromLatin1(f.column)), QString::fromLatin1(f.format)));
    // The place of issue prints in Label3 with two blanks either side.
    if (hasControl(QStringLiteral("Label3")))
        label(QStringLiteral("Label3")).setCaption(QStringLiteral("  ") + value(QStringLiteral("buy_sodor")) +
                                                   QStringLiteral("  "));
    // Other designs bind their Field11 to the product code, so the band decides whether it is
    // overwritten with the office name.
    if (d_.band == Band::Detail)
        field(QStringLiteral("Field11")).setText(shell::Rahvar_Name);
    // Last, so that the texts just set are the ones measured.
    fitTexts(band);
}

namespace {
using B = BuyerSheet::Band;
// Sorts by value: 9 comes before 10, where sorting as text would put 10 first.
const char* const kNumeric = " ORDER BY convert(integer,doc_no)";
} // namespace

// Of the two flags, the first is for typed offsets and the second for custom paper. This form
// keeps its own margins whatever offsets are typed.
ActiveReport30::ActiveReport30()
    : BuyerSheet({"ActiveReport30", "چاپ خريدار سفيد", kAR30, B::PageHeader, 13275, " order by doc_no", false, true, 500,
                  500, 900, 400})
{
}

// Takes typed offsets. On 11-inch paper (15840 twips) the band of 10380, the bottom margin of 400
// and the footer of 360 leave room for a top offset of up to 4700 before fitToPaper has to act.
ActiveReport31::ActiveReport31()
    : BuyerSheet({"ActiveReport31", "چاپ خريدار رنگي", kAR31, B::PageHeader, 10380, kNumeric, true, false, 500, 500, 900,
                  400})
{
}

ActiveReport32::ActiveReport32()
    : BuyerSheet({"ActiveReport32", "چاپ خريدار پيوسته", kAR32, B::PageHeader, 10485, kNumeric, true, false, 500, 500,
                  900, 400})
{
}

// The band is taller than the room between the margins on 11-inch paper, so fitToPaper shortens it
// at report start.
ActiveReport35::ActiveReport35()
    : BuyerSheet({"ActiveReport35", "چاپ خريدار سند جديد", kAR35, B::PageHeader, 15315, kNumeric, false, false, 200, 200,
                  400, 400})
{
}

ActiveReport55::ActiveReport55()
    : BuyerSheet({"ActiveReport55", "چاپ خريدار سند فلات", kAR55, B::PageHeader, 10650, " order by (doc_no)", false, true,
                  500, 500, 900, 400})
{
}

// The one design with a doc_no group; its order by doc_no keeps the rows of a document together.
ActiveReport68::ActiveReport68()
    : BuyerSheet({"ActiveReport68", "چاپ خريدار 93", kAR68, B::Group, 11460, " order by doc_no", false, true, 200, 200,
                  900, 400})
{
}

// The one design in the Detail band, so fillRow puts the office name in Field11 and fitToPaper is
// not called.
ActiveReport21::ActiveReport21()
    : BuyerSheet({"ActiveReport21", "چاپ خريدار", kAR21, B::Detail, 10200, kNumeric, true, false, 500, 500, 900, 400})
{
    // Held by the layout, never printed.
    Detail().addField(QStringLiteral("Field3"), 0, 0, 1701, 425, QStringLiteral("buy_national_code")).setVisible(false);
    Detail().addField(QStringLiteral("Field10"), 0, 0, 1701, 425, QStringLiteral("buy_pro_code")).setVisible(false);
}

VELMAR_REPORT(ActiveReport30);
VELMAR_REPORT(ActiveReport31);
VELMAR_REPORT(ActiveReport32);
VELMAR_REPORT(ActiveReport35);
VELMAR_REPORT(ActiveReport55);
VELMAR_REPORT(ActiveReport68);
VELMAR_REPORT(ActiveReport21);

} // namespace documents
