#pragma once

namespace platform::data {
class Connection;
}

// Made-up data for a newcomer's first look (scripts/run --demo) and for benchmarks.
namespace shell {

// Fills fresh stores with a small, made-up, plausible data set: products, colours, designs,
// traffic-police offices, plate series, dealers of both branches, some hundreds of motorcycles
// (1402-1403) with plates, orders with their lines, waybills, payments, buyers with their
// guarantee and insurance rows, and the user demo / demo with no denied item (password in the
// main store, password_ in the side store). A main store that already holds products or
// motorcycles gets no master or production data, and an existing demo user is not added again.
// Each store is written in one transaction, through its connection to the files or the server
// alike; a failed write rolls it back and throws platform::Failure.
void seedDemo(platform::data::Connection& mainDb, platform::data::Connection& sideDb);

// Appends `rows` rows to daily_make in one transaction, the same rows for the same seed and the
// same starting store. Document numbers are all digits and continue after the largest one
// stored; production dates run working day by working day up to 1403/12/25; engine and frame numbers are built
// from the products' prefixes (the products of the store, else the demo products) and are
// unique. Some rows get plates, and some are put on made-up orders and waybills (at most 30
// motorcycles per order); only daily_make is written. Throws platform::Failure on a failed write.
void generateProduction(platform::data::Connection& mainDb, int rows, unsigned seed);

} // namespace shell
