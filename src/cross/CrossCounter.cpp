/*
 * Turns condition sets into tests on field positions and counts the records that pass all tests of
 * a set. countCrossMatches() builds one counter as a prototype, and the scan feeds records to
 * visit() and gathers the counts in a total. Sets share slots, which hold a field's bytes and
 * answer mask for the record under test.
 */
#include "cross/CrossCounter.h"

#include "store/Questionnaire.h"
#include "store/RecordScan.h"
#include "store/RecordStore.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tabulon::cross {

namespace {

// Bit k - 1 for the code byte of answer k; 0 for every other byte.
constexpr std::array<std::uint16_t, 256> codeBits = [] {
    std::array<std::uint16_t, 256> t{};
    // Answer 3 gets 1 << 2 = 4. The mask has 16 bits, so answerLimit must not exceed 16.
    for (int answer = 1; answer <= store::answerLimit; ++answer)
        t[static_cast<unsigned char>(store::codeCharOf(answer))] =
            std::uint16_t(1u << (answer - 1));
    return t;
}();

// Order and repeats do not matter: the codes of answers 1 and 3 give 1 | 4 = 5.
std::uint16_t codesIn(std::string_view bytes) {
    std::uint16_t mask = 0;
    for (const char b : bytes)
        mask |= codeBits[static_cast<unsigned char>(b)];
    return mask;
}

} // namespace

CrossCounter::CrossCounter(const std::vector<CrossConditions>& sets, const QStringList& fieldNames)
    : counts_(sets.size(), 0) {
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const CrossConditions& set = sets[i];
        const int k = conditionsTakingPart(set);
        if (k == 0)
            continue;
        TestedSet tested{int(i), {}};
        bool possible = true;
        for (int j = 0; j < k && possible; ++j) {
            const CrossCondition& c = set[std::size_t(j)];
            // Positions count from 1. A name not found gives -1 + 1 = 0, the same as a text that
            // is no question.
            const int question = questionOfText(c.question);
            const int position =
                question ? int(fieldNames.indexOf(store::answerFieldName(question))) + 1 : 0;
            if (position == 0) {
                possible = false; // a field the file does not have holds for no record
                break;
            }
            auto used = std::find_if(slots_.begin(), slots_.end(),
                                     [&](const Slot& s) { return s.position == position; });
            // Also right for a new field: with two slots, end() gives 2, the index the new slot is
            // about to take.
            const int slot = int(used - slots_.begin());
            if (used == slots_.end())
                slots_.push_back({position});
            const QByteArray utf8 = c.code.toUtf8();
            const std::uint16_t bit =
                utf8.size() == 1 ? codeBits[static_cast<unsigned char>(utf8[0])] : 0;
            tested.tests.push_back(
                {slot, bit, bit ? std::string() : std::string(utf8.constData(), utf8.size())});
        }
        if (possible)
            tested_.push_back(std::move(tested));
    }
}

const CrossCounter::Slot& CrossCounter::slotFor(const store::RecordView& record, int slot) {
    Slot& s = slots_[std::size_t(slot)];
    // visit() raises visits_ before testing, so it is at least 1 and a fresh slot's 0 never passes
    // for already read.
    if (s.readFor != visits_) {
        s.readFor = visits_;
        s.bytes = record.bytes(s.position);
        s.codes = codesIn(s.bytes);
    }
    return s;
}

void CrossCounter::visit(const store::RecordView& record) {
    // Makes every slot stale at once; without it, tests would see the previous record's bytes.
    ++visits_;
    for (const TestedSet& set : tested_) {
        bool all = true;
        for (const Test& t : set.tests) {
            const Slot& s = slotFor(record, t.slot);
            const bool holds = t.codeBit ? (s.codes & t.codeBit) != 0
                                         : s.bytes.find(t.needle) != std::string_view::npos;
            if (!holds) {
                all = false;
                break;
            }
        }
        counts_[std::size_t(set.index)] += all ? 1 : 0;
    }
}

void CrossCounter::merge(const CrossCounter& other) {
    // Index i means the same set in both counters when they were built from the same sets.
    for (std::size_t i = 0; i < counts_.size() && i < other.counts_.size(); ++i)
        counts_[i] += other.counts_[i];
}

std::vector<int> CrossCounter::fieldPositions() const {
    std::vector<int> positions;
    for (const Slot& s : slots_)
        positions.push_back(s.position);
    return positions;
}

std::optional<std::vector<int>> countCrossMatches(const QString& dataFile,
                                                  const std::vector<CrossConditions>& sets) {
    // An empty name gives no field names, so no set is tested and zeros are returned without a
    // scan.
    const CrossCounter prototype(sets, dataFile.isEmpty() ? QStringList()
                                                          : store::fieldNamesOf(dataFile));
    if (!prototype.needsRecords())
        return prototype.counts();
    store::RecordScan scan(dataFile);
    scan.readOnly(prototype.fieldPositions());
    CrossCounter total = prototype;
    // Counts gathered before a failure are dropped, so a partial count is never returned.
    if (!store::scanInto(scan, prototype, total))
        return std::nullopt;
    return total.counts();
}

} // namespace tabulon::cross
