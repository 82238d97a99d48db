#pragma once

namespace platform::data {

// The database a text is adapted for: the store files, or the office's server.
enum class SqlTarget { Sqlite, Postgres };

} // namespace platform::data
