// The one-scan counter against a literal counter: one scan of the data file per question,
// position and code, reading each field as text and taking its GBK byte at the position. The
// scan runs on 1, 2, 3 and 7 threads.

#include "CalcFixture.h"

#include "store/Questionnaire.h"
#include "store/RecordStoreTesting.h"
#include "store/Text.h"

#include <QRandomGenerator>

#include <cmath>

using namespace tabulon;

namespace {

const char* const codeTexts[store::answerLimit] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                                   "9", "U", "V", "W", "X", "Y", "Z"};

int literalCount(int q, int p, int k) {
    const QString field = QStringLiteral("n%1").arg(q);
    const QString code = QString::fromLatin1(codeTexts[k - 1]);
    return store::countMatching([&](const store::RecordView& r) {
        const QByteArray bytes = store::gbkBytes(r.field(field));
        const QByteArray part = bytes.mid(p - 1, 1);
        return !part.isEmpty() && part == code.toLatin1();
    });
}

// The result table the literal counter gives, built record by record as the passes do.
std::vector<QStringList> literalTable(const test::Flags& flags) {
    store::openDatabase(calc::dataFileName);
    store::selectDatabase(calc::dataFileName);
    int c[61][16][16] = {};
    for (int q = 1; q <= 60; ++q)
        for (int p = 1; p <= store::answerLimit; ++p)
            for (int k = 1; k <= store::answerLimit; ++k)
                c[q][p][k] = literalCount(q, p, k);
    store::closeAllDatabases();

    std::vector<QStringList> table;
    auto record = [&](const QString& label, const int* counts) {
        QStringList values{label};
        double sum = 0;
        for (int k = 1; k <= store::answerLimit; ++k) {
            values << QString::number(counts[k]);
            sum += counts[k];
        }
        if (std::abs(sum) > 1e-7)
            table.push_back(values);
    };
    for (int q = 1; q <= 60; ++q) {
        int totals[16] = {};
        for (int p = 1; p <= store::answerLimit; ++p)
            for (int k = 1; k <= store::answerLimit; ++k)
                totals[k] += c[q][p][k];
        record(QString::number(q), totals);
    }
    bool any = false;
    for (int f : flags)
        any = any || f == 1111;
    if (any)
        table.push_back(test::separator());
    for (int q = 1; q <= 60; ++q)
        if (flags[std::size_t(q - 1)] == 1111)
            for (int p = 1; p <= store::answerLimit; ++p)
                record(QStringLiteral("%1-%2").arg(q).arg(p), c[q][p]);
    return table;
}

QString randomField(QRandomGenerator& rng) {
    static const QStringList pieces = {"1", "2", "5", "9", "U",  "W",  "Z",  "0",  "/", "#",
                                       "A", "I", "u", "z", "设", "乁", "乑", "中", "€", "😀"};
    QString text;
    const int n = int(rng.bounded(20));
    for (int i = 0; i < n; ++i)
        text += pieces[int(rng.bounded(qsizetype(pieces.size())))];
    return text;
}

struct Case {
    quint32 seed;
    int questionnaires; // -1: a random number, 1 … 12
    bool withSettings;
};

// Random answers (or `questionnaires` of them), random modes; the calculation on 1, 2, 3 and 7
// threads gives the literal counter's table every time.
class Differential : public test::CalcTest {
protected:
    void expectLiteralCountsOnEveryThreadCount(const Case& c);
};

} // namespace

void Differential::expectLiteralCountsOnEveryThreadCount(const Case& c) {
    struct ScanThreads {
        ~ScanThreads() { store::testing::setScanThreads(0); }
    } restore;
    QRandomGenerator rng(c.seed);
    std::vector<test::Answers> records;
    const int n = c.questionnaires >= 0 ? c.questionnaires : 1 + int(rng.bounded(12));
    for (int i = 0; i < n; ++i) {
        test::Answers a;
        for (int q = 1; q <= 60; ++q)
            if (rng.bounded(3) != 0)
                a[q] = randomField(rng);
        records.push_back(a);
    }
    writeData(records, c.withSettings);
    test::Flags flags{};
    for (int q = 1; q <= 60; ++q)
        flags[std::size_t(q - 1)] = rng.bounded(4) == 0 ? 1111 : int(rng.bounded(2));
    const std::vector<QStringList> literal = literalTable(flags);

    for (int threads : {1, 2, 3, 7}) {
        store::testing::setScanThreads(threads);
        ASSERT_TRUE(run(flags).written) << c.seed;
        EXPECT_EQ(resultTable(), literal) << "seed " << c.seed << ", " << threads << " threads";
    }
}

TEST_F(Differential, OneScanMatchesLiteralCounting) {
    ASSERT_TRUE(store::gbkAvailable());
    for (const Case& c : {Case{1, -1, true}, Case{2, -1, false}, Case{3, -1, true}})
        expectLiteralCountsOnEveryThreadCount(c);
}

TEST_F(Differential, FilesOfEdgeSizesOnEveryThreadCount) {
    ASSERT_TRUE(store::gbkAvailable());
    for (const Case& c : {
             Case{4, 15, true}, // 16 records: a multiple of 2 but not of 3 or 7
             Case{5, 0, false}, // no record at all
             Case{6, 0, true},  // the settings row alone
             Case{7, 1, false}, // one questionnaire, no settings row
         })
        expectLiteralCountsOnEveryThreadCount(c);
}
