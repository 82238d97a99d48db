#pragma once
#include "shell/report_base.h"

namespace masterdata {

// The list reports of the master tables: each is its column table and its SQL text, one ruled
// row per record under the usual titles.

// Products.
class ActiveReport5 : public shell::Report_Base {
public:
    ActiveReport5();
};

// Designs.
class ActiveReport7 : public shell::Report_Base {
public:
    ActiveReport7();
};

// Traffic-police offices.
class ActiveReport8 : public shell::Report_Base {
public:
    ActiveReport8();
};

// Plate serials.
class ActiveReport14 : public shell::Report_Base {
public:
    ActiveReport14();
};

} // namespace masterdata
