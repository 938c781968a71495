#pragma once
// Counting the records that meet each of several condition sets in one pass.
//
// Each set's conditions are resolved once to the data file's field positions and the code
// searched for; per record every used field is read once and each set is one test. A set whose
// conditions do not take part, or name a field the file does not have, counts 0 and is not
// tested. visit() takes one record and merge() adds another counter's counts, so the records
// may be split among several counters over the same sets.

#include "cross/CrossRules.h"

#include <QStringList>

#include <cstdint>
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

    std::vector<int> positions_;               // record position of every used field
    std::vector<TestedSet> tested_;            // the sets that are tested, in order
    std::vector<std::string_view> fieldBytes_; // per record: the used fields' bytes
    std::vector<std::uint16_t> codeMasks_;     // per record: the codes in each used field
    std::vector<int> counts_;
};

// The records of the current database (the data file, opened and made current by the caller)
// that meet each set: one scan for all sets, none when no set is tested.
std::vector<int> countCrossMatches(const std::vector<CrossConditions>& sets);

} // namespace tabulon::cross
