#pragma once
// Counting the records that meet sets of conditions, all sets in one scan.
//
// A condition holds for a record when the text of one of its fields contains one character:
// a case-sensitive search by characters from the first on (an answer code in an answer field:
// "the questionnaire chose this answer", in any place of its order of choice). A condition set
// holds when all of its conditions hold; they are tested in order and the test stops at the
// first that fails, so a field is read only when the conditions before it held. A set without
// conditions matches no record.
//
// Use: open a RecordScan on the data file, take the field positions from it, then
//     std::vector<long long> counts;
//     if (!store::countMatches(scan, sets, counts)) … scan.error() …
// counts[i] is the number of records that meet sets[i]; scan.recordsRead() is the number of
// all records. A value that is not a text, read by a test, throws FieldTypeError as readField
// does (the first such read in record order, sets tested in their order within a record).

#include "store/RecordScan.h"

#include <string>
#include <vector>

namespace tabulon::store {

struct FieldCondition {
    int position = 0;  // field position (1-based); a position outside the fields never holds
    char32_t code = 0; // the character the field's text must contain
};
using ConditionSet = std::vector<FieldCondition>;

class MatchCounter {
public:
    explicit MatchCounter(const std::vector<ConditionSet>& sets = {});

    void add(const ScanRecord& record);
    void merge(const MatchCounter& other);
    const std::vector<long long>& counts() const { return counts_; }

private:
    struct Test {
        int position;
        std::string utf8; // the code character's UTF-8 bytes
    };
    std::vector<std::vector<Test>> sets_;
    std::vector<long long> counts_;
    // Fields of the record under test, each read once however many tests look at it.
    std::vector<unsigned> readIn_;
    std::vector<std::string_view> text_;
    unsigned record_ = 0;
};

// Counts the records of the scan's file that meet each set, in one scan; reads only the
// fields the sets name. False on a read error (scan.error()); counts is then left as it was.
bool countMatches(RecordScan& scan, const std::vector<ConditionSet>& sets,
                  std::vector<long long>& counts, const RecordScan::Progress& progress = {});

} // namespace tabulon::store
