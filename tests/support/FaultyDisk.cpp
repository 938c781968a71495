/*
 * Registers a SQLite VFS in front of the default one, so that chosen opens and writes fail as on a
 * bad disk. vfsOpen wraps each healthy file in a FaultyFile whose methods forward to it; the fault
 * is applied in two places, on opening and on writing. The fault and both VFS pointers are shared
 * by the whole process, so only one FaultyDisk should live at a time.
 */
#include "FaultyDisk.h"

#include <sqlite3.h>

#include <cstring>

namespace tabulon::test {

namespace {

DiskFault g_fault = DiskFault::Full;
sqlite3_vfs* g_healthy = nullptr;
// Static because SQLite keeps the pointer given at registration, and open connections go on using
// it.
sqlite3_vfs g_faulty{};

// A file of the faulty disk: our methods in front, the healthy file behind.
struct FaultyFile {
    // Must stay the first member: SQLite sees only a sqlite3_file, and realOf casts that address
    // back to the whole struct.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<FaultyFile*>(f)->real;
}

int fileClose(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    // Only the healthy file was allocated here; the memory of the FaultyFile belongs to SQLite.
    sqlite3_free(r);
    return rc;
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xRead(r, buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_file* r = realOf(f);
    // Overwriting within the present size still works. In a file of 4096 bytes, 1024 bytes at 3072
    // end exactly at 4096 and pass; at 4096 they would end at 5120 and are refused. A new journal
    // has size 0, so its first write fails.
    if (g_fault == DiskFault::Full) {
        sqlite3_int64 size = 0;
        if (r->pMethods->xFileSize(r, &size) != SQLITE_OK || offset + amount > size)
            return SQLITE_FULL;
    }
    return r->pMethods->xWrite(r, data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xTruncate(r, size);
}
int fileSync(sqlite3_file* f, int flags) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xSync(r, flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xFileSize(r, size);
}
int fileLock(sqlite3_file* f, int level) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xLock(r, level);
}
int fileUnlock(sqlite3_file* f, int level) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xUnlock(r, level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xCheckReservedLock(r, out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xFileControl(r, op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xSectorSize(r);
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    return r->pMethods->xDeviceCharacteristics(r);
}

// No shared memory and no memory mapping: the store keeps its files in rollback-journal mode.
const sqlite3_io_methods g_methods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultyFile*>(file);
    // SQLite closes a file whose open failed if pMethods is set, so it stays null until the
    // healthy file is open.
    f->base.pMethods = nullptr;
    int exists = 0;
    if (name)
        g_healthy->xAccess(g_healthy, name, SQLITE_ACCESS_EXISTS, &exists);
    if (g_fault == DiskFault::ReadOnlyFolder && (flags & SQLITE_OPEN_CREATE) && !exists)
        return SQLITE_CANTOPEN;
    // CREATE is dropped together with READWRITE, as SQLite allows it only with that flag.
    if (g_fault == DiskFault::ReadOnlyFiles && exists && (flags & SQLITE_OPEN_READWRITE))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    auto* real = static_cast<sqlite3_file*>(sqlite3_malloc(g_healthy->szOsFile));
    if (!real)
        return SQLITE_NOMEM;
    // Zeroed so that after a failed open pMethods tells whether the healthy file still has to be
    // closed.
    std::memset(real, 0, size_t(g_healthy->szOsFile));
    const int rc = g_healthy->xOpen(g_healthy, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (real->pMethods)
            real->pMethods->xClose(real);
        sqlite3_free(real);
        return rc;
    }
    f->real = real;
    f->base.pMethods = &g_methods;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_healthy->xDelete(g_healthy, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_healthy->xAccess(g_healthy, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_healthy->xFullPathname(g_healthy, name, size, out);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return g_healthy->xRandomness(g_healthy, size, out);
}
int vfsSleep(sqlite3_vfs*, int micros) {
    return g_healthy->xSleep(g_healthy, micros);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return g_healthy->xCurrentTime(g_healthy, out);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_healthy->xGetLastError ? g_healthy->xGetLastError(g_healthy, size, out) : 0;
}

} // namespace

FaultyDisk::FaultyDisk(DiskFault fault) {
    g_fault = fault;
    // Looked up once: while the faulty disk is registered it is the default itself, and finding it
    // here would make it forward to itself.
    if (!g_healthy)
        g_healthy = sqlite3_vfs_find(nullptr);
    g_faulty.iVersion = 1;
    g_faulty.szOsFile = int(sizeof(FaultyFile));
    g_faulty.mxPathname = g_healthy->mxPathname;
    g_faulty.zName = "tabulon-faulty-disk";
    g_faulty.xOpen = vfsOpen;
    g_faulty.xDelete = vfsDelete;
    g_faulty.xAccess = vfsAccess;
    g_faulty.xFullPathname = vfsFullPathname;
    g_faulty.xRandomness = vfsRandomness;
    g_faulty.xSleep = vfsSleep;
    g_faulty.xCurrentTime = vfsCurrentTime;
    g_faulty.xGetLastError = vfsGetLastError;
    sqlite3_vfs_register(&g_faulty, 1);
}

FaultyDisk::~FaultyDisk() {
    // The healthy VFS becomes the default again before the faulty one is removed, so the choice of
    // the next default is not left to SQLite.
    sqlite3_vfs_register(g_healthy, 1);
    sqlite3_vfs_unregister(&g_faulty);
}

} // namespace tabulon::test
