// SQLite plumbing: cached statements, connections, savepoints.

#include "store/StoreInternal.h"

#include <QFile>

namespace tabulon::store {

// The base class is initialised before the members, so the message is built before both names are
// moved away.
FieldTypeError::FieldTypeError(QString database_, QString field_)
    : std::runtime_error(QStringLiteral("field %1 of database %2 does not hold a text")
                             .arg(field_, database_)
                             .toStdString()),
      database(std::move(database_)), field(std::move(field_)) {}

namespace internal {

// Doubles each quote inside the name, as SQL requires: a"b becomes "a""b".
std::string quoted(const QString& identifier) {
    std::string s = identifier.toStdString();
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Takes a prepared statement for this SQL out of the connection's idle list, or prepares one. A
// statement in use is not in the list, so two live objects with the same SQL never share a handle.
Statement::Statement(Connection& connection, const std::string& sql)
    : connection_(connection), sql_(connection.idle.try_emplace(sql).first->first) {
    if (!connection.db)
        return;
    auto& list = connection.idle[sql_];
    if (!list.empty()) {
        stmt_ = list.back();
        list.pop_back();
        return;
    }
    if (sqlite3_prepare_v3(connection.db, sql_.c_str(), int(sql_.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt_, nullptr) != SQLITE_OK) {
        g_lastError = connection.error();
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    if (!stmt_)
        return;
    // A reset ends the read the statement may still hold open but keeps its bound values, so these
    // are cleared separately for the next user.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    // If the connection was closed meanwhile, its cache is gone and the statement must be
    // finalized here.
    if (connection_.db)
        connection_.idle[sql_].push_back(stmt_);
    else
        sqlite3_finalize(stmt_);
}

void Connection::close() {
    for (auto& [sql, list] : idle)
        for (sqlite3_stmt* s : list)
            sqlite3_finalize(s);
    idle.clear();
    if (db) {
        // Autocommit is off while a transaction is open. The rollback calls SQLite directly,
        // because exec() would put a new statement into the cache just emptied.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // close_v2 accepts statements still in use; SQLite frees the handle when the last one is
        // finalized.
        sqlite3_close_v2(db);
    }
    db = nullptr;
    userTransaction = false;
}

// Returns SQLITE_OK with a read transaction left open, or the extended error code with the
// connection closed.
int Connection::openReading(int flags) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails; the code and message are read
        // from it before close() discards it.
        const int rc = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
        g_lastError = db ? error() : QStringLiteral("out of memory");
        close();
        return rc;
    }
    sqlite3_extended_result_codes(db, 1);
    waitForLocks(db);
    // BEGIN alone takes no lock. The SELECT makes SQLite read the file, which takes the shared
    // lock and shows whether it is a database at all.
    if (!exec("BEGIN") || !exec("SELECT 1 FROM sqlite_master LIMIT 1")) {
        const int rc = sqlite3_extended_errcode(db);
        g_lastError = error();
        close();
        return rc;
    }
    return SQLITE_OK;
}

bool Connection::exec(const char* sql) {
    Statement s(*this, sql);
    if (!s)
        return false;
    // Runs a single step, so a query stops at its first row; having a row or none both count as
    // success.
    const int rc = s.step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// data_version changes when another connection has committed to the file, not for this
// connection's own changes. A new value means that the cached count and rowids may be out of date.
bool Connection::refresh() {
    if (!db)
        return false;
    Statement s(*this, "PRAGMA data_version");
    if (!s || s.step() != SQLITE_ROW) {
        g_lastError = error();
        return false;
    }
    const long long v = s.integer(0);
    if (v != dataVersion) {
        dataVersion = v;
        invalidate();
    }
    return true;
}

int Connection::recordCount() {
    // A negative count means not yet known. The failures below leave it so, and the next call
    // tries again.
    if (count >= 0 || !db)
        return std::max(count, 0);
    Statement c(*this, "SELECT count(*) FROM " + table);
    if (!c || c.step() != SQLITE_ROW) {
        g_lastError = error();
        return 0;
    }
    const long long n = c.integer(0);
    // Separate subqueries let SQLite look up each end directly; min and max in one SELECT would
    // scan the table.
    Statement m(*this, "SELECT (SELECT min(" + rowid + ") FROM " + table + "), (SELECT max(" +
                           rowid + ") FROM " + table + ")");
    if (!m || m.step() != SQLITE_ROW) {
        g_lastError = error();
        return 0;
    }
    // Rowids are distinct integers, so n of them between 1 and n leave no gap, and record number
    // equals rowid. Rowids 1, 2, 4 give n = 3 but a maximum of 4, so they are not dense.
    dense = n == 0 || (m.integer(0) == 1 && m.integer(1) == n);
    count = int(n);
    return count;
}

long long Connection::rowidOf(int n) {
    if (n < 1 || n > recordCount())
        return 0;
    if (dense)
        return n;
    // With gaps, record n is the n-th lowest rowid: for 1, 2, 4, record 3 has rowid 4. The list is
    // built once and kept until invalidated.
    if (!rowidsValid) {
        rowids.clear();
        rowids.reserve(size_t(count));
        Statement s(*this, "SELECT " + rowid + " FROM " + table + " ORDER BY " + rowid);
        while (s && s.step() == SQLITE_ROW)
            rowids.push_back(s.integer(0));
        rowidsValid = true;
        // A read that broke off, or a count that no longer fits, would map numbers to wrong
        // records, so the cache is dropped and no rowid given.
        if (int(rowids.size()) != count) {
            invalidate();
            return 0;
        }
    }
    return rowids[size_t(n - 1)];
}

long long Connection::nextRowid() {
    const int n = recordCount();
    if (dense)
        return n + 1;
    // One past the highest rowid keeps a new record last in order: after 1, 2, 4 comes 5.
    Statement m(*this, "SELECT max(" + rowid + ") FROM " + table);
    return m && m.step() == SQLITE_ROW ? m.integer(0) + 1 : 1;
}

void Connection::setFields(QStringList names) {
    fields = std::move(names);
    quotedFields.clear();
    index.clear();
    for (int i = 0; i < fields.size(); ++i) {
        quotedFields.push_back(quoted(fields[i]));
        index.insert(fields[i].toLower(), i);
    }
    // A field bearing one of SQLite's three rowid names hides that alias, so the first free one is
    // used. The index keys are lower case, so a field "ROWID" counts too. With all three taken,
    // rowid stays empty.
    const auto taken = [&](const char* alias) {
        return index.contains(QString::fromLatin1(alias));
    };
    rowid = !taken("rowid") ? "rowid" : !taken("_rowid_") ? "_rowid_" : !taken("oid") ? "oid" : "";
}

// The rowid is parameter 1 and field k is parameter k + 1; two fields give VALUES(?,?,?).
std::string Connection::insertSql() const {
    std::string sql = "INSERT INTO " + table + "(" + rowid;
    for (const auto& f : quotedFields)
        sql += "," + f;
    sql += ") VALUES(?";
    for (size_t i = 0; i < quotedFields.size(); ++i)
        sql += ",?";
    return sql + ")";
}

Change::Change(Connection& c) : c_(c) {
    // A savepoint nests in a caller's transaction and starts one of its own when none is open.
    ok_ = c_.exec("SAVEPOINT change");
}

Change::~Change() {
    if (ok_ && !done_)
        rollback();
}

bool Change::commit() {
    // Set before the release, so that the destructor does not roll back a second time.
    done_ = true;
    if (c_.exec("RELEASE change"))
        return true;
    g_lastError = c_.error();
    rollback();
    return false;
}

// Outside a caller's transaction a real rollback, which leaves the file untouched; a released
// empty savepoint would still write a new change counter.
void Change::rollback() {
    // The statements below can overwrite the error that caused the rollback, so it is kept and put
    // back.
    const QString error = g_lastError;
    // After some errors SQLite has already rolled back by itself, and nothing is left to undo.
    if (!sqlite3_get_autocommit(c_.db)) {
        if (c_.userTransaction) {
            // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE removes
            // it. The caller's earlier changes stay in the transaction.
            c_.exec("ROLLBACK TO change");
            c_.exec("RELEASE change");
        } else {
            c_.exec("ROLLBACK");
        }
    }
    // The cached count and rowids may include the records just undone.
    c_.invalidate();
    g_lastError = error;
}

} // namespace internal

} // namespace tabulon::store
