// A result table that cannot be opened or written, a data file that cannot be read to its end
// or holds a value that is not a text: nothing changes, the data file least of all.

#include "CalcFixture.h"

#include "DataFile.h"

#include "calc/ProgressSchedule.h"
#include "store/RecordStoreTesting.h"

#include <optional>

using namespace tabulon;

namespace {

class Failure : public test::CalcTest {
protected:
    void SetUp() override {
        std::vector<test::Answers> records;
        for (int i = 0; i < 300; ++i)
            records.push_back({{1, "123"}, {2, "U"}, {60, "设1"}});
        writeData(records);
        dataBefore = fileBytes("pmrx003.edb");
        ASSERT_FALSE(dataBefore.isEmpty());
    }
    void expectDataUnchanged() {
        store::closeAllDatabases();
        store::releaseConnections();
        EXPECT_EQ(fileBytes("pmrx003.edb"), dataBefore);
    }
    QByteArray dataBefore;
};

} // namespace

TEST_F(Failure, ResultTableThatCannotBeOpened) {
    QFile foreign(folder.file("pmrx003b.edb"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a database, and never to be changed");
    foreign.close();
    const QByteArray resultBefore = fileBytes("pmrx003b.edb");

    const calc::SummaryOutcome outcome = run(test::flagsFor({1}));
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(lines, (QStringList{QString(), QStringLiteral("请稍等 ......")}));
    EXPECT_FALSE(store::isOpen(calc::resultTableName));
    expectDataUnchanged();
    EXPECT_EQ(fileBytes("pmrx003b.edb"), resultBefore);
}

TEST_F(Failure, ResultTableThatCannotBeWritten) {
    ASSERT_TRUE(run().written);
    const std::vector<QStringList> earlier = resultTable();
    ASSERT_EQ(earlier.size(), 3u);
    const long long kept = keptCount();

    // A data file whose result needs far more room than the table may take: every question
    // and position counted, all in the second mode.
    test::Answers full;
    for (int q = 1; q <= 60; ++q)
        full[q] = QStringLiteral("123456789UVWXYZ");
    writeData({full, full});
    dataBefore = fileBytes("pmrx003.edb");
    test::Flags all;
    all.fill(1111);

    ASSERT_TRUE(store::openDatabase(calc::resultTableName));
    ASSERT_TRUE(store::testing::limitPages(calc::resultTableName,
                                           store::testing::pageCount(calc::resultTableName)));
    const calc::SummaryOutcome outcome = run(all);
    EXPECT_FALSE(outcome.written);
    EXPECT_TRUE(lines.contains(QStringLiteral("运算一100%..."))); // it failed while writing
    EXPECT_FALSE(lines.contains(calc::finishedText()));
    EXPECT_FALSE(store::isOpen(calc::resultTableName));
    EXPECT_EQ(resultTable(), earlier); // rolled back: not even emptied
    EXPECT_EQ(keptCount(), kept);
    expectDataUnchanged();
}

namespace {

// A first result, then a data file of 300 questionnaires whose record `bad` (of 301, the
// settings row first) is damaged by `damage`; the calculation runs on each thread count.
class DamagedData : public Failure {
protected:
    void TearDown() override { store::testing::setScanThreads(0); }

    void writeWithLongAnswerAt(int bad) {
        std::vector<test::Answers> records(300, {{1, "12"}, {5, "3"}});
        records[std::size_t(bad - 2)][1] = test::overflowingText();
        writeData(records);
    }
    template <typename Check> void forEachThreadCount(const Check& check) {
        for (int threads : {1, 2, 3, 7}) {
            store::testing::setScanThreads(threads);
            check(threads);
        }
    }
};

} // namespace

TEST_F(DamagedData, DataFileThatCannotBeReadToItsEnd) {
    ASSERT_TRUE(run(test::flagsFor({1})).written);
    const std::vector<QStringList> earlier = resultTable();
    writeWithLongAnswerAt(200); // in range 2 of 3, range 5 of 7
    store::releaseConnections();
    ASSERT_TRUE(test::breakOverflowChain(folder.file("pmrx003.edb")));
    dataBefore = fileBytes("pmrx003.edb");

    forEachThreadCount([&](int threads) {
        const calc::SummaryOutcome outcome = run(test::flagsFor({1}));
        EXPECT_FALSE(outcome.written) << threads;
        EXPECT_TRUE(outcome.dataUnreadable) << threads;
        EXPECT_FALSE(lines.contains(calc::finishedText()));
        EXPECT_FALSE(store::isOpen(calc::resultTableName));
        EXPECT_EQ(resultTable(), earlier) << threads;
        expectDataUnchanged();
    });
}

TEST_F(DamagedData, ValueThatIsNotAText) {
    ASSERT_TRUE(run(test::flagsFor({1})).written);
    const std::vector<QStringList> earlier = resultTable();
    writeData(std::vector<test::Answers>(300, {{1, "12"}, {5, "3"}}));
    // Two of them: the first in record order is the one reported.
    ASSERT_TRUE(test::RawFile(folder.file("pmrx003.edb")).putBlob(290, "n1"));
    ASSERT_TRUE(test::RawFile(folder.file("pmrx003.edb")).putBlob(150, "n5"));
    dataBefore = fileBytes("pmrx003.edb");

    forEachThreadCount([&](int threads) {
        try {
            run(test::flagsFor({1}));
            ADD_FAILURE() << "no error with " << threads << " threads";
        } catch (const store::FieldTypeError& e) {
            EXPECT_EQ(e.database, calc::dataFileName);
            EXPECT_EQ(e.field, QStringLiteral("n5")) << threads;
        }
        EXPECT_FALSE(lines.contains(calc::finishedText()));
        EXPECT_FALSE(store::isOpen(calc::resultTableName));
        EXPECT_EQ(resultTable(), earlier) << threads;
        expectDataUnchanged();
    });
}

// A data file that cannot be opened (damaged, or locked by another program) stops the
// calculation before the result table is touched; a readable one without records still counts.
TEST_F(Failure, DataFileThatCannotBeRead) {
    ASSERT_TRUE(run().written);
    store::closeAllDatabases();
    store::releaseConnections();
    const QByteArray resultBefore = fileBytes("pmrx003b.edb");
    store::setLockWait(50);
    for (const char* fault : {"locked", "damaged"}) {
        SCOPED_TRACE(fault);
        std::optional<test::RawFile> other;
        if (QByteArray(fault) == "locked") {
            other.emplace(folder.file("pmrx003.edb"), false);
            ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
        } else {
            QFile f(folder.file("pmrx003.edb"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("damaged\n").repeated(600));
        }
        const calc::SummaryOutcome outcome = run();
        EXPECT_TRUE(outcome.dataUnreadable);
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(lines, (QStringList{QString(), QStringLiteral("请稍等 ......")}));
        EXPECT_FALSE(store::isOpen(calc::resultTableName));
        store::closeAllDatabases();
        store::releaseConnections();
        EXPECT_EQ(fileBytes("pmrx003b.edb"), resultBefore);
    }
    store::setLockWait(2000);

    QFile::remove(folder.file("pmrx003.edb"));
    writeData({}, false); // a data file without records
    const calc::SummaryOutcome empty = run();
    EXPECT_FALSE(empty.dataUnreadable);
    EXPECT_TRUE(empty.written);
    EXPECT_EQ(empty.questionnaireCount, -1);
    EXPECT_TRUE(resultTable().empty());
}
