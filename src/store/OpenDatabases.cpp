// The set of open databases, the current one, and the last error.

#include "store/StoreInternal.h"

#include <QFileInfo>

namespace tabulon::store {

namespace internal {

QString g_lastError;
// Keyed by the name used to open, so two names for one file are two entries, each with its own
// current record, over one connection. The pool owns the connections.
std::map<QString, OpenDatabase> g_open;
// Kept as a name and looked up on each use, so an erased entry leaves no dangling pointer.
QString g_current;

namespace {
// The last failure by name, kept until that name opens successfully.
std::map<QString, QString> g_failures;
} // namespace

// An entry can outlive its connection's handle, for instance after a failed reconnect, and then
// counts as no current database.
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
    // Only a changed data version calls for a recount. If the file shrank from 9 records to 5,
    // current record 9 becomes 0, while record 4 stays current.
    if (c.dataVersion != before && d->current > c.recordCount())
        d->current = 0;
    return d;
}

// Always false, so that a caller can set the error and return in one statement.
bool noDatabase() {
    g_lastError = QStringLiteral("no current database");
    return false;
}

} // namespace internal

using namespace internal;

// --- open, select, close ---------------------------------------------------------------------

int openDatabase(const QString& name) {
    if (name.isEmpty()) {
        g_lastError = QStringLiteral("no database name");
        return 0;
    }
    QString why;
    Connection* c = acquire(name, true, &why);
    if (!c) {
        g_failures[name] = why;
        auto it = g_open.find(name);
        if (it != g_open.end())
            g_open.erase(it);
        return 0;
    }
    g_failures.erase(name);
    OpenDatabase& d = g_open[name];
    d.connection = c;
    // Opening a name again also moves it back to its first record, but does not select it.
    d.current = c->recordCount() > 0 ? 1 : 0;
    return 1;
}

void createDatabase(const QString& name) {
    if (!isBareName(name) || !knownLayout(name) || QFileInfo::exists(filePathOf(name)))
        return;
    openDatabase(name);
}

void selectDatabase(const QString& name) {
    // A name that is not open clears the selection instead of keeping the old one.
    g_current = g_open.count(name) ? name : QString();
}

void closeDatabase(const QString& databaseName) {
    const QString name = databaseName; // may be the key erased below
    auto it = g_open.find(name);
    if (it == g_open.end())
        return;
    Connection* c = it->second.connection;
    g_open.erase(it);
    bool stillOpen = false;
    for (const auto& [n, d] : g_open)
        stillOpen = stillOpen || d.connection == c;
    // The connection stays in the pool after the close, so an unfinished transaction must end with
    // its last user. The cached state may describe rows just rolled back, hence the invalidate.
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

QString lastError() {
    return g_lastError;
}

} // namespace tabulon::store
