// Another file's records read in: the file through a read-only handle of its own, the target
// through the engine's connection, in one change.

#include "store/DataFiles.h"
#include "store/StoreInternal.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <optional>

namespace tabulon::store {

using namespace internal;

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> idOf(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(encoded(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// A journal beside the file that a reader would have to roll back. As SQLite reads it, a journal
// is hot only when its first byte is not zero: an empty one (left by a kill before its header was
// written) is no journal. One that cannot be read counts as hot.
bool hasHotJournal(const QString& path) {
    QFile journal(path + QStringLiteral("-journal"));
    if (!journal.exists())
        return false;
    if (!journal.open(QIODevice::ReadOnly))
        return true;
    char first = 0;
    const qint64 read = journal.read(&first, 1);
    return read < 0 || (read == 1 && first != 0);
}

// A file that can be read without writing anything: a regular file with no journal beside it
// that a reader would have to roll back, not in WAL mode and without a log beside it.
bool checkReadable(const QString& path) {
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0)
        return failWith(QStringLiteral("%1 cannot be found").arg(path));
    if (!S_ISREG(st.st_mode))
        return failWith(QStringLiteral("%1 is not a regular file").arg(path));
    if (hasHotJournal(path))
        return failWith(QStringLiteral("%1 has a journal left to roll back").arg(path));
    struct stat side {};
    if (::stat(encoded(path + QStringLiteral("-wal")).constData(), &side) == 0)
        return failWith(QStringLiteral("%1 has a write-ahead log").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(file.errorString());
    const QByteArray header = file.read(20);
    if (header.size() == 20 && header.startsWith(QByteArray("SQLite format 3\0", 16)) &&
        (header[18] != 1 || header[19] != 1))
        return failWith(QStringLiteral("%1 is in WAL mode").arg(path));
    return true;
}

// The file at `path` opened read-only, its table learnt, its read transaction begun.
bool openPicked(const QString& path, Connection* source) {
    const std::optional<FileId> before = idOf(path);
    if (!checkReadable(path))
        return false;
    int rc = SQLITE_OK;
    if (!examine(*source, nullptr, SQLITE_OPEN_READONLY, &rc).isEmpty())
        return false;
    if (!before || idOf(path) != before)
        return failWith(QStringLiteral("%1 was replaced while it was opened").arg(path));
    return true;
}

bool copyRecords(const QString& target, const QString& sourcePath, int firstRecord, bool replace) {
    const QString path = QFileInfo(sourcePath).absoluteFilePath(); // never read as a URI
    if (sameFile(filePathOf(target), path))
        return failWith(QStringLiteral("a file cannot be copied into itself"));
    Connection source(path);
    if (!openPicked(path, &source))
        return false;
    if (!QFileInfo::exists(filePathOf(target)))
        return failWith(QStringLiteral("%1 does not exist").arg(filePathOf(target)));
    QString why;
    Connection* found = acquire(target, false, &why);
    if (!found)
        return failWith(QStringLiteral("%1 cannot be opened (%2)").arg(target, why));
    Connection& c = *found;
    const int before = replace ? 0 : c.recordCount();
    long long next = replace ? 1 : c.nextRowid();

    Change change(c);
    if (!change.started())
        return failWith(c.error());
    if (replace) {
        Statement clear(c, "DELETE FROM " + c.table);
        if (!clear || clear.step() != SQLITE_DONE)
            return failWith(c.error());
    }
    Statement write(c, c.insertSql());
    Statement read(source, "SELECT * FROM " + source.table + " ORDER BY " + source.rowid);
    if (!write)
        return failWith(c.error());
    if (!read)
        return failWith(source.error());

    const int fields = int(c.fields.size());
    const int sourceFields = sqlite3_column_count(read.get());
    const bool injected = !g_failCopiesInto.isEmpty() && g_failCopiesInto == target;
    int seen = 0;
    int written = 0;
    int rc;
    while ((rc = read.step()) == SQLITE_ROW) {
        if (++seen < firstRecord)
            continue;
        if (injected && written >= g_failCopiesAfter)
            return failWith(QStringLiteral("injected failure"));
        write.bind(1, next++);
        for (int i = 0; i < fields; ++i)
            if (!bindColumnText(write.get(), i + 2, read.get(), i, i < sourceFields, SQLITE_STATIC))
                return failWith(QStringLiteral("field %1 of record %2 of %3 does not hold a text")
                                    .arg(i + 1)
                                    .arg(seen)
                                    .arg(path));
        if (write.step() != SQLITE_DONE)
            return failWith(c.error());
        sqlite3_reset(write.get());
        ++written;
    }
    if (rc != SQLITE_DONE)
        return failWith(source.error());
    if (!change.commit())
        return false;
    if (replace) {
        recordsReplaced(c, written);
    } else {
        c.count = before + written;
        c.rowids.clear();
        c.rowidsValid = false;
    }
    return true;
}

} // namespace

bool sameFile(const QString& a, const QString& b) {
    const std::optional<FileId> x = idOf(a);
    return x && x == idOf(b);
}

int recordCountOfFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    Connection source(absolute);
    if (!openPicked(absolute, &source))
        return -1;
    return source.recordCount();
}

bool replaceRecordsFrom(const QString& target, const QString& source, int firstRecord) {
    return copyRecords(target, source, firstRecord, true);
}

bool appendRecordsFrom(const QString& target, const QString& source) {
    return copyRecords(target, source, 1, false);
}

} // namespace tabulon::store
