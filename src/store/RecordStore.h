#pragma once
// The record-file database engine.
//
// A database is one SQLite file holding one table of text fields in field order. A bare name
// ("pmrx003") means "<working folder>/<name>.edb"; a name holding a '/' is a file path used as
// given. Records are numbered 1 … recordCount() in insertion order.
//
// The engine keeps a set of open databases and at most one current database, with a current
// record in each. Every record operation acts on the current database; without one (nothing
// selected, or the selected name is not open) it does nothing and returns 0, false or the empty
// text. So a failed open can never make a caller change another file.
//
// Every change is committed before its call returns (journal DELETE, synchronous FULL), unless
// the caller opened a transaction with beginTransaction(). Operations that change many records
// are one transaction each: all or nothing.
//
// Files with a known layout (pmrx003, pmrx003a, pmrx003b, pmrx003dy, jcfxfa1) are created with
// their fields when missing at their first open under the bare name. No other file is ever
// created, and an existing file that cannot be read is never changed.
//
// One thread: the engine is not thread-safe.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tabulon::store {

using Record = std::vector<QString>;

// A field value that is not a text (a BLOB). Readers throw it; handlers stop and report.
class FieldTypeError : public std::runtime_error {
public:
    FieldTypeError(QString database, QString field);
    QString database;
    QString field;
};

// The record under test of a condition: fields read by name or by position (1-based), without
// copying. bytes() gives the stored UTF-8 bytes, empty for NULL or out of range; text() gives
// the same for a text and throws FieldTypeError for a value that is not a text.
class RecordView {
public:
    virtual ~RecordView() = default;
    virtual int fieldCount() const = 0;
    virtual QString field(int position) const = 0; // throws FieldTypeError
    virtual QString field(const QString& name) const = 0;
    virtual std::string_view bytes(int position) const = 0;
    virtual std::string_view text(int position) const {
        (void)field(position); // throws for a value that is not a text
        return bytes(position);
    }
    virtual int recordNumber() const = 0;
};
using Condition = std::function<bool(const RecordView&)>;

// Known layouts by bare name; nullptr for any other name.
const QStringList* knownLayout(const QString& bareName);
// The fields of the questionnaire data file: "编号", "n1" … "n60".
const QStringList& questionnaireFields();

// Where the bare names live; defaults to the process's current folder.
void setWorkingFolder(const QString& folder);
QString workingFolder();
QString filePathOf(const QString& name);

// --- open, select, close ---------------------------------------------------------------------
// Nonzero on success. Opening an open one succeeds, keeps its records and makes its first
// record current again.
int openDatabase(const QString& name);
void createDatabase(const QString& name); // after a failed open: creates only a missing known file
void selectDatabase(const QString& name); // not open: leaves no current database
void closeDatabase(const QString& name);  // rolls back a transaction left open on it
void closeAllDatabases();
bool isOpen(const QString& name);
QString currentDatabase(); // empty when none
// Why the last open of that name failed ("" when it did not): "missing", "damaged", "foreign"
// (no single table, or the wrong fields for a known name), "locked", "unreadable".
QString openFailure(const QString& name);
// Closes every open database and every connection kept behind close, so a file can be
// replaced on disk.
void releaseConnections();

// --- records of the current database ----------------------------------------------------------
// The current record: the first after open; an appended or inserted record becomes current;
// after deleteRecord the record that moved into its place (none after deleting the last);
// goToRecord outside 1 … recordCount(), skipRecords past either end and a findRecord without a
// match leave no record current, and skipRecords without a current record does nothing.
// A condition or visitor sees each record once, in record order; meanwhile readField and
// currentRecordNumber give the record under test; the current record is left as it was.
// Conditions must not change the database.
int recordCount();
int countMatching(const Condition& condition = {});
void forEachRecord(const std::function<void(const RecordView&)>& visit);
int currentRecordNumber();               // 0 when no record is current
QString readField(const QString& field); // empty when no record; throws FieldTypeError
QString readField(int position);
Record readRecord(); // every field of the current record

bool appendRecord(const QStringList& values); // value k into field k; missing ones stay empty
bool appendBlankRecord();
// Value i into field i of the current record; std::nullopt keeps the field.
bool modifyField(const std::vector<std::optional<QString>>& values);
bool insertRecordBefore(int recordNumber, const QStringList& values);
bool deleteRecord(); // removes the current record; numbers close up at once
bool purgeDeleted(); // nothing left to do: deletions are purged as they happen
bool removeAllRecords();
// Appends every record of the open database `name`, field by field by position (fields
// beyond the current database's are dropped, missing ones stay empty); 1 on success, 0 when
// it is not open or a value is not a text (nothing is copied then).
int copyRecordsFrom(const QString& name);

void goToFirstRecord();
void goToLastRecord();
void goToRecord(int n);
void skipRecords(int count = 1);
bool findRecord(const Condition& condition);

// Groups the next changes of the current database into one commit.
bool beginTransaction();
bool commitTransaction();
void rollbackTransaction();

QString lastError();

// The number SQLite keeps for the program in the current database's file header (PRAGMA
// user_version): 0 in a file that never had one set; std::nullopt without a current database
// or when the header cannot be read.
std::optional<int> headerNumber();
// Sets it; inside beginTransaction() it is committed or rolled back with the transaction.
bool setHeaderNumber(int value);

// --- waiting for another connection's lock -----------------------------------------------------
// A step that meets a lock held by another connection (another program) waits for it up to
// lockWait() milliseconds, 2000 unless set, and then fails as on a file that cannot be read or
// written: an open fails with "locked", a change returns false.
void setLockWait(int milliseconds);
int lockWait();

// While one lives, all steps together wait for locks at most `milliseconds` from its creation;
// an inner one never extends an outer one. A handler's two tries of an open thus wait once.
class LockWaitLimit {
public:
    explicit LockWaitLimit(int milliseconds = lockWait());
    ~LockWaitLimit();
    LockWaitLimit(const LockWaitLimit&) = delete;
    LockWaitLimit& operator=(const LockWaitLimit&) = delete;

private:
    long long previousDeadline_;
};

// --- reading without touching the current record (grids) -----------------------------------
// Work on any database by name, open or not; a file that cannot be read gives 0 rows.
int rowCountOf(const QString& name);
QStringList fieldNamesOf(const QString& name);
std::vector<Record> readRowsOf(const QString& name, int firstRecord, int count);

} // namespace tabulon::store
