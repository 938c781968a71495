// The entry window's decisions: the settings mark, the complete questionnaire number, the
// number box's byte limit.

#include "entry/EntryLogic.h"
#include "entry/GbkLimitValidator.h"
#include "store/Text.h"

#include <gtest/gtest.h>

using namespace tabulon::entry;

// Runs literal texts through the two predicates and the validator, and needs no window or data
// file. Lengths count in GBK bytes, one for an ASCII character and two for a Chinese one, so the
// expected values follow bytes and not characters.
TEST(EntryLogic, SettingsMarkIsTheFirstCharacterAfterLeadingSpaces) {
    struct Case {
        const char* id;
        bool mark;
    };
    const Case cases[] = {
        {"设", true},   {"设##", true}, {"  设#", true}, {"设abc", true}, {"", false},
        {"   ", false}, {"#设", false}, {"0001", false}, {"\t设", false}, {"没", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSettingsMark(QString::fromUtf8(c.id)), c.mark) << c.id;
}

TEST(EntryLogic, NumberIsCompleteAtThePatternsByteLength) {
    ASSERT_TRUE(tabulon::store::gbkAvailable());
    struct Case {
        const char* typed;
        const char* pattern;
        bool complete;
    };
    // The typed text must be exactly as long as the pattern and not empty: 设## is 2+1+1 = 4 bytes,
    // so 0017 completes it while 001 and 00123 do not.
    const Case cases[] = {
        {"001", "设##", false},     {"0017", "设##", true},
        {"00123", "设##", false},   {"1", "设", false},
        {"12", "设", true},         {"王", "设", true},
        {"王1", "设#", true},       {"王", "设#", false},
        {"123456", "设####", true}, {"", "", false},
        {"1", "", false},           {"", "设", false},
        {"1234", "0001", true},     {"1234567", "设#####", false}, // over the box's limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNumberComplete(QString::fromUtf8(c.typed), QString::fromUtf8(c.pattern)),
                  c.complete)
            << c.typed << " / " << c.pattern;
}

TEST(EntryLogic, NumberBoxHoldsAtMostSixGbkBytes) {
    const GbkLimitValidator numberBox(numberBoxBytes);
    auto fits = [&](QString text) {
        // validate takes the position by reference, hence the variable. Anything but Acceptable
        // counts as not fitting, so an Intermediate answer would fail the EXPECT_TRUE lines too.
        int pos = 0;
        return numberBox.validate(text, pos) == QValidator::Acceptable;
    };
    EXPECT_TRUE(fits(QString()));
    EXPECT_TRUE(fits(QStringLiteral("123456")));
    EXPECT_FALSE(fits(QStringLiteral("1234567")));
    EXPECT_TRUE(fits(QStringLiteral("王王王")));
    EXPECT_FALSE(fits(QStringLiteral("王王王1")));
    EXPECT_TRUE(fits(QStringLiteral("1234王")));
    EXPECT_FALSE(fits(QStringLiteral("12345王")));
}
