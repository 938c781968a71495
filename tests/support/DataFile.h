#pragma once
// Rows of the questionnaire data file for tests, and SQL run on a file through a connection of
// its own, as another program would hold one: triggers that refuse writes, values that are not
// texts.

#include <QString>
#include <QStringList>

#include <map>
#include <string>

struct sqlite3;

namespace tabulon::test {

// A data file row: 编号, then the answers by question number; every other field empty.
QStringList questionnaireRow(const QString& number, const std::map<int, QString>& answers = {});

// A settings row from its compact form: the number pattern, then "question=spec" parts separated
// by ';', "*" naming every question, later parts overriding earlier ones:
// settingsRow("设##", "*=E##;5=C#;6=") gives every question "E##", question 5 "C#", question 6
// nothing. Questions not named stay empty.
QStringList settingsRow(const QString& pattern, const QString& questions);

class RawFile {
public:
    // Opens (and, unless mayCreate is false, creates) the file at path.
    explicit RawFile(const QString& path, bool mayCreate = true);
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // Runs the statements; false with error() set when one fails.
    bool exec(const char* sql);
    bool exec(const std::string& sql) { return exec(sql.c_str()); }
    bool exec(const QString& sql) { return exec(sql.toUtf8().toStdString()); }
    QString error() const { return error_; }
    // The first column of the first row; -1 when there is none.
    long long value(const std::string& sql);
    // The file's table of records (its only one); empty when it has none.
    QString table();

    // Every insert or update (event "INSERT" or "UPDATE", optionally of one field) on the
    // file's table is refused by the file itself, until allowWrites().
    bool refuseWrites(const QString& event, const QString& field = {});
    bool allowWrites();
    // Field `field` of the row with this rowid holds a BLOB.
    bool putBlob(long long rowid, const QString& field);

private:
    sqlite3* db_ = nullptr;
    QString error_;
};

} // namespace tabulon::test
