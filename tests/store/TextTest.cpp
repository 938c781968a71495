/*
 * Checks the text helpers with tables of inputs and expected results: lengths and cuts measured in
 * GBK bytes, reading numbers from the start of a text, and writing and rounding them. The helpers
 * keep no state between calls here, so the cases can run in any order. The GBK results depend on
 * Qt offering that encoding, which the first test establishes.
 */
#include "store/Text.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace tabulon::store;

namespace {

TEST(Text, GbkEncoderIsAvailable) {
    // GBK is not among the encodings QStringConverter names itself, so whether it can be had
    // depends on the Qt build.
    EXPECT_TRUE(QStringEncoder("GBK").isValid());
    EXPECT_TRUE(gbkAvailable());
    EXPECT_EQ(gbkBytes("设"), QByteArray("\xc9\xe8"));
    EXPECT_EQ(fromGbk(QByteArray("\xc9\xe8##")), "设##");
    // A character GBK lacks becomes a single "?", although it takes two UTF-16 units in a QString.
    EXPECT_EQ(gbkBytes("a😀b"), QByteArray("a?b"));
}

TEST(Text, GbkLengthAndLeft) {
    struct Length {
        const char* text;
        int bytes;
    };
    // Chinese characters and full-width digits count 2, ASCII counts 1, and a character without a
    // GBK form counts 1 for its "?". So "设####" is 2 + 4 = 6.
    for (const Length& c : {Length{"", 0},
                            {"abc", 3},
                            {"设", 2},
                            {"设####", 6},
                            {"中文ab", 6},
                            {"a😀b", 3},
                            {"１２", 4},
                            {"选15", 4}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gbkLength(QString::fromUtf8(c.text)), c.bytes);
    }
    struct Left {
        const char* text;
        int bytes;
        const char* left;
    };
    // A cut never splits a character: 3 bytes of "中文ab" give "中", because the second character
    // would need 4. The emoji counts as 1 byte and is kept whole in its original form, not as "?".
    for (const Left& c : {Left{"设##", 1, ""},
                          {"设##", 2, "设"},
                          {"设##", 3, "设#"},
                          {"中文ab", 3, "中"},
                          {"中文ab", 4, "中文"},
                          {"中文ab", 5, "中文a"},
                          {"中文ab", 99, "中文ab"},
                          {"ab", 0, ""},
                          {"ab", -1, ""},
                          {"a😀b", 2, "a😀"},
                          {"", 3, ""}}) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.bytes));
        EXPECT_EQ(gbkLeft(QString::fromUtf8(c.text), c.bytes), QString::fromUtf8(c.left));
    }
}

TEST(Text, TextToNumberReadsTheLongestNumericPrefix) {
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops where the number ends: "1e" gives 1, since an exponent without digits is not
    // part of it, and "0x10" gives 0 from its first digit. Without a number at the start the
    // result is 0, also for "inf", "nan" and the full-width digit.
    const Case cases[] = {
        {"", 0},     {"12", 12},      {"  12.5abc", 12.5}, {"-3", -3},    {"+4", 4},
        {".5", 0.5}, {"-.25", -0.25}, {"5.", 5},           {"1e3", 1000}, {"1e", 1},
        {"1e+", 1},  {"2E-2", 0.02},  {"abc", 0},          {"-", 0},      {".", 0},
        {" - 5", 0}, {"12 34", 12},   {"0x10", 0},         {"inf", 0},    {"nan", 0},
        {"15", 15},  {"007", 7},      {"1.5.5", 1.5},      {"３", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(textToNumber(QString::fromUtf8(c.text)), c.value);
    }
    // The inner space stays; only those in front go.
    EXPECT_EQ(trimLeadingSpaces("  设 #"), "设 #");
}

TEST(Text, NumberToTextAndRounding) {
    struct Text {
        double value;
        const char* text;
    };
    // Up to 15 significant digits are written, which turns 0.1 + 0.2, in binary slightly above
    // 0.3, into "0.3". Negative zero loses its sign.
    for (const Text& c : {Text{3.0, "3"},
                          {12.5, "12.5"},
                          {0.33, "0.33"},
                          {1.0 / 3, "0.333333333333333"},
                          {0.1 + 0.2, "0.3"},
                          {-2.5, "-2.5"},
                          {0.0, "0"},
                          {-0.0, "0"},
                          {1234567.0, "1234567"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberToText(c.value), c.text);
    }
    EXPECT_EQ(numberToText(42LL), "42");
    EXPECT_EQ(numberToText(-7LL), "-7");

    struct Round {
        double value;
        int places;
        double rounded;
    };
    // Halves go away from zero, judged by the decimal value as written. 2.675 is stored slightly
    // below that in binary, so plain scaling and cutting would risk 2.67; expected is 2.68, and
    // -2.68 for its negative.
    const Round cases[] = {
        {2.675, 2, 2.68},
        {1.005, 2, 1.01},
        {-2.675, 2, -2.68},
        {0.125, 2, 0.13},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {1.234, 2, 1.23},
        {33.333333, 2, 33.33},
        {66.666666, 2, 66.67},
        {100, 2, 100},
        {0.0049, 2, 0},
        {12.345, 2, 12.35},
        {8.0 / 3 * 100 / 100, 2, 2.67},
        {1.0 / 7 * 100, 2, 14.29},
    };
    for (const Round& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_DOUBLE_EQ(roundDecimals(c.value, c.places), c.rounded);
    }
    EXPECT_EQ(numberToText(roundDecimals(2.675, 2)), "2.68");
    EXPECT_EQ(numberToText(roundDecimals(100.0 / 3, 2)), "33.33");
    // Small differences do not count as exceeding: 0.000001 above the limit does, 0.00000001 does
    // not.
    EXPECT_TRUE(exceedsBy(15.000001, 15));
    EXPECT_FALSE(exceedsBy(15.00000001, 15));
}

} // namespace
