// The entry window's decisions: the settings mark, the complete questionnaire number, the
// number box's byte limit.

#include "entry/EntryRules.h"
#include "entry/GbkLimitValidator.h"
#include "store/Text.h"

#include <gtest/gtest.h>

using namespace tabulon::entry;

// Checks the mark and length rules on literal texts, then passes before-and-after texts to
// limitEdit, which yields the text to keep or nothing and sets the cursor position. Sizes count in
// GBK bytes, two for a Chinese character and one for an ASCII one, while cursor positions count
// characters.
TEST(EntryRules, SettingsMarkIsTheFirstCharacterAfterLeadingSpaces) {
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

TEST(EntryRules, NumberIsCompleteAtThePatternsByteLength) {
    // The byte counts below rest on GBK, so the test stops here when that encoding is not
    // available.
    ASSERT_TRUE(tabulon::store::gbkAvailable());
    struct Case {
        const char* typed;
        const char* pattern;
        bool complete;
    };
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

TEST(EntryRules, NumberBoxHoldsAtMostSixGbkBytes) {
    // The last character of the text is the one typed.
    auto fits = [&](const QString& text) {
        int pos = int(text.size());
        // The old text is the new one less its last character; an empty text has none to drop and
        // stands for no change. A refusal holds no text and so never equals the input.
        return limitEdit(text.isEmpty() ? text : text.chopped(1), text, numberBoxBytes, pos) ==
               text;
    };
    EXPECT_TRUE(fits(QString()));
    EXPECT_TRUE(fits(QStringLiteral("123456")));
    EXPECT_FALSE(fits(QStringLiteral("1234567")));
    EXPECT_TRUE(fits(QStringLiteral("王王王")));
    EXPECT_FALSE(fits(QStringLiteral("王王王1")));
    EXPECT_TRUE(fits(QStringLiteral("1234王")));
    EXPECT_FALSE(fits(QStringLiteral("12345王")));
}

TEST(EntryRules, PasteIsCutAtTheLastWholeCharacterThatFits) {
    struct Case {
        const char* before;
        const char* after; // the text with the paste in it
        int limit;
        const char* kept; // nullptr: refused
        int pos;
    };
    // In 1王王王2 with limit 5 the old 1 and 2 take two bytes, which leaves three: one 王 fits and the
    // cursor lands behind it, at 2. In the last row the paste replaces 234, so 14 bytes are free
    // and take seven 王.
    const Case cases[] = {
        {"", "1234567", 6, "123456", 6},
        {"12", "12王王王", 6, "12王王", 4},
        {"12", "12王王王", 5, "12王", 3}, // half a character never stays
        {"12", "1王王王2", 5, "1王2", 2}, // pasted between: the old text stays whole
        {"123456", "123456王", 6, nullptr, 0},
        {"12345", "12345王", 6, nullptr, 0}, // one byte left: the character does not fit
        {"", "王王王王王王王王王", 15, "王王王王王王王", 7},
        {"1234", "1王王王王王王王王", 15, "1王王王王王王王", 8},
    };
    for (const Case& c : cases) {
        // No row that keeps text expects -1, so a position left unset makes the comparison below
        // fail.
        int pos = -1;
        const auto kept =
            limitEdit(QString::fromUtf8(c.before), QString::fromUtf8(c.after), c.limit, pos);
        if (!c.kept) {
            EXPECT_FALSE(kept) << c.after;
            continue;
        }
        ASSERT_TRUE(kept) << c.after;
        EXPECT_EQ(*kept, QString::fromUtf8(c.kept)) << c.after;
        EXPECT_EQ(pos, c.pos) << c.after;
    }
}
