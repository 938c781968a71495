#include "calc/PositionCounter.h"

#include "store/RecordStore.h"

namespace tabulon::calc {

namespace {

constexpr std::array<std::uint8_t, 256> codeTable = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[std::size_t(b)] = std::uint8_t(codeIndexOfByte(static_cast<unsigned char>(b)));
    return t;
}();

} // namespace

PositionCounter::PositionCounter(const std::array<int, questionCount>& fieldOf)
    : fieldOf_(fieldOf), counts_(std::size_t(questionCount) * positionCount * 16, 0) {}

void PositionCounter::addBytes(std::size_t row, std::string_view bytes) {
    std::int64_t* c = counts_.data() + row;
    const std::size_t n = bytes.size() < positionCount ? bytes.size() : positionCount;
    for (std::size_t i = 0; i < n; ++i)
        ++c[i * 16 + codeTable[static_cast<unsigned char>(bytes[i])]];
}

void PositionCounter::addField(int question, std::string_view stored) {
    const std::size_t n = stored.size() < positionCount ? stored.size() : positionCount;
    std::size_t ascii = 0;
    while (ascii < n && (static_cast<unsigned char>(stored[ascii]) & 0x80) == 0)
        ++ascii;
    if (ascii == n) { // the common case: the stored bytes are the GBK bytes
        addBytes(slot(question, 1), stored.substr(0, n));
        return;
    }
    addBytes(slot(question, 1), leadingGbkBytes(stored).view());
}

void PositionCounter::visit(const store::RecordView& record) {
    for (int q = 1; q <= questionCount; ++q)
        if (const int position = fieldOf_[std::size_t(q - 1)])
            addField(q, record.text(position));
}

void PositionCounter::merge(const PositionCounter& other) {
    for (std::size_t i = 0; i < counts_.size(); ++i)
        counts_[i] += other.counts_[i];
}

std::int64_t PositionCounter::total(int question, int code) const {
    std::int64_t sum = 0;
    for (int p = 1; p <= positionCount; ++p)
        sum += count(question, p, code);
    return sum;
}

} // namespace tabulon::calc
