#pragma once
// Each test runs with its own empty working folder for the data files.

#include "store/RecordStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tabulon::test {

// Every byte of the file; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
