// The answer boxes' decisions without a window: accepted keys, navigation, the content check's
// rules.

#include "entry/AnswerBoxRules.h"
#include "store/Questionnaire.h"

#include <gtest/gtest.h>

#include <set>

using namespace tabulon::entry;

namespace {

// Pairs the answer-box kind with its question number. The other targets below stand for a single
// place each and need no number.
FocusTarget box(int q) {
    return {FocusTarget::AnswerBox, q};
}
// A target with nothing set is the answer for keys that leave the focus where it is.
const FocusTarget none{};
const FocusTarget numberBox{FocusTarget::NumberBox};
const FocusTarget caption{FocusTarget::NumberCaption};

} // namespace

// Builds the accepted set by hand and compares it with isAnswerEntryKey over a wider span of
// codes, so a code too many fails as surely as one too few.
TEST(AnswerKeys, ExactlyTheThirtyFiveCodesAreAccepted) {
    std::set<int> expected = {0x08, 0x0D, 0x10, 0x14, 0x25, 0x26, 0x27, 0x28, 0x2E, 0xBF};
    for (int k = 0x30; k <= 0x39; ++k)
        expected.insert(k);
    for (int k = 0x41; k <= 0x49; ++k)
        expected.insert(k);
    for (int k = 0x55; k <= 0x5A; ++k)
        expected.insert(k);
    // Checks the table itself: ten single codes plus runs of 10, 9 and 6 make 35. A set drops
    // duplicates, so overlapping runs would show here before the sweep starts.
    ASSERT_EQ(expected.size(), 35u);
    // The sweep starts below zero and runs past one byte, so out-of-range codes must be refused
    // too.
    for (int k = -1; k <= 0x1FF; ++k)
        EXPECT_EQ(isAnswerEntryKey(k), expected.count(k) == 1) << "key code 0x" << std::hex << k;
}

TEST(Navigation, TargetsOfTheThreeByTwentyGrid) {
    struct Case {
        int q, key;
        FocusTarget target;
    };
    // The rows sit on the seams. Right from 40 gives 60, while 41 would give 61, which is no
    // question. Left from 21 gives 1, while 20 would give 0.
    const Case cases[] = {
        // Down and "0": the next question, across the columns; nothing from F60.
        {1, vk::down, box(2)},
        {20, vk::down, box(21)},
        {40, vk::digit0, box(41)},
        {58, vk::down, box(59)},
        {59, vk::digit0, box(60)},
        {60, vk::down, none},
        {60, vk::digit0, none},
        // Up: the previous question; from F1 the number box.
        {1, vk::up, numberBox},
        {2, vk::up, box(1)},
        {21, vk::up, box(20)},
        {41, vk::up, box(40)},
        {60, vk::up, box(59)},
        // Right: twenty on, columns 1 and 2 only.
        {1, vk::right, box(21)},
        {20, vk::right, box(40)},
        {40, vk::right, box(60)},
        {41, vk::right, none},
        {60, vk::right, none},
        // Left: twenty back, columns 2 and 3 only.
        {20, vk::left, none},
        {1, vk::left, none},
        {21, vk::left, box(1)},
        {60, vk::left, box(40)},
        // Other keys never navigate.
        {5, 0x31, none},
        {5, vk::enter, none},
        {5, 0x60, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(navigationTarget(c.q, c.key), c.target) << "q " << c.q << " key " << c.key;
}

// Unlike Down, which goes nowhere from question 60, a full last box still has a target.
TEST(Navigation, FullBoxHandsOnToTheNextQuestionAndF60ToTheCaption) {
    for (int q = 1; q < 60; ++q)
        EXPECT_EQ(advanceTarget(q), box(q + 1));
    EXPECT_EQ(advanceTarget(60), caption);
}

// The length counts bytes, not characters. For question 2 alone the focus variant leaves out
// spaces: " E # " has five characters and counts 2, while three spaces count 0 there but 3 in
// question 3.
TEST(QuestionSetting, LengthsAndTheSpacesOfF2) {
    EXPECT_EQ(questionSettingLength(""), 0);
    EXPECT_EQ(questionSettingLength("E##"), 3);
    EXPECT_EQ(questionSettingLength("O##############"), 15);
    EXPECT_EQ(questionSettingLength("设"), 2); // counted in GBK bytes
    EXPECT_EQ(focusQuestionSettingLength(2, "   "), 0);
    EXPECT_EQ(focusQuestionSettingLength(2, " E # "), 2);
    EXPECT_EQ(focusQuestionSettingLength(3, "   "), 3);
    EXPECT_EQ(focusQuestionSettingLength(1, "E#"), 2);
}

// The letter's place in the alphabet is the number of answers, so A gives "1" and O gives "15".
// The string holds fifteen letters, so answerLimit must not exceed that.
TEST(HighestAnswer, ByAnswerCountLetterEitherCase) {
    const char* letters = "ABCDEFGHIJKLMNO";
    for (int i = 0; i < tabulon::store::answerLimit; ++i) {
        const QString upper(QChar(letters[i]));
        EXPECT_EQ(highestAnswerFor(upper), QString::number(i + 1));
        EXPECT_EQ(highestAnswerFor(upper.toLower()), QString::number(i + 1));
    }
    // P is the first letter past the range, and "AB" shows that a longer text is not cut to its
    // first letter. These give no value at all, which differs from "0".
    for (const char* other : {"", "P", "p", "#", "1", "Z", "设", "AB"})
        EXPECT_FALSE(highestAnswerFor(QString::fromUtf8(other))) << other;
}

// U to Z stand for 10 to 15 in either case, and other text comes back unchanged.
TEST(RangeCheck, AnswerNumbersAgainstTheHighestAnswer) {
    EXPECT_EQ(answerNumberText("U"), "10");
    EXPECT_EQ(answerNumberText("z"), "15");
    EXPECT_EQ(answerNumberText("x"), "13");
    EXPECT_EQ(answerNumberText("7"), "7");
    EXPECT_EQ(answerNumberText("a"), "a"); // a letter A … I counts 0 until it is rewritten
    EXPECT_EQ(answerNumberText("T"), "T");

    struct Case {
        const char* number;
        const char* highest;
        bool exceeds;
    };
    // The comparison is numeric: "10" exceeds "9", though it sorts before it as text. An empty
    // highest answer counts as 0, so "1" exceeds it and "0" does not. Text that is no number
    // counts as 0 too.
    const Case cases[] = {
        {"4", "3", true},    {"3", "3", false}, {"2", "3", false}, {"10", "9", true},
        {"15", "15", false}, {"1", "", true},   {"0", "", false},  {"a", "1", false},
        {"/", "", false},    {"设", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exceedsHighest(QString::fromUtf8(c.number), c.highest), c.exceeds)
            << c.number << " vs " << c.highest;
}

// The first argument is the text's length, the second the setting's. Equal lengths mean full
// except at 0 and 0, so an empty box without settings does not advance.
TEST(Advance, FullAtTheQuestionSettingLengthOrAtFifteen) {
    EXPECT_TRUE(boxIsFull(1, 1));
    EXPECT_TRUE(boxIsFull(3, 3));
    EXPECT_TRUE(boxIsFull(14, 14));
    EXPECT_TRUE(boxIsFull(15, 15));
    EXPECT_TRUE(boxIsFull(15, 0));
    EXPECT_TRUE(boxIsFull(15, 3));
    EXPECT_FALSE(boxIsFull(0, 0));
    EXPECT_FALSE(boxIsFull(4, 3)); // longer than allowed: neither advance nor warning
    EXPECT_FALSE(boxIsFull(2, 3));
    EXPECT_FALSE(boxIsFull(1, 0));
}

TEST(Forms, StoredAndLetterForms) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* letters;
    };
    const Case cases[] = {
        {"1c5", "135", "ACE"},
        {"aA", "11", "AA"},
        {"ABCDEFGHI", "123456789", "ABCDEFGHI"},
        {"abcdefghi", "123456789", "ABCDEFGHI"},
        {"uvwxyz", "UVWXYZ", "UVWXYZ"},
        {"UVWXYZ", "UVWXYZ", "UVWXYZ"},
        {"wC", "W3", "WC"},
        {"0/jJt?", "0/jJt?", "0/jJt?"},
        {"设1", "设1", "设A"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString stored = storedForm(QString::fromUtf8(c.typed));
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.typed;
        // The box writes the stored form back into itself, which runs the check again, so a second
        // conversion must change nothing.
        EXPECT_EQ(storedForm(stored), stored) << "stored form is stable: " << c.typed;
        EXPECT_EQ(letterForm(stored), QString::fromUtf8(c.letters)) << c.typed;
    }
}

// Positions count from 1, and -1 means no repeat. In "1211" the last 1 also stands at 1 and 3, and
// the nearer one, 3, is reported. Case is ignored, so "jJ" is a repeat.
TEST(Duplicates, NearestEarlierOccurrenceOfTheLastCharacter) {
    struct Case {
        const char* text;
        int position;
    };
    const Case cases[] = {
        {"", -1},  {"1", -1}, {"11", 1},  {"121", 1},   {"1211", 3}, {"123", -1},
        {"jJ", 1}, {"Jj", 1}, {"UVU", 1}, {"设1设", 1}, {"设", -1},  {"12345678", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(duplicatePositionOf(QString::fromUtf8(c.text)), c.position) << c.text;
}

TEST(Characters, WholeCharactersAtBothEnds) {
    // This character takes two UTF-16 units in a QString, so taking a single unit from either end
    // would return half of it.
    const QString astral = QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(lastCharacter("12"), "2");
    EXPECT_EQ(firstCharacter("E##"), "E");
    EXPECT_EQ(lastCharacter(""), "");
    EXPECT_EQ(firstCharacter(""), "");
    EXPECT_EQ(lastCharacter("1" + astral), astral);
    EXPECT_EQ(firstCharacter(astral + "1"), astral);
    EXPECT_EQ(duplicatePositionOf(astral + "1" + astral), 1);
}
