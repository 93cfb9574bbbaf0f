/*
 * Wraps SQLite's default file layer. Calls go through the v* functions for the layer itself and
 * the x* functions for an open file, and most simply forward to the real one. A few first look at
 * the process-wide fault and answer with the error SQLite would get from a full disk or a
 * read-only folder. installFaultVfs must run before the connections that are to be affected are
 * opened, because a connection picks its layer when it opens; the fault itself can change at any
 * moment.
 */
#include "FaultVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace gs::test {
namespace {

// Loaded afresh inside the callbacks and never stored with a file. It is atomic because SQLite may
// call in from another thread than the one setting it.
std::atomic<StorageFault> gFault{StorageFault::None};
// The wrapped layer; null until installFaultVfs has run, which also makes it the "already
// installed" mark.
sqlite3_vfs* gReal = nullptr;

// SQLite knows this object as a plain sqlite3_file, so base has to stay the first member for the
// casts to hold. SQLite allocates szOsFile bytes for it, enough for this struct and the real
// layer's file behind it.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real; // lives right after this struct
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }
StorageFault fault() { return gFault.load(); }

int xClose(sqlite3_file* f) {
    // The real file has no methods when nothing was opened underneath; there is then nothing to
    // close.
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
// Reads are never refused, only changes: the store must still be able to show what the file holds.
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (fault() == StorageFault::DiskFull) return SQLITE_FULL;
    if (fault() == StorageFault::ReadOnlyFolder) return SQLITE_READONLY;
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
// A full disk does not stop this, since cutting a file needs no new space.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (fault() == StorageFault::ReadOnlyFolder) return SQLITE_READONLY;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // A connection that already mapped the index keeps it; a new or growing one needs the disk.
    if (fault() != StorageFault::None && extend)
        return fault() == StorageFault::DiskFull ? SQLITE_IOERR_SHMSIZE : SQLITE_CANTOPEN;
    if (fault() == StorageFault::ReadOnlyFolder) {
        // The index file cannot be created in a read-only folder.
        int rc = real(f)->pMethods->xShmMap(real(f), page, size, 0, out);
        // With extend 0, SQLite's layers report a region that does not exist as SQLITE_OK with a
        // null pointer. In a read-only folder it could not be made either, so that becomes an
        // error.
        if (rc == SQLITE_OK && !*out) return SQLITE_CANTOPEN;
        return rc;
    }
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    // Dropping the flag unmaps the index but leaves its file, as nothing can be deleted in such a
    // folder.
    if (fault() == StorageFault::ReadOnlyFolder) deleteFlag = 0;
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return real(f)->pMethods->xFetch(real(f), o, n, out); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// The order of entries is fixed by SQLite. Version 3 announces the shared-memory calls, which
// write-ahead logging needs, and the two memory-mapping calls at the end.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultFile*>(f);
    // Null until the open has worked: SQLite calls xClose after a failed open only if methods are
    // set, so the early returns below need no cleanup.
    ff->base.pMethods = nullptr;
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    std::memset(ff->real, 0, std::size_t(gReal->szOsFile));
    // A null name is a temporary file, which belongs to no folder under test and is let through.
    if (fault() == StorageFault::ReadOnlyFolder && name) {
        if (access(name, F_OK) != 0) return SQLITE_CANTOPEN;
        // Taking away both the write and the create flag makes the real layer report a read-only
        // file through outFlags, so SQLite knows what it got.
        if (flags & SQLITE_OPEN_READWRITE) flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    if (fault() == StorageFault::DiskFull && name && (flags & SQLITE_OPEN_CREATE) && access(name, F_OK) != 0) return SQLITE_FULL;
    int rc = gReal->xOpen(gReal, name, ff->real, flags, outFlags);
    // Even a failed open can leave the real file with methods, and it must then be closed.
    // Installing our table in that case makes SQLite call xClose, which passes it on.
    if (rc == SQLITE_OK || ff->real->pMethods) ff->base.pMethods = &kMethods;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (fault() == StorageFault::ReadOnlyFolder) return SQLITE_IOERR_DELETE;
    return gReal->xDelete(gReal, name, syncDir);
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    int rc = gReal->xAccess(gReal, name, flags, out);
    if (rc == SQLITE_OK && fault() == StorageFault::ReadOnlyFolder && flags == SQLITE_ACCESS_READWRITE) *out = 0;
    return rc;
}
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gReal->xFullPathname(gReal, name, n, out); }
void* vDlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void vDlError(sqlite3_vfs*, int n, char* out) { gReal->xDlError(gReal, n, out); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gReal->xDlSym(gReal, h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int vSleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int vCurrentTime(sqlite3_vfs*, double* t) { return gReal->xCurrentTime(gReal, t); }
int vGetLastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError(gReal, n, out); }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return gReal->xCurrentTimeInt64(gReal, t); }

// SQLite keeps a pointer to this object after registration, so it must live as long as the
// process.
sqlite3_vfs gVfs;

} // namespace

void installFaultVfs() {
    // Needed for more than speed: after the first call the default layer is gVfs itself, and
    // wrapping it again would make each forwarded call end in itself.
    if (gReal) return;
    gReal = sqlite3_vfs_find(nullptr);
    gVfs = sqlite3_vfs{};
    // Version 2 is what makes SQLite use xCurrentTimeInt64.
    gVfs.iVersion = 2;
    gVfs.szOsFile = int(sizeof(FaultFile)) + gReal->szOsFile;
    gVfs.mxPathname = gReal->mxPathname;
    gVfs.zName = "gs-fault";
    gVfs.xOpen = vOpen;
    gVfs.xDelete = vDelete;
    gVfs.xAccess = vAccess;
    gVfs.xFullPathname = vFullPathname;
    gVfs.xDlOpen = vDlOpen;
    gVfs.xDlError = vDlError;
    gVfs.xDlSym = vDlSym;
    gVfs.xDlClose = vDlClose;
    gVfs.xRandomness = vRandomness;
    gVfs.xSleep = vSleep;
    gVfs.xCurrentTime = vCurrentTime;
    gVfs.xGetLastError = vGetLastError;
    gVfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    // The 1 makes this layer the default, so the store meets it without naming it.
    sqlite3_vfs_register(&gVfs, 1);
}

void setStorageFault(StorageFault f) { gFault.store(f); }

} // namespace gs::test
