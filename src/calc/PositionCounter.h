#pragma once
// The counts of the summary in one table: for every question, position of choice and answer
// code, the number of records whose answer field holds that code at that byte position. Both
// passes of the calculation take their numbers from it, so the data file is read once. A scan
// fills one counter per range of records and merges them (store::scanInto).

#include "calc/AnswerCodes.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tabulon::store {
class RecordView;
}

namespace tabulon::calc {

class PositionCounter {
public:
    // fieldOf[q - 1] is the record position of field "n"q, 0 when the file has no such field.
    explicit PositionCounter(const std::array<int, questionCount>& fieldOf = {});

    // Counts the codes of one answer field of question q (1 … 60), given as stored.
    void addField(int question, std::string_view stored);
    // Counts every answer field of one record; a value that is not a text throws
    // store::FieldTypeError.
    void visit(const store::RecordView& record);
    // Adds another counter's counts.
    void merge(const PositionCounter& other);

    // Records with code k at position p of question q.
    std::int64_t count(int question, int position, int code) const {
        return counts_[slot(question, position) + std::size_t(code)];
    }
    // Code k over positions 1 … 15 of question q: the question record's count.
    std::int64_t total(int question, int code) const;

private:
    // Row of 16 counters per (question, position); counter 0 takes the bytes that are no code,
    // so the hot loop needs no branch.
    static std::size_t slot(int question, int position) {
        return (std::size_t(question - 1) * positionCount + std::size_t(position - 1)) * 16;
    }
    void addBytes(std::size_t row, std::string_view bytes);

    std::array<int, questionCount> fieldOf_;
    std::vector<std::int64_t> counts_;
};

} // namespace tabulon::calc
