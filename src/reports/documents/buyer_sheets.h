#pragma once
#include "reports/documents/document_kit.h"

namespace documents {

// One particular of a buyer sheet: its control, column, place and output format.
struct SheetField {
    const char* control;
    const char* column; // "" for a value set in code
    double left, top, width, height;
    const char* format;
};

// The buyer sheets: the retail buyer's particulars of a document range from buy_Q, printed
// into a pre-printed form; some forms move with the offsets typed in the document-print window.
class BuyerSheet : public DocumentPrint {
public:
    enum class Band { PageHeader, Group, Detail };
    struct Design {
        const char* name;
        const char* title;
        std::span<const SheetField> fields;
        Band band;
        double bandHeight;
        const char* order;
        bool offsets;        // top and right margins from the typed offsets
        bool driverPaper;    // paper-size code 131 (of letter size here)
        double left, right, top, bottom;
    };
    explicit BuyerSheet(const Design& d);

    QString documentSql(const DocumentBounds& b) const;
    // Top and right margins for the typed offsets; a text that is not wholly a number keeps the
    // form's own margin.
    static double offset(const QString& typed, double otherwise);
    // The paper's left margin that puts the form's right edge `right` twips from the paper's right.
    static double leftForRight(double right);

    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override { fillRow(PageHeader()); }
    void GroupHeader1_Format() override { fillRow(GroupHeader(1)); }
    void Detail_Format() override { fillRow(Detail()); }

protected:
    // The values set for each row, then the band's texts fitted to their boxes.
    void fillRow(Section& band);
    Design d_;
};

// VB's Format of an all-digit text through a "#" mask ("600512", "##/##/##" -> "60/05/12");
// any other text prints as it is.
QString digitMask(const QString& text, const QString& mask);

class ActiveReport30 : public BuyerSheet {
public:
    ActiveReport30();
};
class ActiveReport31 : public BuyerSheet {
public:
    ActiveReport31();
};
class ActiveReport32 : public BuyerSheet {
public:
    ActiveReport32();
};
class ActiveReport35 : public BuyerSheet {
public:
    ActiveReport35();
};
class ActiveReport55 : public BuyerSheet {
public:
    ActiveReport55();
};
class ActiveReport68 : public BuyerSheet {
public:
    ActiveReport68();
};
class ActiveReport21 : public BuyerSheet {
public:
    ActiveReport21();
};

} // namespace documents
