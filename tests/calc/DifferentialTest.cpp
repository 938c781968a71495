// The one-scan counter against a literal counter: one scan of the data file per question,
// position and code, reading each field as text and taking its GBK byte at the position.

#include "CalcFixture.h"

#include "store/Questionnaire.h"
#include "store/Text.h"

#include <QRandomGenerator>

#include <cmath>

using namespace tabulon;

namespace {

// Indexed by k - 1 and spelled out here, not taken from calc::codeText, so the reference shares no
// code rule with the counter under test.
const char* const codeTexts[store::answerLimit] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                                   "9", "U", "V", "W", "X", "Y", "Z"};

// Needs the data file open and selected. q, p and k all start at 1, and literalTable makes 60 × 15
// × 15 = 13500 of these scans.
int literalCount(int q, int p, int k) {
    const QString field = QStringLiteral("n%1").arg(q);
    const QString code = QString::fromLatin1(codeTexts[k - 1]);
    return store::countMatching([&](const store::RecordView& r) {
        // The field is converted before the position is taken because positions are bytes: in "设W"
        // the W stands at position 3.
        const QByteArray bytes = store::gbkBytes(r.field(field));
        const QByteArray part = bytes.mid(p - 1, 1);
        return !part.isEmpty() && part == code.toLatin1();
    });
}

// The result table the literal counter gives, built record by record as the passes do.
std::vector<QStringList> literalTable(const test::Flags& flags) {
    store::openDatabase(calc::dataFileName);
    store::selectDatabase(calc::dataFileName);
    // Indexes run from 1 as in the rules, so slot 0 of each dimension stays unused.
    int c[61][16][16] = {};
    for (int q = 1; q <= 60; ++q)
        for (int p = 1; p <= store::answerLimit; ++p)
            for (int k = 1; k <= store::answerLimit; ++k)
                c[q][p][k] = literalCount(q, p, k);
    store::closeAllDatabases();

    std::vector<QStringList> table;
    // A record with only zero counts is dropped. Slot 0 of the counts passed in is skipped.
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
        // Totals add up occurrences, not questionnaires: one answer "11" adds 1 at position 1 and
        // 1 at position 2, so code 1 gets 2.
        int totals[16] = {};
        for (int p = 1; p <= store::answerLimit; ++p)
            for (int k = 1; k <= store::answerLimit; ++k)
                totals[k] += c[q][p][k];
        record(QString::number(q), totals);
    }
    // The separator depends on the flags alone and appears even when no flagged question has a
    // code.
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

// Up to 19 pieces, some of two bytes, so many fields run past the 15 bytes counted and a character
// can straddle the limit.
QString randomField(QRandomGenerator& rng) {
    static const QStringList pieces = {"1", "2", "5", "9", "U",  "W",  "Z",  "0",  "/", "#",
                                       "A", "I", "u", "z", "设", "乁", "乑", "中", "€", "😀"};
    QString text;
    const int n = int(rng.bounded(20));
    for (int i = 0; i < n; ++i)
        text += pieces[int(rng.bounded(qsizetype(pieces.size())))];
    return text;
}

class Differential : public test::CalcTest {};

} // namespace

TEST_F(Differential, OneScanMatchesLiteralCounting) {
    ASSERT_TRUE(store::gbkAvailable());
    // Fixed seeds make a failing round repeatable. Seed 2 writes its file without the settings
    // row.
    for (quint32 seed : {1u, 2u, 3u}) {
        QRandomGenerator rng(seed);
        std::vector<test::Answers> records;
        const int n = 1 + int(rng.bounded(12));
        for (int i = 0; i < n; ++i) {
            test::Answers a;
            // About one question in three gets no answer at all.
            for (int q = 1; q <= 60; ++q)
                if (rng.bounded(3) != 0)
                    a[q] = randomField(rng);
            records.push_back(a);
        }
        writeData(records, seed != 2);
        test::Flags flags{};
        // Questions not in the second mode get 0 or 1, so a test for "not zero" instead of 1111
        // would add records and fail.
        for (int q = 1; q <= 60; ++q)
            flags[std::size_t(q - 1)] = rng.bounded(4) == 0 ? 1111 : int(rng.bounded(2));

        ASSERT_TRUE(run(flags).written) << seed;
        EXPECT_EQ(resultTable(), literalTable(flags)) << "seed " << seed;
    }
}
