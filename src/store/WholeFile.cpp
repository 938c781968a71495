// Operations on the whole of the current database, each one transaction: all or nothing.

#include "store/StoreInternal.h"

namespace tabulon::store {

using namespace internal;

bool removeAllRecords() {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    // Declared before the statement, so on an early return the statement is given back, reset,
    // before the change rolls back.
    Change change(c);
    Statement s(c, "DELETE FROM " + c.table);
    if (!change.started() || !s || s.step() != SQLITE_DONE) {
        g_lastError = c.error();
        return false;
    }
    if (!change.commit())
        return false;
    // Only after the commit: a rolled-back delete must leave the count and the current records as
    // they were.
    recordsReplaced(c, 0);
    return true;
}

void internal::recordsReplaced(Connection& c, int count) {
    c.count = count;
    c.dense = true;
    c.rowids.clear();
    c.rowidsValid = false;
    // Matched by connection, not by name, because several open names may share one connection; 0
    // means no current record.
    for (auto& [name, open] : g_open)
        if (open.connection == &c)
            open.current = 0;
}

// Appends the records of the open database `name` to the current one. The result is 1 for success,
// even when nothing was there to copy, and 0 for failure; it is not a number of records.
int copyRecordsFrom(const QString& name) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    auto src = g_open.find(name);
    if (src == g_open.end() || !src->second.connection->db) {
        g_lastError = QStringLiteral("%1 is not open").arg(name);
        return 0;
    }
    Connection& target = *d->connection;
    Connection& source = *src->second.connection;
    // currentRefreshed() covered only the target's connection; the source may be another one.
    source.refresh();
    const int before = target.recordCount();
    long long next = target.nextRowid();
    // Bounded by the source's last rowid now, so a copy of a file into itself ends.
    long long lastRowid = 0;
    {
        // On an empty table max() still gives one row, holding NULL, which reads as 0, so the copy
        // succeeds with no records. For a file with rowids 1 to 5 copied into itself, the new rows
        // start above 5 and the read never reaches them.
        Statement m(source, "SELECT max(" + source.rowid + ") FROM " + source.table);
        if (!m || m.step() != SQLITE_ROW)
            return 0;
        lastRowid = m.integer(0);
    }
    Change change(target);
    if (!change.started())
        return 0;
    Statement read(source, "SELECT * FROM " + source.table + " WHERE " + source.rowid +
                               " <= ? ORDER BY " + source.rowid);
    Statement write(target, target.insertSql());
    if (!read || !write)
        return 0;
    read.bind(1, lastRowid);
    const int fields = int(target.fields.size());
    const int sourceFields = int(source.fields.size());
    int copied = 0;
    int rc;
    while ((rc = read.step()) == SQLITE_ROW) {
        write.bind(1, next++);
        // Fields pair up by position, not by name. With five target fields and three source fields
        // the last two are stored as empty text; surplus source fields are dropped. Parameter 1 is
        // the rowid, hence i + 2.
        for (int i = 0; i < fields; ++i)
            if (!bindColumnText(write.get(), i + 2, read.get(), i, i < sourceFields,
                                SQLITE_TRANSIENT)) {
                g_lastError = QStringLiteral("field %1 of record %2 of %3 does not hold a text")
                                  .arg(source.fields[i])
                                  .arg(copied + 1)
                                  .arg(name);
                return 0;
            }
        if (write.step() != SQLITE_DONE) {
            g_lastError = target.error();
            return 0;
        }
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        sqlite3_reset(write.get());
        ++copied;
    }
    if (rc != SQLITE_DONE) {
        g_lastError = source.error();
        return 0;
    }
    if (!change.commit())
        return 0;
    // Appending leaves earlier records in place, so current records stay valid and only the count
    // and the rowid list need care.
    target.count = before + copied;
    target.rowids.clear();
    target.rowidsValid = false;
    return 1;
}

} // namespace tabulon::store
