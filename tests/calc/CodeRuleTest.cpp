// The byte-to-code rule and the GBK bytes the counting reads.

#include "calc/AnswerCodes.h"
#include "store/Questionnaire.h"
#include "store/Text.h"

#include <gtest/gtest.h>

using namespace tabulon;

// The rule is written out again with plain comparisons and tried on all 256 values, so a gap or
// shift in codeIndexOfByte shows at the exact byte: '9' gives 9 and 'U' must follow on with 10.
TEST(CodeRule, EveryByteValue) {
    // Only "1" … "9" and "U" … "Z" are codes; every other byte, lower case and high bytes
    // included, is none.
    for (int b = 0; b < 256; ++b) {
        int expected = 0;
        if (b >= '1' && b <= '9')
            expected = b - '0';
        else if (b >= 'U' && b <= 'Z')
            expected = 10 + (b - 'U');
        EXPECT_EQ(calc::codeIndexOfByte(static_cast<unsigned char>(b)), expected) << "byte " << b;
    }
    // Fixed pairs check the rule without the arithmetic above; '0', '/' and 'T' lie just below the
    // two code ranges.
    const struct {
        char byte;
        int code;
    } named[] = {{'1', 1},  {'9', 9},  {'U', 10}, {'V', 11}, {'W', 12}, {'X', 13},
                 {'Y', 14}, {'Z', 15}, {'0', 0},  {'/', 0},  {'#', 0},  {'A', 0},
                 {'I', 0},  {'O', 0},  {'T', 0},  {'u', 0},  {'z', 0}};
    for (auto n : named)
        EXPECT_EQ(calc::codeIndexOfByte(static_cast<unsigned char>(n.byte)), n.code) << n.byte;
    // Index to byte and back must return the same k for 1 to 15.
    for (int k = 1; k <= store::answerLimit; ++k) {
        EXPECT_EQ(calc::codeIndexOfByte(static_cast<unsigned char>(calc::codeByte(k))), k);
        EXPECT_EQ(calc::codeText(k).size(), 1);
    }
}

TEST(CodeRule, LeadingGbkBytes) {
    ASSERT_TRUE(store::gbkAvailable());
    // The limit counts bytes, not characters: fourteen digits and the two-byte "乁" make 16 bytes,
    // so the cut drops its 'U' and keeps 0x81.
    const struct {
        const char* stored;
        QByteArray gbk;
    } cases[] = {
        {"", ""},
        {"135", "135"},
        {"1234567890UVWXYZ", "1234567890UVWXY"}, // only 15 bytes are read
        {"设", "\xC9\xE8"},
        {"1设U", "1\xC9\xE8U"},
        {"乁", "\x81U"}, // a second byte that is a code
        {"12345678901234乁", "12345678901234\x81"},
        {"设设设设设设设设设", "\xC9\xE8\xC9\xE8\xC9\xE8\xC9\xE8\xC9\xE8\xC9\xE8\xC9\xE8\xC9"},
    };
    for (const auto& c : cases) {
        const calc::LeadingBytes got = calc::leadingGbkBytes(c.stored);
        EXPECT_EQ(QByteArray(got.view().data(), qsizetype(got.view().size())), c.gbk) << c.stored;
        // Converting the whole text and then cutting must give the same bytes.
        const QByteArray full =
            store::gbkBytes(QString::fromUtf8(c.stored)).left(store::answerLimit);
        EXPECT_EQ(full, c.gbk) << c.stored;
    }
}
