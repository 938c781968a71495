#pragma once
// Disk faults as SQLite meets them, also for tests that run as root (where chmod does not stop a
// write): while a FaultyDisk lives, every file SQLite opens from then on in this process sees
// the fault. Connections opened before keep the healthy disk, so release the store's
// connections first.

namespace tabulon::test {

enum class DiskFault {
    ReadOnlyFiles,  // every existing file opens read-only, as when its write permission is gone
    ReadOnlyFolder, // no file can be created: neither a new file nor a change's journal
    Full,           // no file grows: a change fails once its journal needs room
};

class FaultyDisk {
public:
    explicit FaultyDisk(DiskFault fault);
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;
};

} // namespace tabulon::test
