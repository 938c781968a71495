// A result table that cannot be opened or written: nothing changes, the data file least of all.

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
    expectDataUnchanged();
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
