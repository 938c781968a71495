// Operations on the current record of the current database: counting and visiting, reading,
// appending, changing, inserting and deleting one record, moving, transactions, and the number
// in the file header.

#include "store/StoreInternal.h"

namespace tabulon::store {

namespace internal {

// While set, readField and currentRecordNumber answer from this record instead of the current one,
// provided g_underTestConnection is the current database's connection.
const RecordView* g_underTest = nullptr;
const Connection* g_underTestConnection = nullptr;

namespace {

// Binds one value for each field from parameter `first` on. A short list is filled up with empty
// strings rather than NULL, so an empty list gives a blank record; values beyond fieldCount are
// ignored.
bool bindValues(Statement& s, int first, const QStringList& values, int fieldCount) {
    for (int i = 0; i < fieldCount; ++i) {
        if (i < values.size())
            s.bind(first + i, values[i]);
        else
            sqlite3_bind_text(s.get(), first + i, "", 0, SQLITE_STATIC);
    }
    return true;
}

// Parameter 1 is the rowid and the fields follow from 2. Callers pass a free rowid: one from
// nextRowid() when appending, or one that shiftRowids has just vacated.
bool insertAt(Connection& c, long long rowid, const QStringList& values) {
    Statement s(c, c.insertSql());
    if (!s)
        return false;
    s.bind(1, rowid);
    bindValues(s, 2, values, int(c.fields.size()));
    if (s.step() != SQLITE_DONE) {
        g_lastError = c.error();
        return false;
    }
    return true;
}

// Moves the rowids from `from` on by delta (+1 or -1). Closing up (-1) is one pass in rowid
// order; when sqlite meets a collision it undoes the statement and the rows go the safe way:
// first beyond the largest rowid, then back to their places.
bool shiftRowids(Connection& c, long long from, int delta) {
    const auto run = [&](const std::string& sql, long long a, long long b) {
        Statement s(c, sql);
        if (!s)
            return false;
        s.bind(1, a);
        s.bind(2, b);
        if (s.step() == SQLITE_DONE)
            return true;
        g_lastError = c.error();
        return false;
    };
    const std::string update = "UPDATE " + c.table + " SET " + c.rowid + " = " + c.rowid +
                               " + ?1 WHERE " + c.rowid + " >= ?2";
    // Moving up by 1 skips this pass, since the first row would run into its neighbour.
    if (delta < 0 && run(update, delta, from))
        return true;
    long long max = 0;
    {
        Statement m(c, "SELECT max(" + c.rowid + ") FROM " + c.table);
        if (!m || m.step() != SQLITE_ROW)
            return false;
        max = m.integer(0);
    }
    // With from 3, max 5 and delta 1, away is 4: rows 3, 4, 5 go to 7, 8, 9, then back by 3 to 4,
    // 5, 6, leaving 3 free. The moved rows all lie above max, so the second update picks exactly
    // those.
    const long long away = max - from + 2;
    return run(update, away, from) && run(update, delta - away, max + 1);
}

// Steps a statement taking the rowid as its one parameter to that row; false when it fails.
bool stepToRow(Statement& s, Connection& c, long long rowid) {
    if (!s)
        return false;
    s.bind(1, rowid);
    if (s.step() == SQLITE_ROW)
        return true;
    g_lastError = c.error();
    return false;
}

// Positions count from 1, while quotedFields and fields count from 0. An empty string stands for a
// position out of range, no current record or a failed read alike.
QString readFieldAt(OpenDatabase* d, int position) {
    Connection& c = *d->connection;
    if (position < 1 || position > int(c.fields.size()))
        return {};
    if (g_underTest && g_underTestConnection == &c)
        return g_underTest->field(position);
    const long long rowid = c.rowidOf(d->current);
    if (!rowid)
        return {};
    Statement s(c, "SELECT " + c.quotedFields[size_t(position - 1)] + " FROM " + c.table +
                       " WHERE " + c.rowid + " = ?");
    if (!stepToRow(s, c, rowid))
        return {};
    return readColumn(s.get(), 0, g_current, c.fields[position - 1]);
}

// For a read of the current record by rowid the statement itself sees the file as it is; only
// a connection that maps positions through its rowid list needs to notice other writers first.
OpenDatabase* currentForRead() {
    OpenDatabase* d = current();
    return d && !d->connection->dense ? currentRefreshed() : d;
}

} // namespace

} // namespace internal

using namespace internal;

// --- records of the current database ----------------------------------------------------------

int recordCount() {
    OpenDatabase* d = currentRefreshed();
    return d ? d->connection->recordCount() : 0;
}

int countMatching(const Condition& condition) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return 0;
    if (!condition)
        return d->connection->recordCount();
    int n = 0;
    scan(*d->connection, g_current, [&](const RecordView& r) {
        n += condition(r) ? 1 : 0;
        return true;
    });
    return n;
}

void forEachRecord(const std::function<void(const RecordView&)>& visit) {
    OpenDatabase* d = currentRefreshed();
    if (!d || !visit)
        return;
    scan(*d->connection, g_current, [&](const RecordView& r) {
        visit(r);
        return true;
    });
}

int currentRecordNumber() {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return 0;
    if (g_underTest && g_underTestConnection == d->connection)
        return g_underTest->recordNumber();
    return d->current;
}

// An unknown name sets g_lastError and yields an empty string, the same result as an empty field.
// fieldIndex counts from 0, hence i + 1 for readFieldAt.
QString readField(const QString& field) {
    OpenDatabase* d = currentForRead();
    if (!d)
        return {};
    const int i = d->connection->fieldIndex(field);
    if (i < 0) {
        g_lastError = QStringLiteral("no field %1 in %2").arg(field, g_current);
        return {};
    }
    return readFieldAt(d, i + 1);
}

QString readField(int position) {
    OpenDatabase* d = currentForRead();
    return d ? readFieldAt(d, position) : QString();
}

Record readRecord() {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return {};
    Connection& c = *d->connection;
    const long long rowid = c.rowidOf(d->current);
    if (!rowid)
        return {};
    Statement s(c, "SELECT * FROM " + c.table + " WHERE " + c.rowid + " = ?");
    if (!stepToRow(s, c, rowid))
        return {};
    Record r;
    r.reserve(c.fields.size());
    for (int i = 0; i < int(c.fields.size()); ++i)
        r.push_back(readColumn(s.get(), i, g_current, c.fields[i]));
    return r;
}

// Adds the record after the last one and makes it current. n is taken before the insert so that
// count and rowids can be brought up to date without reading the file again.
bool appendRecord(const QStringList& values) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    const int n = c.recordCount();
    const long long rowid = c.nextRowid();
    if (!insertAt(c, rowid, values)) {
        c.invalidate();
        return false;
    }
    c.count = n + 1;
    if (c.rowidsValid)
        c.rowids.push_back(rowid);
    d->current = n + 1;
    return true;
}

bool appendBlankRecord() {
    return appendRecord({});
}

// values[i] belongs to field i: an empty optional leaves that field as it is, an empty string
// overwrites it. Entries beyond the last field are ignored. With nothing to change the result is
// true, but a current record is still required.
bool modifyField(const std::vector<std::optional<QString>>& values) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    const long long rowid = c.rowidOf(d->current);
    if (!rowid) {
        g_lastError = QStringLiteral("no current record");
        return false;
    }
    std::string sql;
    // Parameters keep their field's number even when fields are skipped. With 3 fields and just
    // the second given, the statement sets the second to ?2 and finds the row by ?4.
    for (size_t i = 0; i < values.size() && i < size_t(c.fields.size()); ++i)
        if (values[i])
            sql += (sql.empty() ? "" : ",") + c.quotedFields[i] + "=?" + std::to_string(i + 1);
    if (sql.empty())
        return true;
    Statement s(c, "UPDATE " + c.table + " SET " + sql + " WHERE " + c.rowid + " = ?" +
                       std::to_string(c.fields.size() + 1));
    if (!s)
        return false;
    for (size_t i = 0; i < values.size() && i < size_t(c.fields.size()); ++i)
        if (values[i])
            s.bind(int(i + 1), *values[i]);
    s.bind(int(c.fields.size() + 1), rowid);
    if (s.step() != SQLITE_DONE) {
        g_lastError = c.error();
        return false;
    }
    return true;
}

// Makes room at recordNumber and puts the new record there as the current one. A number beyond the
// last record appends, which also covers the empty table; one below 1 is refused.
bool insertRecordBefore(int recordNumber, const QStringList& values) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    const int n = c.recordCount();
    if (recordNumber > n)
        return appendRecord(values);
    if (recordNumber < 1) {
        g_lastError = QStringLiteral("no record %1").arg(recordNumber);
        return false;
    }
    const long long rowid = c.rowidOf(recordNumber);
    // Shift and insert belong in one Change, as the shift alone would leave a hole. With rowids 2,
    // 5, 9 and a new record 2, rows 5 and 9 become 6 and 10 and the new one takes 5.
    Change change(c);
    if (!change.started() || !shiftRowids(c, rowid, 1) || !insertAt(c, rowid, values))
        return false;
    if (!change.commit())
        return false;
    // The change is committed by now, so the cached count may follow it. The rowid list is
    // discarded because the entries from this position on have moved.
    c.count = n + 1;
    c.rowids.clear();
    c.rowidsValid = false;
    d->current = recordNumber;
    return true;
}

bool deleteRecord() {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    const int n = c.recordCount();
    const int number = d->current;
    const long long rowid = c.rowidOf(number);
    if (!rowid) {
        g_lastError = QStringLiteral("no current record");
        return false;
    }
    Change change(c);
    if (!change.started())
        return false;
    Statement del(c, "DELETE FROM " + c.table + " WHERE " + c.rowid + " = ?");
    if (!del)
        return false;
    del.bind(1, rowid);
    if (del.step() != SQLITE_DONE) {
        g_lastError = c.error();
        return false;
    }
    // A dense connection needs its rowids without gaps: deleting record 3 of 5 turns rowids 4 and
    // 5 into 3 and 4. After the last record there is nothing to close up, and a connection that is
    // not dense may keep the gap.
    if (c.dense && number < n && !shiftRowids(c, rowid + 1, -1))
        return false;
    if (!change.commit())
        return false;
    c.count = n - 1;
    if (c.rowidsValid)
        c.rowids.erase(c.rowids.begin() + (number - 1));
    // The record that moved into the deleted one's place is current; none after the last.
    d->current = number <= c.count ? number : 0;
    return true;
}

// Has no rows to remove, since deleteRecord takes the row out at once; the result just tells
// whether a database is current.
bool purgeDeleted() {
    return currentRefreshed() != nullptr;
}

void goToFirstRecord() {
    if (OpenDatabase* d = currentRefreshed())
        d->current = d->connection->recordCount() > 0 ? 1 : 0;
}

void goToLastRecord() {
    if (OpenDatabase* d = currentRefreshed())
        d->current = d->connection->recordCount();
}

// A number outside 1 to recordCount() leaves no current record instead of stopping at the nearest
// end.
void goToRecord(int n) {
    if (OpenDatabase* d = currentRefreshed())
        d->current = n >= 1 && n <= d->connection->recordCount() ? n : 0;
}

void skipRecords(int count) {
    OpenDatabase* d = currentRefreshed();
    if (!d || d->current == 0)
        return;
    // Added in 64 bits: record 5 plus a count of 2147483647 would overflow an int before the range
    // test.
    const long long n = static_cast<long long>(d->current) + count;
    d->current = n >= 1 && n <= d->connection->recordCount() ? int(n) : 0;
}

// Makes the first match in the whole database current, wherever the current record stood; without
// a match there is no current record afterwards. An empty condition matches the first record.
bool findRecord(const Condition& condition) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return false;
    int found = 0;
    if (condition)
        scan(*d->connection, g_current, [&](const RecordView& r) {
            if (condition(r)) {
                found = r.recordNumber();
                return false;
            }
            return true;
        });
    else
        found = d->connection->recordCount() > 0 ? 1 : 0;
    d->current = found;
    return found > 0;
}

bool beginTransaction() {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    if (c.userTransaction) {
        g_lastError = QStringLiteral("a transaction is already open");
        return false;
    }
    // IMMEDIATE takes the write lock here, so a busy file is reported now and not at the first
    // change.
    if (!c.exec("BEGIN IMMEDIATE")) {
        g_lastError = c.error();
        return false;
    }
    c.userTransaction = true;
    return true;
}

bool commitTransaction() {
    OpenDatabase* d = current();
    if (!d || !d->connection->userTransaction)
        return noDatabase();
    Connection& c = *d->connection;
    // Cleared before the outcome is known, because every path below ends the transaction.
    c.userTransaction = false;
    if (sqlite3_get_autocommit(c.db)) { // rolled back by sqlite after an I/O error
        g_lastError = QStringLiteral("the transaction was rolled back");
        c.invalidate();
        return false;
    }
    if (c.exec("COMMIT"))
        return true;
    g_lastError = c.error();
    // A COMMIT that fails, on a busy file for example, can leave the transaction open, so it is
    // ended explicitly.
    c.exec("ROLLBACK");
    c.invalidate();
    return false;
}

void rollbackTransaction() {
    OpenDatabase* d = current();
    if (!d || !d->connection->userTransaction)
        return;
    Connection& c = *d->connection;
    c.userTransaction = false;
    if (!sqlite3_get_autocommit(c.db))
        c.exec("ROLLBACK");
    c.invalidate();
    // Records appended in the transaction are gone: if current was 12 and 10 remain, there is no
    // current record.
    if (d->current > c.recordCount())
        d->current = 0;
}

// Reads user_version, an integer sqlite keeps in the database header apart from the records.
// nullopt means failure, so 0 stays a valid answer.
std::optional<int> headerNumber() {
    OpenDatabase* d = currentRefreshed();
    if (!d) {
        noDatabase();
        return std::nullopt;
    }
    Connection& c = *d->connection;
    Statement s(c, "PRAGMA user_version");
    if (!s || s.step() != SQLITE_ROW) {
        g_lastError = c.error();
        return std::nullopt;
    }
    return int(s.integer(0));
}

bool setHeaderNumber(int value) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    Change change(c);
    // A pragma takes no bound value; the number is written out (and not kept as a statement).
    const std::string sql = "PRAGMA user_version = " + std::to_string(value);
    if (!change.started() ||
        sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        g_lastError = c.error();
        return false;
    }
    return change.commit();
}

} // namespace tabulon::store
