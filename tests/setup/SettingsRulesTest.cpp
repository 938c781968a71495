// The settings-row coding and the checks before a store, without windows or files.

#include "setup/SettingsRules.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tabulon::setup;

namespace {

const QString none = QStringLiteral("<none>");
QString shown(const std::optional<QString>& value) {
    return value ? *value : none;
}
QString hashes(int n) {
    return QString(n, u'#');
}

} // namespace

TEST(BoxTextCoding, AnswerCountAndMaxChoiceTexts) {
    struct Case {
        const char* text;
        QString letter;
        QString mask;
    };
    const Case cases[] = {
        {"1", "A", ""},
        {"2", "B", "#"},
        {"5", "E", hashes(4)},
        {"9", "I", hashes(8)},
        {"10", "J", hashes(9)},
        {"12", "L", hashes(11)},
        {"15", "O", hashes(14)},
        // Only the exact texts "1" … "15" are taken.
        {"", none, none},
        {"0", none, none},
        {"00", none, none},
        {"01", none, none},
        {"05", none, none},
        {"16", none, none},
        {"99", none, none},
        {" 5", none, none},
        {"5 ", none, none},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(shown(answerLetterFor(text)), c.letter) << c.text;
        EXPECT_EQ(shown(choiceMaskFor(text)), c.mask) << c.text;
    }
}

TEST(BoxTextCoding, DigitCountTexts) {
    using K = IdDigitsOutcome::Kind;
    struct Case {
        const char* text;
        K kind;
        const char* pattern;
    };
    const Case cases[] = {
        {"", K::TooFew, ""},
        {"0", K::TooFew, ""},
        {"1", K::TooFew, ""},
        {"00", K::TooFew, ""},
        {"01", K::TooFew, ""},
        {"1.9999", K::TooFew, ""},
        {"2", K::Pattern, "设"},
        {"3", K::Pattern, "设#"},
        {"6", K::Pattern, "设####"},
        {"7", K::Pattern, "设#####"},
        {"9", K::Pattern, "设#######"},
        // Within 1e-7 of 2 is not below 2; no exact match, so nothing is taken.
        {"1.99999999", K::Ignored, ""},
        {"02", K::Ignored, ""},
        {"05", K::Ignored, ""},
        {"10", K::Ignored, ""},
        {"12", K::Ignored, ""},
        {"99", K::Ignored, ""},
    };
    for (const Case& c : cases) {
        const IdDigitsOutcome outcome = idDigitsOutcome(QString::fromUtf8(c.text));
        EXPECT_EQ(outcome.kind, c.kind) << c.text;
        EXPECT_EQ(outcome.pattern, QString::fromUtf8(c.pattern)) << c.text;
        EXPECT_EQ(idPatternFor(QString::fromUtf8(c.text)).has_value(), c.kind == K::Pattern)
            << c.text;
    }
}

namespace {

struct Fill {
    char box; // 'i' (编号), 'y' or 'k'
    int question;
    const char* text;
};

BoxTexts boxesWith(std::initializer_list<Fill> fills) {
    BoxTexts boxes;
    for (const Fill& f : fills) {
        const QString text = QString::fromUtf8(f.text);
        if (f.box == 'i')
            boxes.id = text;
        else if (f.box == 'y')
            boxes.answerCounts[f.question] = text;
        else
            boxes.maxChoices[f.question] = text;
    }
    return boxes;
}

} // namespace

TEST(CheckSettingBoxes, FirstFailureInCheckOrder) {
    struct Case {
        const char* what;
        BoxTexts boxes;
        std::optional<Message> expected;
    };
    const std::vector<Case> cases = {
        {"all empty", boxesWith({}), std::nullopt},
        {"digits 6 passes", boxesWith({{'i', 0, "6"}}), std::nullopt},
        {"digits 7 before everything else",
         boxesWith({{'i', 0, "7"}, {'y', 1, "16"}, {'k', 2, "9"}}), messages::tooManyDigits},
        {"digits within 1e-7 of 6", boxesWith({{'i', 0, "6.00000005"}}), std::nullopt},
        {"digits beyond 1e-7 of 6", boxesWith({{'i', 0, "6.000001"}}), messages::tooManyDigits},
        {"digits below 2 are not refused here", boxesWith({{'i', 0, "1"}}), std::nullopt},
        {"15 passes", boxesWith({{'y', 7, "15"}, {'k', 7, "15"}}), std::nullopt},
        {"y1 16 with k1 20", boxesWith({{'y', 1, "16"}, {'k', 1, "20"}}), messages::countOverLimit},
        {"k60 99", boxesWith({{'y', 60, "15"}, {'k', 60, "99"}}), messages::countOverLimit},
        // The limit checks of every block come before any comparison of the two boxes.
        {"k1 over y1, y60 16", boxesWith({{'k', 1, "3"}, {'y', 60, "16"}}),
         messages::countOverLimit},
        {"k5 3 with y5 empty", boxesWith({{'k', 5, "3"}}), messages::choicesOverAnswers},
        {"k5 3 with y5 3", boxesWith({{'y', 5, "3"}, {'k', 5, "3"}}), std::nullopt},
        {"k5 4 with y5 3", boxesWith({{'y', 5, "3"}, {'k', 5, "4"}}), messages::choicesOverAnswers},
        {"y above k is fine", boxesWith({{'y', 5, "9"}, {'k', 5, "1"}}), std::nullopt},
        {"05 is tested by its number", boxesWith({{'y', 5, "05"}, {'k', 5, "5"}}), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Message> failure = checkSettingBoxes(c.boxes);
        ASSERT_EQ(failure.has_value(), c.expected.has_value()) << c.what;
        if (failure) {
            EXPECT_EQ(*failure, *c.expected) << c.what;
        }
    }
}

TEST(SettingsRowCoding, FirstTimeRowJoinsLetterAndMask) {
    SettingValues values;
    values.idPattern = QStringLiteral("设##");
    values.answerLetters[1] = "E";
    values.choiceMasks[1] = "##";
    values.answerLetters[2] = "A"; // one allowed choice: the letter alone
    values.choiceMasks[3] = "#";   // a mask without a letter is kept as it stands
    values.answerLetters[60] = "O";
    values.choiceMasks[60] = hashes(14);

    const QStringList row = settingsRow(values);
    ASSERT_EQ(row.size(), 61);
    EXPECT_EQ(row[0], QStringLiteral("设##"));
    EXPECT_EQ(row[1], "E##");
    EXPECT_EQ(row[2], "A");
    EXPECT_EQ(row[3], "#");
    EXPECT_EQ(row[60], "O" + hashes(14));
    for (int q = 4; q < 60; ++q)
        EXPECT_EQ(row[q], "") << q;

    const QStringList empty = settingsRow(SettingValues{});
    EXPECT_EQ(empty, QStringList(61, QString()));
}

TEST(SettingsRowCoding, ModificationWritesOnlyFilledBoxes) {
    SettingValues values;
    values.idPattern = QStringLiteral("设##");
    values.answerLetters[3] = "E";
    values.choiceMasks[3] = "##";
    values.choiceMasks[4] = "###"; // k4 alone decides nothing
    values.answerLetters[5] = "B";

    BoxTexts boxes = boxesWith({{'y', 3, "5"}, {'k', 3, "3"}, {'k', 4, "4"}, {'y', 9, "0"}});
    auto fields = modifiedFields(values, boxes);
    ASSERT_EQ(fields.size(), 61u);
    EXPECT_FALSE(fields[0].has_value()); // 编号 box empty
    EXPECT_EQ(fields[3], QStringLiteral("E##"));
    EXPECT_FALSE(fields[4].has_value());
    EXPECT_FALSE(fields[5].has_value()); // a letter without a filled y5 is not written
    EXPECT_EQ(fields[9], QString());     // any text counts as filled, also one taken as 0
    int written = 0;
    for (const auto& f : fields)
        written += f.has_value();
    EXPECT_EQ(written, 2);

    boxes.id = "4";
    fields = modifiedFields(values, boxes);
    EXPECT_EQ(fields[0], QStringLiteral("设##"));
}

TEST(SettingsRowCoding, AcceptedBoxTextsOverrideTheValues) {
    SettingValues values;
    values.idPattern = QStringLiteral("设");
    values.answerLetters[1] = "C";
    values.choiceMasks[1] = "#";
    values.answerLetters[2] = "D";
    values.choiceMasks[7] = "##";

    const BoxTexts boxes = boxesWith({{'i', 0, "5"},
                                      {'y', 1, "15"},
                                      {'k', 1, "1"},
                                      {'y', 2, "05"}, // refused by its box: value kept
                                      {'y', 3, "4"},
                                      {'k', 3, "16"}, // refused: the empty mask stays
                                      {'k', 7, ""}}); // empty box: value kept
    const SettingValues result = withAcceptedBoxTexts(values, boxes);
    EXPECT_EQ(result.idPattern, QStringLiteral("设###"));
    EXPECT_EQ(result.answerLetters[1], "O");
    EXPECT_EQ(result.choiceMasks[1], "");
    EXPECT_EQ(result.answerLetters[2], "D");
    EXPECT_EQ(result.answerLetters[3], "D");
    EXPECT_EQ(result.choiceMasks[3], "");
    EXPECT_EQ(result.choiceMasks[7], "##");

    // A digits text below 2 or beyond the patterns keeps the pattern.
    EXPECT_EQ(withAcceptedBoxTexts(values, boxesWith({{'i', 0, "1"}})).idPattern,
              QStringLiteral("设"));
    EXPECT_EQ(withAcceptedBoxTexts(values, boxesWith({{'i', 0, "12"}})).idPattern,
              QStringLiteral("设"));
}
