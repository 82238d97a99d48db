#pragma once
#include "reports/documents/document_kit.h"

namespace documents {

// The ownership documents: one pre-printed form per document number of the typed range, read
// from Daily_Make_Date_v with the range as numbers.
class OwnershipDocument : public DocumentPrint {
public:
    struct Design {
        const char* name;
        const char* title;
        std::span<const Item> header, detail;
        double headerHeight, detailHeight, footerHeight, pageFooterHeight;
        bool groupOnDocument, pageBeforeDocument, driverPaper;
        double left, right, top, bottom;
        const char* order;
        bool kardex;      // the "كاردكس" tick hides the waybill
        bool manager;     // Label6 carries the managing director's name
        bool cilandrLabel; // Label16 carries the cylinder count
    };
    explicit OwnershipDocument(const Design& d);

    // The SQL text for those bounds ("" when they are not both whole numbers: nothing runs).
    QString documentSql(const DocumentBounds& b) const { return ownershipSql(b, QString::fromLatin1(d_.order)); }

    void ActiveReport_ReportStart() override;
    void Detail_Format() override;

private:
    Design d_;
};

class ActiveReport6 : public OwnershipDocument {
public:
    ActiveReport6();
};
class ActiveReport54 : public OwnershipDocument {
public:
    ActiveReport54();
};
class ActiveReport69 : public OwnershipDocument {
public:
    ActiveReport69();
};
class ActiveReport67 : public OwnershipDocument {
public:
    ActiveReport67();
};
class ActiveReport70 : public OwnershipDocument {
public:
    ActiveReport70();
};

} // namespace documents
