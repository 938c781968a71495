/*
 * Builds questionnaire and settings rows as string lists, and changes a data file through a SQLite
 * connection of its own. Index 0 of a row is its first field and index q belongs to question q, so
 * question numbers need no shifting. The trigger and BLOB helpers look up the table's name first
 * and then run their SQL through exec, which keeps the error text.
 */
#include "DataFile.h"

#include "store/Questionnaire.h"

#include <QFile>

#include <sqlite3.h>

namespace tabulon::test {

namespace {

QStringList emptyDataRow(const QString& number) {
    QStringList row(store::questionCount + 1);
    row[0] = number;
    return row;
}

} // namespace

QStringList questionnaireRow(const QString& number, const std::map<int, QString>& answers) {
    QStringList row = emptyDataRow(number);
    for (const auto& [q, answer] : answers)
        row[q] = answer;
    return row;
}

QStringList settingsRow(const QString& pattern, const QString& questions) {
    QStringList row = emptyDataRow(pattern);
    for (const QString& part : questions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Each part needs its '='. The key must be "*" or a question number from 1 to
        // questionCount, since it is used directly as the index.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = part.left(eq).trimmed();
        const QString spec = part.mid(eq + 1);
        if (key == QLatin1String("*"))
            for (int q = 1; q <= store::questionCount; ++q)
                row[q] = spec;
        else
            row[key.toInt()] = spec;
    }
    return row;
}

RawFile::RawFile(const QString& path, bool mayCreate) {
    const int flags = SQLITE_OPEN_READWRITE | (mayCreate ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so the message is copied from
        // it before the handle is closed; the null db_ then makes isOpen() false.
        error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

RawFile::~RawFile() {
    sqlite3_close_v2(db_);
}

bool RawFile::exec(const char* sql) {
    if (!db_)
        return false;
    char* message = nullptr;
    const bool ok = sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK;
    error_ = ok ? QString() : QString::fromUtf8(message ? message : sqlite3_errmsg(db_));
    sqlite3_free(message);
    return ok;
}

long long RawFile::value(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    long long v = -1;
    if (db_ && sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
}

QString RawFile::table() {
    sqlite3_stmt* s = nullptr;
    QString name;
    if (db_ &&
        sqlite3_prepare_v2(db_,
                           "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                           "'sqlite%' LIMIT 1",
                           -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return name;
}

// The trigger's name is fixed, so a second call needs allowWrites() first. A field goes only with
// the event UPDATE, as SQL has no OF clause for inserts.
bool RawFile::refuseWrites(const QString& event, const QString& field) {
    const QString t = table();
    if (t.isEmpty())
        return false;
    const QString what = field.isEmpty() ? event : event + QStringLiteral(" OF \"%1\"").arg(field);
    return exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON \"%2\" BEGIN "
                               "SELECT RAISE(ABORT, 'refused'); END;")
                    .arg(what, t));
}

bool RawFile::allowWrites() {
    return exec("DROP TRIGGER refuse;");
}

// Also true when no row has this rowid, as an UPDATE that matches nothing is no error.
bool RawFile::putBlob(long long rowid, const QString& field) {
    const QString t = table();
    return !t.isEmpty() &&
           exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = x'0102' WHERE rowid = %3")
                    .arg(t, field)
                    .arg(rowid));
}

} // namespace tabulon::test
