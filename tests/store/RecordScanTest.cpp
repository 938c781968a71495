// The parallel scan: ranges that cover the file once in record order whatever the thread
// count, records that read as the one-thread reading gives them, one snapshot for all ranges,
// and failures as the one-thread reading has them.

#include "store/RecordScan.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/RecordStoreTesting.h"

#include "DataFile.h"
#include "TestFolder.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace tabulon;
using tabulon::test::TestFolder;

namespace {

const int threadCounts[] = {1, 2, 3, 7};

// What a reader sees of every record, in its order; merged by joining in range order.
struct Seen {
    void visit(const store::RecordView& r) {
        QStringList fields{QString::number(r.recordNumber())};
        for (int p = 0; p <= r.fieldCount() + 1; ++p) // one position beyond each end
            fields << r.field(p) << QString::fromUtf8(r.bytes(p)) << QString::fromUtf8(r.text(p));
        fields << r.field(QStringLiteral("N2")) << r.field(QStringLiteral("none"));
        records.push_back(fields);
    }
    void merge(const Seen& other) {
        records.insert(records.end(), other.records.begin(), other.records.end());
    }
    std::vector<QStringList> records;
};

// Writes pmrx003 with these records (编号 and the answers of questions 1 … 3).
void writeFile(const std::vector<QStringList>& records) {
    ASSERT_TRUE(store::openDatabase(store::dataFileName));
    store::selectDatabase(store::dataFileName);
    ASSERT_TRUE(store::beginTransaction());
    for (const QStringList& r : records)
        ASSERT_TRUE(store::appendRecord(r));
    ASSERT_TRUE(store::commitTransaction());
    store::closeAllDatabases();
    store::releaseConnections();
}

std::vector<QStringList> numbered(int n, const std::function<QStringList(int)>& fill = {}) {
    std::vector<QStringList> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(QStringList{QString::number(i)} + (fill ? fill(i) : QStringList()));
    return out;
}

// The one-thread reading of the store, for comparison.
Seen readByTheStore() {
    Seen seen;
    EXPECT_TRUE(store::openDatabase(store::dataFileName));
    store::selectDatabase(store::dataFileName);
    store::forEachRecord([&](const store::RecordView& r) { seen.visit(r); });
    store::closeAllDatabases();
    return seen;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(RecordScan, RangesReadEveryRecordOnceAsTheStoreReadsIt) {
    for (int records : {0, 1, 2, 10, 101}) {
        TestFolder folder;
        QRandomGenerator rng{quint32(records)};
        static const QStringList pieces = {"1", "U", "Z", "#", "中", "😀", ""};
        writeFile(numbered(records, [&](int) {
            QStringList answers;
            for (int q = 1; q <= 3; ++q)
                answers << pieces[int(rng.bounded(qsizetype(pieces.size())))] +
                               pieces[int(rng.bounded(qsizetype(pieces.size())))];
            return answers;
        }));
        const Seen expected = readByTheStore();
        ASSERT_EQ(int(expected.records.size()), records);
        const QByteArray before = contents(folder.file("pmrx003.edb"));

        for (int threads : threadCounts) {
            store::RecordScan scan(store::dataFileName, threads);
            ASSERT_TRUE(scan.isOpen()) << scan.error().toStdString();
            EXPECT_EQ(scan.rangeCount(), threads);
            EXPECT_EQ(scan.recordCount(), records);
            Seen total;
            long long lastReport = -1;
            bool ascending = true;
            ASSERT_TRUE(store::scanInto(scan, Seen{}, total, [&](long long n) {
                ascending = ascending && n >= lastReport;
                lastReport = n;
            }));
            EXPECT_EQ(total.records, expected.records)
                << records << " records, " << threads << " threads";
            EXPECT_EQ(scan.recordsRead(), records);
            EXPECT_TRUE(ascending);
            EXPECT_EQ(lastReport, records);
        }
        EXPECT_EQ(contents(folder.file("pmrx003.edb")), before);
        EXPECT_FALSE(QFile::exists(folder.file("pmrx003.edb-journal")));
    }
}

TEST(RecordScan, FieldsNotAskedForReadAsEmpty) {
    TestFolder folder;
    writeFile(numbered(5, [](int i) { return QStringList{"a", QString::number(i)}; }));
    store::RecordScan scan(store::dataFileName, 2);
    scan.readOnly({3, 99, 3});
    struct Fields {
        void visit(const store::RecordView& r) { seen << r.field(1) + r.field(2) + r.field(3); }
        void merge(const Fields& other) { seen << other.seen; }
        QStringList seen;
    } total;
    ASSERT_TRUE(store::scanInto(scan, Fields{}, total));
    EXPECT_EQ(total.seen, (QStringList{"1", "2", "3", "4", "5"}));
}

TEST(RecordScan, ThreadCountOfItsOwn) {
    TestFolder folder;
    writeFile(numbered(50));
    // A small file stays on one thread; a forced count holds for the scans that choose.
    EXPECT_EQ(store::RecordScan(store::dataFileName).rangeCount(), 1);
    store::testing::setScanThreads(3);
    EXPECT_EQ(store::RecordScan(store::dataFileName).rangeCount(), 3);
    EXPECT_EQ(store::RecordScan(store::dataFileName, 2).rangeCount(), 2);
    store::testing::setScanThreads(0);
    EXPECT_EQ(store::RecordScan(store::dataFileName).rangeCount(), 1);

    // Rowids with gaps (a file written by another program): one range, numbers still counted.
    {
        test::RawFile raw(folder.file("pmrx003.edb"));
        ASSERT_TRUE(raw.exec("DELETE FROM records WHERE rowid IN (2, 30)"));
    }
    const Seen expected = readByTheStore();
    store::RecordScan scan(store::dataFileName, 3);
    EXPECT_EQ(scan.rangeCount(), 1);
    Seen total;
    ASSERT_TRUE(store::scanInto(scan, Seen{}, total));
    EXPECT_EQ(total.records, expected.records);
}

TEST(RecordScan, NoWriterCommitsWhileTheScanHoldsItsSnapshot) {
    TestFolder folder;
    writeFile(numbered(30));
    test::RawFile writer(folder.file("pmrx003.edb"));
    const char* insert = "INSERT INTO records(\"编号\") VALUES('late')";
    {
        store::RecordScan scan(store::dataFileName, 3);
        ASSERT_TRUE(scan.isOpen());
        // Between taking the snapshot and reading the last range, no commit gets through.
        EXPECT_FALSE(writer.exec(insert));
        Seen total;
        ASSERT_TRUE(store::scanInto(scan, Seen{}, total));
        EXPECT_EQ(total.records.size(), 30u);
        EXPECT_FALSE(writer.exec(insert));
        ASSERT_TRUE(store::scanInto(scan, Seen{}, total)); // a second run, the same snapshot
        EXPECT_EQ(total.records.size(), 30u);
    }
    EXPECT_TRUE(writer.exec(insert)) << writer.error().toStdString(); // released with the scan
}

TEST(RecordScan, FilesThatCannotBeRead) {
    TestFolder folder;
    EXPECT_FALSE(store::RecordScan(store::dataFileName).isOpen()); // missing
    QFile garbage(folder.file("pmrx003.edb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, 'x'));
    garbage.close();
    {
        store::RecordScan scan(store::dataFileName, 3);
        EXPECT_FALSE(scan.isOpen());
        EXPECT_FALSE(scan.error().isEmpty());
        Seen total;
        EXPECT_FALSE(store::scanInto(scan, Seen{}, total));
    }
    EXPECT_EQ(contents(folder.file("pmrx003.edb")), QByteArray(5000, 'x'));

    // A table of other fields under the data file's name, as openDatabase refuses it.
    ASSERT_TRUE(QFile::remove(folder.file("pmrx003.edb")));
    ASSERT_TRUE(test::RawFile(folder.file("pmrx003.edb")).exec("CREATE TABLE t(a TEXT)"));
    store::RecordScan foreign(store::dataFileName, 2);
    EXPECT_FALSE(foreign.isOpen());
    EXPECT_TRUE(foreign.error().startsWith("foreign")) << foreign.error().toStdString();
}

TEST(RecordScan, ReadErrorInOneRangeFailsTheWholeScan) {
    for (int threads : threadCounts) {
        TestFolder folder;
        // Record 14 of 20 (range 2 of 3, range 5 of 7) cannot be read to its end.
        writeFile(numbered(
            20, [](int i) { return QStringList{i == 14 ? test::overflowingText() : QString()}; }));
        const QString path = folder.file("pmrx003.edb");
        ASSERT_TRUE(test::breakOverflowChain(path));
        const QByteArray before = contents(path);

        store::RecordScan scan(store::dataFileName, threads);
        ASSERT_TRUE(scan.isOpen());
        Seen total;
        total.records.push_back({"untouched"});
        EXPECT_FALSE(store::scanInto(scan, Seen{}, total)) << threads;
        EXPECT_FALSE(scan.error().isEmpty());
        EXPECT_EQ(total.records, std::vector<QStringList>{{"untouched"}});
        EXPECT_EQ(contents(path), before);
    }
}

TEST(RecordScan, TheFirstValueThatIsNoTextInRecordOrderIsThrown) {
    for (int threads : threadCounts) {
        TestFolder folder;
        writeFile(numbered(21, [](int) { return QStringList{"1", "2", "3"}; }));
        const QString path = folder.file("pmrx003.edb");
        // One in the last range, one in the middle: the middle one is met first.
        ASSERT_TRUE(test::RawFile(path).putBlob(20, "n3"));
        ASSERT_TRUE(test::RawFile(path).putBlob(11, "n2"));

        store::RecordScan scan(store::dataFileName, threads);
        struct Texts {
            void visit(const store::RecordView& r) {
                EXPECT_EQ(r.bytes(3).size(), r.recordNumber() == 11 ? 2u : 1u); // raw, no throw
                for (int p = 1; p <= r.fieldCount(); ++p)
                    r.text(p);
            }
            void merge(const Texts&) {}
        } total;
        try {
            store::scanInto(scan, Texts{}, total);
            ADD_FAILURE() << "no error with " << threads << " threads";
        } catch (const store::FieldTypeError& e) {
            EXPECT_EQ(e.database, store::dataFileName);
            EXPECT_EQ(e.field, "n2") << threads;
        }
    }
}
