/*
 * Lists the files kept in the working folder and wraps opening a database by name with one retry
 * or a creation attempt; the selection that follows clears the current database when the name is
 * not open.
 */
#include "store/Questionnaire.h"

#include "store/RecordStore.h"

#include <QDir>

namespace tabulon::store {

QStringList programFilePaths() {
    QStringList paths;
    for (const QString* name :
         {&dataFileName, &scratchFileName, &resultTableName, &printTableName, &schemeFileName}) {
        const QString file = filePathOf(*name);
        paths << file << file + QStringLiteral("-journal") << file + QStringLiteral("-wal")
              << file + QStringLiteral("-shm");
    }
    // The lock file carries its own extension, so filePathOf, which appends ".edb", cannot build
    // this path.
    paths << QDir(workingFolder()).filePath(lockFileName);
    return paths;
}

void openOnceMore(const QString& name) {
    if (!openDatabase(name))
        openDatabase(name);
}

void useDatabase(const QString& name) {
    openOnceMore(name);
    selectDatabase(name);
}

void openOrCreate(const QString& name) {
    if (!openDatabase(name))
        createDatabase(name);
    selectDatabase(name);
}

} // namespace tabulon::store
