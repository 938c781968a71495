/*
 * Keeps tables of text records in SQLite files and offers callers one current database with one
 * current record. acquire() turns a name into a pooled Connection, shared by the names that lead
 * to the same file, and g_open gives each opened name its own record position. Record operations
 * take the selected entry, drop cached counts when another connection has committed, and translate
 * the record number into a rowid. Changes of several statements run inside a Change, which rolls
 * back unless committed. The state lives in file-level variables without a lock, so concurrent
 * calls would race.
 */
#include "store/RecordStore.h"
#include "store/RecordStoreTesting.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace tabulon::store {

// The base class is initialised before the members whatever the written order, so the message is
// built from the parameters while they still hold their text; only then are they moved.
FieldTypeError::FieldTypeError(QString database_, QString field_)
    : std::runtime_error(QStringLiteral("field %1 of database %2 does not hold a text")
                             .arg(field_, database_)
                             .toStdString()),
      database(std::move(database_)), field(std::move(field_)) {}

namespace {

// Gives 61 names, the number field and n1 to n60. examine() compares a file's column count with
// the size of this list, so a change here makes existing files of this layout count as foreign.
QStringList makeQuestionnaireFields() {
    QStringList fields{QStringLiteral("编号")};
    for (int q = 1; q <= 60; ++q)
        fields << QStringLiteral("n%1").arg(q);
    return fields;
}

// Gives 16 names: the question number and 15 choice columns.
QStringList makeResultFields() {
    QStringList fields{QStringLiteral("题号")};
    for (int k = 1; k <= 15; ++k)
        fields << QStringLiteral("选%1").arg(k);
    return fields;
}

// Gives 6 names. The first has a wording of its own, so the loop starts at 2.
QStringList makeSchemeFields() {
    QStringList fields{QStringLiteral("既附合条件1")};
    for (int k = 2; k <= 6; ++k)
        fields << QStringLiteral("又附合条件%1").arg(k);
    return fields;
}

QString g_workingFolder;
// The text of the latest failure. A later success does not clear it, so it means something only
// right after a call has reported failure.
QString g_lastError;
// Read when a handle is opened; connections already open keep the value they were given.
int g_busyTimeoutMs = 1000;

// Without a working folder set, the process's current directory is asked for on each call, so a
// change of directory moves the files that bare names stand for.
QString folder() {
    return g_workingFolder.isEmpty() ? QDir::currentPath() : g_workingFolder;
}

// A name with a slash is a path and is used as it stands; only a bare name can have a known layout
// and so be created.
bool isBareName(const QString& name) {
    return !name.contains(QLatin1Char('/'));
}

// Makes an SQL identifier of any table or field name: a quote inside is doubled, so a"b becomes
// "a""b". Names cannot be bound as parameters, so every name put into SQL text goes through here.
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

// The length is passed on, so a text holding a zero byte is not cut short there.
QString textOf(const unsigned char* text, int bytes) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text), bytes);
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

    // False when the connection is closed or the SQL did not compile. Callers test this before
    // they bind or step.
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void bind(int i, long long v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, const QString& v) {
        // The UTF-8 copy dies at the end of this function, so SQLITE_TRANSIENT makes SQLite take
        // its own. A null QString is stored as an empty text, not as NULL.
        const QByteArray utf8 = v.toUtf8();
        sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(stmt_); }
    long long integer(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    Connection& connection_;
    // Refers to the key inside the connection's idle map, not to the constructor's argument, which
    // is often a temporary. Keys of an unordered_map stay in place when it grows.
    const std::string& sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One SQLite handle together with what has been learnt about its table: the field names, the
// record count and how record numbers map to rowids. The cached facts hold until refresh() sees a
// foreign commit or a rollback calls invalidate().
class Connection {
public:
    explicit Connection(QString path) : path(std::move(path)) {}
    ~Connection() { close(); }

    // Finalizes the idle statements, rolls back whatever transaction is open and leaves the object
    // ready to be connected again. Calling it on a closed connection does no harm.
    void close() {
        for (auto& [sql, list] : idle)
            for (sqlite3_stmt* s : list)
                sqlite3_finalize(s);
        idle.clear();
        if (db) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            // Unlike sqlite3_close, the v2 form accepts a handle whose statements are still lent
            // out; SQLite frees it when the last of them is finalized.
            sqlite3_close_v2(db);
        }
        db = nullptr;
        userTransaction = false;
    }

    bool exec(const char* sql) {
        Statement s(*this, sql);
        if (!s)
            return false;
        const int rc = s.step();
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }

    // Notices commits by other connections and forgets what they may have changed.
    void refresh() {
        if (!db)
            return;
        // data_version changes when another connection commits, not when this one does. Own
        // changes must therefore adjust the cache themselves, and own rollbacks must call
        // invalidate().
        Statement s(*this, "PRAGMA data_version");
        if (s && s.step() == SQLITE_ROW) {
            const long long v = s.integer(0);
            if (v != dataVersion) {
                dataVersion = v;
                invalidate();
            }
        }
    }

    // Leaves dense as it is: the next recordCount() sets it again, and rowidOf() and nextRowid()
    // call that before they look at it.
    void invalidate() {
        count = -1;
        rowids.clear();
        rowidsValid = false;
    }

    // The record count, counted once and then kept up to date by this connection's changes.
    int recordCount() {
        if (count >= 0 || !db)
            return std::max(count, 0);
        Statement c(*this, "SELECT count(*) FROM " + table);
        // On failure count stays -1 although 0 is returned. examine() tells an unreadable table
        // from an empty one by this.
        if (!c || c.step() != SQLITE_ROW) {
            g_lastError = error();
            return 0;
        }
        const long long n = c.integer(0);
        // Two separate subqueries let SQLite find each end of the rowid tree directly, where min
        // and max in one SELECT would walk the whole table.
        Statement m(*this, "SELECT (SELECT min(" + rowid + ") FROM " + table + "), (SELECT max(" +
                               rowid + ") FROM " + table + ")");
        if (!m || m.step() != SQLITE_ROW) {
            g_lastError = error();
            return 0;
        }
        // Rowids are unique integers, so n of them with smallest 1 and largest n must be exactly 1
        // to n. Rowids 1, 2, 4 give n = 3 but a largest of 4, so they are not dense.
        dense = n == 0 || (m.integer(0) == 1 && m.integer(1) == n);
        count = int(n);
        return count;
    }

    // The rowid of record n (1-based); 0 when there is none.
    long long rowidOf(int n) {
        if (n < 1 || n > recordCount())
            return 0;
        // In a dense table record n has rowid n and no list is needed. The recordCount() call
        // above has brought dense up to date.
        if (dense)
            return n;
        // With gaps the sorted rowids are listed once: for rowids 2, 5, 9 record 2 is rowid 5.
        if (!rowidsValid) {
            rowids.clear();
            rowids.reserve(size_t(count));
            Statement s(*this, "SELECT " + rowid + " FROM " + table + " ORDER BY " + rowid);
            while (s && s.step() == SQLITE_ROW)
                rowids.push_back(s.integer(0));
            rowidsValid = true;
            // A list of another length than the count means a read stopped early or the table
            // changed in between. Both caches are dropped, so the next call starts afresh.
            if (int(rowids.size()) != count) {
                invalidate();
                return 0;
            }
        }
        return rowids[size_t(n - 1)];
    }

    // The rowid that puts a new record last. In an empty table with dense unset, max() is NULL,
    // which reads as 0, so the result is 1.
    long long nextRowid() {
        const int n = recordCount();
        if (dense)
            return n + 1;
        Statement m(*this, "SELECT max(" + rowid + ") FROM " + table);
        return m && m.step() == SQLITE_ROW ? m.integer(0) + 1 : 1;
    }

    // Field names match without regard to case. Returns an index from 0, or -1; positions in the
    // public functions count from 1.
    int fieldIndex(const QString& name) const {
        const auto it = index.constFind(name.toLower());
        return it == index.constEnd() ? -1 : it.value();
    }

    // Sets the names, their quoted forms, the lookup index and the rowid alias together, since
    // they must agree. The SQL built later relies on all four.
    void setFields(QStringList names) {
        fields = std::move(names);
        quotedFields.clear();
        index.clear();
        for (int i = 0; i < fields.size(); ++i) {
            quotedFields.push_back(quoted(fields[i]));
            index.insert(fields[i].toLower(), i);
        }
        // A real column called rowid hides SQLite's built-in one, so the first alias that no field
        // uses is chosen. When all three are taken rowid is empty and examine() rejects the file.
        const auto taken = [&](const char* alias) {
            return index.contains(QString::fromLatin1(alias));
        };
        rowid = !taken("rowid")     ? "rowid"
                : !taken("_rowid_") ? "_rowid_"
                : !taken("oid")     ? "oid"
                                    : "";
    }

    // The rowid is written explicitly as parameter 1 and the fields follow from parameter 2, so
    // the caller decides where the record goes. A file of 61 fields has 62 parameters.
    std::string insertSql() const {
        std::string sql = "INSERT INTO " + table + "(" + rowid;
        for (const auto& f : quotedFields)
            sql += "," + f;
        sql += ") VALUES(?";
        for (size_t i = 0; i < quotedFields.size(); ++i)
            sql += ",?";
        return sql + ")";
    }

    QString path;
    sqlite3* db = nullptr;
    std::string table; // quoted
    QStringList fields;
    std::vector<std::string> quotedFields;
    QHash<QString, int> index;
    std::string rowid;
    long long dataVersion = -1;
    // -1 while unknown; recordCount() fills it in.
    int count = -1;
    // True when the rowids are exactly 1 to count, so that a record's number is its rowid.
    bool dense = true;
    // All rowids in ascending order, used only when the table is not dense and meaningful only
    // while rowidsValid is set.
    std::vector<long long> rowids;
    bool rowidsValid = false;
    // Set between beginTransaction() and its commit or rollback. Change reads it to tell a
    // caller's transaction from one its own savepoint started.
    bool userTransaction = false;
    // Device and inode of the file when it was connected; acquire() compares them to notice that
    // the path now names another file.
    dev_t device = 0;
    ino_t inode = 0;
    // Compiled statements not in use, by their SQL text. A text keeps its entry while its
    // statements are lent out, which keeps Statement::sql_ valid.
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> idle;
};

// try_emplace finds or adds the entry for this text, so sql_ can refer to the stored key. On a
// closed connection stmt_ stays null.
Statement::Statement(Connection& connection, const std::string& sql)
    : connection_(connection), sql_(connection.idle.try_emplace(sql).first->first) {
    if (!connection.db)
        return;
    auto& list = connection.idle[sql_];
    // Takes a compiled copy out of the list, so a second user of the same text at the same time
    // finds none and compiles its own. Both go back to the list afterwards.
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
    // The reset ends the read a half-finished SELECT still holds, and clearing the bindings keeps
    // old values out of the next use.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    // If the connection was closed while the statement was lent, there is no cache to return it
    // to, so it is finalized here.
    if (connection_.db)
        connection_.idle[sql_].push_back(stmt_);
    else
        sqlite3_finalize(stmt_);
}

// One change as one unit: a savepoint, so it nests inside a caller's transaction and commits
// by itself otherwise. Not committed means rolled back.
class Change {
public:
    // Outside a transaction SAVEPOINT opens one. When it fails there is nothing to undo, so
    // callers check started() before they change anything.
    explicit Change(Connection& c) : c_(c) { ok_ = c_.exec("SAVEPOINT change"); }
    ~Change() {
        if (ok_ && !done_)
            rollback();
    }
    bool started() const { return ok_; }
    bool commit() {
        // Set before the release is tried, because a failed release is rolled back right here and
        // the destructor must not do it again.
        done_ = true;
        if (c_.exec("RELEASE change"))
            return true;
        g_lastError = c_.error();
        rollback();
        return false;
    }

private:
    // Outside a caller's transaction a real rollback, which leaves the file untouched; a
    // released empty savepoint would still write a new change counter.
    void rollback() {
        // The statements below may overwrite g_lastError, and the caller should get the reason for
        // the failure, not a result of the clean-up.
        const QString error = g_lastError;
        // SQLite rolls a transaction back by itself after some errors, such as a full disk.
        // Autocommit is then on again and no savepoint is left to undo.
        if (!sqlite3_get_autocommit(c_.db)) {
            if (c_.userTransaction) {
                // ROLLBACK TO undoes the work but keeps the savepoint on the stack; the RELEASE
                // takes it off, and the caller's transaction goes on.
                c_.exec("ROLLBACK TO change");
                c_.exec("RELEASE change");
            } else {
                c_.exec("ROLLBACK");
            }
        }
        // data_version does not report this connection's own rollback, so the cached count and
        // rowids are dropped by hand.
        c_.invalidate();
        g_lastError = error;
    }

    Connection& c_;
    bool ok_ = false;
    bool done_ = false;
};

// One opened name. Several names may share a connection, each with its own position; current is
// the record number from 1, or 0 when no record is current.
struct OpenDatabase {
    Connection* connection;
    int current = 0;
};

std::map<QString, std::unique_ptr<Connection>> g_pool; // by file path
QHash<QString, QString> g_keyOf;                       // file path as named → pool key
std::map<QString, OpenDatabase> g_open;                // by the name it was opened under
QString g_current;
std::map<QString, QString> g_failures;

// The record under test while a condition runs: readField reads it.
const RecordView* g_underTest = nullptr;
// The connection g_underTest belongs to. Reads on any other connection still go to that database's
// own current record.
const Connection* g_underTestConnection = nullptr;

// Resolves links, so that different paths to one file share a connection. A file that does not
// exist has no canonical path and is keyed by its absolute one.
QString poolKey(const QString& path) {
    QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Opens the path only to flush it. For a directory this makes a newly added name in it durable,
// which flushing the file alone does not.
bool fsyncPath(const QString& path, bool directory) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Builds the file with its table beside the target and links it into place, so the target
// either does not exist or holds its whole layout.
bool createFile(const QString& path, const QStringList& layout) {
    // The process id keeps two processes that create the same file from writing to one temporary
    // file.
    const QString temp = path + QStringLiteral(".creating-%1").arg(::getpid());
    QFile::remove(temp);
    // A journal left from an earlier attempt under the same name could be taken for a crash of the
    // new file and be rolled back into it.
    QFile::remove(temp + QStringLiteral("-journal"));
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        // Full synchronisation together with one transaction puts the whole table on disk before
        // the file gets its real name.
        std::string sql =
            "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN; CREATE TABLE records(";
        for (int i = 0; i < layout.size(); ++i)
            sql += (i ? "," : "") + quoted(layout[i]) + " TEXT";
        sql += "); COMMIT;";
        char* message = nullptr;
        ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
        if (!ok)
            g_lastError = QString::fromUtf8(message ? message : "cannot create the file");
        sqlite3_free(message);
    } else {
        g_lastError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    }
    // Runs after a failed open too, because SQLite usually hands out a handle even then. Closing
    // comes before the link, so no connection still works on the temporary name.
    sqlite3_close_v2(db);
    ok = ok && fsyncPath(temp, false);
    // link() does not replace an existing file. EEXIST means that another process was first; its
    // file is kept and counts as success.
    if (ok &&
        ::link(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0 &&
        errno != EEXIST) {
        g_lastError = QStringLiteral("cannot create %1: %2")
                          .arg(path, QString::fromLocal8Bit(strerror(errno)));
        ok = false;
    }
    // Removes only the temporary name; after a successful link the file lives on under its real
    // one.
    QFile::remove(temp);
    if (ok)
        fsyncPath(QFileInfo(path).absolutePath(), true);
    return ok;
}

// The mask turns an extended result code into its primary one, for example 517 into 5, which is
// SQLITE_BUSY, so variants of an error share one reason.
QString failureOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("damaged");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("locked");
    default:
        return QStringLiteral("unreadable");
    }
}

// Opens the sqlite handle of a connection and learns its table. On failure the connection is
// left closed and the reason returned; nothing in the file is written.
// Opens the sqlite handle with the given flags and learns the file's table and record count
// in one read transaction, which is left open on success. On failure the handle is closed, *rc
// holds sqlite's code (0 for a readable file of the wrong shape) and the reason is returned.
QString examine(Connection& c, const QStringList* layout, int flags, int* rc) {
    *rc = SQLITE_OK;
    // SQLITE_NOMUTEX leaves out SQLite's own locking per handle, so a connection must not be used
    // by two threads at the same time.
    if (sqlite3_open_v2(QFile::encodeName(c.path).constData(), &c.db, flags | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *rc = c.db ? sqlite3_extended_errcode(c.db) : SQLITE_NOMEM;
        g_lastError = c.error();
        c.close();
        return QStringLiteral("unreadable");
    }
    sqlite3_extended_result_codes(c.db, 1);
    // Reads and writes wait up to this long for another process's lock before they fail as locked.
    sqlite3_busy_timeout(c.db, g_busyTimeoutMs);
    c.exec("BEGIN"); // one read transaction for all that is learnt; left open for the caller

    QStringList tables;
    {
        // An underscore is a wildcard in LIKE, hence the escape: it leaves out SQLite's own tables
        // but not a user table such as "sqliteX".
        Statement s(c, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                       "'sqlite\\_%' ESCAPE '\\'");
        // A statement that did not compile supplies its error code in place of a step result, so
        // the check after the loop handles both failures.
        int step = s ? s.step() : sqlite3_extended_errcode(c.db);
        while (step == SQLITE_ROW) {
            tables << textOf(sqlite3_column_text(s.get(), 0), sqlite3_column_bytes(s.get(), 0));
            step = s.step();
        }
        if (step != SQLITE_DONE) {
            *rc = sqlite3_extended_errcode(c.db);
            g_lastError = c.error();
            c.close();
            return failureOf(*rc);
        }
    }
    QString table;
    for (const QString& t : tables)
        if (t.compare(QLatin1String("records"), Qt::CaseInsensitive) == 0)
            table = t;
    // A table called records wins, in any letter case. Otherwise a lone table is accepted under
    // whatever name it has; several tables without that name leave the choice open and the file is
    // foreign.
    if (table.isEmpty() && tables.size() == 1)
        table = tables.front();
    if (table.isEmpty()) {
        g_lastError = QStringLiteral("%1 holds no single table of records").arg(c.path);
        c.close();
        return QStringLiteral("foreign");
    }
    QStringList columns;
    {
        Statement s(c, "SELECT name FROM pragma_table_info(?)");
        if (s) {
            s.bind(1, table);
            while (s.step() == SQLITE_ROW)
                columns << textOf(sqlite3_column_text(s.get(), 0),
                                  sqlite3_column_bytes(s.get(), 0));
        }
    }
    c.table = quoted(table);
    c.setFields(columns);
    // For a known layout only the number of columns is compared, not their names. Files opened by
    // path or under an unknown name have no layout and need just one column.
    bool usable =
        !columns.isEmpty() && !c.rowid.empty() && (!layout || columns.size() == layout->size());
    if (usable) {
        // Compiling is the whole test and the statement is never stepped: a table without a rowid
        // has no such column to select.
        Statement probe(c, "SELECT " + c.rowid + " FROM " + c.table +
                               " LIMIT 1"); // WITHOUT ROWID fails
        usable = bool(probe);
    }
    if (!usable) {
        g_lastError = QStringLiteral("%1 does not hold the expected fields").arg(c.path);
        c.close();
        return QStringLiteral("foreign");
    }
    // This stores the first data_version and clears the caches, so it must come before the count.
    // In the reverse order the count just made would be thrown away.
    c.refresh();
    c.recordCount();
    if (c.count < 0) { // the table's pages cannot be read
        *rc = sqlite3_extended_errcode(c.db);
        // A failed count must not be handed back with a success code, since connect() decides by
        // this code whether to try the read-write handle.
        if (*rc == SQLITE_OK)
            *rc = SQLITE_CORRUPT;
        c.close();
        return failureOf(*rc);
    }
    return {};
}

// Connects to the file and learns its table. The file is first examined through a read-only
// handle, so a file that is damaged or of another kind is never written to; only a file that
// needs a writer to be read (a journal left by a crash to roll back) goes on to the read-write
// open without a verdict.
QString connect(Connection& c, const QStringList* layout) {
    // Reconnecting reuses the same object, so OpenDatabase entries that point to it stay valid. A
    // transaction still open on the old handle is rolled back.
    c.close();
    c.invalidate();
    c.dataVersion = -1;
    struct stat st {};
    if (::stat(QFile::encodeName(c.path).constData(), &st) != 0)
        return QStringLiteral("missing");
    c.device = st.st_dev;
    c.inode = st.st_ino;
    int rc = SQLITE_OK;
    Connection probe(c.path);
    QString why = examine(probe, layout, SQLITE_OPEN_READONLY, &rc);
    const int primary = rc & 0xff;
    if (!why.isEmpty() && primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN)
        return why;
    if (why.isEmpty()) {
        // The probe's read transaction is still open, so no commit can come between its count
        // and the read-write handle's first read: what the probe learnt holds for it.
        if (sqlite3_open_v2(QFile::encodeName(c.path).constData(), &c.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            g_lastError = c.error();
            c.close();
            return QStringLiteral("unreadable");
        }
        sqlite3_extended_result_codes(c.db, 1);
        sqlite3_busy_timeout(c.db, g_busyTimeoutMs);
        // BEGIN alone takes no lock. The SELECT after it does the first read, which fixes the
        // state this handle sees while the probe still holds its own.
        c.exec("BEGIN");
        if (!c.exec("SELECT 1 FROM sqlite_master LIMIT 1")) {
            rc = sqlite3_extended_errcode(c.db);
            g_lastError = c.error();
            c.close();
            return failureOf(rc);
        }
        // Must run before the count is copied: the first refresh always finds a new data_version
        // and would otherwise discard it.
        c.refresh();
        c.table = probe.table;
        c.setFields(probe.fields);
        c.count = probe.count;
        c.dense = probe.dense;
    } else {
        // Here the read-only probe could not open or recover the file, so the read-write handle
        // does the examination itself.
        why = examine(c, layout, SQLITE_OPEN_READWRITE, &rc);
        if (!why.isEmpty())
            return why;
    }
    // Ends the read transaction, and the probe is closed next, because the journal and synchronous
    // settings below cannot be changed inside a transaction.
    c.exec("COMMIT");
    probe.close();
    // For a write-protected file SQLite may grant a read-only handle although read-write was asked
    // for. Such a file can still be read, and the settings for writing are left out.
    if (!sqlite3_db_readonly(c.db, "main")) {
        c.exec("PRAGMA journal_mode=DELETE");
        c.exec("PRAGMA synchronous=FULL");
    }
    return {};
}

// A pooled connection to the file, opened (and for a known bare name created) when needed.
Connection* acquire(const QString& name, bool mayCreate, QString* failure) {
    const QString path = filePathOf(name);
    const QStringList* layout = isBareName(name) ? knownLayout(name) : nullptr;
    // The canonical key of a path is remembered: resolving it costs syscalls on every open, and
    // the inode check below catches a path that now names another file.
    auto known = g_keyOf.constFind(path);
    const QString key = known != g_keyOf.constEnd() ? known.value() : poolKey(path);
    auto it = g_pool.find(key);
    if (it != g_pool.end() && it->second->db) {
        // A file replaced or removed behind the pool must not be served from the old inode.
        struct stat st {};
        // Reached when the path still leads to the file that was connected. If not, control falls
        // through and the file is opened anew.
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 &&
            st.st_dev == it->second->device && st.st_ino == it->second->inode) {
            it->second->refresh();
            if (failure)
                failure->clear();
            return it->second.get();
        }
    }
    // Only a bare name with a known layout can be created, and only when the caller allows it. The
    // readers that leave the current record alone pass false, so asking about a missing file does
    // not bring it into being.
    if (mayCreate && layout && !QFileInfo::exists(path) && !createFile(path, *layout)) {
        if (failure)
            *failure = QStringLiteral("unreadable");
        return nullptr;
    }
    // Worked out again because the file may just have been created or replaced, which can change
    // its canonical path.
    const QString newKey = poolKey(path);
    g_keyOf.insert(path, newKey);
    // A connection already filed under the new key is reused. The entry stays in the pool even if
    // connect() fails; its handle is then null and current() takes it for closed.
    if (it == g_pool.end() || it->first != newKey)
        it = g_pool.try_emplace(newKey, std::make_unique<Connection>(path)).first;
    const QString why = connect(*it->second, layout);
    if (failure)
        *failure = why;
    return why.isEmpty() ? it->second.get() : nullptr;
}

// Finds the selected database without looking for other writers. A name that was dropped from
// g_open, or whose handle is closed, counts as no database.
OpenDatabase* current() {
    if (g_current.isEmpty())
        return nullptr;
    auto it = g_open.find(g_current);
    if (it == g_open.end() || !it->second.connection->db)
        return nullptr;
    return &it->second;
}

// The current database's connection, refreshed; nullptr when there is none.
OpenDatabase* currentRefreshed() {
    OpenDatabase* d = current();
    if (!d)
        return nullptr;
    Connection& c = *d->connection;
    const long long before = c.dataVersion;
    c.refresh();
    // After a foreign commit the file may have shrunk. With record 10 current and 7 left, no
    // record is current; a number still in range is kept, though it may now stand for another
    // record.
    if (c.dataVersion != before && d->current > c.recordCount())
        d->current = 0;
    return d;
}

// NULL reads as a null string, and numbers are converted to text by SQLite. A blob is refused with
// FieldTypeError, which names the database and the field.
QString readColumn(sqlite3_stmt* s, int col, const QString& database, const QString& field) {
    const int type = sqlite3_column_type(s, col);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_BLOB)
        throw FieldTypeError(database, field);
    return textOf(sqlite3_column_text(s, col), sqlite3_column_bytes(s, col));
}

// Shows the row the statement stands on. It copies nothing, so it changes with each step and must
// not be kept after the visit. The connection, the statement and the database name are referred to
// and have to outlive it.
class RowView final : public RecordView {
public:
    RowView(const Connection& c, sqlite3_stmt* stmt, int offset, const QString& database)
        : c_(c), stmt_(stmt), offset_(offset), database_(database) {}
    int fieldCount() const override { return int(c_.fields.size()); }
    QString field(int position) const override {
        const int col = columnOf(position);
        return col < 0 ? QString() : readColumn(stmt_, col, database_, c_.fields[position - 1]);
    }
    QString field(const QString& name) const override {
        const int i = c_.fieldIndex(name);
        return i < 0 ? QString() : field(i + 1);
    }
    // Returns the stored bytes without a copy, for a blob too, where field() throws. The view is
    // good only until the statement steps on or the column is read in a way that converts it.
    std::string_view bytes(int position) const override {
        const int col = columnOf(position);
        if (col < 0)
            return {};
        const int type = sqlite3_column_type(stmt_, col);
        if (type == SQLITE_NULL)
            return {};
        // Fetched before the size, because turning a number into text happens here and the size
        // has to be that of the text.
        const void* p =
            type == SQLITE_BLOB ? sqlite3_column_blob(stmt_, col) : sqlite3_column_text(stmt_, col);
        return {static_cast<const char*>(p), size_t(sqlite3_column_bytes(stmt_, col))};
    }
    int recordNumber() const override { return number; }

    int number = 0;

private:
    // The statement column of a field position (1-based), -1 outside the fields.
    int columnOf(int position) const {
        // With scan()'s offset of 1, for the rowid in front, field 1 is column 1. Positions
        // outside the fields give -1 and read as empty.
        return position < 1 || position > fieldCount() ? -1 : position - 1 + offset_;
    }

    const Connection& c_;
    sqlite3_stmt* stmt_;
    int offset_;
    const QString& database_;
};

// Runs visit over every record in record order; visit returns false to stop. Returns false on
// a read error.
template <typename Visit> bool scan(Connection& c, const QString& database, Visit visit) {
    Statement s(c, "SELECT " + c.rowid + ", * FROM " + c.table + " ORDER BY " + c.rowid);
    if (!s)
        return false;
    const QString name = database; // the visitor may select another database meanwhile
    RowView view(c, s.get(), 1, name);
    // Saves the two globals as they are before the lines below change them and puts them back on
    // every way out, an exception from the visitor included. Nested scans therefore return to the
    // outer record.
    struct Restore {
        const RecordView* view = g_underTest;
        const Connection* connection = g_underTestConnection;
        ~Restore() {
            g_underTest = view;
            g_underTestConnection = connection;
        }
    } restore;
    // From here on readField() and currentRecordNumber() answer for the visited record when the
    // selected database is on this connection.
    g_underTest = &view;
    g_underTestConnection = &c;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        // Record numbers are simply counted along the rowid order, so they are right for files
        // with gaps as well.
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

// Fits the values to the field count: missing ones are stored as empty text, not as NULL, and
// surplus ones are ignored. An empty list therefore gives a blank record.
bool bindValues(Statement& s, int first, const QStringList& values, int fieldCount) {
    for (int i = 0; i < fieldCount; ++i) {
        if (i < values.size())
            s.bind(first + i, values[i]);
        else
            sqlite3_bind_text(s.get(), first + i, "", 0, SQLITE_STATIC);
    }
    return true;
}

// The rowid must be free, otherwise the insert fails. The caches are left to the caller, who knows
// what else the change does.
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
    // Moving down works in rowid order because each target has just been vacated: with 3 deleted,
    // 4 goes to 3, then 5 to 4. Moving up would put 3 on the occupied 4, so it goes straight to
    // the two-step way.
    if (delta < 0 && run(update, delta, from))
        return true;
    long long max = 0;
    {
        Statement m(c, "SELECT max(" + c.rowid + ") FROM " + c.table);
        if (!m || m.step() != SQLITE_ROW)
            return false;
        max = m.integer(0);
    }
    // Far enough that no moved row meets an old one. To open a gap at 3 in rows 1 to 5, away is 4:
    // rows 3, 4, 5 go to 7, 8, 9, and then by 1 - 4 = -3 to 4, 5, 6.
    const long long away = max - from + 2;
    return run(update, away, from) && run(update, delta - away, max + 1);
}

// Sets the message and returns false, so callers can return it directly; where the result is an
// int it becomes 0.
bool noDatabase() {
    g_lastError = QStringLiteral("no current database");
    return false;
}

} // namespace

// Matches without regard to case and returns a pointer to a static list, or nullptr for a name
// without a fixed layout. That nullptr also means the file is never created.
const QStringList* knownLayout(const QString& bareName) {
    static const QStringList questionnaire = makeQuestionnaireFields();
    static const QStringList result = makeResultFields();
    static const QStringList scheme = makeSchemeFields();
    const QString n = bareName.toLower();
    if (n == QLatin1String("pmrx003") || n == QLatin1String("pmrx003a"))
        return &questionnaire;
    if (n == QLatin1String("pmrx003b") || n == QLatin1String("pmrx003dy"))
        return &result;
    if (n == QLatin1String("jcfxfa1"))
        return &scheme;
    return nullptr;
}

const QStringList& questionnaireFields() {
    return *knownLayout(QStringLiteral("pmrx003"));
}

void setWorkingFolder(const QString& f) {
    g_workingFolder = f;
}
QString workingFolder() {
    return folder();
}

// With /data as the working folder, pmrx003 becomes /data/pmrx003.edb. A name holding a slash is
// returned unchanged, without the extension added.
QString filePathOf(const QString& name) {
    if (!isBareName(name))
        return name;
    return QDir(folder()).filePath(name + QStringLiteral(".edb"));
}

// --- open, select, close ---------------------------------------------------------------------

int openDatabase(const QString& name) {
    if (name.isEmpty()) {
        g_lastError = QStringLiteral("no database name");
        return 0;
    }
    QString why;
    Connection* c = acquire(name, true, &why);
    if (!c) {
        // The reason stays available to openFailure() until the name is opened successfully. The
        // name is also dropped from g_open, so a failed reopening leaves no stale entry to work
        // on.
        g_failures[name] = why;
        auto it = g_open.find(name);
        if (it != g_open.end())
            g_open.erase(it);
        return 0;
    }
    g_failures.erase(name);
    OpenDatabase& d = g_open[name];
    d.connection = c;
    // Every opening starts at the first record, even when the name was open already. Selecting the
    // database is a separate step.
    d.current = c->recordCount() > 0 ? 1 : 0;
    return 1;
}

// Does nothing for an existing file, so one can never be overwritten here. The creation itself
// happens in openDatabase(), which leaves the name open.
void createDatabase(const QString& name) {
    if (!isBareName(name) || !knownLayout(name) || QFileInfo::exists(filePathOf(name)))
        return;
    openDatabase(name);
}

// Selecting a name that is not open clears the selection; the database selected before does not
// stay current.
void selectDatabase(const QString& name) {
    g_current = g_open.count(name) ? name : QString();
}

void closeDatabase(const QString& databaseName) {
    const QString name = databaseName; // may be the key erased below
    auto it = g_open.find(name);
    if (it == g_open.end())
        return;
    Connection* c = it->second.connection;
    g_open.erase(it);
    // The connection stays in the pool for the next opening. Only when no other name uses it is
    // the caller's unfinished transaction rolled back, since no one could commit it any more.
    bool stillOpen = false;
    for (const auto& [n, d] : g_open)
        stillOpen = stillOpen || d.connection == c;
    if (!stillOpen && c->userTransaction) {
        c->exec("ROLLBACK");
        c->userTransaction = false;
        c->invalidate();
    }
    if (g_current == name)
        g_current.clear();
}

void closeAllDatabases() {
    while (!g_open.empty())
        closeDatabase(g_open.begin()->first);
    g_current.clear();
}

bool isOpen(const QString& name) {
    return g_open.count(name) > 0;
}

QString currentDatabase() {
    return current() ? g_current : QString();
}

QString openFailure(const QString& name) {
    auto it = g_failures.find(name);
    return it == g_failures.end() ? QString() : it->second;
}

// The names are closed first because their entries point into the pool, and clearing it destroys
// the connections.
void releaseConnections() {
    closeAllDatabases();
    g_pool.clear();
    g_keyOf.clear();
}

// --- records of the current database ----------------------------------------------------------

int recordCount() {
    // Without a current database the count is 0, the same as for an empty one.
    OpenDatabase* d = currentRefreshed();
    return d ? d->connection->recordCount() : 0;
}

int countMatching(const Condition& condition) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return 0;
    // Without a condition every record matches, and the cached count answers without a scan.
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
    // While a condition or visitor runs on this connection, the record it is looking at counts as
    // current; the stored position is untouched.
    if (g_underTest && g_underTestConnection == d->connection)
        return g_underTest->recordNumber();
    return d->current;
}

namespace {

QString readFieldAt(OpenDatabase* d, int position) {
    Connection& c = *d->connection;
    if (position < 1 || position > int(c.fields.size()))
        return {};
    // The visited row is already at hand, so a condition that calls readField() costs no query per
    // field.
    if (g_underTest && g_underTestConnection == &c)
        return g_underTest->field(position);
    const long long rowid = c.rowidOf(d->current);
    if (!rowid)
        return {};
    Statement s(c, "SELECT " + c.quotedFields[size_t(position - 1)] + " FROM " + c.table +
                       " WHERE " + c.rowid + " = ?");
    if (!s)
        return {};
    s.bind(1, rowid);
    if (s.step() != SQLITE_ROW) {
        g_lastError = c.error();
        return {};
    }
    return readColumn(s.get(), 0, g_current, c.fields[position - 1]);
}

// For a read of the current record by rowid the statement itself sees the file as it is; only
// a connection that maps positions through its rowid list needs to notice other writers first.
OpenDatabase* currentForRead() {
    OpenDatabase* d = current();
    return d && !d->connection->dense ? currentRefreshed() : d;
}

} // namespace

QString readField(const QString& field) {
    OpenDatabase* d = currentForRead();
    if (!d)
        return {};
    const int i = d->connection->fieldIndex(field);
    if (i < 0) {
        // Unlike a position out of range, which just reads as empty, an unknown name leaves a
        // message in lastError().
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
    if (!s)
        return {};
    s.bind(1, rowid);
    if (s.step() != SQLITE_ROW) {
        g_lastError = c.error();
        return {};
    }
    Record r;
    r.reserve(c.fields.size());
    for (int i = 0; i < int(c.fields.size()); ++i)
        r.push_back(readColumn(s.get(), i, g_current, c.fields[i]));
    return r;
}

bool appendRecord(const QStringList& values) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    const int n = c.recordCount();
    const long long rowid = c.nextRowid();
    // One INSERT is atomic by itself, so no Change is needed. After a failure the cached count and
    // rowids are dropped rather than relied on.
    if (!insertAt(c, rowid, values)) {
        c.invalidate();
        return false;
    }
    // The new rowid is the largest, so it belongs at the end of a valid list, and a dense table
    // stays dense. The new record becomes current.
    c.count = n + 1;
    if (c.rowidsValid)
        c.rowids.push_back(rowid);
    d->current = n + 1;
    return true;
}

bool appendBlankRecord() {
    return appendRecord({});
}

// Writes only the entries that hold a value; an empty optional leaves its field as it is, while an
// empty string clears it. Without any value nothing is written and the call succeeds.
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
    // Parameters are numbered by field, so skipped fields need no renumbering: in a file of 61
    // fields, a value at index 2 gives "n2"=?3 and the rowid is ?62.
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

bool insertRecordBefore(int recordNumber, const QStringList& values) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    const int n = c.recordCount();
    // A number past the end appends: with 5 records, 6 and 60 both make the new record number 6.
    if (recordNumber > n)
        return appendRecord(values);
    if (recordNumber < 1) {
        g_lastError = QStringLiteral("no record %1").arg(recordNumber);
        return false;
    }
    // The record in this place and all after it move up by one, and the new record takes the freed
    // rowid. This works with gaps too, as only the order of the rowids matters.
    const long long rowid = c.rowidOf(recordNumber);
    Change change(c);
    if (!change.started() || !shiftRowids(c, rowid, 1) || !insertAt(c, rowid, values))
        return false;
    if (!change.commit())
        return false;
    // Caches are adjusted only after the commit. The rowid list no longer fits the moved rows and
    // is built again when needed.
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
    // Declared after change, so on an early return it is reset before change rolls back.
    Statement del(c, "DELETE FROM " + c.table + " WHERE " + c.rowid + " = ?");
    if (!del)
        return false;
    del.bind(1, rowid);
    if (del.step() != SQLITE_DONE) {
        g_lastError = c.error();
        return false;
    }
    // Closes the gap so that numbers and rowids stay equal: deleting 3 of 5 moves 4 and 5 to 3 and
    // 4. A table that has gaps anyway is left alone, and so is one that loses its last record.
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

// Nothing is left to purge, since deleteRecord() removes the row at once. The result only says
// whether there is a current database.
bool purgeDeleted() {
    return currentRefreshed() != nullptr;
}

bool removeAllRecords() {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return noDatabase();
    Connection& c = *d->connection;
    Change change(c);
    Statement s(c, "DELETE FROM " + c.table);
    if (!change.started() || !s || s.step() != SQLITE_DONE) {
        g_lastError = c.error();
        return false;
    }
    if (!change.commit())
        return false;
    c.count = 0;
    // An empty table counts as dense, so numbering starts at rowid 1 again even if there were gaps
    // before.
    c.dense = true;
    c.rowids.clear();
    c.rowidsValid = false;
    // Other names open on the same connection would otherwise keep pointing at records that are
    // gone.
    for (auto& [name, open] : g_open)
        if (open.connection == &c)
            open.current = 0;
    return true;
}

// Appends the source's records by field position, not by field name, all of them or none. Returns
// 1 on success, even for an empty source, and leaves the current record where it was.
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
    source.refresh();
    const int before = target.recordCount();
    long long next = target.nextRowid();
    // Bounded by the source's last rowid now, so a copy of a file into itself ends.
    long long lastRowid = 0;
    {
        Statement m(source, "SELECT max(" + source.rowid + ") FROM " + source.table);
        if (!m || m.step() != SQLITE_ROW)
            return 0;
        lastRowid = m.integer(0);
    }
    Change change(target);
    if (!change.started())
        return 0;
    // Both statements are declared after change, so they are reset before an early return rolls
    // the copied records back.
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
        for (int i = 0; i < fields; ++i) {
            // Fields the source lacks are treated like NULL and stored as empty text; surplus
            // source fields are dropped.
            const int type = i < sourceFields ? sqlite3_column_type(read.get(), i) : SQLITE_NULL;
            if (type == SQLITE_BLOB) {
                g_lastError = QStringLiteral("field %1 of record %2 of %3 does not hold a text")
                                  .arg(source.fields[i])
                                  .arg(copied + 1)
                                  .arg(name);
                return 0;
            }
            // SQLite reuses the source's text buffer at the next step, so the target takes its own
            // copy. Parameter 1 is the rowid, hence i + 2.
            if (type == SQLITE_NULL)
                sqlite3_bind_text(write.get(), i + 2, "", 0, SQLITE_STATIC);
            else
                sqlite3_bind_text(write.get(), i + 2,
                                  reinterpret_cast<const char*>(sqlite3_column_text(read.get(), i)),
                                  sqlite3_column_bytes(read.get(), i), SQLITE_TRANSIENT);
        }
        if (write.step() != SQLITE_DONE) {
            g_lastError = target.error();
            return 0;
        }
        // A statement that has been stepped must be reset before it accepts new values. Every
        // parameter is bound again for each record, so none carries over.
        sqlite3_reset(write.get());
        ++copied;
    }
    if (rc != SQLITE_DONE) {
        g_lastError = source.error();
        return 0;
    }
    if (!change.commit())
        return 0;
    target.count = before + copied;
    target.rowids.clear();
    target.rowidsValid = false;
    return 1;
}

void goToFirstRecord() {
    if (OpenDatabase* d = currentRefreshed())
        d->current = d->connection->recordCount() > 0 ? 1 : 0;
}

void goToLastRecord() {
    if (OpenDatabase* d = currentRefreshed())
        d->current = d->connection->recordCount();
}

// A number outside 1 to the record count leaves no record current; it is not moved to the nearest
// end.
void goToRecord(int n) {
    if (OpenDatabase* d = currentRefreshed())
        d->current = n >= 1 && n <= d->connection->recordCount() ? n : 0;
}

void skipRecords(int count) {
    OpenDatabase* d = currentRefreshed();
    if (!d || d->current == 0)
        return;
    // The sum is made in 64 bits, so a large count cannot overflow. From record 3, a step of -3
    // gives 0 and no current record, and a further skip then does nothing.
    const long long n = static_cast<long long>(d->current) + count;
    d->current = n >= 1 && n <= d->connection->recordCount() ? int(n) : 0;
}

bool findRecord(const Condition& condition) {
    OpenDatabase* d = currentRefreshed();
    if (!d)
        return false;
    // Stays 0 when nothing matches, so a failed search leaves no record current. The search starts
    // at the first record, not at the current one.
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
    // Stored through d, so the position goes to the database that was searched even if the
    // condition selected another.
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
    // IMMEDIATE takes the write lock now, so a lock held by another process shows here and not at
    // the first change.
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
    // Cleared first, since the transaction is over on every path below, whether it commits or not.
    c.userTransaction = false;
    if (sqlite3_get_autocommit(c.db)) { // rolled back by sqlite after an I/O error
        g_lastError = QStringLiteral("the transaction was rolled back");
        c.invalidate();
        return false;
    }
    if (c.exec("COMMIT"))
        return true;
    g_lastError = c.error();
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
    // SQLite may have ended the transaction itself after an error, and a ROLLBACK would then fail.
    if (!sqlite3_get_autocommit(c.db))
        c.exec("ROLLBACK");
    // Records appended in the transaction are gone, so the count is made anew and a position
    // beyond it is cleared.
    c.invalidate();
    if (d->current > c.recordCount())
        d->current = 0;
}

QString lastError() {
    return g_lastError;
}

// --- reading without touching the current record ---------------------------------------------

int rowCountOf(const QString& name) {
    Connection* c = acquire(name, false, nullptr);
    return c ? c->recordCount() : 0;
}

QStringList fieldNamesOf(const QString& name) {
    Connection* c = acquire(name, false, nullptr);
    return c ? c->fields : QStringList();
}

// Reads through the pool without selecting anything, so the current database and record stay as
// they are. A missing file or an empty range gives an empty list; a read that breaks off gives the
// rows read so far.
std::vector<Record> readRowsOf(const QString& name, int firstRecord, int count) {
    std::vector<Record> rows;
    Connection* c = acquire(name, false, nullptr);
    if (!c || count <= 0)
        return rows;
    const int total = c->recordCount();
    // A start below 1 is raised to 1 and count runs from there: 0 and 10 give records 1 to 10, or
    // fewer if the file ends sooner.
    firstRecord = std::max(firstRecord, 1);
    const int last = std::min(total, firstRecord + count - 1);
    if (last < firstRecord)
        return rows;
    const long long from = c->rowidOf(firstRecord);
    // In a dense table the record numbers serve as rowid bounds. With gaps the last rowid is
    // unknown, so the query starts at the first one and limits the number of rows.
    Statement s(*c, c->dense
                        ? "SELECT * FROM " + c->table + " WHERE " + c->rowid + " BETWEEN ?1 AND ?2"
                        : "SELECT * FROM " + c->table + " WHERE " + c->rowid + " >= ?1 ORDER BY " +
                              c->rowid + " LIMIT ?3");
    if (!s)
        return rows;
    s.bind(1, from);
    s.bind(2, last);
    s.bind(3, last - firstRecord + 1);
    rows.reserve(size_t(last - firstRecord + 1));
    const int fields = int(c->fields.size());
    while (s.step() == SQLITE_ROW) {
        Record r;
        r.reserve(size_t(fields));
        for (int i = 0; i < fields; ++i) {
            // A blob is decoded as UTF-8 here, where readRecord() would throw FieldTypeError.
            const int type = sqlite3_column_type(s.get(), i);
            const void* p = type == SQLITE_BLOB ? sqlite3_column_blob(s.get(), i)
                                                : sqlite3_column_text(s.get(), i);
            r.push_back(type == SQLITE_NULL ? QString()
                                            : QString::fromUtf8(static_cast<const char*>(p),
                                                                sqlite3_column_bytes(s.get(), i)));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

namespace testing {

// Once the file would need more pages than this, SQLite fails the write as it does on a full disk.
// The limit belongs to this handle and is not stored in the file.
bool limitPages(const QString& name, int maxPages) {
    auto it = g_open.find(name);
    if (it == g_open.end() || !it->second.connection->db)
        return false;
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(maxPages);
    return sqlite3_exec(it->second.connection->db, sql.c_str(), nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

int pageCount(const QString& name) {
    auto it = g_open.find(name);
    if (it == g_open.end() || !it->second.connection->db)
        return 0;
    Statement s(*it->second.connection, "PRAGMA page_count");
    return s && s.step() == SQLITE_ROW ? int(s.integer(0)) : 0;
}

void setBusyTimeout(int milliseconds) {
    g_busyTimeoutMs = milliseconds;
}

// Counts pool entries, including those whose names have been closed.
int pooledConnections() {
    return int(g_pool.size());
}

} // namespace testing

} // namespace tabulon::store
