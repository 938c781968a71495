// The engine's test hooks (RecordStoreTesting.h).

#include "store/RecordStoreTesting.h"
#include "store/StoreInternal.h"

namespace tabulon::store {

namespace internal {
// Used only while a test has armed them through failCopiesInto.
QString g_failCopiesInto;
int g_failCopiesAfter = 0;
} // namespace internal

namespace testing {

using namespace internal;

bool limitPages(const QString& name, int maxPages) {
    auto it = g_open.find(name);
    if (it == g_open.end() || !it->second.connection->db)
        return false;
    // The limit belongs to this handle and is not stored in the file. SQLite raises a value below
    // the file's present size to that size, so a test can stop growth but not shrink the file.
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(maxPages);
    return sqlite3_exec(it->second.connection->db, sql.c_str(), nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

int pageCount(const QString& name) {
    auto it = g_open.find(name);
    if (it == g_open.end() || !it->second.connection->db)
        return 0;
    // Free pages count too, so deleting records need not lower the result.
    Statement s(*it->second.connection, "PRAGMA page_count");
    return s && s.step() == SQLITE_ROW ? int(s.integer(0)) : 0;
}

void setBusyTimeout(int milliseconds) {
    setLockWait(milliseconds);
}

int pooledConnections() {
    // Counts connections by file path, so two open names that share one connection count once.
    return int(g_pool.size());
}

void failCopiesInto(const QString& target, int afterRecords) {
    g_failCopiesInto = target;
    g_failCopiesAfter = afterRecords;
}

} // namespace testing

} // namespace tabulon::store
