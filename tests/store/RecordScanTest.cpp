// The parallel scan: ranges that cover the file once in record order whatever the thread
// count, one snapshot for all of them, failures as the one-thread reading has them, and the
// condition-set counter against literal counting.

#include "store/RecordScan.h"
#include "store/MatchCounter.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include "FileDamage.h"
#include "TestFolder.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tabulon;
using tabulon::test::TestFolder;

namespace {

const int threadCounts[] = {1, 2, 3, 7};

// The numbers of the records a range read, in its order; merged by joining in range order.
struct Sequence {
    void add(const store::ScanRecord& r) { numbers << QString::fromUtf8(r.text(1)); }
    void merge(const Sequence& other) { numbers << other.numbers; }
    QStringList numbers;
};

// Writes pmrx003 with these 编号 values (other fields from `fill`), then deletes the records at
// the given positions so the rowids are no longer 1 … n.
void writeFile(const QStringList& numbers, const std::function<QStringList(int)>& fill = {},
               const std::vector<int>& thenDelete = {}) {
    ASSERT_TRUE(store::openDatabase(store::dataFileName));
    store::selectDatabase(store::dataFileName);
    ASSERT_TRUE(store::beginTransaction());
    for (int i = 0; i < numbers.size(); ++i) {
        QStringList values{numbers[i]};
        if (fill)
            values << fill(i);
        ASSERT_TRUE(store::appendRecord(values));
    }
    ASSERT_TRUE(store::commitTransaction());
    for (int n : thenDelete) {
        store::goToRecord(n);
        ASSERT_TRUE(store::deleteRecord());
    }
    store::closeAllDatabases();
    store::releaseConnections();
}

QStringList numbered(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i);
    return out;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(RecordScan, RangesCoverEveryRecordOnceInRecordOrder) {
    for (int records : {0, 1, 2, 10, 101}) {
        TestFolder folder;
        QStringList numbers = numbered(records);
        // Deleting leaves gaps in the rowids; the ranges still meet.
        std::vector<int> gone;
        if (records > 10)
            gone = {records / 2, 3, 1};
        writeFile(numbers, {}, gone);
        for (int g : gone)
            numbers.removeAt(g - 1);
        const QByteArray before = contents(folder.file("pmrx003.edb"));

        for (int threads : threadCounts) {
            store::RecordScan scan(store::dataFileName, threads);
            ASSERT_TRUE(scan.isOpen()) << scan.error().toStdString();
            EXPECT_EQ(scan.rangeCount(), threads);
            Sequence total;
            long long lastReport = -1;
            bool ascending = true;
            ASSERT_TRUE(store::scanInto(scan, Sequence{}, total, [&](long long n) {
                ascending = ascending && n >= lastReport;
                lastReport = n;
            }));
            EXPECT_EQ(total.numbers, numbers) << records << " records, " << threads << " threads";
            EXPECT_EQ(scan.recordsRead(), numbers.size());
            EXPECT_TRUE(ascending);
            EXPECT_EQ(lastReport, numbers.size());
        }
        EXPECT_EQ(contents(folder.file("pmrx003.edb")), before);
        EXPECT_FALSE(QFile::exists(folder.file("pmrx003.edb-journal")));
    }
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
}

TEST(RecordScan, NoWriterCommitsWhileTheScanHoldsItsSnapshot) {
    TestFolder folder;
    writeFile(numbered(30));
    const QString path = folder.file("pmrx003.edb");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &writer, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    auto insert = [&] {
        return sqlite3_exec(writer, "INSERT INTO records(\"编号\") VALUES('late')", nullptr,
                            nullptr, nullptr);
    };
    {
        store::RecordScan scan(store::dataFileName, 3);
        ASSERT_TRUE(scan.isOpen());
        // Between taking the snapshot and reading the last range, no commit gets through.
        EXPECT_EQ(insert() & 0xff, SQLITE_BUSY);
        Sequence total;
        ASSERT_TRUE(store::scanInto(scan, Sequence{}, total));
        EXPECT_EQ(total.numbers.size(), 30);
        EXPECT_EQ(insert() & 0xff, SQLITE_BUSY);
    }
    EXPECT_EQ(insert(), SQLITE_OK); // released with the scan
    sqlite3_close_v2(writer);
}

TEST(RecordScan, FilesThatCannotBeRead) {
    TestFolder folder;
    EXPECT_FALSE(store::RecordScan(store::dataFileName).isOpen()); // missing
    QFile garbage(folder.file("pmrx003.edb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, 'x'));
    garbage.close();
    store::RecordScan scan(store::dataFileName, 3);
    EXPECT_FALSE(scan.isOpen());
    EXPECT_FALSE(scan.error().isEmpty());
    Sequence total;
    EXPECT_FALSE(store::scanInto(scan, Sequence{}, total));
    EXPECT_EQ(contents(folder.file("pmrx003.edb")), QByteArray(5000, 'x'));
}

TEST(RecordScan, ReadErrorInOneRangeFailsTheWholeScan) {
    for (int threads : threadCounts) {
        TestFolder folder;
        // Record 14 of 20 (range 2 of 3, range 5 of 7) cannot be read to its end.
        writeFile(numbered(20),
                  [](int i) { return QStringList{i == 13 ? test::overflowingText() : QString()}; });
        const QString path = folder.file("pmrx003.edb");
        ASSERT_TRUE(test::breakOverflowChain(path));
        const QByteArray before = contents(path);

        store::RecordScan scan(store::dataFileName, threads);
        ASSERT_TRUE(scan.isOpen());
        Sequence total;
        total.numbers << "untouched";
        EXPECT_FALSE(store::scanInto(scan, Sequence{}, total)) << threads;
        EXPECT_FALSE(scan.error().isEmpty());
        EXPECT_EQ(total.numbers, QStringList{"untouched"});
        EXPECT_EQ(contents(path), before);
    }
}

TEST(RecordScan, TheFirstValueThatIsNoTextInRecordOrderIsThrown) {
    for (int threads : threadCounts) {
        TestFolder folder;
        writeFile(numbered(21), [](int) { return QStringList{"1", "2", "3"}; });
        const QString path = folder.file("pmrx003.edb");
        // One in the last range, one in the middle: the middle one is met first.
        ASSERT_TRUE(test::setBlob(path, 20, "n3"));
        ASSERT_TRUE(test::setBlob(path, 11, "n2"));

        store::RecordScan scan(store::dataFileName, threads);
        struct Fields {
            void add(const store::ScanRecord& r) {
                for (int p = 1; p <= r.fieldCount(); ++p)
                    r.text(p);
            }
            void merge(const Fields&) {}
        } total;
        try {
            store::scanInto(scan, Fields{}, total);
            ADD_FAILURE() << "no error with " << threads << " threads";
        } catch (const store::FieldTypeError& e) {
            EXPECT_EQ(e.database, store::dataFileName);
            EXPECT_EQ(e.field, "n2") << threads;
        }
    }
}

// --- condition sets -----------------------------------------------------------------------

namespace {

const char32_t codeChoices[] = {U'1', U'2', U'5', U'9', U'U', U'Z', U'u', U'中', U'😀'};

QString randomAnswer(QRandomGenerator& rng) {
    static const QStringList pieces = {"1", "2", "5",  "9",  "U", "Z", "u",
                                       "0", "#", "中", "设", "😀", "乑"};
    QString text;
    const int n = int(rng.bounded(8));
    for (int i = 0; i < n; ++i)
        text += pieces[int(rng.bounded(qsizetype(pieces.size())))];
    return text;
}

// The literal rule, one pass over the file per set: each condition read by field name as
// text, tested in order until one fails.
long long literalCount(const store::ConditionSet& set, const QStringList& names) {
    if (set.empty())
        return 0;
    return store::countMatching([&](const store::RecordView& r) {
        for (const store::FieldCondition& c : set) {
            const bool inside = c.position >= 1 && c.position <= names.size();
            const QString text = inside ? r.field(names[c.position - 1]) : QString();
            if (!text.contains(QString::fromUcs4(&c.code, 1)))
                return false;
        }
        return true;
    });
}

} // namespace

TEST(MatchCounter, OneScanForAllSetsMatchesLiteralCounting) {
    for (quint32 seed : {1u, 2u, 3u, 4u}) {
        TestFolder folder;
        QRandomGenerator rng(seed);
        const int records = int(rng.bounded(40)) + (seed == 1 ? 0 : 1);
        writeFile(numbered(records), [&](int) {
            QStringList answers;
            for (int q = 1; q <= 8; ++q)
                answers << (rng.bounded(4) ? randomAnswer(rng) : QString());
            return answers;
        });
        std::vector<store::ConditionSet> sets(20);
        for (store::ConditionSet& set : sets) {
            const int k = int(rng.bounded(7)); // 0 … 6 conditions
            for (int j = 0; j < k; ++j) // fields "n1" … "n8", now and then none or "编号"
                set.push_back({int(rng.bounded(11)),
                               codeChoices[rng.bounded(qsizetype(std::size(codeChoices)))]});
        }
        sets[0] = {{3, U'1'}, {3, U'2'}}; // the same question twice

        ASSERT_TRUE(store::openDatabase(store::dataFileName));
        store::selectDatabase(store::dataFileName);
        const QStringList names = store::fieldNamesOf(store::dataFileName);
        std::vector<long long> literal;
        for (const store::ConditionSet& set : sets)
            literal.push_back(literalCount(set, names));
        store::closeAllDatabases();

        for (int threads : threadCounts) {
            store::RecordScan scan(store::dataFileName, threads);
            std::vector<long long> counts;
            ASSERT_TRUE(store::countMatches(scan, sets, counts));
            EXPECT_EQ(counts, literal) << "seed " << seed << ", " << threads << " threads";
            EXPECT_EQ(scan.recordsRead(), records);
        }
    }
}

TEST(MatchCounter, ValueThatIsNoTextStopsAsReadingItByNameDoes) {
    TestFolder folder;
    writeFile(numbered(12), [](int i) { return QStringList{i % 2 ? "12" : "3", "5"}; });
    ASSERT_TRUE(test::setBlob(folder.file("pmrx003.edb"), 9, "n2"));
    // n2 is read only where n1 holds "1": record 9 holds "3", so the BLOB is never read.
    const std::vector<store::ConditionSet> missed{{{2, U'1'}, {3, U'5'}}};
    // Here it is read, in record 9, by the second set.
    const std::vector<store::ConditionSet> met{{{2, U'1'}}, {{3, U'5'}, {3, U'9'}, {2, U'1'}}};
    for (int threads : threadCounts) {
        store::RecordScan scan(store::dataFileName, threads);
        std::vector<long long> counts;
        ASSERT_TRUE(store::countMatches(scan, missed, counts));
        EXPECT_EQ(counts, std::vector<long long>{6});
        counts = {42};
        EXPECT_THROW(store::countMatches(scan, met, counts), store::FieldTypeError);
        EXPECT_EQ(counts, std::vector<long long>{42});
    }
}
