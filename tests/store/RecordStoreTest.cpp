/*
 * Runs the record store's free functions against real database files in a folder made afresh at
 * the start of each test. A database is opened by name and then selected; record calls that take
 * no name act on that current database and its current record. This state outlives single calls,
 * so the order of statements inside a test matters. RawFile opens the same file over a second
 * connection, which shows what has really reached the disk, plays the part of another program, or
 * builds files the store did not make. Helpers cover the recurring steps: open and select, list
 * the first fields, check the rowids.
 */
#include "store/RecordStore.h"
#include "store/RecordStoreTesting.h"

#include "DataFile.h"
#include "TestFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tabulon::store;
using tabulon::test::RawFile;
using tabulon::test::TestFolder;
namespace hooks = tabulon::store::testing;

namespace {

// A file that cannot be opened yields a marker instead of empty bytes, so a before-and-after
// comparison tells a missing file from an empty one.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so old content is replaced completely. A failed ASSERT leaves only this
// helper; the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Field 1 of every record of the current database, in record order.
QStringList firstFields() {
    QStringList out;
    // Fields count from 1 in a RecordView, whereas a Record returned by readRowsOf is indexed from
    // 0.
    forEachRecord([&](const RecordView& r) { out << r.field(1); });
    return out;
}

// Opening a database does not make it the current one, hence the second call. If the open fails,
// the ASSERT returns before the select, so the earlier selection stays in place.
void openAndSelect(const QString& name) {
    ASSERT_NE(openDatabase(name), 0)
        << name.toStdString() << " " << openFailure(name).toStdString();
    selectDatabase(name);
}

// Record n has rowid n: what goToRecord and page reads rely on.
void expectDense(const QString& path) {
    // Rowids are unique integers, so a smallest of 1 and a largest of n over n rows leave no room
    // for a gap: three rows between 1 and 3 must be 1, 2, 3. An empty table has no smallest or
    // largest, so it is passed over.
    RawFile raw(path);
    const long long n = raw.value("SELECT count(*) FROM records");
    if (n > 0) {
        EXPECT_EQ(raw.value("SELECT min(rowid) FROM records"), 1);
        EXPECT_EQ(raw.value("SELECT max(rowid) FROM records"), n);
    }
}

TEST(RecordStore, KnownLayoutsAreCreatedWithTheirFields) {
    TestFolder folder;
    struct Case {
        const char* name;
        int fields;
        const char* first;
        const char* second;
        const char* last;
    };
    const Case cases[] = {
        {"pmrx003", 61, "编号", "n1", "n60"},
        {"pmrx003a", 61, "编号", "n1", "n60"},
        {"pmrx003b", 16, "题号", "选1", "选15"},
        {"pmrx003dy", 16, "题号", "选1", "选15"},
        {"jcfxfa1", 6, "既附合条件1", "又附合条件2", "又附合条件6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Checked first, so that the file found below can only come from the open.
        ASSERT_FALSE(QFileInfo::exists(folder.file(name + ".edb")));
        ASSERT_NE(openDatabase(name), 0);
        EXPECT_TRUE(QFileInfo::exists(folder.file(name + ".edb")));
        EXPECT_TRUE(openFailure(name).isEmpty());
        const QStringList fields = fieldNamesOf(name);
        // Stops the test on a wrong size, because the next lines index into the list.
        ASSERT_EQ(fields.size(), c.fields);
        EXPECT_EQ(fields[0], QString::fromUtf8(c.first));
        EXPECT_EQ(fields[1], QString::fromUtf8(c.second));
        EXPECT_EQ(fields.back(), QString::fromUtf8(c.last));
        RawFile raw(folder.file(name + ".edb"));
        EXPECT_EQ(raw.value("SELECT count(*) FROM records"), 0);
        // Creation has to be finished when the open returns; a journal still lying there would
        // mean a pending transaction.
        EXPECT_FALSE(QFileInfo::exists(folder.file(name + ".edb-journal")));
    }
    EXPECT_EQ(questionnaireFields(), fieldNamesOf("pmrx003"));
}

// One scenario as a table: each step starts from the records and the current record the step
// before left behind, so steps cannot be reordered or dropped without changing the expectations
// after them.
TEST(RecordStore, OperationsKeepOrderCurrentRecordAndDenseNumbers) {
    TestFolder folder;
    openAndSelect("pmrx003b");
    const QString path = folder.file("pmrx003b.edb");
    const auto isB = [](const RecordView& r) { return r.field("题号") == "b"; };
    struct Step {
        const char* what;
        std::function<bool()> act;
        QStringList records; // field 1 of every record afterwards
        // Counted from 1; 0 means there is no current record.
        int current;
    };
    const Step steps[] = {
        {"append three",
         [] {
             // Records may be shorter than the 16 fields of the layout. Each append makes its
             // record current, which is why the step ends on 3.
             return appendRecord({"a", "1"}) && appendRecord({"b", "2"}) && appendRecord({"c"});
         },
         {"a", "b", "c"},
         3},
        {"first",
         [] {
             goToFirstRecord();
             return readField("题号") == "a";
         },
         {"a", "b", "c"},
         1},
        {"skip",
         [] {
             skipRecords();
             return readField(2) == "2";
         },
         {"a", "b", "c"},
         2},
        {"skip back",
         [] {
             skipRecords(-1);
             return true;
         },
         {"a", "b", "c"},
         1},
        {"skip past the end",
         [] {
             // From record 1 a skip of 3 would land on 4 of 3 records, so there is no current
             // record afterwards and its fields read as empty.
             skipRecords(3);
             return readField(1).isEmpty();
         },
         {"a", "b", "c"},
         0},
        {"skip without a record",
         [] {
             // With no current record there is nothing to count from: the skip stays at 0 and does
             // not start at record 1.
             skipRecords(1);
             return true;
         },
         {"a", "b", "c"},
         0},
        {"last",
         [] {
             goToLastRecord();
             return readRecord().size() == 16 && readField(1) == "c";
         },
         {"a", "b", "c"},
         3},
        {"go to outside",
         [] {
             // One past the last record: the move clears the current record and does not stop at
             // 3.
             goToRecord(4);
             return true;
         },
         {"a", "b", "c"},
         0},
        {"go to 2",
         [] {
             goToRecord(2);
             return readField("选1") == "2";
         },
         {"a", "b", "c"},
         2},
        {"delete in the middle",
         [] { return deleteRecord() && readField(1) == "c"; },
         {"a", "c"},
         2},
        {"purge is a no-op", [] { return purgeDeleted(); }, {"a", "c"}, 2},
        {"delete the last",
         [] {
             // After a delete the following record takes over the number, as "c" did above.
             // Nothing follows the last one, so 0 remains.
             goToLastRecord();
             return deleteRecord();
         },
         {"a"},
         0},
        {"delete without a record", [] { return !deleteRecord(); }, {"a"}, 0},
        {"insert before 1", [] { return insertRecordBefore(1, {"z"}); }, {"z", "a"}, 1},
        {"insert before 2",
         [] {
             // Before record 2 of z, a means between them; the new record gets number 2, becomes
             // current, and "a" moves to 3.
             return insertRecordBefore(2, {"b", "x"});
         },
         {"z", "b", "a"},
         2},
        {"modify keeps omitted",
         [] {
             // An empty optional leaves its field alone: field 1 stays "b" while field 2 goes from
             // "x" to "y".
             return modifyField({std::nullopt, QString("y")}) && readField(1) == "b" &&
                    readField(2) == "y";
         },
         {"z", "b", "a"},
         2},
        {"find", [&] { return findRecord(isB); }, {"z", "b", "a"}, 2},
        {"count matching",
         [&] { return countMatching(isB) == 1 && countMatching() == 3; },
         {"z", "b", "a"},
         2},
        {"find none",
         [] { return !findRecord([](const RecordView&) { return false; }); },
         {"z", "b", "a"},
         0},
        {"delete after failed find deletes nothing",
         [] { return !deleteRecord(); },
         {"z", "b", "a"},
         0},
        {"blank append",
         [] { return appendBlankRecord() && readField(1).isEmpty(); },
         {"z", "b", "a", ""},
         4},
        {"remove all", [] { return removeAllRecords(); }, {}, 0},
        {"append after remove", [] { return appendRecord({"n"}); }, {"n"}, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(s.act());
        EXPECT_EQ(currentRecordNumber(), s.current);
        EXPECT_EQ(recordCount(), s.records.size());
        // Taken before firstFields, which walks over all records, so the comparison after it shows
        // whether the walk moved anything.
        const int current = currentRecordNumber();
        EXPECT_EQ(firstFields(), s.records);
        EXPECT_EQ(currentRecordNumber(), current) << "iterating moved the current record";
        // Asks for up to 100 rows from record 1 on; fewer come back when the table is shorter, and
        // the size check below relies on that.
        std::vector<Record> rows = readRowsOf("pmrx003b", 1, 100);
        ASSERT_EQ(rows.size(), size_t(s.records.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i][0], s.records[qsizetype(i)]);
        // Runs after every step, so inserts and deletes have to renumber the rowids at once, not
        // at some later purge.
        expectDense(path);
    }
}

// While a condition runs, the record under test is the current one, so conditions may use
// readField and currentRecordNumber as well as the view. With x, y, x the callback sees 1, 2, 3
// and two records match.
TEST(RecordStore, ConditionsSeeTheRecordUnderTest) {
    TestFolder folder;
    openAndSelect("jcfxfa1");
    for (const char* v : {"x", "y", "x"})
        appendRecord({v});
    goToRecord(2);
    std::vector<int> seen;
    const int n = countMatching([&](const RecordView& r) {
        seen.push_back(currentRecordNumber());
        EXPECT_EQ(readField("既附合条件1"), r.field(1)); // readField reads the record under test
        EXPECT_EQ(r.bytes(1), r.field(1).toStdString());
        return r.field("既附合条件1") == "x";
    });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    // The record chosen before the count is current again, although the callback saw three others.
    EXPECT_EQ(currentRecordNumber(), 2);
}

TEST(RecordStore, OpenSelectAndTheNoCurrentDatabaseRule) {
    TestFolder folder;
    openAndSelect("pmrx003");
    appendRecord({"设##"});
    appendRecord({"0001", "1"});
    // Moves to record 2, so that the 1 expected after opening again must come from the open
    // itself.
    goToLastRecord();

    // Open again: same records, first record current; select of an open one still works.
    ASSERT_NE(openDatabase("pmrx003"), 0);
    selectDatabase("pmrx003");
    EXPECT_EQ(currentDatabase(), "pmrx003");
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(currentRecordNumber(), 1);
    EXPECT_EQ(readField("编号"), "设##");

    // A failed open of a damaged file, then the usual select: no current database at all.
    writeFile(folder.file("broken.edb"), QByteArray(4096, 'x'));
    EXPECT_EQ(openDatabase("broken"), 0);
    EXPECT_EQ(openFailure("broken"), "damaged");
    // Selecting a name that is not open clears the selection. If "pmrx003" stayed current, the
    // changes tried below would land in the wrong file.
    selectDatabase("broken");
    EXPECT_TRUE(currentDatabase().isEmpty());
    EXPECT_FALSE(removeAllRecords());
    EXPECT_FALSE(appendRecord({"x"}));
    EXPECT_FALSE(appendBlankRecord());
    EXPECT_FALSE(deleteRecord());
    EXPECT_FALSE(modifyField({QString("x")}));
    EXPECT_FALSE(insertRecordBefore(1, {"x"}));
    // The source is open, but there is no current database to copy into.
    EXPECT_EQ(copyRecordsFrom("pmrx003"), 0);
    EXPECT_EQ(recordCount(), 0);
    EXPECT_EQ(countMatching(), 0);
    EXPECT_TRUE(readField("编号").isEmpty());
    EXPECT_FALSE(findRecord([](const RecordView&) { return true; }));
    EXPECT_FALSE(beginTransaction());

    // Not open at all: the same.
    selectDatabase("pmrx003b");
    EXPECT_FALSE(appendRecord({"x"}));
    // A select creates nothing, even for a name whose layout is known; that is left to the open.
    EXPECT_FALSE(QFileInfo::exists(folder.file("pmrx003b.edb")));

    selectDatabase("pmrx003");
    // Still two records: none of the refused calls above reached this file.
    EXPECT_EQ(recordCount(), 2);
    closeDatabase("pmrx003");
    EXPECT_FALSE(isOpen("pmrx003"));
    // Closing the current database leaves none selected; no other open one takes its place.
    EXPECT_TRUE(currentDatabase().isEmpty());
    EXPECT_FALSE(appendRecord({"x"}));
    closeDatabase("pmrx003"); // closing a closed one does nothing
    openAndSelect("pmrx003");
    EXPECT_EQ(recordCount(), 2);
}

TEST(RecordStore, UnreadableFilesAreLeftAsTheyWere) {
    TestFolder folder;
    // With no waiting, a lock conflict fails at once. The setting lives outside this test, so it
    // is set to 1000 at the end.
    hooks::setBusyTimeout(0);
    // The connection exists only during the call, so it does not get in the way when the bytes are
    // read and compared.
    const auto sqliteFile = [&](const QString& path, const std::string& sql) {
        RawFile raw(path);
        EXPECT_TRUE(raw.exec(sql));
    };
    struct Case {
        const char* what;
        QString name;
        std::function<void(const QString& path)> make;
        const char* failure;
    };
    // "damaged" stands for bytes SQLite cannot read as a database, "foreign" for a readable one
    // whose layout is not accepted. A file of zero bytes is a valid empty database to SQLite and
    // has no table, hence "foreign".
    const Case cases[] = {
        {"garbage", "pmrx003", [](const QString& p) { writeFile(p, QByteArray(3000, '\x5a')); },
         "damaged"},
        {"text file", "notes", [](const QString& p) { writeFile(p, "just some text\n"); },
         "damaged"},
        {"zero bytes", "pmrx003b", [](const QString& p) { writeFile(p, {}); }, "foreign"},
        {"two tables", "other",
         [&](const QString& p) { sqliteFile(p, "CREATE TABLE a(x); CREATE TABLE b(y);"); },
         "foreign"},
        {"wrong layout for a known name", "pmrx003",
         [&](const QString& p) {
             // Two columns under a name whose layout has 61.
             sqliteFile(
                 p, "CREATE TABLE records(a TEXT, b TEXT); INSERT INTO records VALUES('1','2');");
         },
         "foreign"},
        {"without rowid", "other",
         [&](const QString& p) {
             // Such a table has no rowid, and record order and numbers are built on it.
             sqliteFile(p, "CREATE TABLE t(a TEXT PRIMARY KEY) WITHOUT ROWID;");
         },
         "foreign"},
        {"corrupt schema page", "jcfxfa1",
         [&](const QString& p) {
             // Six columns, as many as "jcfxfa1" has, so that the column count is not what the
             // open stumbles over.
             sqliteFile(p, "CREATE TABLE records(a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT);");
             QByteArray bytes = contents(p);
             // SQLite's file header takes the first 100 bytes and stays intact; the page that
             // holds the schema is overwritten from there on. The file still looks like a database
             // until its schema is read.
             for (int i = 100; i < bytes.size(); ++i)
                 bytes[i] = char(0xA5);
             writeFile(p, bytes);
         },
         "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = filePathOf(c.name);
        // Several cases share a name, so the file of an earlier case has to go first.
        QFile::remove(path);
        c.make(path);
        const QByteArray before = contents(path);
        EXPECT_EQ(openDatabase(c.name), 0);
        EXPECT_EQ(openFailure(c.name), c.failure);
        // Creating must not replace a file that is already there, readable or not; the byte
        // comparison below would show it.
        createDatabase(c.name);
        EXPECT_FALSE(isOpen(c.name));
        EXPECT_EQ(openDatabase(c.name), 0);
        // Queries by name on a database that is not open give 0 or an empty list.
        EXPECT_EQ(rowCountOf(c.name), 0);
        EXPECT_TRUE(fieldNamesOf(c.name).isEmpty());
        EXPECT_EQ(contents(path), before);
        EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
        // Drops the connections before the next case puts another file under the same name.
        releaseConnections();
    }

    // Locked by another program.
    const QString path = filePathOf("pmrx003a");
    ASSERT_NE(openDatabase("pmrx003a"), 0);
    // Without this the open below could use a connection that has already read the file; here the
    // lock must be met by a first read.
    releaseConnections();
    RawFile other(path);
    // An exclusive transaction keeps out readers too, not just writers. The table made inside it
    // goes with the rollback, so the file is back to its one table for the next open.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE; CREATE TABLE x(a);"));
    EXPECT_EQ(openDatabase("pmrx003a"), 0);
    EXPECT_EQ(openFailure("pmrx003a"), "locked");
    other.exec("ROLLBACK");
    EXPECT_NE(openDatabase("pmrx003a"), 0);
    EXPECT_TRUE(openFailure("pmrx003a").isEmpty());
    hooks::setBusyTimeout(1000);
}

// A file another program locks after it was read: the open fails as on a file locked from the
// start, also under a limit that has run out; nothing is lost once the lock is gone.
TEST(RecordStore, LockTakenAfterTheFileWasReadFailsTheOpen) {
    TestFolder folder;
    setLockWait(0);
    openAndSelect("pmrx003");
    ASSERT_TRUE(appendRecord({"设"}));
    ASSERT_TRUE(appendRecord({"0001"}));
    closeDatabase("pmrx003"); // its connection stays pooled
    {
        RawFile other(filePathOf("pmrx003"));
        ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
        setLockWait(2000);
        // A limit holds for its scope and caps the general wait: 2000 is set, but 0 applies, so
        // the opens below fail without waiting.
        const LockWaitLimit none(0);
        EXPECT_EQ(openDatabase("pmrx003"), 0);
        EXPECT_EQ(openFailure("pmrx003"), "locked");
        EXPECT_EQ(currentDatabase(), "");
        EXPECT_EQ(rowCountOf("pmrx003"), 0);
        {
            // Asks for 1000 inside a limit of 0; the smaller outer value wins and the open still
            // fails.
            const LockWaitLimit inner(1000); // never beyond the outer limit
            EXPECT_EQ(openDatabase("pmrx003"), 0);
        }
        other.exec("ROLLBACK");
    }
    // The failed opens must leave nothing behind that stops a later one, neither a failure text
    // nor a spoiled connection.
    openAndSelect("pmrx003");
    EXPECT_TRUE(openFailure("pmrx003").isEmpty());
    EXPECT_EQ(firstFields(), (QStringList{"设", "0001"}));
}

TEST(RecordStore, OnlyKnownBareNamesAreEverCreated) {
    TestFolder folder;
    const QString full = folder.file("chosen.edb");
    const QString fullKnown = folder.file("pmrx003.edb");
    // A bare name with a known layout is the only thing that gets a file. The list covers a path
    // with an unknown name, a path ending in a known name, a bare unknown name and a path into a
    // folder that does not exist.
    for (const QString& name : {full, fullKnown, QString("unknown"), folder.file("sub/pmrx003b")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(openDatabase(name), 0);
        EXPECT_EQ(openFailure(name), "missing");
        createDatabase(name);
        EXPECT_FALSE(isOpen(name));
        EXPECT_FALSE(QFileInfo::exists(filePathOf(name)));
    }
    // Also shows that the folder "sub" was not made on the way.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // A full path to an existing file opens it under that name.
    ASSERT_NE(openDatabase("pmrx003"), 0);
    // One file is now open under two names, the bare one and its path. The record appended under
    // the path is then counted under the bare name.
    openAndSelect(fullKnown);
    EXPECT_TRUE(appendRecord({"设"}));
    selectDatabase("pmrx003");
    EXPECT_EQ(recordCount(), 1);
}

TEST(RecordStore, ForeignValuesReadAsText) {
    TestFolder folder;
    const QString path = folder.file("foreign.db");
    {
        RawFile raw(path);
        // Columns without a declared type keep each value as it was given: integer, real, NULL,
        // text or BLOB. Rowids 10, 20 and 35 make record numbers differ from rowids.
        ASSERT_TRUE(
            raw.exec("CREATE TABLE answers(a, b, c, d);"
                     "INSERT INTO answers(rowid, a, b, c, d) VALUES(10, 42, 2.5, NULL, 'x');"
                     "INSERT INTO answers(rowid, a, b, c, d) VALUES(20, -7, 1e20, '文', x'00ff41');"
                     "INSERT INTO answers(rowid, a, b, c, d) VALUES(35, 'third', 0.1, '', '');"));
    }
    openAndSelect(path);
    EXPECT_EQ(fieldNamesOf(path), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(recordCount(), 3);
    EXPECT_EQ(readField("a"), "42");
    // Field names are matched without regard to case: "B" finds column b.
    EXPECT_EQ(readField("B"), "2.5");
    EXPECT_EQ(readField("c"), "");
    // The second record by position, which has rowid 20.
    goToRecord(2);
    EXPECT_EQ(readField(1), "-7");
    EXPECT_EQ(readField("c"), "文");
    // Numbers and NULL turn into text, but a BLOB has no text form, so reading it throws instead
    // of returning something made up.
    EXPECT_THROW(readField("d"), FieldTypeError);
    try {
        readField("d");
    } catch (const FieldTypeError& e) {
        EXPECT_EQ(e.database, path);
        EXPECT_EQ(e.field, "d");
    }
    // One BLOB is enough to fail the read of the whole record.
    EXPECT_THROW(readRecord(), FieldTypeError);
    int blobs = 0;
    forEachRecord([&](const RecordView& r) {
        if (r.recordNumber() == 2) {
            // The raw bytes remain available where the text is refused. The length is given
            // because the value starts with a zero byte, which would end a C string.
            EXPECT_EQ(r.bytes(4), std::string_view("\x00\xff\x41", 3));
            EXPECT_THROW(r.field("d"), FieldTypeError);
            ++blobs;
        }
        // The table has four fields; a number beyond them yields nothing and does not throw.
        EXPECT_TRUE(r.bytes(9).empty());
    });
    EXPECT_EQ(blobs, 1);
    EXPECT_THROW(readRowsOf(path, 2, 5), FieldTypeError); // the grids' reads too
    std::vector<Record> rows = readRowsOf(path, 1, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Record{"42", "2.5", "", "x"}));
    goToRecord(3);
    EXPECT_EQ(readField(1), "third");
    goToRecord(2);
    ASSERT_TRUE(deleteRecord());
    // Record 3 has moved up to number 2 and is current, without another move.
    EXPECT_EQ(readField(1), "third");
    rows = readRowsOf(path, 2, 5); // rowid 35: by position, not rowid
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "third");
    ASSERT_TRUE(appendRecord({"fourth"}));
    EXPECT_EQ(firstFields(), (QStringList{"42", "third", "fourth"}));
    // The insert goes by the number it is given, not by the current record.
    goToRecord(1);
    ASSERT_TRUE(insertRecordBefore(2, {"second"}));
    EXPECT_EQ(firstFields(), (QStringList{"42", "second", "third", "fourth"}));
}

TEST(RecordStore, SparseRowidsKeepRecordOrder) {
    TestFolder folder;
    // Negative rowids, a dense run that does not start at 1, wide gaps, and a run ending just
    // below 0. In 2, 3, 4 no rowid is free between the first two records, so inserting there has
    // to move others.
    const std::vector<std::vector<int>> layouts = {
        {-5, 3, 7}, {2, 3, 4}, {10, 20, 30}, {-9, -8, -1}};
    int k = 0;
    for (const auto& rowids : layouts) {
        SCOPED_TRACE(k);
        const QString path = folder.file(QStringLiteral("sparse%1.db").arg(k++));
        {
            RawFile raw(path);
            raw.exec("CREATE TABLE t(v TEXT);");
            for (size_t i = 0; i < rowids.size(); ++i)
                raw.exec("INSERT INTO t(rowid, v) VALUES(" + std::to_string(rowids[i]) + ", 'r" +
                         std::to_string(i + 1) + "');");
        }
        openAndSelect(path);
        EXPECT_EQ(firstFields(), (QStringList{"r1", "r2", "r3"}));
        ASSERT_TRUE(insertRecordBefore(2, {"new"}));
        EXPECT_EQ(readField(1), "new");
        goToRecord(1);
        ASSERT_TRUE(deleteRecord());
        // The inserted record was number 2; with record 1 gone it is number 1 and current.
        EXPECT_EQ(readField(1), "new");
        goToLastRecord();
        ASSERT_TRUE(appendRecord({"end"}));
        EXPECT_EQ(firstFields(), (QStringList{"new", "r2", "r3", "end"}));
        // Starts at the third record of new, r2, r3, end, whatever its rowid is.
        EXPECT_EQ(readRowsOf(path, 3, 2)[0][0], "r3");
        closeDatabase(path);
    }
}

TEST(RecordStore, CopyRecordsFromAppendsByPosition) {
    TestFolder folder;
    const QString chosen = folder.file("saved.db");
    {
        RawFile raw(chosen);
        // Three columns with other names than the target's: x goes to field 1, y to field 2, z to
        // field 3, and the remaining 58 fields stay empty.
        ASSERT_TRUE(raw.exec("CREATE TABLE t(x, y, z);"
                             "INSERT INTO t VALUES('设', 'A#', NULL);"
                             "INSERT INTO t VALUES('0001', 12, 'B');"));
    }
    openAndSelect("pmrx003");
    appendRecord({"old"});
    ASSERT_NE(openDatabase(chosen), 0);
    EXPECT_EQ(copyRecordsFrom("not-open"), 0);
    // 1 means success and is not a count: two records are copied here.
    ASSERT_EQ(copyRecordsFrom(chosen), 1);
    EXPECT_EQ(firstFields(), (QStringList{"old", "设", "0001"}));
    goToRecord(3);
    // The source held the number 12; the copy holds a text. Index 1 is field 2, since a Record
    // counts from 0.
    EXPECT_EQ(readRecord()[1], "12");
    EXPECT_EQ(readRecord()[2], "B");
    EXPECT_EQ(readRecord()[60], "");
    // Into itself: the records as they were, once.
    ASSERT_EQ(copyRecordsFrom("pmrx003"), 1);
    EXPECT_EQ(recordCount(), 6);
    EXPECT_EQ(firstFields(), (QStringList{"old", "设", "0001", "old", "设", "0001"}));
    expectDense(folder.file("pmrx003.edb"));
}

TEST(RecordStore, BulkChangesAreAllOrNothing) {
    TestFolder folder;
    hooks::setBusyTimeout(0);
    const QString source = folder.file("source.db");
    {
        RawFile raw(source);
        ASSERT_TRUE(raw.exec("CREATE TABLE t(a, b);"));
        for (int i = 0; i < 500; ++i)
            raw.exec("INSERT INTO t VALUES('" + std::to_string(i) + "', '" + std::string(200, 'q') +
                     "');");
        // Comes last on purpose: the copy has 500 good rows behind it when it meets the value it
        // cannot take.
        raw.exec("INSERT INTO t VALUES('blob', x'0102');");
    }
    openAndSelect("pmrx003");
    appendRecord({"设"});
    appendRecord({"0001"});
    const QString path = folder.file("pmrx003.edb");
    // Taken after the two appends, so that the failed copy is compared with the file's last good
    // state, byte for byte.
    const QByteArray before = contents(path);
    ASSERT_NE(openDatabase(source), 0);

    // A BLOB at the end of the source: nothing of the copy stays.
    EXPECT_EQ(copyRecordsFrom(source), 0);
    EXPECT_FALSE(lastError().isEmpty());
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(contents(path), before);

    // A full disk half-way through.
    ASSERT_TRUE(hooks::limitPages("pmrx003", hooks::pageCount("pmrx003") + 3));
    selectDatabase(source);
    goToLastRecord();
    deleteRecord(); // drop the BLOB so only the disk can fail
    selectDatabase("pmrx003");
    EXPECT_EQ(copyRecordsFrom(source), 0);
    EXPECT_FALSE(lastError().isEmpty());
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(firstFields(), (QStringList{"设", "0001"}));
    for (int i = 0; i < 100; ++i)
        appendRecord({QString(1000, 'w')});
    EXPECT_LT(recordCount(), 102); // some appends failed for the full disk, each cleanly
    // How many appends fit depends on the page layout, so the count is taken from here and checked
    // over the second connection.
    const int afterFull = recordCount();
    RawFile check(path);
    EXPECT_EQ(check.value("SELECT count(*) FROM records"), afterFull);
    ASSERT_TRUE(hooks::limitPages("pmrx003", 1 << 30));
    EXPECT_EQ(copyRecordsFrom(source), 1);
    EXPECT_EQ(recordCount(), afterFull + 500);
    // Neither the refused appends nor the failed copies may have used up a rowid.
    expectDense(path);

    // Another program holds the write lock: remove, insert, delete, copy all fail whole.
    const int n = recordCount();
    // This lock stops writers but lets readers in, so moving to a record still works while every
    // change is refused.
    ASSERT_TRUE(check.exec("BEGIN IMMEDIATE"));
    EXPECT_FALSE(removeAllRecords());
    EXPECT_FALSE(insertRecordBefore(2, {"x"}));
    goToRecord(2);
    EXPECT_FALSE(deleteRecord());
    EXPECT_EQ(copyRecordsFrom(source), 0);
    EXPECT_FALSE(appendRecord({"x"}));
    check.exec("ROLLBACK");
    EXPECT_EQ(recordCount(), n);
    EXPECT_EQ(check.value("SELECT count(*) FROM records"), n);
    goToRecord(2);
    // The refused insert and delete were both aimed at number 2; the old record still stands
    // there.
    EXPECT_EQ(readField(1), "0001");
    EXPECT_TRUE(removeAllRecords());
    EXPECT_EQ(recordCount(), 0);
    hooks::setBusyTimeout(1000);
}

TEST(RecordStore, TransactionsGroupChanges) {
    TestFolder folder;
    openAndSelect("pmrx003b");
    appendRecord({"1"});
    // The second connection sees committed data only, which makes it the judge of what a
    // transaction has let out.
    RawFile other(folder.file("pmrx003b.edb"));
    ASSERT_TRUE(beginTransaction());
    // Transactions do not nest; the refused call leaves the first one running.
    EXPECT_FALSE(beginTransaction());
    appendRecord({"2"});
    appendRecord({"3"});
    // The store's own reads include the uncommitted records, 1 + 2 = 3, until the rollback takes
    // them back.
    EXPECT_EQ(recordCount(), 3);
    rollbackTransaction();
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(other.value("SELECT count(*) FROM records"), 1);

    ASSERT_TRUE(beginTransaction());
    appendRecord({"2"});
    insertRecordBefore(1, {"0"});
    ASSERT_TRUE(commitTransaction());
    EXPECT_EQ(other.value("SELECT count(*) FROM records"), 3);
    EXPECT_EQ(firstFields(), (QStringList{"0", "1", "2"}));

    // A transaction left open is rolled back when its database is closed.
    ASSERT_TRUE(beginTransaction());
    appendRecord({"lost"});
    closeDatabase("pmrx003b");
    openAndSelect("pmrx003b");
    EXPECT_EQ(recordCount(), 3);
    // Opened anew, the database is outside any transaction: the append counts at once, and the
    // other connection sees 4.
    EXPECT_TRUE(appendRecord({"3"}));
    EXPECT_EQ(other.value("SELECT count(*) FROM records"), 4);
}

TEST(RecordStore, HeaderNumberIsKeptInTheFileAndGoesWithTheTransaction) {
    TestFolder folder;
    selectDatabase("none");
    // No current database gives an empty optional, distinct from the 0 of a newly made file.
    EXPECT_EQ(headerNumber(), std::nullopt);
    EXPECT_FALSE(setHeaderNumber(1));

    openAndSelect("pmrx003b");
    EXPECT_EQ(headerNumber(), 0);
    RawFile other(folder.file("pmrx003b.edb"));
    // The number is a signed 32-bit value in the SQLite header, so -1 and the largest one,
    // 2147483647, must come back unchanged.
    for (int value : {37, -1, 0, 2147483647}) {
        ASSERT_TRUE(setHeaderNumber(value));
        EXPECT_EQ(headerNumber(), value);
        EXPECT_EQ(other.value("PRAGMA user_version"), value);
    }

    ASSERT_TRUE(setHeaderNumber(4));
    ASSERT_TRUE(beginTransaction());
    appendRecord({"1"});
    ASSERT_TRUE(setHeaderNumber(5));
    // Undoes the 5 along with the record; the 4 set before the transaction began returns.
    rollbackTransaction();
    EXPECT_EQ(headerNumber(), 4);
    ASSERT_TRUE(beginTransaction());
    ASSERT_TRUE(setHeaderNumber(6));
    ASSERT_TRUE(commitTransaction());
    EXPECT_EQ(other.value("PRAGMA user_version"), 6);

    // Another program's number is read as it stands; a file it holds locked refuses a new one.
    ASSERT_TRUE(other.exec("PRAGMA user_version = 9"));
    // Read without opening again, so the number cannot be a copy remembered from the last set.
    EXPECT_EQ(headerNumber(), 9);
    // Makes the refusal below immediate; the wait is set to 2000 once the lock is gone.
    setLockWait(0);
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(setHeaderNumber(10));
    ASSERT_TRUE(other.exec("ROLLBACK"));
    setLockWait(2000);
    EXPECT_EQ(other.value("PRAGMA user_version"), 9);
}

TEST(RecordStore, PoolFollowsOtherConnectionsAndReplacedFiles) {
    TestFolder folder;
    const QString path = folder.file("pmrx003.edb");
    for (int i = 0; i < 50; ++i) {
        openAndSelect("pmrx003");
        EXPECT_EQ(recordCount(), 0);
        goToFirstRecord();
        EXPECT_EQ(readField("n5"), "");
        closeDatabase("pmrx003");
    }
    // Fifty rounds of open and close share one connection; a larger number would mean closed ones
    // pile up.
    EXPECT_EQ(hooks::pooledConnections(), 1);

    openAndSelect("pmrx003");
    {
        RawFile other(path);
        ASSERT_TRUE(other.exec("INSERT INTO records(rowid, \"编号\") VALUES(1, 'from outside')"));
    }
    // The count follows a row written by someone else while the database was open, so it is not
    // kept from the open.
    EXPECT_EQ(recordCount(), 1);
    // Needed because the table was empty when it was opened, and so no record became current.
    goToFirstRecord();
    EXPECT_EQ(readField(1), "from outside");
    closeAllDatabases();

    // The file replaced on disk behind the pooled connection.
    const QString other = folder.file("replacement.edb");
    {
        RawFile raw(other);
        raw.exec("CREATE TABLE records(a TEXT);");
    }
    // Taking the file away and making a new one leaves the path the same. A connection still tied
    // to the old file would show one record, "from outside", instead of the two new ones.
    ASSERT_TRUE(QFile::remove(path));
    {
        RawFile raw(path);
        // Builds 61 columns, k and n1 to n60. The count fits the known layout though the first
        // name differs, and the open accepts it.
        std::string sql = "CREATE TABLE records(k TEXT";
        for (int q = 1; q <= 60; ++q)
            sql += ", n" + std::to_string(q) + " TEXT";
        raw.exec(sql + "); INSERT INTO records(k) VALUES('new'), ('file');");
    }
    openAndSelect("pmrx003");
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(readField(1), "new");

    releaseConnections();
    EXPECT_EQ(hooks::pooledConnections(), 0);
    // Releasing the connections closes the databases as well.
    EXPECT_FALSE(isOpen("pmrx003"));
}

} // namespace
