/*
 * Copies records or whole database files between the program's own files and files given by path.
 * copyRecords holds the source in a read transaction and the target in a write transaction on
 * connections of its own, so the rows arrive together with its COMMIT or not at all. saveCopy
 * works on bytes instead, through a temporary file renamed over the target. writeFieldOf goes
 * through the record store and puts the caller's selection back. Failures leave their reason in
 * g_error, which dataFilesError returns.
 */
#include "store/DataFiles.h"

#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tabulon::store {

namespace {

// Reason of the latest failure. The public copying, counting and writing calls clear it first, and
// openSource relies on that to see whether learnTable has already given a reason.
QString g_error;
QString g_failTarget;
int g_failAfter = 0;
constexpr int busyTimeoutMs = 1000;

bool fail(const QString& why) {
    g_error = why;
    return false;
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

std::string quotedName(const std::string& identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

// Owns one connection. Declare it before the Query objects on it, so that they are finalised
// first; leaving a function without COMMIT undoes its writes.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() {
        if (db)
            sqlite3_close_v2(db); // rolls back whatever is not committed
    }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }
    bool exec(const char* sql) const {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
};

struct Query {
    sqlite3_stmt* s = nullptr;
    Query(const Handle& h, const std::string& sql) {
        if (sqlite3_prepare_v2(h.db, sql.c_str(), int(sql.size()), &s, nullptr) != SQLITE_OK)
            s = nullptr;
    }
    ~Query() { sqlite3_finalize(s); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    explicit operator bool() const { return s != nullptr; }
    int step() const { return sqlite3_step(s); }
};

// The table of records of a file: named "records", or the only table there is.
struct Table {
    std::string name; // quoted
    std::vector<std::string> columns;
    std::string rowid;
};

// Works out the table, its columns and a usable name for its rowid. A table called records in any
// letter case wins; otherwise the file must hold exactly one table, so two others without it are
// refused.
bool learnTable(const Handle& h, Table* table) {
    std::vector<std::string> tables;
    {
        // The underscore is escaped because LIKE would otherwise let it stand for any character
        // and hide a table such as sqlites.
        Query q(h, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                   "'sqlite\\_%' ESCAPE '\\'");
        int rc = q ? q.step() : SQLITE_ERROR;
        for (; rc == SQLITE_ROW; rc = q.step())
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
        if (rc != SQLITE_DONE)
            return fail(h.error());
    }
    std::string chosen;
    for (const std::string& t : tables)
        if (QString::fromStdString(t).compare(QLatin1String("records"), Qt::CaseInsensitive) == 0)
            chosen = t;
    if (chosen.empty() && tables.size() == 1)
        chosen = tables.front();
    if (chosen.empty())
        return fail(QStringLiteral("no single table of records"));
    table->name = quotedName(chosen);
    table->columns.clear();
    {
        Query q(h, "SELECT name FROM pragma_table_info(?1)");
        if (!q)
            return fail(h.error());
        sqlite3_bind_text(q.s, 1, chosen.c_str(), int(chosen.size()), SQLITE_TRANSIENT);
        while (q.step() == SQLITE_ROW)
            table->columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
    }
    // A column of the same name hides sqlite's rowid alias, so an alias no column uses is picked:
    // with a column rowid it is _rowid_.
    const auto taken = [&](const char* alias) {
        for (const std::string& c : table->columns)
            if (QString::fromStdString(c).compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    table->rowid = !taken("rowid")     ? "rowid"
                   : !taken("_rowid_") ? "_rowid_"
                   : !taken("oid")     ? "oid"
                                       : "";
    if (table->columns.empty() || table->rowid.empty())
        return fail(QStringLiteral("no table of records"));
    Query probe(h, "SELECT " + table->rowid + " FROM " + table->name + " LIMIT 1");
    if (!probe)
        return fail(h.error()); // WITHOUT ROWID or unreadable
    return true;
}

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
};

// Device and inode identify the file itself, whatever path or link leads to it. nullopt stands for
// an empty path or a failed stat.
std::optional<FileId> idOf(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(encoded(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// A picked file that may be read without writing anything: a regular file, no journal or log
// beside it that a reader would have to apply, not in WAL mode.
bool checkReadable(const QString& path) {
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0)
        return fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("%1 is not a regular file").arg(path));
    struct stat side {};
    if (::stat(encoded(path + QStringLiteral("-journal")).constData(), &side) == 0 &&
        side.st_size > 0)
        return fail(QStringLiteral("%1 has a journal left to roll back").arg(path));
    if (::stat(encoded(path + QStringLiteral("-wal")).constData(), &side) == 0)
        return fail(QStringLiteral("%1 has a write-ahead log").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Bytes 18 and 19 of an sqlite header are the write and read versions, 1 for a rollback
    // journal and 2 for WAL. A shorter or different file passes here and is left to the later
    // steps.
    const QByteArray header = file.read(20);
    if (header.size() == 20 && header.startsWith(QByteArray("SQLite format 3\0", 16)) &&
        (header[18] != 1 || header[19] != 1))
        return fail(QStringLiteral("%1 is in WAL mode").arg(path));
    return true;
}

// A picked file opened read-only with its read transaction begun.
struct Source {
    Handle handle;
    Table table;
};

bool openSource(const QString& sourcePath, Source* source) {
    // An absolute path: never read as a URI, whatever sqlite's build.
    const QString path = QFileInfo(sourcePath).absoluteFilePath();
    // Taken before the checks and compared again once the transaction has begun. If another file
    // was renamed into this path in between, checkReadable would have looked at a different file
    // from the one opened.
    const std::optional<FileId> before = idOf(path);
    if (!checkReadable(path))
        return false;
    if (sqlite3_open_v2(encoded(path).constData(), &source->handle.db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return fail(source->handle.error());
    sqlite3_extended_result_codes(source->handle.db, 1);
    sqlite3_busy_timeout(source->handle.db, busyTimeoutMs);
    // BEGIN takes no lock by itself; the first read in learnTable does. learnTable sets g_error, a
    // failed BEGIN does not, which is why the reason is filled in just when it is empty.
    if (!source->handle.exec("BEGIN") || !learnTable(source->handle, &source->table))
        return g_error.isEmpty() ? fail(source->handle.error()) : false;
    const std::optional<FileId> after = idOf(path);
    if (!before || !after || before->device != after->device || before->inode != after->inode)
        return fail(QStringLiteral("%1 was replaced while it was opened").arg(path));
    return true;
}

// One of the program's own files opened for writing, its write transaction begun.
bool openTarget(const QString& name, Handle* h, Table* table) {
    const QString path = QFileInfo(filePathOf(name)).absoluteFilePath();
    if (!idOf(path))
        return fail(QStringLiteral("%1 does not exist").arg(path));
    if (sqlite3_open_v2(encoded(path).constData(), &h->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return fail(h->error());
    sqlite3_extended_result_codes(h->db, 1);
    sqlite3_busy_timeout(h->db, busyTimeoutMs);
    // synchronous cannot be changed inside a transaction, so it comes before BEGIN. IMMEDIATE
    // takes the write lock at once, so that a busy target fails before any row is copied.
    if (!h->exec("PRAGMA synchronous=FULL") || !h->exec("BEGIN IMMEDIATE"))
        return fail(h->error());
    return learnTable(*h, table);
}

// Copies the source's records from number firstRecord on, after the target's last one or, with
// replace, in place of them all. An early return drops `out` without COMMIT, which undoes the
// DELETE and the rows inserted so far.
bool copyRecords(const QString& target, const QString& sourcePath, int firstRecord, bool replace) {
    g_error.clear();
    if (sameFile(filePathOf(target), sourcePath))
        return fail(QStringLiteral("a file cannot be copied into itself"));
    Source source;
    if (!openSource(sourcePath, &source))
        return false;
    Handle out;
    Table table;
    if (!openTarget(target, &out, &table))
        return false;

    long long next = 1;
    // Replacing numbers the rows from 1. Appending goes on after the largest rowid; max() of an
    // empty table is NULL, which reads as 0, so next is 1 there too.
    if (replace) {
        if (!out.exec(("DELETE FROM " + table.name).c_str()))
            return fail(out.error());
    } else {
        Query m(out, "SELECT max(" + table.rowid + ") FROM " + table.name);
        if (!m || m.step() != SQLITE_ROW)
            return fail(out.error());
        next = sqlite3_column_int64(m.s, 0) + 1;
    }

    std::string insert = "INSERT INTO " + table.name + "(" + table.rowid;
    for (const std::string& c : table.columns)
        insert += "," + quotedName(c);
    insert += ") VALUES(?";
    for (size_t i = 0; i < table.columns.size(); ++i)
        insert += ",?";
    insert += ")";
    Query write(out, insert);
    Query read(source.handle,
               "SELECT * FROM " + source.table.name + " ORDER BY " + source.table.rowid);
    if (!write)
        return fail(out.error());
    if (!read)
        return fail(source.handle.error());

    // Columns are matched by position, not by name. With 3 columns in the source and 5 in the
    // target the last two get empty strings; source columns beyond the target's are dropped.
    const int fields = int(table.columns.size());
    const int sourceFields = sqlite3_column_count(read.s);
    const bool injected = !g_failTarget.isEmpty() && g_failTarget == target;
    int seen = 0;
    int written = 0;
    int rc;
    while ((rc = read.step()) == SQLITE_ROW) {
        // Records count from 1: firstRecord 2 leaves out the first row. A firstRecord past the end
        // copies nothing, and with replace the target ends up empty.
        if (++seen < firstRecord)
            continue;
        if (injected && written >= g_failAfter)
            return fail(QStringLiteral("injected failure"));
        sqlite3_bind_int64(write.s, 1, next++);
        for (int i = 0; i < fields; ++i) {
            // The type is asked before the value, since reading a number as text converts it and
            // the type is then undefined.
            const int type = i < sourceFields ? sqlite3_column_type(read.s, i) : SQLITE_NULL;
            if (type == SQLITE_NULL) {
                sqlite3_bind_text(write.s, i + 2, "", 0, SQLITE_STATIC);
            } else if (type == SQLITE_BLOB) {
                const QByteArray text =
                    QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(read.s, i)),
                                      sqlite3_column_bytes(read.s, i))
                        .toUtf8();
                sqlite3_bind_text(write.s, i + 2, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            } else { // text, or a number read as its text
                // sqlite3_column_text comes first, so that the byte count is that of the converted
                // text. The pointer does not outlast the next step of read, hence
                // SQLITE_TRANSIENT.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read.s, i));
                sqlite3_bind_text(write.s, i + 2, text, sqlite3_column_bytes(read.s, i),
                                  SQLITE_TRANSIENT);
            }
        }
        if (write.step() != SQLITE_DONE)
            return fail(out.error());
        // Without the reset the next binds would be refused. The old values need no clearing
        // because each row binds every parameter anew.
        sqlite3_reset(write.s);
        ++written;
    }
    // The loop also ends on an error; without this test a partly read source would be committed.
    if (rc != SQLITE_DONE)
        return fail(source.handle.error());
    if (!out.exec("COMMIT"))
        return fail(out.error());
    return true;
}

bool fsyncPath(const QByteArray& path, bool directory) {
    const int fd = ::open(path.constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool copyBytes(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than asked: after 600 of 1000, the next round sends 400 from
        // offset 600.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
    }
}

// A new file of the program has to be listed here, or saveCopy would accept it as a target through
// isProgramFile.
const QString* const programFiles[] = {&dataFileName, &scratchFileName, &resultTableName,
                                       &printTableName, &schemeFileName};

} // namespace

QString dataFilesError() {
    return g_error;
}

bool sameFile(const QString& a, const QString& b) {
    const std::optional<FileId> x = idOf(a);
    const std::optional<FileId> y = idOf(b);
    return x && y && x->device == y->device && x->inode == y->inode;
}

// -1 means the file could not be opened or read, 0 a table without records.
int recordCountOfFile(const QString& path) {
    g_error.clear();
    Source source;
    if (!openSource(path, &source))
        return -1;
    Query count(source.handle, "SELECT count(*) FROM " + source.table.name);
    if (!count || count.step() != SQLITE_ROW) {
        fail(source.handle.error());
        return -1;
    }
    return int(sqlite3_column_int64(count.s, 0));
}

bool replaceRecordsFrom(const QString& target, const QString& source, int firstRecord) {
    return copyRecords(target, source, firstRecord, true);
}

bool appendRecordsFrom(const QString& target, const QString& source) {
    return copyRecords(target, source, 1, false);
}

// True for a link to one of the program's files, and also for a path in the working folder with
// such a name, even when that file does not exist yet.
bool isProgramFile(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString working = QFileInfo(workingFolder()).canonicalFilePath();
    for (const QString* name : programFiles) {
        const QString own = filePathOf(*name);
        if (sameFile(path, own))
            return true;
        if (!folder.isEmpty() && folder == working && info.fileName() == QFileInfo(own).fileName())
            return true;
    }
    return false;
}

// Writes a temporary file and renames it into place, so the target name holds either the old file
// or the complete new one. The temporary file is in the target's folder because rename cannot
// cross file systems.
bool saveCopy(const QString& name, const QString& targetPath) {
    g_error.clear();
    const QString sourcePath = QFileInfo(filePathOf(name)).absoluteFilePath();
    const QString target = QFileInfo(targetPath).absoluteFilePath();
    if (sameFile(sourcePath, target) || isProgramFile(target))
        return fail(QStringLiteral("%1 is one of the program's own files").arg(target));

    // A read transaction on the database keeps any writer out while its bytes are copied.
    Handle reader;
    if (sqlite3_open_v2(encoded(sourcePath).constData(), &reader.db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return fail(reader.error());
    sqlite3_busy_timeout(reader.db, busyTimeoutMs);
    if (!reader.exec("BEGIN") || !reader.exec("SELECT count(*) FROM sqlite_master"))
        return fail(reader.error());

    const int from = ::open(encoded(sourcePath).constData(), O_RDONLY);
    if (from < 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    const QFileInfo info(target);
    QByteArray temp =
        encoded(QDir(info.absolutePath())
                    .filePath(QStringLiteral(".%1.saving-XXXXXX").arg(info.fileName())));
    const int to = ::mkstemp(temp.data());
    if (to < 0) {
        const QString why = QString::fromLocal8Bit(strerror(errno));
        ::close(from);
        return fail(why);
    }
    // mkstemp creates the file for its owner alone. An existing target hands on its mode; a new
    // one gets 0666 less the umask, 0644 for 022. The mask can be read just by setting it, so it
    // is put back at once.
    struct stat st {};
    mode_t mode = 0666;
    if (::stat(encoded(target).constData(), &st) == 0)
        mode = st.st_mode & 07777;
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // Flushed before the rename, so that after a crash the name does not lead to contents that
    // were still unwritten.
    bool ok = copyBytes(from, to) && ::fchmod(to, mode) == 0 && ::fsync(to) == 0;
    const QString why = ok ? QString() : QString::fromLocal8Bit(strerror(errno));
    ok = ::close(to) == 0 && ok;
    ::close(from);
    if (ok && ::rename(temp.constData(), encoded(target).constData()) != 0)
        ok = fail(QString::fromLocal8Bit(strerror(errno)));
    if (!ok) {
        ::unlink(temp.constData());
        return g_error.isEmpty() ? fail(why) : false;
    }
    // Flushes the folder entry, so that the rename lasts too; the copy is in place by then, so the
    // result is not checked.
    fsyncPath(encoded(info.absolutePath()), true);
    return true;
}

// Sets one field of one record in database `name`, open or not. An open database gets its own
// current record back, one opened here is closed again, and the earlier selection is restored in
// both cases.
bool writeFieldOf(const QString& name, int record, int position, const QString& text) {
    g_error.clear();
    const QString previous = currentDatabase();
    const bool wasOpen = isOpen(name);
    int ownRecord = 0;
    if (wasOpen) {
        selectDatabase(name);
        ownRecord = currentRecordNumber();
    } else if (!openDatabase(name) && !openDatabase(name)) {
        selectDatabase(previous);
        return fail(lastError());
    }
    selectDatabase(name);
    bool ok = false;
    if (record >= 1 && record <= recordCount() && position >= 1 &&
        position <= int(fieldNamesOf(name).size())) {
        goToRecord(record);
        // Empty optionals leave the fields before the wanted one alone: position 3 gives two of
        // them and then the text.
        std::vector<std::optional<QString>> values(static_cast<size_t>(position));
        values.back() = text;
        ok = currentRecordNumber() == record && modifyField(values);
        if (!ok)
            g_error = lastError();
    } else {
        g_error = QStringLiteral("no record %1").arg(record);
    }
    if (wasOpen)
        goToRecord(ownRecord);
    else
        closeDatabase(name);
    selectDatabase(previous);
    return ok;
}

namespace testing {
// With afterRecords 2, a copy into target fails when it reaches a third record, two being inserted
// but not committed. An empty target switches this off.
void failCopiesInto(const QString& target, int afterRecords) {
    g_failTarget = target;
    g_failAfter = afterRecords;
}
} // namespace testing

} // namespace tabulon::store
