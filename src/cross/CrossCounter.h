#pragma once
// Counting the records that meet each of several condition sets in one pass.
//
// Each set's conditions are resolved once to the data file's field positions and the code
// searched for. Per record the conditions of a set are tested in order up to the first that
// fails, and a field is read when a test first needs it, at most once for all sets. A set whose
// conditions do not take part, or name a field the file does not have, counts 0 and is not
// tested. visit() takes one record and merge() adds another counter's counts, so the records
// may be split among several counters over the same sets.

#include "cross/CrossRules.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::store {
class RecordView;
}

namespace tabulon::cross {

class CrossCounter {
public:
    // `fieldNames` are the fields of the data file in order.
    CrossCounter(const std::vector<CrossConditions>& sets, const QStringList& fieldNames);

    // True when some set is tested at all; otherwise no record needs to be looked at.
    bool needsRecords() const { return !tested_.empty(); }
    // The record positions of the fields the tests read.
    std::vector<int> fieldPositions() const;

    void visit(const store::RecordView& record);
    void merge(const CrossCounter& other);

    // The count of every set, in the order given.
    const std::vector<int>& counts() const { return counts_; }

private:
    // One condition: the slot of its field among the used fields, and either a code bit of
    // that field's mask or, for any other text, the UTF-8 bytes searched for.
    struct Test {
        int slot;
        std::uint16_t codeBit;
        std::string needle;
    };
    struct TestedSet {
        int index;
        std::vector<Test> tests;
    };

    // A used field as read for the record under test.
    struct Slot {
        int position;              // record position of the field
        std::uint64_t readFor = 0; // the record it was last read for
        std::string_view bytes;
        std::uint16_t codes = 0; // the answer codes among the bytes
    };
    const Slot& slotFor(const store::RecordView& record, int slot);

    std::vector<Slot> slots_;
    std::vector<TestedSet> tested_; // the sets that are tested, in order
    std::vector<int> counts_;
    std::uint64_t visits_ = 0;
};

// The records of the database `dataFile` (the data file, opened by the caller; which database
// is current does not matter) that meet each set: one scan for all sets, in ranges of records on
// several threads (store::RecordScan), none when no set is tested. An empty name, for a data
// file that could not be opened, counts 0 for every set. std::nullopt when the file cannot be
// read to its end.
std::optional<std::vector<int>> countCrossMatches(const QString& dataFile,
                                                  const std::vector<CrossConditions>& sets);

} // namespace tabulon::cross
