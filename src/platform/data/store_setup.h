#pragma once
#include <QString>

#include <memory>

namespace platform::data {

namespace detail {
struct Session;
}

// The stores made ready at the program's start, on the files of the data folder or on the
// office's server as the installation chose, through one session held for the whole start.
class StoreSetup {
public:
    // Makes or brings up to this version the stores (ensureStores, ensureServerStores); with a
    // server, the connections opened from now on go there. Throws platform::Failure.
    StoreSetup(const QString& folder, const QString& server);
    ~StoreSetup();
    StoreSetup(const StoreSetup&) = delete;
    StoreSetup& operator=(const StoreSetup&) = delete;
    // After a fill that made many rows: the server looks at the stores' rows again
    // (analyzeServerStores); the files need nothing.
    void analyze();

private:
    std::shared_ptr<detail::Session> session_; // on the server only
};

} // namespace platform::data
