#pragma once

namespace platform::data {
class Connection;
}

namespace shell {

// Adds to the demo's dispatched motorcycles one transfer to another dealer's order and one
// return, with their movement rows, the way the transfer and return windows record them.
// Motorcycles with a buyer are left alone. Throws platform::Failure on a failed write.
void seedDispatchDemo(platform::data::Connection& mainDb);

} // namespace shell
