#pragma once
#include "reports/documents/document_kit.h"

#include <vector>

namespace documents {

// The vehicle sale document, drawn whole (frames, captions and values) from daily_make_date_Q,
// one block per document number and addressee copy.
class SaleDocument : public DocumentPrint {
public:
    // One copy: its caption band and the names of its company-title labels.
    struct Copy {
        const char* caption;
        QStringList titles;
    };
    using Sql = QString (*)(const DocumentBounds&);
    // `block`: the layout of a copy when it is not the addressee copies' own.
    SaleDocument(const QString& name, std::vector<Copy> copies, double blockHeight, int variant,
                 std::span<const Item> block = {}, Sql sql = documentSql);

    static QString documentSql(const DocumentBounds& b);

    void ActiveReport_ReportStart() override;

    // The four copies of the continuous print stand this far apart, one to a sheet.
    static constexpr double kCopyPitch = 15591;

private:
    std::vector<Copy> copies_;
    Sql sql_;
};

// All four copies of every document, one after another (continuous paper).
class ActiveReport34 : public SaleDocument {
public:
    ActiveReport34();
};
// One copy each, every document on its own sheet.
class ActiveReport37 : public SaleDocument {
public:
    ActiveReport37();
};
class ActiveReport38 : public SaleDocument {
public:
    ActiveReport38();
};
class ActiveReport39 : public SaleDocument {
public:
    ActiveReport39();
};
class ActiveReport40 : public SaleDocument {
public:
    ActiveReport40();
};

// The blank ownership-transfer endorsement page; it has no data.
class ActiveReport36 : public DocumentPrint {
public:
    ActiveReport36();
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;

private:
    bool printed_ = false;
};

// The sale document naming its buyer and the traffic-police office typed for the print.
class ActiveReport49 : public SaleDocument {
public:
    ActiveReport49();
    static QString documentSql(const DocumentBounds& b);
};

} // namespace documents
