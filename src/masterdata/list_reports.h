#pragma once
#include "shell/report_base.h"

namespace masterdata {

// The list reports of the master tables: the report skeleton with a fixed SQL text, a title and
// one ruled row per record.
class CodeListReport : public shell::Report_Base {
protected:
    struct Sizes {
        double printWidth, pageHeader, detail, pageFooter;
    };
    CodeListReport(const QString& name, const QString& sql, const QString& title, const Sizes& sizes,
                   const QList<Column>& columns);
};

// Products.
class ActiveReport5 : public CodeListReport {
public:
    ActiveReport5();
};

// Designs.
class ActiveReport7 : public CodeListReport {
public:
    ActiveReport7();
};

// Traffic-police offices.
class ActiveReport8 : public CodeListReport {
public:
    ActiveReport8();
};

// Plate serials.
class ActiveReport14 : public CodeListReport {
public:
    ActiveReport14();
};

} // namespace masterdata
