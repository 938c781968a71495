// The progress board: pass one's states, pass two's write groups and the lines a whole
// calculation writes.

#include "CalcFixture.h"

#include "calc/ProgressSchedule.h"
#include "store/Questionnaire.h"
#include "store/RecordStoreTesting.h"

#include <QThread>

using namespace tabulon;

namespace {

// What the board shows after replaying pass one's writes up to (q, p).
QString boardAfter(int question, int position) {
    // The board shows just the last line written, and a position that writes nothing leaves the
    // earlier line standing. The replay therefore has to start at question 1 even for a late
    // point.
    QString shown = calc::calculatingText();
    for (int q = 1; q <= 60; ++q)
        for (int p = 1; p <= store::answerLimit; ++p) {
            for (const QString& l : calc::passOneWrites(q, p))
                shown = l;
            if (q == question && p == position)
                return shown;
        }
    return shown;
}

// The lines of all 60 × 15 positions in order, which the whole-run tests below expect between the
// head lines and whatever follows pass one.
QStringList passOneLog() {
    QStringList log;
    for (int q = 1; q <= 60; ++q)
        for (int p = 1; p <= store::answerLimit; ++p)
            log << calc::passOneWrites(q, p);
    return log;
}

class Progress : public test::CalcTest {};

} // namespace

TEST(ProgressSchedule, PassOneStates) {
    const QString blank;
    // Each point is checked twice, once by asking passOneState directly and once by replaying the
    // writes, so the two descriptions of the schedule cannot drift apart.
    const struct {
        int q, p;
        const char* shows;
    } points[] = {
        {1, 1, "运算一..."},
        {1, 3, ""},
        {1, 4, "在计算中,"},
        {2, 1, "运算一5%..."},
        {4, 1, "运算一5%..."},
        {4, 3, "运算一10%..."},
        {10, 10, "运算一20%..."},
        {14, 13, ""},
        {19, 8, "运算一35%..."},
        {20, 1, "运算一..."},
        {30, 8, "运算一..."},
        {30, 9, ""},
        {35, 14, "运算一60%..."},
        {40, 15, ""},
        {43, 12, "运算一75%..."},
        {57, 15, "运算一95%..."},
        {58, 3, "运算一..."},
        {59, 15, ""},
        {60, 14, ""},
        {60, 15, "运算一100%..."},
    };
    for (const auto& pt : points) {
        EXPECT_EQ(calc::passOneState(pt.q, pt.p), QString::fromUtf8(pt.shows))
            << pt.q << "," << pt.p;
        EXPECT_EQ(boardAfter(pt.q, pt.p), QString::fromUtf8(pt.shows)) << pt.q << "," << pt.p;
    }
    // The blanks between the counts of "9" and "U": the board goes blank within the position.
    EXPECT_EQ(calc::passOneWrites(9, 9), QStringList{blank});
    // Three lines for one position: the first blank belongs to the gap within it, the other blank
    // and the text form the usual pair. The replay ends on the text, as the point (19, 8) above
    // expects.
    EXPECT_EQ(calc::passOneWrites(19, 8), (QStringList{blank, blank, "运算一35%..."}));
    // A text is always shown as an empty line and then the text.
    EXPECT_EQ(calc::passOneWrites(60, 15), (QStringList{blank, "运算一100%..."}));
}

TEST(ProgressSchedule, PassTwoGroups) {
    // Each question has exactly one "运算二.进行中.." group, after 11, 12 or 13, and no group
    // after positions 10, 14 or 15.
    for (int q = 1; q <= 60; ++q) {
        int inProgress = 0, working = 0;
        for (int p = 1; p <= store::answerLimit; ++p) {
            const calc::PassTwoWrite w = calc::passTwoWrite(q, p);
            if (w == calc::PassTwoWrite::InProgress) {
                ++inProgress;
                EXPECT_TRUE(p >= 11 && p <= 13) << q;
            }
            working += w == calc::PassTwoWrite::Working;
            // From position 10 on, only the one in-progress group may appear, so the working
            // groups counted here all fall within positions 1 to 9.
            if (p >= 10 && w != calc::PassTwoWrite::InProgress) {
                EXPECT_EQ(w, calc::PassTwoWrite::None) << q << "," << p;
            }
        }
        EXPECT_EQ(inProgress, 1) << q;
        EXPECT_GE(working, 2) << q;
    }
    EXPECT_EQ(calc::passTwoWrite(60, 11), calc::PassTwoWrite::InProgress);
    EXPECT_EQ(calc::passTwoWrite(21, 11), calc::PassTwoWrite::InProgress);
    EXPECT_EQ(calc::passTwoWrite(8, 13), calc::PassTwoWrite::InProgress);
}

// Compares the full log, so a missing, extra or swapped line in either pass fails.
TEST_F(Progress, WholeCalculationWritesTheScheduleInOrder) {
    writeData({{{7, "1"}}, {{7, "27"}}});
    ASSERT_TRUE(run(test::flagsFor({7})).written);

    QStringList expected = calc::headLines();
    expected << passOneLog();
    // Question 7 in the second mode: its groups after every position, records or not.
    const QString e;
    const QString w2 = QStringLiteral("运算二...");
    // The answers "1" and "27" have codes at positions 1 and 2 only, yet the text appears four
    // times: the lines follow the positions and not the records written.
    expected << QStringList{e, e,  w2, e, e,  w2, e,
                            e, w2, e,  e, w2, e,  QStringLiteral("运算二.进行中..")};
    expected << calc::finishedText();
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{e, QStringLiteral("请稍等 ......")}));
}

TEST_F(Progress, PassOneIsTheSameWhateverTheModesAndTheFileSize) {
    // 2000 questionnaires here and none in the second half must give the same pass one lines.
    std::vector<test::Answers> many(2000, {{1, "12"}});
    writeData(many);
    ASSERT_TRUE(run().written);
    QStringList expected = calc::headLines();
    expected << passOneLog() << calc::finishedText();
    EXPECT_EQ(lines, expected);

    writeData({});
    ASSERT_TRUE(run(test::flagsFor({1})).written);
    // The closing line is left out of the comparison because question 1's second-mode lines now
    // stand before it.
    EXPECT_EQ(lines.mid(0, expected.size() - 1), expected.mid(0, expected.size() - 1));
}

TEST_F(Progress, PassOneIsWrittenInOrderOnTheCallingThreadWhateverTheThreads) {
    // The destructor puts the thread count back to 0 even when an ASSERT leaves the test early.
    struct ScanThreads {
        ~ScanThreads() { store::testing::setScanThreads(0); }
    } restore;
    writeData(std::vector<test::Answers>(3000, {{1, "12"}, {60, "Z"}}));
    QStringList expected = calc::headLines();
    expected << passOneLog() << calc::finishedText();
    for (int threads : {1, 3, 7}) {
        store::testing::setScanThreads(threads);
        QStringList written;
        bool elsewhere = false;
        QThread* const caller = QThread::currentThread();
        // Calls calculateSummary directly instead of run(), so the callback can look at its
        // thread. Once set, elsewhere stays true, so a single line from a worker thread is enough
        // to fail.
        ASSERT_TRUE(calc::calculateSummary(store::dataFileName, {}, [&](const QString& line) {
                        elsewhere = elsewhere || QThread::currentThread() != caller;
                        written << line;
                    }).written);
        EXPECT_EQ(written, expected) << threads;
        EXPECT_FALSE(elsewhere) << threads;
    }
}
