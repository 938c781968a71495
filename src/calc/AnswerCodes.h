#pragma once

#include "store/Questionnaire.h"
// Answer codes as the counting reads them: one byte of a field's GBK form, "1" … "9" for answers
// 1 to 9 and "U" … "Z" for answers 10 to 15. Positions are byte positions 1 … 15.

#include <QString>

#include <array>
#include <string_view>

namespace tabulon::calc {

using store::questionCount;
inline constexpr int positionCount = store::answerLimit;
inline constexpr int codeCount = store::answerLimit;

// 1 … 15 for a code byte, 0 for every other byte (lower case, "0", "A" … "I", "#", high bytes).
constexpr int codeIndexOfByte(unsigned char byte) {
    return store::codeIndexOfChar(byte);
}

// The code of index k (1 … 15) as its byte and as text.
char codeByte(int k);
QString codeText(int k);

// The first bytes (at most 15) of a stored field's GBK form. `stored` is the field as the
// store keeps it (UTF-8); a pure-ASCII prefix is its own GBK form, anything else goes through
// the GBK encoder.
struct LeadingBytes {
    std::array<char, positionCount> bytes{};
    int size = 0;
    std::string_view view() const { return {bytes.data(), std::size_t(size)}; }
};
LeadingBytes leadingGbkBytes(std::string_view stored);

} // namespace tabulon::calc
