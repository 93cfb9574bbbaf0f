#pragma once
// A test-only SQLite file layer that makes the machine misbehave on demand: it wraps the
// default layer and, once installed, becomes the default, so the store under test meets a full
// disk or a read-only folder without needing either (chmod does not stop root).

namespace gs::test {

enum class StorageFault {
    None,
    // Every write fails with SQLITE_FULL and no shared-memory index can be made or grown.
    DiskFull,
    // Nothing can be created or deleted in the folder; existing files open read-only.
    ReadOnlyFolder,
};

// Makes the faulty layer SQLite's default (once per process).
void installFaultVfs();
// Takes effect at once, for connections already open too.
void setStorageFault(StorageFault fault);

} // namespace gs::test
