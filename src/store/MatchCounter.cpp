/*
 * Turns each condition's character into UTF-8 bytes once, then runs every added record through all
 * the sets, so testing needs no conversion of the field texts. Texts already fetched for the
 * current record are shared between sets through a small cache indexed by field position. Counts
 * stay in the order of the sets, which is what allows counters to be summed and results to be
 * matched to their sets.
 */
#include "store/MatchCounter.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace tabulon::store {

namespace {

std::string utf8Of(char32_t code) {
    const QByteArray bytes = QString::fromUcs4(&code, 1).toUtf8();
    return bytes.toStdString();
}

// Whether the UTF-8 text contains the character: UTF-8 is self-synchronising, so a byte search
// for a whole character's bytes finds exactly the places where that character stands.
bool containsCharacter(std::string_view text, const std::string& code) {
    // One byte means an ASCII character, and such a byte never occurs inside a longer UTF-8
    // sequence. The empty test comes first because an empty view may hold a null pointer.
    if (code.size() == 1)
        return !text.empty() && std::memchr(text.data(), code[0], text.size()) != nullptr;
    return text.find(code) != std::string_view::npos;
}

} // namespace

MatchCounter::MatchCounter(const std::vector<ConditionSet>& sets) : counts_(sets.size(), 0) {
    int highest = 0;
    for (const ConditionSet& set : sets) {
        std::vector<Test>& tests = sets_.emplace_back();
        for (const FieldCondition& c : set) {
            tests.push_back({c.position, utf8Of(c.code)});
            highest = std::max(highest, c.position);
        }
    }
    // Positions count from 1, so a highest position of 3 needs 4 elements and element 0 stays
    // unused.
    readIn_.assign(std::size_t(highest) + 1, 0);
    text_.assign(std::size_t(highest) + 1, {});
}

// Raising record_ outdates every cached text at once, without clearing the arrays: an entry counts
// only if its stamp equals the current number.
void MatchCounter::add(const ScanRecord& record) {
    if (++record_ == 0) { // the stamps wrapped round: forget them all
        readIn_.assign(readIn_.size(), 0);
        record_ = 1;
    }
    for (std::size_t s = 0; s < sets_.size(); ++s) {
        const std::vector<Test>& tests = sets_[s];
        bool all = !tests.empty();
        for (const Test& t : tests) {
            std::string_view text;
            // A position below 1 leaves the text empty, so the condition fails without touching
            // the arrays.
            if (t.position >= 1) {
                const auto p = std::size_t(t.position);
                if (readIn_[p] != record_) {
                    text_[p] = record.text(t.position);
                    readIn_[p] = record_;
                }
                text = text_[p];
            }
            if (!containsCharacter(text, t.utf8)) {
                all = false;
                break;
            }
        }
        counts_[s] += all ? 1 : 0;
    }
}

// Both counters must come from the same sets in the same order, since counts are added index by
// index with no check of the sizes.
void MatchCounter::merge(const MatchCounter& other) {
    for (std::size_t i = 0; i < counts_.size(); ++i)
        counts_[i] += other.counts_[i];
}

bool countMatches(RecordScan& scan, const std::vector<ConditionSet>& sets,
                  std::vector<long long>& counts, const RecordScan::Progress& progress) {
    std::vector<int> read;
    for (const ConditionSet& set : sets)
        for (const FieldCondition& c : set)
            read.push_back(c.position);
    scan.readOnly(read);
    MatchCounter total(sets);
    if (!scanInto(scan, MatchCounter(sets), total, progress))
        return false;
    counts = total.counts();
    return true;
}

} // namespace tabulon::store
