// Calibration: each print's fields land on the paper at their layout's twips plus the margins
// (and the typed offsets where a form follows them), in the page model and in the PDF, within 1 mm.
#include "document_fixture.h"

#include "platform/report/render.h"
#include "support/waits.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace documents_test;

namespace {

constexpr double kMm = 1440 / 25.4;

struct Word {
    QString text;
    QRectF box; // twips
};

// The words of the first page, as pdftotext measures them.
QVector<Word> pdfWords(const QString& pdf)
{
    const QString html =
        QString::fromUtf8(velmar_test::outputOf("pdftotext", {"-bbox", "-f", "1", "-l", "1", "-enc", "UTF-8", pdf, "-"}));
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QVector<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble() * 20, y0 = m.captured(2).toDouble() * 20;
        const double x1 = m.captured(3).toDouble() * 20, y1 = m.captured(4).toDouble() * 20;
        out.push_back({m.captured(5).normalized(QString::NormalizationForm_KC), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
    }
    return out;
}

struct Spot {
    const char* control; // control name, or the text of a caption
    double x, y;         // paper twips of the box's top-left corner
};

struct Case {
    const char* report;
    const char *first, *last, *top, *right;
    Spot spots[3];
};

const PageItem* findItem(const Page& page, const QString& key)
{
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Text && (it.name == key || it.text == key))
            return &it;
    return nullptr;
}

} // namespace

TEST_F(DocumentTest, FieldsLandAtTheirTwipsPlusMarginsAndOffsets)
{
    const Case cases[] = {
        {"ActiveReport6", "998", "998", "", "", {{"doc_no", 1576, 875}, {"tip", 725, 3988}, {"Label25", 3843, 5264}}},
        {"ActiveReport54", "998", "998", "", "", {{"doc_no", 583, 1017}, {"Label25", 7954, 5973}, {"tip", 1576, 4981}}},
        {"ActiveReport69", "998", "998", "", "", {{"make_date", 583, 1442}, {"Label25", 7387, 5973}, {"model", 8662, 4981}}},
        {"ActiveReport67", "998", "998", "", "", {{"fix_date", 1334, 592}, {"doc_no", 1050, 1017}, {"Label24", 3602, 6846}}},
        {"ActiveReport70", "998", "998", "", "", {{"doc_no", 625, 1300}, {"Label25", 3460, 7980}, {"model", 5586, 7413}}},
        // The sale documents: even top and bottom margins that hold one block to a letter sheet.
        {"ActiveReport34", "998", "998", "", "", {{"doc_no", 1192, 266.5}, {"motor_no", 4877, 5085.5}, {"tip", 625, 3951.5}}},
        {"ActiveReport37", "998", "998", "", "", {{"doc_no", 1192, 382}, {"tip", 483, 4067}, {"cover_no", 2043, 5201}}},
        {"ActiveReport38", "998", "998", "", "", {{"doc_no", 1192, 359.5}, {"make_date", 1192, 642.5}, {"motor_no", 4877, 5178.5}}},
        {"ActiveReport39", "998", "998", "", "", {{"doc_no", 1190, 360}, {"make_date", 1190, 645}, {"cover_no", 2043, 5186}}},
        {"ActiveReport40", "998", "998", "", "", {{"doc_no", 1192, 367}, {"model", 5444, 4335}, {"motor_no", 4877, 5186}}},
        {"ActiveReport49", "998", "998", "", "", {{"doc_no", 1192, 367}, {"buy_name", 6294, 8304}, {"cover_no", 3460, 7028}}},
        {"ActiveReport36", "", "", "", "", {{"ملاحظات", 350, 1942}, {"مورخ", 3043, 2509}, {"بخش", 917, 3076}}},
        // The sheets: those that follow the offsets move with them (top 1000, right 300).
        {"ActiveReport30", "998", "998", "1000", "300", {{"Field1", 6736, 9971}, {"Field11", 8437, 9546}, {"Field12", 2909, 11955}}},
        {"ActiveReport31", "998", "998", "1000", "300", {{"Field1", 6653, 8087}, {"Field7", 6794, 9646}, {"Field10", 700, 9787}}},
        {"ActiveReport32", "998", "998", "1000", "300", {{"Field1", 6653, 9079}, {"Field10", 9629, 8795}, {"Field9", 1267, 9504}}},
        {"ActiveReport35", "998", "998", "1000", "300", {{"Field1", 5302, 8904}, {"Field7", 3318, 10038}, {"Field10", 342, 9754}}},
        {"ActiveReport55", "998", "998", "1000", "300", {{"Field11", 8295, 8412}, {"Field1", 6736, 9120}, {"Field8", 6878, 11246}}},
        {"ActiveReport68", "998", "998", "1000", "300", {{"Field1", 5869, 10254}, {"Field12", 8279, 11105}, {"Field13", 200, 11813}}},
        {"ActiveReport21", "998", "998", "1000", "300", {{"Field11", 4385, 3409}, {"Field1", 7787, 9079}, {"Field7", 5377, 9929}}},
    };
    shell::Rahvar_Name = QStringLiteral("R1");
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("VELMAR_DOCUMENT_PDFS"); // a folder to look at the prints in
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        typeRange(c.first, c.last, c.top, c.right);
        const PageModel& m = print(c.report);
        ASSERT_FALSE(m.pages.isEmpty());
        const QString pdf = (keep.isEmpty() ? dir.path() : keep) + "/" + c.report + ".pdf";
        ASSERT_TRUE(writePdf(m, pdf));
        const QVector<Word> words = pdfWords(pdf);
        for (const Spot& s : c.spots) {
            SCOPED_TRACE(s.control);
            const PageItem* it = findItem(m.pages[0], QString::fromUtf8(s.control));
            ASSERT_NE(it, nullptr);
            EXPECT_NEAR(it->rect.left(), s.x, 0.5);
            EXPECT_NEAR(it->rect.top(), s.y, 0.5);
            // On paper: the printed words (a Persian word comes letter by letter) stand inside the box and
            // against its aligned edge.
            const QString text = it->text.trimmed();
            ASSERT_FALSE(text.isEmpty());
            QRectF ink;
            for (const Word& w : words)
                if (!w.text.isEmpty() && text.contains(w.text) && it->rect.adjusted(-kMm, -kMm, kMm, kMm).intersects(w.box))
                    ink = ink.isNull() ? w.box : ink.united(w.box);
            ASSERT_FALSE(ink.isNull()) << text.toStdString();
            EXPECT_GE(ink.left(), it->rect.left() - kMm);
            EXPECT_LE(ink.right(), it->rect.right() + kMm);
            EXPECT_NEAR(ink.top(), it->rect.top(), kMm);
            if (it->align & Qt::AlignRight)
                EXPECT_NEAR(ink.right(), it->rect.right(), kMm);
            else if (it->align & Qt::AlignLeft)
                EXPECT_NEAR(ink.left(), it->rect.left(), kMm);
            else
                EXPECT_NEAR(ink.center().x(), it->rect.center().x(), kMm);
        }
        reports::unloadAll();
    }
}
