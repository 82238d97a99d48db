/*
 * Puts a shim in front of SQLite's default VFS that forwards the calls to the real one and, for
 * files under a chosen path prefix, makes reads or writes fail on demand. Opening a file decides
 * once whether it is watched; the fault itself is one shared value looked up at each read and
 * write, so a change reaches files already open. The real VFS is found by the first object and
 * kept, and each object makes the shim the default for its lifetime. Prefix and fault are shared
 * by the whole process, so one object at a time should live.
 */
#include "support/failing_disk.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include <sqlite3.h>

namespace velmar_test {

namespace {

// SQLite's own files go through the operating system's VFS; this one stands in front of it.
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
// Files may be opened on other threads, so `prefix` is read and replaced under this lock; `fault`
// is atomic and needs none.
std::mutex prefixGuard;
std::string prefix;
std::atomic<int> fault{int(FailingDisk::Fault::None)};

// SQLite hands over one block of szOsFile bytes per file and sees it as a sqlite3_file. `base`
// must stay the first member, or the casts between the two types would point at the wrong bytes.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* file; // the real one, right after this
    bool watched;
    bool log;
};

ShimFile* of(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* realOf(sqlite3_file* f) { return of(f)->file; }
// A file outside the prefix reports no fault, whatever is set.
FailingDisk::Fault now(sqlite3_file* f)
{
    return of(f)->watched ? FailingDisk::Fault(fault.load()) : FailingDisk::Fault::None;
}

int xClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }

// Broken and Busy answer without touching the real file; Full lets reads through, as a full disk
// does.
int xRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off)
{
    switch (now(f)) {
    case FailingDisk::Fault::Broken:
        return SQLITE_IOERR_READ;
    case FailingDisk::Fault::Busy:
        return SQLITE_BUSY;
    default:
        break;
    }
    // Damage is laid over a successful read and the result stays SQLITE_OK, so SQLite can notice
    // it only from the content. In a database file 4096 bytes at offset 4096 are overwritten,
    // while 16 bytes at offset 24 are not.
    const int rc = realOf(f)->pMethods->xRead(realOf(f), buf, amt, off);
    // A page's bytes, not the file's first page (what every open reads) nor a log's headers.
    if (rc == SQLITE_OK && now(f) == FailingDisk::Fault::Damaged && amt >= 512 && (of(f)->log || off > 0))
        std::memset(buf, 0xa5, size_t(amt));
    return rc;
}

// Busy and Damaged act on reads alone, so under them writes still reach the real file.
int xWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off)
{
    switch (now(f)) {
    case FailingDisk::Fault::Full:
        return SQLITE_FULL;
    case FailingDisk::Fault::Broken:
        return SQLITE_IOERR_WRITE;
    default:
        return realOf(f)->pMethods->xWrite(realOf(f), buf, amt, off);
    }
}

// Truncating, syncing, sizes, locks and shared memory are passed on whatever the fault.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int xSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int xLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
// No memory map: every page read goes through xRead.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out)
{
    *out = nullptr;
    // A null page with SQLITE_OK tells SQLite to fall back to xRead.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 promises SQLite the shared memory calls and xFetch and xUnfetch, so these entries must
// be filled.
const sqlite3_io_methods methods = {
    3,           xClose,     xRead,      xWrite,      xTruncate, xSync,     xFileSize,
    xLock,       xUnlock,    xCheckReservedLock,      xFileControl,         xSectorSize,
    xDeviceCharacteristics,  xShmMap,    xShmLock,    xShmBarrier,          xShmUnmap,
    xFetch,      xUnfetch,
};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    ShimFile* p = of(f);
    // The real file's structure lies in the same block, just past the ShimFile; szOsFile is
    // enlarged to leave room for it.
    p->file = reinterpret_cast<sqlite3_file*>(p + 1);
    {
        const std::lock_guard lock(prefixGuard);
        // A plain comparison of leading bytes: the prefix /d/a.db also covers /d/a.db-wal.
        // Temporary files come without a name and are not watched, and an empty prefix watches
        // nothing.
        p->watched = name && !prefix.empty() && std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
    }
    p->log = (flags & SQLITE_OPEN_WAL) != 0;
    const int rc = real->xOpen(real, name, p->file, flags, outFlags);
    // SQLite calls xClose after a failed open too if pMethods is set, so the shim sets its own
    // just when the real file has one to close.
    p->base.pMethods = p->file->pMethods ? &methods : nullptr;
    return rc;
}

// Calls by name get `real` rather than the shim, so the real VFS works on its own structure.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError(real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

} // namespace

FailingDisk::FailingDisk(const QString& prefixOf)
{
    if (!real) {
        real = sqlite3_vfs_find(nullptr);
        shim = *real;
        // Version 2 ends at xCurrentTimeInt64, so SQLite does not look at the later system call
        // entries copied from the real one.
        shim.iVersion = 2;
        shim.szOsFile = int(sizeof(ShimFile)) + real->szOsFile;
        shim.zName = "velmar_failing_disk";
        shim.pNext = nullptr;
        shim.xOpen = xOpen;
        shim.xDelete = xDelete;
        shim.xAccess = xAccess;
        shim.xFullPathname = xFullPathname;
        shim.xRandomness = xRandomness;
        shim.xSleep = xSleep;
        shim.xCurrentTime = xCurrentTime;
        shim.xGetLastError = xGetLastError;
        shim.xCurrentTimeInt64 = xCurrentTimeInt64;
    }
    {
        const std::lock_guard lock(prefixGuard);
        // SQLite opens files by full path, so the prefix is resolved to match. The canonical path
        // of something that does not exist is empty, and then the text is used as given.
        const QString canonical = QFileInfo(prefixOf).canonicalFilePath();
        prefix = QFile::encodeName(canonical.isEmpty() ? prefixOf : canonical).toStdString();
    }
    fault = int(Fault::None);
    sqlite3_vfs_register(&shim, 1);
}

FailingDisk::~FailingDisk()
{
    // Healed before the default changes back. The shim stays registered, as open files still use
    // its methods.
    fault = int(Fault::None);
    sqlite3_vfs_register(real, 1); // files opened meanwhile keep going through the shim, healed
}

void FailingDisk::set(Fault f) { fault = int(f); }

} // namespace velmar_test
