#pragma once
// Hooks for the engine's own tests and benchmarks: fault injection and pool inspection.

#include <QString>

namespace tabulon::store::testing {

// Caps the size of the open database's file, so a growing change fails as on a full disk.
bool limitPages(const QString& name, int maxPages);
int pageCount(const QString& name);
// How long an open or a change waits for another connection's lock: setLockWait.
void setBusyTimeout(int milliseconds);
int pooledConnections();
// Makes every RecordScan that chooses its own thread count use n ranges (0: choose again).
void setScanThreads(int n);
// Makes every copy of another file's records into the database `target` (DataFiles.h) fail
// after that many records have been written; an empty name ends it.
void failCopiesInto(const QString& target, int afterRecords);

} // namespace tabulon::store::testing
