#pragma once
// Texts of one printed page that land on each other, or that a rule runs through: measured on
// what each text prints (its glyphs in its font, aligned and clipped as painted), not its box.
#include "platform/report/page_model.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace prints_test {

using platform::report::PageItem;
using platform::report::PageModel;

// A clash the layout means: (first, second) as found, in page order.
using Meant = std::function<bool(const PageItem& first, const PageItem& second)>;

// One line per clash: "page N: Field23 «123» over Field24 «ایران 45»", or "... struck by Line7".
QStringList clashes(const PageModel& model, const Meant& meant = {});

} // namespace prints_test
