#pragma once

namespace platform::data {
class Connection;
}

namespace shell {

// Invoices for the demo: two of every three sold motorcycles with finished paperwork are marked
// printed, dated on the day their paperwork was done and numbered from 1001 in date order.
// Throws platform::Failure on a failed write.
void seedInvoices(platform::data::Connection& mainDb);

} // namespace shell
