#pragma once
#include "reports/filters/document_print_filter.h"
#include "shell/report_base.h"

#include <QHash>
#include <QString>
#include <functional>
#include <span>

namespace documents {

// The document-print window's range, offsets and "كاردكس" tick, as its reader gives them.
using DocumentBounds = filters::DocumentPrintBounds;

// A whole number of ASCII digits only ("0998" is one; "", " 12", "1e3" are not).
bool allDigits(const QString& text);

// The condition on a document-number column for a typed range. Two all-digit bounds compare as
// numbers, so "998" to "1002" takes five documents and "100" to "120" leaves out 1000; other
// bounds compare as text, each quoted so a typed quote stays text.
QString documentRange(const QString& column, const DocumentBounds& bounds);

// The ownership documents read the range as numbers, unquoted: "" (run nothing) unless both
// bounds are whole numbers.
QString ownershipSql(const DocumentBounds& bounds, const QString& order);

// US Letter in twips, the paper of the sale documents and buyer sheets.
inline constexpr double kLetterWidth = 12240, kLetterHeight = 15840;

// One item of a document layout, in twips from the band's top and the printable width's left.
// A Line keeps its points in (left, top) - (width, height).
struct Item {
    enum class Kind { Field, Text, Role, Title, Set, Frame, Line, Emblem, Watermark };
    Kind kind;
    double top, left, width, height;
    const char* what; // column, caption, role or control name
    platform::report::Align align = platform::report::Align::Right;
    double size = 9;
    bool bold = false;
    bool hidden = false;
};
// Short names for the layout tables.
using K = Item::Kind;
using A = platform::report::Align;
using platform::report::NewPage;

// What a document print shares: its layout laid from item tables, the range read from the
// document-print window, pre-printed paper (fields never grow) and bands fitted to the paper.
class DocumentPrint : public shell::Report_Base {
public:
    explicit DocumentPrint(const QString& name);

    // Bounds of the current run (read once at its start).
    const DocumentBounds& bounds() const { return bounds_; }
    void handOverToExcel(const QString& sql) override;

protected:
    // Lays the items into the band, `dy` lower; Title items take the names in `titles` in order.
    void lay(Section& band, std::span<const Item> items, double dy = 0, QStringList titles = {});
    // The start every document print makes: portrait, the installation's particulars, the
    // window's bounds read once and the rows of `sql` for them (a text the store refuses prints
    // no document).
    void openDocuments(const std::function<QString(const DocumentBounds&)>& sql);
    // A band (or a run of bands `pitch` apart) taller than the page body: a band whose printed
    // part fits is cut to the body, else top and bottom margins share what the paper leaves, so
    // each document or copy keeps one sheet instead of spilling a blank page after it.
    void fitToPaper(Section& band, double pitch = 0);
    // Letter paper with these margins (twips).
    void letterPaper(double left, double right, double top, double bottom);
    // Hides or shows the waybill captions and values for the "كاردكس" tick.
    void showWaybill(bool show);
    // A value too long for its box on the form prints in a smaller type rather than cut short
    // (the layouts were measured in another face); every record starts from the design size.
    void fitTexts(Section& band);
    void keepDesignSize(platform::report::TextControl& c) { designSize_.insert(&c, c.font.pointSize); }
    void PageHeader_Format() override { fitTexts(PageHeader()); }
    void GroupHeader1_Format() override { fitTexts(GroupHeader(1)); }
    void Detail_Format() override { fitTexts(Detail()); }
    // Row value of the current record as text ("" for NULL or a missing column).
    QString value(const QString& column);

private:
    // The installation's particulars into the labels that print them, by role (shell::particular).
    void fillParticulars();
    DocumentBounds bounds_;
    int autoName_ = 0;
    QStringList waybill_;
    QHash<QString, QString> roles_; // label -> role of shell::particular
    QHash<const platform::report::Control*, double> designSize_;
    QHash<std::pair<const platform::report::Control*, QString>, double> fitted_;
};

} // namespace documents
