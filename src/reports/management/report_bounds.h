#pragma once
#include "reports/management/management_kit.h"

#include <QString>

namespace management {

// Reads the bounds the report filter window stored in the `Filter` row before it showed its
// report (its empty boxes already given their open values), once, at a report's start. No row
// (or a store that cannot be read) gives empty bounds, which select nothing.
class FilterRowReader : public shell::FilterReader<Bounds> {
public:
    Bounds read() const override;
};

// A date bound as typed, a two-digit year read as one of the 1300s ("81/01/01" is "1381/01/01"),
// so that it compares with the register's four-digit dates; the open bounds "00/00/00" and
// "99/99/99" and any other text stay as typed. Persian digits count as digits.
QString fullYearDate(const QString& typed);

} // namespace management
