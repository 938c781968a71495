#pragma once
// What the pieces of the record-file engine share; not for use outside src/store.
//
//   Sqlite.cpp           statements, connections, savepoints (the column reader is below)
//   FilePool.cpp         names and layouts, file creation and examination, the connection pool
//   OpenDatabases.cpp    the open databases, the current one, the last error
//   CurrentRecord.cpp    operations on the current record, navigation, transactions
//   WholeFile.cpp        operations on a whole file, one transaction each
//   GridReads.cpp        reads by name that leave the current record alone
//   GridWrites.cpp       a field written by record number, the current record left alone
//   PickedFiles.cpp      another file's records read through a read-only handle (DataFiles.h)
//   SavedCopies.cpp      a database saved as a byte-for-byte copy (DataFiles.h)
//   TestingHooks.cpp     RecordStoreTesting.h
//
// An operation on a whole file takes the current database with currentRefreshed(), does its
// work inside one Change, and on success brings the connection's record count and rowid list
// up to date (or invalidates them) and the current record of every database opened on it.

#include "store/RecordStore.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tabulon::store::internal {

// --- SQLite plumbing (Sqlite.cpp) -------------------------------------------------------------

// An SQL identifier in double quotes.
std::string quoted(const QString& identifier);

inline QString textOf(const unsigned char* text, int bytes) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text), bytes);
}

// The one reader of a stored value as text: NULL is the empty text, a BLOB throws
// FieldTypeError, any other value reads as SQLite's text of it.
inline QString readColumn(sqlite3_stmt* s, int col, const QString& database, const QString& field) {
    const int type = sqlite3_column_type(s, col);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_BLOB)
        throw FieldTypeError(database, field);
    return textOf(sqlite3_column_text(s, col), sqlite3_column_bytes(s, col));
}

// The stored bytes of a text value, without copying: empty for NULL, FieldTypeError for a
// BLOB, SQLite's text of any other value.
inline std::string_view textBytes(sqlite3_stmt* s, int col, const QString& database,
                                  const QString& field) {
    const int type = sqlite3_column_type(s, col);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_BLOB)
        throw FieldTypeError(database, field);
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return {p, size_t(sqlite3_column_bytes(s, col))};
}

// Binds column `column` of the current row of `from` as text to parameter `parameter` of `to`:
// NULL (and a column the row does not have: present false) as the empty text. False for a BLOB,
// which is bound to nothing. With SQLITE_STATIC the bytes stay valid until `from` steps on.
inline bool bindColumnText(sqlite3_stmt* to, int parameter, sqlite3_stmt* from, int column,
                           bool present, sqlite3_destructor_type keep) {
    const int type = present ? sqlite3_column_type(from, column) : SQLITE_NULL;
    if (type == SQLITE_BLOB)
        return false;
    if (type == SQLITE_NULL) {
        sqlite3_bind_text(to, parameter, "", 0, SQLITE_STATIC);
    } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(from, column));
        sqlite3_bind_text(to, parameter, text, sqlite3_column_bytes(from, column), keep);
    }
    return true;
}

class Connection;

// A prepared statement borrowed from its connection's cache and given back, reset, on
// destruction. A statement already lent out (a nested iteration) gets a fresh copy.
class Statement {
public:
    Statement(Connection& connection, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void bind(int i, long long v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, const QString& v) {
        const QByteArray utf8 = v.toUtf8();
        sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(stmt_); }
    long long integer(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    Connection& connection_;
    const std::string& sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One SQLite handle on one file, with what is learnt about its table and kept up to date by
// this connection's own changes.
class Connection {
public:
    explicit Connection(QString path) : path(std::move(path)) {}
    ~Connection() { close(); }

    void close();
    // Opens the handle with `flags`, with extended result codes and the lock waits of every
    // handle, and begins a read transaction whose first read takes the file's read lock.
    // SQLITE_OK, or sqlite's code with the last error set and the handle closed.
    int openReading(int flags);
    bool exec(const char* sql);
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }

    // Notices commits by other connections and forgets what they may have changed; false when
    // the file could not be read (locked by another connection, gone bad).
    bool refresh();
    void invalidate() {
        count = -1;
        rowids.clear();
        rowidsValid = false;
    }

    // The record count, counted once and then kept up to date by this connection's changes.
    int recordCount();
    // The rowid of record n (1-based); 0 when there is none.
    long long rowidOf(int n);
    long long nextRowid();

    int fieldIndex(const QString& name) const {
        const auto it = index.constFind(name.toLower());
        return it == index.constEnd() ? -1 : it.value();
    }
    void setFields(QStringList names);
    std::string insertSql() const;

    QString path;
    sqlite3* db = nullptr;
    std::string table; // quoted
    QStringList fields;
    std::vector<std::string> quotedFields;
    QHash<QString, int> index;
    std::string rowid;
    long long dataVersion = -1;
    int count = -1;
    bool dense = true;
    std::vector<long long> rowids;
    bool rowidsValid = false;
    bool userTransaction = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> idle;
};

// One change as one unit: a savepoint, so it nests inside a caller's transaction and commits
// by itself otherwise. Not committed means rolled back.
class Change {
public:
    explicit Change(Connection& c);
    ~Change();
    bool started() const { return ok_; }
    bool commit();

private:
    void rollback();

    Connection& c_;
    bool ok_ = false;
    bool done_ = false;
};

// --- files and the connection pool (FilePool.cpp) ---------------------------------------------

// Makes the handle wait for other connections' locks as lockWait() and LockWaitLimit allow.
void waitForLocks(sqlite3* db);
extern std::map<QString, std::unique_ptr<Connection>> g_pool; // by file path

bool isBareName(const QString& name);
// Opens c's sqlite handle with the given flags and learns the file's table and record count in
// one read transaction, which is left open on success. On failure the handle is closed, *rc
// holds sqlite's code (0 for a readable file of the wrong shape) and the reason is returned
// (as openFailure gives it). `layout`, when given, is the number of fields the file must have.
QString examine(Connection& c, const QStringList* layout, int flags, int* rc);
// A pooled connection to the file, opened (and for a known bare name created) when needed;
// *failure (when given) says why there is none.
Connection* acquire(const QString& name, bool mayCreate, QString* failure);

// Copies into the database of that name fail after that many records (TestingHooks.cpp).
extern QString g_failCopiesInto;
extern int g_failCopiesAfter;

// --- the open databases (OpenDatabases.cpp) ---------------------------------------------------

struct OpenDatabase {
    Connection* connection;
    int current = 0;
};

extern QString g_lastError;
// Sets the last error; false.
inline bool failWith(const QString& why) {
    g_lastError = why;
    return false;
}
extern std::map<QString, OpenDatabase> g_open; // by the name it was opened under
extern QString g_current;

OpenDatabase* current();
// The current database's connection, refreshed; nullptr when there is none.
OpenDatabase* currentRefreshed();
// Sets the last error for a call without a current database; false.
bool noDatabase();
// After every record of c was replaced by `count` new ones (WholeFile.cpp): the count kept, the
// rowids 1 … count, and no database open on c with a current record.
void recordsReplaced(Connection& c, int count);

// --- records (CurrentRecord.cpp) --------------------------------------------------------------

// The record under test while a condition runs: readField reads it.
extern const RecordView* g_underTest;
extern const Connection* g_underTestConnection;

// A record read from the current row of a statement: the field at a position is the statement
// column that Derived::columnOf gives (-1 outside the fields); the names are the layout's.
template <typename Derived> class StatementRecord : public RecordView {
public:
    StatementRecord(const Connection& layout, sqlite3_stmt* stmt, const QString& database)
        : layout_(layout), stmt_(stmt), database_(database) {}
    QString field(int position) const override {
        const int col = self().columnOf(position);
        return col < 0 ? QString() : readColumn(stmt_, col, database_, fieldName(position));
    }
    QString field(const QString& name) const override {
        const int i = layout_.fieldIndex(name);
        return i < 0 ? QString() : field(i + 1);
    }
    std::string_view bytes(int position) const override {
        const int col = self().columnOf(position);
        if (col < 0)
            return {};
        const int type = sqlite3_column_type(stmt_, col);
        if (type == SQLITE_NULL)
            return {};
        const void* p =
            type == SQLITE_BLOB ? sqlite3_column_blob(stmt_, col) : sqlite3_column_text(stmt_, col);
        return {static_cast<const char*>(p), size_t(sqlite3_column_bytes(stmt_, col))};
    }
    std::string_view text(int position) const override {
        const int col = self().columnOf(position);
        return col < 0 ? std::string_view() : textBytes(stmt_, col, database_, fieldName(position));
    }
    int recordNumber() const override { return number; }

    int number = 0;

protected:
    const Connection& layout_;

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    const QString& fieldName(int position) const { return layout_.fields[position - 1]; }

    sqlite3_stmt* stmt_;
    const QString& database_;
};

// A record of a statement that selects the fields in order from column `offset` on.
class RowView final : public StatementRecord<RowView> {
public:
    RowView(const Connection& c, sqlite3_stmt* stmt, int offset, const QString& database)
        : StatementRecord(c, stmt, database), offset_(offset) {}
    int fieldCount() const override { return int(layout_.fields.size()); }
    int columnOf(int position) const {
        return position < 1 || position > fieldCount() ? -1 : position - 1 + offset_;
    }

private:
    int offset_;
};

// Runs visit over every record in record order; visit returns false to stop. Returns false on
// a read error.
template <typename Visit> bool scan(Connection& c, const QString& database, Visit visit) {
    Statement s(c, "SELECT " + c.rowid + ", * FROM " + c.table + " ORDER BY " + c.rowid);
    if (!s)
        return false;
    const QString name = database; // the visitor may select another database meanwhile
    RowView view(c, s.get(), 1, name);
    struct Restore {
        const RecordView* view = g_underTest;
        const Connection* connection = g_underTestConnection;
        ~Restore() {
            g_underTest = view;
            g_underTestConnection = connection;
        }
    } restore;
    g_underTest = &view;
    g_underTestConnection = &c;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        ++view.number;
        if (!visit(static_cast<const RecordView&>(view)))
            return true;
    }
    if (rc != SQLITE_DONE) {
        g_lastError = c.error();
        return false;
    }
    return true;
}

} // namespace tabulon::store::internal
