// The result table a calculation leaves over small data files.

#include "CalcFixture.h"

#include "calc/PositionCounter.h"
#include "store/Questionnaire.h"

using namespace tabulon;
using test::counts;
using test::flagsFor;
using test::row;
using test::separator;

namespace {

class Counting : public test::CalcTest {};

} // namespace

TEST_F(Counting, FirstPassOverMixedFields) {
    writeData({
        {{1, "135"}, {2, "11"}, {5, "12"}},
        {},                         // a blank questionnaire
        {{1, "1/3"}, {5, "21"}},    // "/" holds a position without a code
        {{2, "0AIuz#"}, {4, "1"}},  // no codes at all in n2
        {{7, "1234567890UVWXY9Z"}}, // "9" and "Z" beyond position 15
        {{60, "乁"}, {59, "设W"}},  // GBK 0x81 'U': the second byte counts; "设" takes two
        {{3, "u"}},                 // lower case counts nothing, so question 3 has no record
    });
    const calc::SummaryOutcome outcome = run();
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(outcome.questionnaireCount, 7);
    const std::vector<QStringList> expected = {
        counts("1", {{1, 2}, {3, 2}, {5, 1}}),
        counts("2", {{1, 2}}),
        counts("4", {{1, 1}}),
        counts("5", {{1, 2}, {2, 2}}),
        counts("7", {{1, 1},
                     {2, 1},
                     {3, 1},
                     {4, 1},
                     {5, 1},
                     {6, 1},
                     {7, 1},
                     {8, 1},
                     {9, 1},
                     {10, 1},
                     {11, 1},
                     {12, 1},
                     {13, 1},
                     {14, 1}}),
        counts("59", {{12, 1}}),
        counts("60", {{10, 1}}),
    };
    EXPECT_EQ(resultTable(), expected);
    // Question 60's totals are left as pass one leaves them.
    for (int k = 1; k <= store::answerLimit; ++k)
        EXPECT_EQ(outcome.lastTotals[std::size_t(k - 1)], k == 10 ? 1 : 0);
}

TEST_F(Counting, SecondModeQuestionsAndRebuildWithoutThem) {
    writeData({
        {{5, "12"}, {9, "3U1"}, {60, "1"}},
        {{5, "21"}, {9, "U"}, {60, "#####Z"}},
        {{12, "4"}},
    });
    ASSERT_TRUE(run(flagsFor({5, 9, 10, 60})).written);
    const std::vector<QStringList> withModes = {
        counts("5", {{1, 2}, {2, 2}}), counts("9", {{1, 1}, {3, 1}, {10, 2}}),
        counts("12", {{4, 1}}), counts("60", {{1, 1}, {15, 1}}), separator(),
        counts("5-1", {{1, 1}, {2, 1}}), counts("5-2", {{1, 1}, {2, 1}}),
        counts("9-1", {{3, 1}, {10, 1}}), counts("9-2", {{10, 1}}), counts("9-3", {{1, 1}}),
        // question 10 has no code: no records of its own
        counts("60-1", {{1, 1}}),
        counts("60-6", {{15, 1}}), // positions 2 … 5 hold no code and have no record
    };
    EXPECT_EQ(resultTable(), withModes);

    // Switched off again (a flag must be exactly 1111): the table is rebuilt from empty.
    test::Flags off{};
    off[4] = 1;
    off[8] = 1110;
    ASSERT_TRUE(run(off).written);
    EXPECT_EQ(resultTable(), std::vector<QStringList>(withModes.begin(), withModes.begin() + 4));
}

TEST_F(Counting, FilesWithoutCountedCodes) {
    // No record at all: -1 questionnaires, an empty table, even after an earlier result.
    writeData({{{1, "1"}}});
    ASSERT_TRUE(run().written);
    ASSERT_EQ(resultTable().size(), 1u);
    {
        ASSERT_TRUE(store::openDatabase(calc::dataFileName));
        store::selectDatabase(calc::dataFileName);
        ASSERT_TRUE(store::removeAllRecords());
        store::closeAllDatabases();
    }
    calc::SummaryOutcome outcome = run();
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.questionnaireCount, -1);
    EXPECT_TRUE(resultTable().empty());
    EXPECT_EQ(keptCount(), -1);

    // The settings row alone: 0 questionnaires; a question in the second mode leaves the
    // separator alone.
    writeData({});
    outcome = run(flagsFor({60}));
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.questionnaireCount, 0);
    EXPECT_EQ(resultTable(), std::vector<QStringList>{separator()});
    EXPECT_EQ(keptCount(), 0);

    // The count goes with the records it was taken for.
    writeData({{{1, "1"}}, {{1, "2"}}, {}});
    EXPECT_EQ(run().questionnaireCount, 3);
    EXPECT_EQ(keptCount(), 3);
}

TEST_F(Counting, LargeCountsAndLabels) {
    std::vector<test::Answers> records(12, {{60, "ZZZZZZZZZZZZZZZ"}});
    writeData(records);
    ASSERT_TRUE(run(flagsFor({60})).written);
    const std::vector<QStringList> table = resultTable();
    ASSERT_EQ(table.size(), 17u);
    EXPECT_EQ(table[0], counts("60", {{15, 180}}));
    EXPECT_EQ(table[16], counts("60-15", {{15, 12}}));
    EXPECT_EQ(table[11][0], QStringLiteral("60-10"));
}

TEST_F(Counting, CounterAddsPositionsIntoTotals) {
    calc::PositionCounter c;
    c.addField(3, "3U1");
    c.addField(3, "11");
    c.addField(3, "");
    EXPECT_EQ(c.count(3, 1, 3), 1);
    EXPECT_EQ(c.count(3, 2, 10), 1);
    EXPECT_EQ(c.count(3, 3, 1), 1);
    EXPECT_EQ(c.count(3, 1, 1), 1);
    EXPECT_EQ(c.count(3, 2, 1), 1);
    EXPECT_EQ(c.total(3, 1), 3);
    EXPECT_EQ(c.total(3, 10), 1);
    EXPECT_EQ(c.total(4, 1), 0);
}
