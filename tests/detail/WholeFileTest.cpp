// 读入, 并入 and 另存 against a table of picked files and save targets: the message shown, the
// data file's records or bytes afterwards, the picked file left byte for byte as it was, and
// the scratch file.

#include "DetailFixture.h"
#include "TestRun.h"

#include "detail/DetailActions.h"
#include "shell/DataFileEvents.h"
#include "store/DataFiles.h"
#include "store/RecordStoreTesting.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace tabulon;
using namespace tabulon::test;

namespace {

const QString readInQuestion = QStringLiteral("读入时会清除现有数据，请确认需要读入。");
// The leading spaces are part of the message and are compared with the rest of it.
const QString readInDone =
    QStringLiteral("    指定的数据已读入，如果读入的数据显示有误，请查对数据类型是否相符。");
const QString readInFailed = QStringLiteral(
    "    错误，数据无法读入，请查对数据类型是否相符，或欲读入的数据是否正在被使用。");
const QString mergeQuestion = QStringLiteral("指定数据将并入到已有记数据下方，确认要并入吗？");
const QString mergeDone =
    QStringLiteral("    指定的数据已并入，如果并入的数据显示有误，请查对数据类型是否相符。");
const QString mergeFailed =
    QStringLiteral("    并入数据失败，请查对数据类型是否相符或欲并入的数据文件是否正被使用。");
const QString mergeIntoEmpty =
    QStringLiteral("    系统库中没有任何数据的情况下不能使用并入功能，可使用读入功能先读入此数据，"
                   "再进行其它数据的并入操作。");
const QString mergeNothing = QStringLiteral("    欲被并入的库中没有数据，无法进行此项操作。");
const QString saveDone = QStringLiteral("问卷录入数据已另存到指定文件");
const QString saveFailed = QStringLiteral("另存时出现错误，或已被取消，或文件正在被使用。");

struct Box {
    QString text;
    int style;
    QString title;
};

void expectShown(const ScriptedPrompts& prompts, const std::vector<Box>& boxes) {
    // The sizes must agree before the boxes are indexed. In a helper, ASSERT returns from the
    // helper alone, so the calling test runs on after a failure here.
    ASSERT_EQ(prompts.shown.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(prompts.shown[i].text, boxes[i].text) << i;
        EXPECT_EQ(prompts.shown[i].style, boxes[i].style) << i;
        EXPECT_EQ(prompts.shown[i].title, boxes[i].title) << i;
    }
}

// Three records: the settings row and two questionnaires. otherRows has six, so replacing gives 6
// records and merging gives 3 + 5 = 8.
const Rows dataRows = questionnaires(QStringLiteral("设##"), {"0001", "0002"});
const Rows otherRows = questionnaires(QStringLiteral("设#"), {"101", "102", "103", "104", "105"});

// One run of the program with a data file of three records and a folder for picked files.
struct FileRun {
    // Members are built in this order and destroyed in reverse, so the run exists before the data
    // file is filled and outlives the picker and the grid.
    TestRun<> run;
    ScriptedPicker picker;
    // Points to the grid that ownGrid owns, and is valid as long as this object.
    PlainGrid* grid = nullptr;
    std::unique_ptr<PlainGrid> ownGrid;

    FileRun() {
        fillDataFile(dataRows);
        QDir(run.folder.path()).mkdir(QStringLiteral("picked"));
        // The grid is created only after the data file has its three records.
        ownGrid = std::make_unique<PlainGrid>();
        grid = ownGrid.get();
    }
    QString data() const { return store::filePathOf(store::dataFileName); }
    QString scratch() const { return store::filePathOf(store::scratchFileName); }
    QString picked(const QString& name) const {
        return run.folder.file(QStringLiteral("picked/") + name);
    }
    // A data file of `rows` in the picked folder.
    QString pickedDataFile(const QString& name, const Rows& rows) const {
        const QString p = picked(name);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(writeDataFile(p, rows));
        return p;
    }
    // A link in the picked folder to the program's data file.
    QString linkToData() const {
        const QString p = picked(QStringLiteral("link.edb"));
        // On Unix this makes a symbolic link, which resolves to the data file's own path.
        EXPECT_TRUE(QFile::link(data(), p));
        return p;
    }
    // A hard link in the picked folder to the program's data file.
    QString hardLinkToData() const {
        const QString p = picked(QStringLiteral("hard.edb"));
        // A hard link has a path of its own that resolves to nothing else. Only the identity of
        // the file, its device and inode, tells that it is the data file.
        EXPECT_EQ(::link(QFile::encodeName(data()).constData(), QFile::encodeName(p).constData()),
                  0);
        return p;
    }
    QStringList pickedFolder() const {
        // Hidden and system entries are listed too, so that a journal, a hidden temporary or a
        // FIFO beside the picked file is seen.
        return QDir(run.folder.file(QStringLiteral("picked")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// A picked file: how to make it, and what reading it gives (nullopt: it cannot be read).
struct Source {
    const char* name;
    // Called once a test has built its FileRun, so each test works on a newly made file; returns
    // the path to pick.
    std::function<QString(FileRun&)> make;
    std::optional<Rows> records;
};

// The values as they are read from the table made below: numbers become their text, 2.5 as "2.5",
// and NULL becomes an empty field.
const Rows otherLayoutRows{{"1", "2.5", "A"}, {"", "text", "中"}, {"7", "", ""}};

std::vector<Source> sources() {
    return {
        {"another data file",
         [](FileRun& r) { return r.pickedDataFile(QStringLiteral("other.edb"), otherRows); },
         otherRows},
        {"another layout",
         [](FileRun& r) {
             const QString p = r.picked(QStringLiteral("layout.db"));
             // Neither the table name nor the column names and types are those of a data file, yet
             // its three rows are read in column order.
             EXPECT_TRUE(execSql(p, QStringLiteral("CREATE TABLE answers(a INTEGER, b REAL, c);"
                                                   "INSERT INTO answers VALUES(1, 2.5, 'A');"
                                                   "INSERT INTO answers VALUES(NULL, 'text', '中');"
                                                   "INSERT INTO answers VALUES(7, NULL, NULL);")));
             return p;
         },
         otherLayoutRows},
        {"a file holding a value that is not a text",
         [](FileRun& r) {
             const QString p = r.pickedDataFile(QStringLiteral("blob.edb"), otherRows);
             // A single blob among otherwise good records makes the whole file unreadable; the
             // field is not skipped or emptied.
             EXPECT_TRUE(RawFile(p).putBlob(4, QStringLiteral("n1")));
             return p;
         },
         std::nullopt},
        {"a text file",
         [](FileRun& r) {
             const QString p = r.picked(QStringLiteral("notes.txt"));
             QFile f(p);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("编号,n1\n0001,1\n");
             return p;
         },
         std::nullopt},
        {"a FIFO",
         [](FileRun& r) {
             const QString p = r.picked(QStringLiteral("pipe.edb"));
             // Opening a FIFO for reading normally waits until something writes to it. A program
             // that opened the picked path without looking at its type first would hang here.
             EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
             return p;
         },
         std::nullopt},
        {"a folder",
         [](FileRun& r) {
             const QString p = r.picked(QStringLiteral("folder.edb"));
             EXPECT_TRUE(QDir().mkdir(p));
             return p;
         },
         std::nullopt},
        // The program's own files are refused unread, by any path or link; a copy is a file
        // like any other.
        {"the data file by its full path", [](FileRun& r) { return r.data(); }, std::nullopt},
        {"the data file by a link", [](FileRun& r) { return r.linkToData(); }, std::nullopt},
        {"the data file by a hard link", [](FileRun& r) { return r.hardLinkToData(); },
         std::nullopt},
        {"a copy of the data file",
         [](FileRun& r) {
             const QString p = r.picked(QStringLiteral("copy.edb"));
             // Same bytes as the data file but another file, so it is accepted. This shows that
             // the refusals above go by identity and not by content.
             EXPECT_TRUE(QFile::copy(r.data(), p));
             return p;
         },
         dataRows},
        {"the result table",
         [](FileRun&) {
             shell::useDatabase(store::resultTableName);
             // Gives the table a record, so that the refusal cannot come from the file being
             // empty.
             store::appendRecord({QStringLiteral("1"), QStringLiteral("3")});
             store::closeAllDatabases();
             return store::filePathOf(store::resultTableName);
         },
         std::nullopt},
        {"a database in WAL mode",
         [](FileRun& r) {
             const QString p = r.pickedDataFile(QStringLiteral("wal.edb"), otherRows);
             // WAL mode is recorded in the database header and outlasts the connection. Reading
             // such a file normally makes SQLite put -wal and -shm files beside it, which would
             // break the rule that the picked folder stays as it was.
             EXPECT_TRUE(execSql(p, QStringLiteral("PRAGMA journal_mode=WAL;")));
             // Checks the setup: no -wal file is left, so the header alone tells the mode.
             EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("-wal")));
             return p;
         },
         std::nullopt},
        {"a database with a hot journal",
         [](FileRun& r) {
             // Copies taken while a transaction has written into the file: the journal is hot.
             const QString original = r.run.folder.file(QStringLiteral("hot-original.edb"));
             // With the settings row this makes 401 records, enough to spread over many pages.
             Rows many{otherRows.front()};
             for (int i = 0; i < 400; ++i)
                 many.push_back({QString::number(1000 + i), QStringLiteral("123")});
             EXPECT_TRUE(writeDataFile(original, many));
             RawFile writer(original);
             // With a cache of one page SQLite has to write changed pages to the database before
             // the commit, and must first save their old content in the journal. The transaction
             // stays open, as it would after a crash.
             EXPECT_TRUE(writer.exec("PRAGMA cache_size=1; BEGIN; UPDATE records SET n2='999';"
                                     "UPDATE records SET n3='888';"));
             const QString p = r.picked(QStringLiteral("hot.edb"));
             // Both copies are made before the rollback, which would restore the original and end
             // its journal. The journal copy must be named after the copied database, because
             // SQLite looks for it by that name.
             EXPECT_TRUE(QFile::copy(original, p));
             EXPECT_TRUE(QFile::copy(original + QStringLiteral("-journal"),
                                     p + QStringLiteral("-journal")));
             writer.exec("ROLLBACK");
             // An empty journal would not be hot, and the case would then test nothing.
             EXPECT_GT(QFileInfo(p + QStringLiteral("-journal")).size(), 0);
             return p;
         },
         std::nullopt},
    };
}

struct PickedState {
    QByteArray bytes;
    QByteArray journal;
    QStringList folder;
};
PickedState stateOf(const FileRun& r, const QString& p) {
    // Bytes are read from regular files only: a FIFO would block the read, and a folder has no
    // content to compare.
    return {QFileInfo(p).isFile() ? fileBytes(p) : QByteArray(),
            fileBytes(p + QStringLiteral("-journal")), r.pickedFolder()};
}
void expectUntouched(const FileRun& r, const QString& p, const PickedState& before) {
    // Takes the same three readings again: content, journal and folder listing. A reader that
    // rolled back a hot journal would be caught by the first two, one that left a temporary by the
    // third.
    const PickedState after = stateOf(r, p);
    EXPECT_EQ(after.bytes, before.bytes) << "the picked file was changed";
    EXPECT_EQ(after.journal, before.journal) << "its journal was changed";
    EXPECT_EQ(after.folder, before.folder) << "files appeared beside it";
}

Rows without1st(const Rows& rows) {
    // Drops the settings row. The list must not be empty, since begin() + 1 would then pass the
    // end.
    return Rows(rows.begin() + 1, rows.end());
}
Rows concat(Rows a, const Rows& b) {
    // The first list is taken by value, so the caller's rows, often a shared constant, stay as
    // they are.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(WholeFiles, ReadInReplacesTheDataFileOrLeavesItAsItWas) {
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        FileRun r;
        const QString p = source.make(r);
        // Taken after the source is made and before the program runs, so that links and journals
        // belonging to the source are part of the expected state.
        const PickedState picked = stateOf(r, p);
        const QByteArray before = fileBytes(r.data());
        r.picker.pick(p);
        detail::readInDataFile(*r.grid);

        // One dialog for each source, the program's own files included: these are refused after
        // the pick, not kept out of the dialog.
        EXPECT_EQ(r.picker.openDialogs, 1);
        if (source.records) {
            expectShown(r.run.prompts, {{readInQuestion, 0x41, QStringLiteral("提示")},
                                        {readInDone, 0x40, QStringLiteral("导入成功")}});
            // The old records are replaced, not added to: the six records of another data file
            // leave six, and the grid ends on row 6, the last one.
            EXPECT_EQ(recordsOf(store::dataFileName), trimmed(*source.records));
            EXPECT_EQ(r.grid->row, int(source.records->size()));
            EXPECT_EQ(r.grid->column, 1);
        } else {
            expectShown(r.run.prompts, {{readInQuestion, 0x41, QStringLiteral("提示")},
                                        {readInFailed, 0x10, QStringLiteral("错误")}});
            // The question has been answered with OK by now, yet a file that cannot be read must
            // not have cost any record.
            EXPECT_EQ(fileBytes(r.data()), before);
        }
        expectUntouched(r, p, picked);
        // Checked after success and failure alike: reading in leaves no scratch file behind.
        EXPECT_FALSE(QFileInfo::exists(r.scratch()));
    }
}

TEST(WholeFiles, MergeAppendsThePickedQuestionnairesOrLeavesTheDataFileAsItWas) {
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        FileRun r;
        const QString p = source.make(r);
        const PickedState picked = stateOf(r, p);
        const QByteArray before = fileBytes(r.data());
        r.picker.pick(p);
        detail::mergeDataFile(*r.grid);

        if (source.records) {
            expectShown(r.run.prompts, {{mergeQuestion, 0x41, QStringLiteral("提示")},
                                        {mergeDone, 0x40, QStringLiteral("并入成功")}});
            // The picked file's settings row is left out, because the data file keeps its own. Six
            // picked records thus add five, and the grid ends on row 3 + 5 = 8.
            const Rows merged = without1st(*source.records);
            EXPECT_EQ(recordsOf(store::dataFileName), trimmed(concat(dataRows, merged)));
            // After a successful merge the scratch file still holds the merged questionnaires;
            // after a failed one it has no rows.
            EXPECT_EQ(recordsOf(store::scratchFileName), trimmed(merged));
            EXPECT_EQ(r.grid->row, int(dataRows.size() + merged.size()));
            EXPECT_EQ(r.grid->column, 1);
        } else {
            expectShown(r.run.prompts, {{mergeQuestion, 0x41, QStringLiteral("提示")},
                                        {mergeFailed, 0x40, QStringLiteral("错误")}});
            EXPECT_EQ(fileBytes(r.data()), before);
            EXPECT_EQ(store::rowCountOf(store::scratchFileName), 0);
        }
        // Skipped when the picked path leads to the data file itself, whose bytes have been
        // compared just above.
        if (!store::sameFile(p, r.data()))
            expectUntouched(r, p, picked);
    }
}

TEST(WholeFiles, ReadInAsksOnlyWhenRecordsArePresentAndChangesNothingUntilAFileIsPicked) {
    { // the question answered with Cancel: no dialog
        FileRun r;
        const QByteArray before = fileBytes(r.data());
        r.run.prompts.answerNext(1);
        detail::readInDataFile(*r.grid);
        EXPECT_EQ(r.picker.openDialogs, 0);
        EXPECT_EQ(r.run.prompts.shown.size(), 1u);
        EXPECT_EQ(fileBytes(r.data()), before);
    }
    { // OK, then the dialog cancelled: every questionnaire is still there
        FileRun r;
        const QByteArray before = fileBytes(r.data());
        // Stands for closing the dialog without a choice. The question comes before the dialog, so
        // one box has been shown by then.
        r.picker.pick(std::nullopt);
        detail::readInDataFile(*r.grid);
        EXPECT_EQ(r.picker.openDialogs, 1);
        EXPECT_EQ(r.run.prompts.shown.size(), 1u);
        EXPECT_EQ(fileBytes(r.data()), before);
    }
    { // an empty data file: no question, straight to the dialog; a file of no records
        FileRun r;
        shell::useDatabase(store::dataFileName);
        // Works on the current database, so the data file has to be selected first; it is closed
        // again before the program's own action runs.
        store::removeAllRecords();
        store::closeAllDatabases();
        const QString p = r.picked(QStringLiteral("empty.edb"));
        // A proper data file with zero records, which differs from a file that cannot be read.
        ASSERT_TRUE(writeDataFile(p, {}));
        r.picker.pick(p);
        detail::readInDataFile(*r.grid);
        expectShown(r.run.prompts, {{readInDone, 0x40, QStringLiteral("导入成功")}});
        EXPECT_EQ(store::rowCountOf(store::dataFileName), 0);
        // With no rows left, the grid has no current row.
        EXPECT_EQ(r.grid->row, 0);
    }
    { // a file of no records over a full data file empties it, as success
        FileRun r;
        const QString p = r.picked(QStringLiteral("empty.edb"));
        ASSERT_TRUE(writeDataFile(p, {}));
        r.picker.pick(p);
        detail::readInDataFile(*r.grid);
        // With records present the question comes first, so the success message is the second box.
        ASSERT_EQ(r.run.prompts.shown.size(), 2u);
        EXPECT_EQ(r.run.prompts.shown[1].text, readInDone);
        EXPECT_EQ(store::rowCountOf(store::dataFileName), 0);
    }
}

TEST(WholeFiles, MergeRefusalsLeaveTheDataFileAndEmptyTheScratchFile) {
    const auto fillScratch = [] {
        shell::useDatabase(store::scratchFileName);
        // Leaves an old record in the scratch file, so that a count of 0 afterwards proves that
        // the merge emptied it.
        store::appendRecord({QStringLiteral("old")});
        store::closeAllDatabases();
    };
    { // an empty data file
        FileRun r;
        shell::useDatabase(store::dataFileName);
        store::removeAllRecords();
        store::closeAllDatabases();
        fillScratch();
        detail::mergeDataFile(*r.grid);
        expectShown(r.run.prompts, {{mergeIntoEmpty, 0x40, QStringLiteral("错误")}});
        // The refusal comes before both the question and the dialog, so its message is the single
        // box.
        EXPECT_EQ(r.picker.openDialogs, 0);
        EXPECT_EQ(store::rowCountOf(store::dataFileName), 0);
        EXPECT_EQ(store::rowCountOf(store::scratchFileName), 0);
    }
    { // Cancel on the question, then no file picked
        FileRun r;
        const QByteArray before = fileBytes(r.data());
        fillScratch();
        r.run.prompts.answerNext(1);
        detail::mergeDataFile(*r.grid);
        EXPECT_EQ(r.picker.openDialogs, 0);
        // Filled again, so that the count at the end tells about the second merge and not the
        // first.
        fillScratch();
        // No answer and no file are queued for this call: the question gets its default answer,
        // the dialog opens and gives no file.
        detail::mergeDataFile(*r.grid);
        EXPECT_EQ(r.picker.openDialogs, 1);
        EXPECT_EQ(r.run.prompts.shown.size(), 2u); // the two questions alone
        EXPECT_EQ(fileBytes(r.data()), before);
        EXPECT_EQ(store::rowCountOf(store::scratchFileName), 0);
    }
    { // a picked file holding its settings row alone
        FileRun r;
        const QByteArray before = fileBytes(r.data());
        const QString p = r.picked(QStringLiteral("settings.edb"));
        // Without its settings row this file has no questionnaire to append, which gets a message
        // of its own instead of the general failure.
        ASSERT_TRUE(writeDataFile(p, {otherRows.front()}));
        r.picker.pick(p);
        detail::mergeDataFile(*r.grid);
        expectShown(r.run.prompts, {{mergeQuestion, 0x41, QStringLiteral("提示")},
                                    {mergeNothing, 0x40, QStringLiteral("错误")}});
        EXPECT_EQ(fileBytes(r.data()), before);
    }
}

TEST(WholeFiles, AFailureDuringTheFinalCopyLeavesTheDataFileByteForByte) {
    // Big enough that the copy writes into the file before it fails.
    Rows many{otherRows.front()};
    // With the settings row, reading in copies 20001 records and merging 20000.
    for (int i = 0; i < 20000; ++i)
        many.push_back({QString::number(i), QStringLiteral("12345"), QStringLiteral("UVWXYZ")});
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "并入" : "读入");
        FileRun r;
        const QString p = r.picked(QStringLiteral("many.edb"));
        ASSERT_TRUE(writeDataFile(p, many));
        const QByteArray before = fileBytes(r.data());
        // Set after the picked file is written and the old bytes are taken, so that the failure
        // strikes the program's copy and not the setup.
        store::testing::failCopiesInto(store::dataFileName, 19000);
        r.picker.pick(p);
        merge ? detail::mergeDataFile(*r.grid) : detail::readInDataFile(*r.grid);
        // Switched off straight after the action, so that the next round can fill its data file
        // normally.
        store::testing::failCopiesInto({}, 0);
        ASSERT_EQ(r.run.prompts.shown.size(), 2u);
        EXPECT_EQ(r.run.prompts.shown[1].text, merge ? mergeFailed : readInFailed);
        // Equal bytes and no journal together mean the copy was fully undone. A journal left
        // behind would mean that the file still needed recovery when next opened.
        EXPECT_EQ(fileBytes(r.data()), before);
        EXPECT_FALSE(QFileInfo::exists(r.data() + QStringLiteral("-journal")));
        EXPECT_EQ(recordsOf(store::dataFileName), trimmed(dataRows));
    }
}

TEST(WholeFiles, SaveWritesAByteForByteCopyOrNothing) {
    struct Target {
        // A std::string and not a char pointer, because the names added by the loop below are
        // built at run time and must be owned by the target.
        std::string name;
        std::function<QString(FileRun&)> make;
        bool saved;
    };
    const auto unwritableFolder = [](FileRun& r) {
        if (::geteuid() == 0) // permissions do not stop root; /proc takes no files
            return QStringLiteral("/proc/问卷录入数据备存1.edb");
        const QString folder = r.picked(QStringLiteral("locked"));
        QDir().mkdir(folder);
        // The folder can be listed and entered, but no file can be created in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        return folder + QStringLiteral("/问卷录入数据备存1.edb");
    };
    std::vector<Target> targets = {
        {"a new file",
         [](FileRun& r) {
             // Makes the backup folder alone; the file itself is not there, so this save has to
             // create it.
             QDir(r.run.folder.path()).mkdir(detail::backupFolderName);
             return r.run.folder.file(detail::backupFolderName +
                                      QStringLiteral("/问卷录入数据备存1.edb"));
         },
         true},
        {"an existing file",
         [](FileRun& r) { return r.pickedDataFile(QStringLiteral("old.edb"), otherRows); }, true},
        {"the data file", [](FileRun& r) { return r.data(); }, false},
        {"the data file by a link", [](FileRun& r) { return r.linkToData(); }, false},
        {"pmrx003b.edb",
         [](FileRun&) {
             shell::useDatabase(store::resultTableName);
             store::closeAllDatabases();
             return store::filePathOf(store::resultTableName);
         },
         false},
        {"jcfxfa1.edb, not there yet",
         [](FileRun&) { return store::filePathOf(store::schemeFileName); }, false},
        {"an unwritable folder", unwritableFolder, false},
        {"a read-only file",
         [](FileRun& r) {
             const QString p = r.pickedDataFile(QStringLiteral("readonly.edb"), otherRows);
             // The folder stays writable, so putting a new file in place by a rename would still
             // succeed. The refusal therefore has to come from the file's own permissions.
             EXPECT_TRUE(QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup));
             return p;
         },
         false},
        {"the data file by a hard link", [](FileRun& r) { return r.hardLinkToData(); }, false},
        {"the lock file by a hard link",
         [](FileRun& r) {
             const QString lock = r.run.folder.file(store::lockFileName);
             QFile f(lock);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("4242\nTabulon\n");
             f.close();
             const QString p = r.picked(QStringLiteral("lock.edb"));
             // The link has another name in another folder, so comparing names or paths would not
             // show that it is the lock file.
             EXPECT_EQ(
                 ::link(QFile::encodeName(lock).constData(), QFile::encodeName(p).constData()), 0);
             return p;
         },
         false},
    };
    // Every file the program keeps in its working folder, there or not.
    const int ownFiles = int(store::programFilePaths().size());
    // Each make asks for its path again by index, when the FileRun of that target exists. The
    // paths read here serve for the names in the trace.
    for (int i = 0; i < ownFiles; ++i)
        targets.push_back({QFileInfo(store::programFilePaths()[i]).fileName().toStdString(),
                           [i](FileRun&) { return store::programFilePaths()[i]; }, false});
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        FileRun r;
        const QString target = t.make(r);
        // Some targets are not there yet. Remembering this lets the refusal branch check that a
        // failed save neither creates nor removes the target.
        const bool existed = QFileInfo::exists(target);
        const QByteArray targetBefore = fileBytes(target);
        const QByteArray data = fileBytes(r.data());
        // The files beside the target that bear its name (a temporary copy would).
        const auto besideTarget = [&target] {
            const QFileInfo info(target);
            return QDir(info.absolutePath())
                .entryList({QStringLiteral("*") + info.fileName() + QStringLiteral("*")},
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        // Listed before the save, because a refused target may have neighbours that bear its name,
        // and those must stay too.
        const QStringList folderBefore = besideTarget();
        r.picker.pick(target);
        detail::saveDataFileAs();
        EXPECT_EQ(r.picker.saveDialogs, 1);
        EXPECT_EQ(fileBytes(r.data()), data);
        if (t.saved) {
            // One box in all: the program asks no question of its own, even when the save replaces
            // an existing file.
            expectShown(r.run.prompts, {{saveDone, 0x40, QStringLiteral("导出成功")}});
            EXPECT_EQ(fileBytes(target), data);
            // The target is the only match, so no temporary copy was left beside it.
            EXPECT_EQ(besideTarget(), QStringList{QFileInfo(target).fileName()});
            // The copy reads back as the data file.
            r.run.prompts.reset();
            r.picker.pick(target);
            detail::mergeDataFile(*r.grid);
            // Merging the copy back adds its two questionnaires to the three records, which gives
            // five. This proves that the copy is a readable data file and not just equal bytes.
            EXPECT_EQ(recordsOf(store::dataFileName),
                      trimmed(concat(dataRows, without1st(dataRows))));
        } else {
            expectShown(r.run.prompts, {{saveFailed, 0x10, QStringLiteral("导入出错")}});
            // Whatever was at the target before must still be there with the same content, and a
            // missing file must stay missing.
            EXPECT_EQ(QFileInfo::exists(target), existed);
            EXPECT_EQ(fileBytes(target), targetBefore);
            EXPECT_EQ(besideTarget(), folderBefore);
        }
    }
    { // no file picked: no message
        FileRun r;
        // Nothing is queued in the picker, so the dialog gives no file; this counts as a change of
        // mind and not as a failed save.
        detail::saveDataFileAs();
        EXPECT_TRUE(r.run.prompts.shown.empty());
    }
}

TEST(WholeFiles, AnnouncesReadingInAndMerging) {
    FileRun r;
    std::vector<shell::DataFileChange> heard;
    // The lambda holds heard by reference and has no context object to end the connection with it,
    // so it must be disconnected before heard goes out of scope.
    QObject::connect(&shell::dataFileEvents(), &shell::DataFileEvents::changed,
                     [&](shell::DataFileChange c) { heard.push_back(c); });
    const QString p = r.picked(QStringLiteral("other.edb"));
    ASSERT_TRUE(writeDataFile(p, otherRows));
    r.picker.pick(p);
    detail::readInDataFile(*r.grid);
    // Each dialog takes its own pick, so the path is queued again for the merge.
    r.picker.pick(p);
    detail::mergeDataFile(*r.grid);
    // One announcement for each action, in the order they ran.
    EXPECT_EQ(heard, (std::vector{shell::DataFileChange::RecordsReadIn,
                                  shell::DataFileChange::RecordsMerged}));
    // With the other arguments null this drops all connections made to the signals of this object,
    // not just the one made above.
    QObject::disconnect(&shell::dataFileEvents(), nullptr, nullptr, nullptr);
}

TEST(WholeFiles, ASaveFirstRemovesTheTemporariesThatKilledSavesOfItsTargetLeft) {
    FileRun r;
    const QString target = r.picked(QStringLiteral("备存.edb"));
    const auto leave = [&r](const QString& name) {
        QFile f(r.picked(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    };
    // The name the save is expected to clear: a dot, the target's file name, ".saving-" and six
    // characters.
    const QString killed = QStringLiteral(".备存.edb.saving-AbC123");
    const QString killedToo = QStringLiteral(".备存.edb.saving-000000");
    const QString running = QStringLiteral(".备存.edb.saving-XyZ789"); // a save still writing
    const QString otherTarget = QStringLiteral(".其他.edb.saving-AbC123");
    // Seven characters after the dash instead of six, so it does not fit the pattern and must
    // stay.
    const QString longerName = QStringLiteral(".备存.edb.saving-AbC1234");
    for (const QString& name : {killed, killedToo, running, otherTarget, longerName})
        leave(name);
    // flock belongs to the open file description, so the lock conflicts with one tried through
    // another open of the file, even inside this process. That makes the file look like one a
    // running save still holds.
    const int held = ::open(QFile::encodeName(r.picked(running)).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    r.picker.pick(target);
    detail::saveDataFileAs();
    ::close(held);
    expectShown(r.run.prompts, {{saveDone, 0x40, QStringLiteral("导出成功")}});
    EXPECT_EQ(fileBytes(target), fileBytes(r.data()));
    // The two unlocked temporaries of this target are gone. The locked one, the one of another
    // target and the one with the longer ending remain beside the new copy.
    QStringList expected{QStringLiteral("备存.edb"), running, otherTarget, longerName};
    // Both lists are sorted the same way, so that the order in which the folder is listed does not
    // matter.
    expected.sort();
    QStringList left = r.pickedFolder();
    left.sort();
    EXPECT_EQ(left, expected);
}

TEST(WholeFiles, AJournalThatIsNotHotDoesNotKeepAPickedFileFromBeingReadInOrMerged) {
    const struct {
        const char* name;
        QByteArray journal;
    } journals[] = {
        {"an empty journal", {}},
        {"a journal whose header was never written", QByteArray(512, '\0')},
    };
    for (const auto& j : journals) {
        for (const bool merge : {false, true}) {
            SCOPED_TRACE(std::string(j.name) + (merge ? ", 并入" : ", 读入"));
            FileRun r;
            const QString p = r.pickedDataFile(QStringLiteral("other.edb"), otherRows);
            QFile journal(p + QStringLiteral("-journal"));
            ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
            // Writes nothing in the first case, but opening the file has already created it, so
            // the empty journal does exist.
            journal.write(j.journal);
            journal.close();
            // Includes the journal's bytes and its place in the folder, so the program may not
            // tidy it away either.
            const PickedState picked = stateOf(r, p);
            r.picker.pick(p);
            merge ? detail::mergeDataFile(*r.grid) : detail::readInDataFile(*r.grid);
            ASSERT_EQ(r.run.prompts.shown.size(), 2u);
            EXPECT_EQ(r.run.prompts.shown[1].text, merge ? mergeDone : readInDone);
            // Merging gives 3 + 5 = 8 records, reading in gives the six of the picked file.
            EXPECT_EQ(recordsOf(store::dataFileName),
                      trimmed(merge ? concat(dataRows, without1st(otherRows)) : otherRows));
            expectUntouched(r, p, picked);
        }
    }
}
