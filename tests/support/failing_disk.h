#pragma once
#include <QString>

namespace velmar_test {

// The disk under the store files, as SQLite sees it, made to fail. While the object lives, the
// files the program opens from then on (a window's connection, a report's) go through it; those
// whose path starts with `prefix` (a data folder, or one store file with its log) fail as set
// below, the others and every connection opened before it never. Ends healed.
class FailingDisk {
public:
    enum class Fault {
        None,
        Full,    // every write refused as on a full disk
        Broken,  // every read and write fails (I/O error)
        Busy,    // every read answered "busy", as while another program holds the file
        Damaged, // the pages read back are garbage
    };

    explicit FailingDisk(const QString& prefix);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    void set(Fault fault);
};

} // namespace velmar_test
