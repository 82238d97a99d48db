/*
 * Shared base for printed documents: it turns a table of layout items into report controls, opens
 * the chosen document range and makes texts and bands fit the paper. lay runs first and records
 * design sizes, role labels and waybill controls by name; fitTexts, fillParticulars and
 * showWaybill later work from those records. openDocuments fills the role captions, reads the
 * range from the document-print window and opens the statement built from it. The SQL helpers
 * compare document numbers by value when both bounds are digits. Positions and sizes are in twips.
 */
#include "reports/documents/document_kit.h"
#include "reports/filters/filter_kit.h"

#include "shell/logo.h"
#include "shell/module1.h"
#include "shell/particulars.h"

#include "platform/data/data_control.h"
#include "platform/report/render.h"
#include "platform/toolkit/record_steps.h"

#include <QPainter>
#include <algorithm>

namespace documents {

using namespace platform::report;

// ASCII digits alone count. Persian or Arabic digits fail, so a bound typed with them is treated
// as text.
bool allDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

namespace {
// The number of an all-digit text, leading zeros dropped ("0998" -> "998").
QString number(const QString& digits)
{
    QString n = digits;
    // The last character is kept, so 000 becomes 0 and not an empty text.
    while (n.size() > 1 && n.front() == u'0')
        n.remove(0, 1);
    return n;
}
} // namespace

QString documentRange(const QString& column, const DocumentBounds& b)
{
    using filters::Spelling;
    // Compared as integers, 9 to 10 covers two documents; as text, 9 sorts after 10 and the range
    // would be empty. One bound with another character sends both to the text comparison.
    if (allDigits(b.doc1) && allDigits(b.doc2))
        return filters::range(QStringLiteral("convert(integer,%1)").arg(column), number(b.doc1), number(b.doc2),
                              Spelling::Tight);
    return filters::textRange(column, b.doc1, b.doc2, Spelling::Tight);
}

QString ownershipSql(const DocumentBounds& b, const QString& order)
{
    // Without two numeric bounds there is no statement at all; handOverToExcel passes over such an
    // empty result. The order text is appended as it stands and must bring its own leading blank.
    if (!allDigits(b.doc1) || !allDigits(b.doc2))
        return {};
    return QStringLiteral("SELECT * From Daily_Make_Date_v Where ") +
           filters::range(QStringLiteral("doc"), number(b.doc1), number(b.doc2), filters::Spelling::SpacedMixed) + order;
}

namespace {
QImage emblem(double w, double h, bool light)
{
    const QSize px(int(w / 7.5), int(h / 7.5)); // 192 dpi
    // The emblem is drawn twice as wide as high and centred. A box of 1500 by 1500 twips gives 200
    // by 200 pixels, side 200, and a picture of 200 by 100 placed 50 pixels down.
    const int side = std::min(px.width(), px.height() * 2);
    QImage img = shell::logoPicture(px, QRect((px.width() - side) / 2, (px.height() - side / 2) / 2, side, side / 2))
                     .toImage();
    if (light) {
        // Behind the text: a pale grey wash of the emblem.
        QPainter p(&img);
        // White at 230 of 255 leaves about a tenth of the emblem's colour.
        p.fillRect(img.rect(), QColor(255, 255, 255, 230));
    }
    return img;
}
} // namespace

DocumentPrint::DocumentPrint(const QString& name) : Report_Base(name)
{
    setCounterFields({}, {});
    setDateField({});
}

namespace {

// Where a caption's words print across its box, with a little room either side.
std::pair<double, double> wordsSpan(const Item& it)
{
    constexpr double kRoom = 60;
    platform::report::FontSpec font;
    font.pointSize = it.size;
    font.bold = it.bold;
    // Measured in the caption's own size and weight, or the gap would not match the printed words;
    // capped at the box so it cannot reach beyond it.
    const double words = std::min(it.width, platform::report::textWidth(QString::fromUtf8(it.what), font) + 2 * kRoom);
    switch (it.align) {
    case platform::report::Align::Left:
        return {it.left, it.left + words};
    case platform::report::Align::Right:
        return {it.left + it.width - words, it.left + it.width};
    default:
        // Centred: a box at 1000, 2000 wide, with words of 800 gives 1600 to 2400.
        return {it.left + (it.width - words) / 2, it.left + (it.width + words) / 2};
    }
}

} // namespace

// dy shifts the whole layout down, so one item table can be laid more than once. The titles are
// names for the Title labels, used up in order; when they run out, names are generated.
void DocumentPrint::lay(Section& band, std::span<const Item> items, double dy, QStringList titles)
{
    using K = Item::Kind;
    band.canGrow = false;
    // The top of the waybill number marks its row. The date caption's wording may occur elsewhere,
    // so a caption belongs to the waybill only when it stands on that row.
    double waybillTop = -1;
    for (const Item& it : items)
        if (it.kind == K::Field && QLatin1String(it.what) == QLatin1String("barname"))
            waybillTop = it.top;
    // One counter serves all kinds and all calls, so generated names do not repeat, as in Line_3
    // and Caption_4.
    auto next = [this](const char* kind) { return QStringLiteral("%1_%2").arg(QLatin1String(kind)).arg(++autoName_); };
    // The pale emblem goes down first, so everything else prints over it.
    std::vector<Item> ordered(items.begin(), items.end());
    // Stable, so the other items keep their table order, which decides what prints over what.
    std::stable_partition(ordered.begin(), ordered.end(), [](const Item& it) { return it.kind == K::Watermark; });
    for (const Item& it : ordered) {
        const QString what = it.what ? QString::fromUtf8(it.what) : QString();
        TextControl* text = nullptr;
        switch (it.kind) {
        case K::Field: {
            QString name = what;
            // A second use of a column gets a numbered control, such as barname2, while the field
            // stays bound to the plain column name.
            for (int n = 2; hasControl(name); ++n)
                name = what + QString::number(n);
            Field& f = band.addField(name, it.left, it.top + dy, it.width, it.height, what);
            f.canGrow = false; // pre-printed paper: every value keeps its box
            text = &f;
            if (what == QLatin1String("barname") || what == QLatin1String("bar_date"))
                waybill_ << name;
            break;
        }
        case K::Set: {
            // Filled in code: a Field when the window hands a text over by field name.
            if (what.startsWith(QLatin1String("Field"))) {
                Field& f = band.addField(what, it.left, it.top + dy, it.width, it.height);
                f.canGrow = false;
                text = &f;
            } else {
                text = &band.addLabel(what, it.left, it.top + dy, it.width, it.height);
            }
            break;
        }
        case K::Title: {
            const QString name = titles.isEmpty() ? next("Title") : titles.takeFirst();
            Label& l = band.addLabel(name, it.left, it.top + dy, it.width, it.height, shell::Company_Title);
            text = &l;
            break;
        }
        case K::Role: {
            Label& l = band.addLabel(next("Role"), it.left, it.top + dy, it.width, it.height);
            // The caption stays empty for now; fillParticulars looks the role up by label name
            // when the report starts.
            roles_.insert(l.name(), what);
            text = &l;
            break;
        }
        case K::Text: {
            const QString name = next("Caption");
            Label& l = band.addLabel(name, it.left, it.top + dy, it.width, it.height, what);
            text = &l;
            if (it.top == waybillTop && (what == QStringLiteral(":طي بارنامه") || what == QStringLiteral(":تاريخ")))
                waybill_ << name;
            break;
        }
        case K::Frame: {
            // A caption set across the frame's top edge is its heading: the edge breaks under
            // the heading's words, as on the form, rather than running through them.
            QList<std::pair<double, double>> gaps;
            // The caption must start above the frame's top edge, end below it and overlap the
            // frame sideways. A caption at 900 with height 300 breaks an edge at 1000; one that
            // merely touches the edge does not.
            for (const Item& h : items)
                if (h.kind == K::Text && !h.hidden && h.top < it.top && it.top < h.top + h.height && h.left < it.left + it.width &&
                    it.left < h.left + h.width)
                    gaps << wordsSpan(h);
            if (gaps.isEmpty()) {
                band.addShape(next("Shape"), it.left, it.top + dy, it.width, it.height);
                break;
            }
            const double top = it.top + dy, bottom = top + it.height, right = it.left + it.width;
            band.addLine(next("Line"), it.left, top, it.left, bottom);
            band.addLine(next("Line"), right, top, right, bottom);
            band.addLine(next("Line"), it.left, bottom, right, bottom);
            // The top edge is drawn from left to right between the gaps, which must be sorted for
            // that. In a frame from 0 to 5000 with gaps 1000 to 2000 and 1500 to 2500, the lines
            // run from 0 to 1000 and from 2500 to 5000.
            std::sort(gaps.begin(), gaps.end());
            double from = it.left;
            for (const auto& [gapFrom, gapTo] : gaps) {
                if (gapFrom > from)
                    band.addLine(next("Line"), from, top, gapFrom, top);
                // The maximum keeps a gap lying inside an earlier one from moving the pen back.
                from = std::max(from, gapTo);
            }
            if (from < right)
                band.addLine(next("Line"), from, top, right, top);
            break;
        }
        case K::Line:
            // For a line, width and height hold its end point, not an extent, so dy is added to
            // the height as well.
            band.addLine(next("Line"), it.left, it.top + dy, it.width, it.height + dy);
            break;
        case K::Emblem:
        case K::Watermark:
            band.addPicture(next("Image"), it.left, it.top + dy, it.width, it.height,
                            emblem(it.width, it.height, it.kind == K::Watermark));
            break;
        }
        if (text) {
            // fitTexts passes over controls without an entry here. Shapes, lines and pictures
            // leave text null and get none.
            designSize_.insert(text, it.size);
            text->setFont(it.size, it.bold);
            text->setAlignment(it.align);
            text->setVisible(!it.hidden);
        }
    }
}

void DocumentPrint::fitTexts(Section& band)
{
    constexpr double kSmallest = 6;
    for (const auto& c : band.controls()) {
        auto* t = dynamic_cast<TextControl*>(c.get());
        if (!t || !t->visible || !designSize_.contains(t))
            continue;
        const QString text = t->type() == Control::Type::Label ? static_cast<Label*>(t)->caption : static_cast<Field*>(t)->text();
        // Back to the design size first, or a short text would keep the small size of the long one
        // before it.
        t->font.pointSize = designSize_.value(t);
        if (text.isEmpty())
            continue;
        // Documents repeat most texts: each text is measured once per box.
        const auto key = std::make_pair(static_cast<const Control*>(t), text);
        // The key is the control and its text, so a box must not change its size once texts have
        // been fitted to it.
        if (auto hit = fitted_.constFind(key); hit != fitted_.constEnd()) {
            t->font.pointSize = hit.value();
            continue;
        }
        const double width = t->width - 2 * t->padding;
        // The box holds as many lines as fit its height, and always one: a value that needs more
        // would be cut short.
        auto tooLong = [&] {
            // Line height is taken at the current size, so a smaller font may also gain a line.
            // With a height of 851 and lines of 230 there is room for 3. The half twip absorbs
            // rounding.
            const double line = measureText(QStringLiteral("X"), t->font, 1e6, false).height;
            const int room = std::max(1, int((t->height + 0.5) / line));
            return measureText(text, t->font, width, t->wordWrap).lines > room;
        };
        // A 10 point text tries 9.5, then 9, and so on down to 6; one that is still too long at 6
        // stays at that size.
        while (t->font.pointSize > kSmallest && tooLong())
            t->font.pointSize -= 0.5;
        fitted_.insert(key, t->font.pointSize);
    }
}

void DocumentPrint::openDocuments(const std::function<QString(const DocumentBounds&)>& sql)
{
    pageSettings().orientation = 1;
    fillParticulars();
    // Kept in the member before the statement is built, because the callback works from these
    // bounds and derived reports read their offsets afterwards.
    bounds_ = filters::DocumentPrintReader().read();
    openDataSkipping(sql(bounds_));
}

void DocumentPrint::fillParticulars()
{
    for (auto it = roles_.cbegin(); it != roles_.cend(); ++it)
        label(it.key()).setCaption(shell::particular(it.value()));
}

void DocumentPrint::handOverToExcel(const QString& sql)
{
    // A print without a data source leaves Export_Sql as it was.
    if (!sql.isEmpty())
        Report_Base::handOverToExcel(sql);
}

// Four plain numbers in the order left, right, top, bottom; a swapped pair would compile
// unnoticed. It also resets the paper size, so a report wanting another one sets it afterwards.
void DocumentPrint::letterPaper(double left, double right, double top, double bottom)
{
    platform::report::PageSettings& ps = pageSettings();
    ps.paperSize = platform::report::PaperLetter;
    ps.paperWidth = kLetterWidth;
    ps.paperHeight = kLetterHeight;
    ps.leftMargin = left;
    ps.rightMargin = right;
    ps.topMargin = top;
    ps.bottomMargin = bottom;
}

void DocumentPrint::fitToPaper(Section& band, double pitch)
{
    PageSettings& ps = pageSettings();
    const double paper = ps.paperSizeTwips().height();
    double frame = 0;
    // The header and footer take room from the band unless hidden, or unless one of them is the
    // band being fitted.
    for (Section* s : {&PageHeader(), &PageFooter()})
        if (s != &band && s->visible)
            frame += s->height;
    const double body = paper - ps.topMargin - ps.bottomMargin - frame;
    // A positive pitch replaces the band's height as the room needed, and also rules out
    // shortening the band below.
    const double need = pitch > 0 ? pitch : band.height;
    if (need <= body)
        return;
    double printed = 0;
    for (const auto& c : band.controls()) {
        if (!c->visible)
            continue;
        double bottom = c->top + c->height;
        if (c->type() == Control::Type::Line) {
            const auto& l = static_cast<const Line&>(*c);
            // A line may be drawn upwards, so its lower end is the greater of the two.
            bottom = std::max(l.y1, l.y2);
        }
        printed = std::max(printed, bottom);
    }
    // Empty space at the band's foot can go. On 11-inch paper ActiveReport35 has 15840 - 800 - 360
    // = 14680 for a band of 15315, but its lowest box ends at 10205, so the band shrinks to 14680
    // and the margins stay.
    if (pitch <= 0 && printed <= body) {
        band.height = body;
        return;
    }
    // Otherwise the margins give way, sharing what is left equally: with 15840 of paper, no header
    // or footer and a need of 15000, each becomes 420. They stop at zero when the need exceeds the
    // paper.
    const double margin = std::max(0.0, (paper - frame - need) / 2);
    ps.topMargin = ps.bottomMargin = margin;
}

void DocumentPrint::showWaybill(bool show)
{
    // Covers the number, the date and their captions as collected by lay, including ones the
    // layout marked hidden.
    for (const QString& name : waybill_)
        control(name).visible = show;
}

QString DocumentPrint::value(const QString& column)
{
    return platform::toolkit::textOrEmpty(Data1.Recordset(), column);
}

} // namespace documents
