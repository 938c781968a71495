#pragma once
// Each test runs with its own empty working folder for the data files.

#include "store/RecordStore.h"

#include <QDir>
#include <QTemporaryDir>

namespace tabulon::test {

class TestFolder {
public:
    TestFolder() {
        store::closeAllDatabases();
        store::releaseConnections();
        store::setWorkingFolder(dir_.path());
    }
    ~TestFolder() {
        store::closeAllDatabases();
        store::releaseConnections();
    }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace tabulon::test
