#pragma once
// Damage made to a data file behind the store's back, for the tests of failing reads. Close
// every database and release the connections first.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <string>

namespace tabulon::test {

// A text long enough to spill over several overflow pages, made of numbered marks.
inline QString overflowingText() {
    QString text;
    for (int i = 0; i < 4000; ++i)
        text += QStringLiteral("~%1").arg(i, 5, 10, QLatin1Char('0'));
    return text;
}

// Breaks the overflow chain inside a record that holds overflowingText(): the page in the
// middle of the chain then points at a page the file does not have. Opening the file and
// counting its records still work; reading that record's field fails. False when the text was
// not found.
inline bool breakOverflowChain(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    const int pageSize = (quint8(bytes[16]) << 8 | quint8(bytes[17])) == 1
                             ? 65536
                             : (quint8(bytes[16]) << 8 | quint8(bytes[17]));
    const qsizetype at = bytes.indexOf("~02000");
    if (at < 0)
        return false;
    const qsizetype page = at / pageSize * pageSize;
    bytes[page] = bytes[page + 1] = bytes[page + 2] = 0x7f;
    bytes[page + 3] = char(0xff);
    f.seek(0);
    return f.write(bytes) == bytes.size();
}

// Sets field `column` of the record with this rowid to a BLOB.
inline bool setBlob(const QString& path, long long rowid, const QString& column) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    const std::string sql = "UPDATE records SET \"" + column.toStdString() +
                            "\" = x'3132' WHERE rowid = " + std::to_string(rowid);
    ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_changes(db) == 1;
    sqlite3_close_v2(db);
    return ok;
}

} // namespace tabulon::test
