// Names and layouts, file creation and examination, and the pool of connections behind the
// open databases.

#include "store/Questionnaire.h"
#include "store/StoreInternal.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tabulon::store {

namespace internal {

std::map<QString, std::unique_ptr<Connection>> g_pool;

namespace {

QStringList makeQuestionnaireFields() {
    QStringList fields{numberFieldName};
    for (int q = 1; q <= questionCount; ++q)
        fields << answerFieldName(q);
    return fields;
}

QStringList makeResultFields() {
    QStringList fields{QStringLiteral("题号")};
    for (int k = 1; k <= answerLimit; ++k)
        fields << QStringLiteral("选%1").arg(k);
    return fields;
}

QStringList makeSchemeFields() {
    QStringList fields{QStringLiteral("既附合条件1")};
    for (int k = 2; k <= schemeConditionCount; ++k)
        fields << QStringLiteral("又附合条件%1").arg(k);
    return fields;
}

QString g_workingFolder;
QHash<QString, QString> g_keyOf; // file path as named → pool key

using Clock = std::chrono::steady_clock;
int g_lockWaitMs = 2000;
long long g_lockDeadline = 0; // in Clock ticks; 0 while no LockWaitLimit lives
Clock::time_point g_waitStarted;

long long ticksNow() {
    return Clock::now().time_since_epoch().count();
}

// SQLite's busy handler: true to try once more after a short sleep.
int waitOnce(void*, int attempt) {
    const Clock::time_point now = Clock::now();
    if (attempt == 0)
        g_waitStarted = now;
    Clock::time_point end = g_waitStarted + std::chrono::milliseconds(g_lockWaitMs);
    if (g_lockDeadline != 0)
        end = std::min(end, Clock::time_point(Clock::duration(g_lockDeadline)));
    if (now >= end)
        return 0;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    sqlite3_sleep(int(std::clamp<long long>(left, 1, 2)));
    return 1;
}

QString folder() {
    return g_workingFolder.isEmpty() ? QDir::currentPath() : g_workingFolder;
}

QString poolKey(const QString& path) {
    QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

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
    const QString temp = path + QStringLiteral(".creating-%1").arg(::getpid());
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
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
    sqlite3_close_v2(db);
    ok = ok && fsyncPath(temp, false);
    if (ok &&
        ::link(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0 &&
        errno != EEXIST) {
        g_lastError = QStringLiteral("cannot create %1: %2")
                          .arg(path, QString::fromLocal8Bit(strerror(errno)));
        ok = false;
    }
    QFile::remove(temp);
    if (ok)
        fsyncPath(QFileInfo(path).absolutePath(), true);
    return ok;
}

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

// Connects to the file and learns its table. The file is first examined through a read-only
// handle, so a file that is damaged or of another kind is never written to; only a file that
// needs a writer to be read (a journal left by a crash to roll back) goes on to the read-write
// open without a verdict.
QString connect(Connection& c, const QStringList* layout) {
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
        rc = c.openReading(SQLITE_OPEN_READWRITE);
        if (rc != SQLITE_OK)
            return failureOf(rc);
        c.refresh();
        c.table = probe.table;
        c.setFields(probe.fields);
        c.count = probe.count;
        c.dense = probe.dense;
    } else {
        why = examine(c, layout, SQLITE_OPEN_READWRITE, &rc);
        if (!why.isEmpty())
            return why;
    }
    c.exec("COMMIT");
    probe.close();
    if (!sqlite3_db_readonly(c.db, "main")) {
        c.exec("PRAGMA journal_mode=DELETE");
        c.exec("PRAGMA synchronous=FULL");
    }
    return {};
}

} // namespace

QString examine(Connection& c, const QStringList* layout, int flags, int* rc) {
    *rc = SQLITE_OK;
    if (sqlite3_open_v2(QFile::encodeName(c.path).constData(), &c.db, flags | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *rc = c.db ? sqlite3_extended_errcode(c.db) : SQLITE_NOMEM;
        g_lastError = c.error();
        c.close();
        return QStringLiteral("unreadable");
    }
    sqlite3_extended_result_codes(c.db, 1);
    waitForLocks(c.db);
    c.exec("BEGIN"); // one read transaction for all that is learnt; left open for the caller

    QStringList tables;
    {
        Statement s(c, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                       "'sqlite\\_%' ESCAPE '\\'");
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
    bool usable =
        !columns.isEmpty() && !c.rowid.empty() && (!layout || columns.size() == layout->size());
    if (usable) {
        Statement probe(c, "SELECT " + c.rowid + " FROM " + c.table +
                               " LIMIT 1"); // WITHOUT ROWID fails
        usable = bool(probe);
    }
    if (!usable) {
        g_lastError = QStringLiteral("%1 does not hold the expected fields").arg(c.path);
        c.close();
        return QStringLiteral("foreign");
    }
    c.refresh();
    c.recordCount();
    if (c.count < 0) { // the table's pages cannot be read
        *rc = sqlite3_extended_errcode(c.db);
        if (*rc == SQLITE_OK)
            *rc = SQLITE_CORRUPT;
        c.close();
        return failureOf(*rc);
    }
    return {};
}

void waitForLocks(sqlite3* db) {
    sqlite3_busy_handler(db, waitOnce, nullptr);
}

bool isBareName(const QString& name) {
    return !name.contains(QLatin1Char('/'));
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
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 &&
            st.st_dev == it->second->device && st.st_ino == it->second->inode) {
            // Another connection's lock, or damage since the last read, fails the open.
            const bool readable = it->second->refresh();
            if (failure)
                *failure =
                    readable ? QString() : failureOf(sqlite3_extended_errcode(it->second->db));
            return readable ? it->second.get() : nullptr;
        }
    }
    if (mayCreate && layout && !QFileInfo::exists(path) && !createFile(path, *layout)) {
        if (failure)
            *failure = QStringLiteral("unreadable");
        return nullptr;
    }
    const QString newKey = poolKey(path);
    g_keyOf.insert(path, newKey);
    if (it == g_pool.end() || it->first != newKey)
        it = g_pool.try_emplace(newKey, std::make_unique<Connection>(path)).first;
    const QString why = connect(*it->second, layout);
    if (failure)
        *failure = why;
    return why.isEmpty() ? it->second.get() : nullptr;
}

} // namespace internal

using namespace internal;

const QStringList* knownLayout(const QString& bareName) {
    static const QStringList questionnaire = makeQuestionnaireFields();
    static const QStringList result = makeResultFields();
    static const QStringList scheme = makeSchemeFields();
    const QString n = bareName.toLower();
    if (n == dataFileName || n == scratchFileName)
        return &questionnaire;
    if (n == resultTableName || n == printTableName)
        return &result;
    if (n == schemeFileName)
        return &scheme;
    return nullptr;
}

const QStringList& questionnaireFields() {
    return *knownLayout(dataFileName);
}

void setWorkingFolder(const QString& f) {
    g_workingFolder = f;
}
QString workingFolder() {
    return folder();
}

QString filePathOf(const QString& name) {
    if (!isBareName(name))
        return name;
    return QDir(folder()).filePath(name + QStringLiteral(".edb"));
}

void setLockWait(int milliseconds) {
    g_lockWaitMs = std::max(milliseconds, 0);
}
int lockWait() {
    return g_lockWaitMs;
}

LockWaitLimit::LockWaitLimit(int milliseconds) : previousDeadline_(g_lockDeadline) {
    const long long end = ticksNow() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::milliseconds(std::max(milliseconds, 0)))
                                           .count();
    g_lockDeadline = previousDeadline_ != 0 ? std::min(previousDeadline_, end) : end;
}

LockWaitLimit::~LockWaitLimit() {
    g_lockDeadline = previousDeadline_;
}

void releaseConnections() {
    closeAllDatabases();
    g_pool.clear();
    g_keyOf.clear();
}

} // namespace tabulon::store
