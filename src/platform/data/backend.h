#pragma once
#include "platform/data/backend_driver.h"
#include "platform/data/backend_reading.h"
#include "platform/data/backend_threads.h"
#include "platform/data/backend_transfer.h"
#include "platform/data/stores.h"

#include <QString>

#include <memory>

struct sqlite3;

// What a connection and its readers ask of the database behind it, the store files or the
// office's server: the one place that knows which it is. Its parts, each in a header of its
// own: the driver (statements, transactions, cursors), the reading policy, the transfer files'
// jobs and the work on other threads.
namespace platform::data::detail {

class Backend : public Driver, public ReadingPolicy, public TransferJobs, public Threads {
public:
    ~Backend() override = default;

protected:
    Driver& driver() final { return *this; }
};

std::unique_ptr<Backend> sqliteBackend(sqlite3* db, Store store);
// Throws StoreFailure saying why (connectFailureText) when the server cannot be reached.
std::unique_ptr<Backend> serverBackend(const QString& connectionText, Store store);

} // namespace platform::data::detail
