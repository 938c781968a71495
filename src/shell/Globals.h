#pragma once
// The global state of one run, shared by all windows. Nothing here outlives the run.

#include "store/Questionnaire.h"

#include <QString>

#include <array>
#include <memory>

namespace tabulon::shell {

using store::orderModeMark;
inline constexpr int soundOn = store::soundOnMark;

// A fixed-length array numbered from 1; an element number outside 1 … N stops the program.
template <class T, int N> class OneBasedArray {
public:
    T& operator[](int i) { return items_[check(i)]; }
    const T& operator[](int i) const { return items_[check(i)]; }
    static constexpr int size() { return N; }
    void fill(const T& value) { items_.fill(value); }

private:
    static int check(int i) {
        if (i < 1 || i > N)
            outOfRange(i, N);
        return i - 1;
    }
    [[noreturn]] static void outOfRange(int i, int n);
    std::array<T, N> items_{};
};

struct Globals {
    int soundPromptSetting = 0;
    int detailWindowWidth = 0;
    int detailWindowHeight = 0;
    QString idPattern;
    std::unique_ptr<OneBasedArray<QString, store::questionCount>> choiceMasks;
    std::unique_ptr<OneBasedArray<QString, store::questionCount>> answerLetters;
    std::unique_ptr<OneBasedArray<int, store::answerLimit>> answerTotals;
    std::unique_ptr<OneBasedArray<int, store::questionCount>> orderModeFlags;
    int summaryRecordCount = 0;
};

Globals& globals();
// Creates the four arrays, every element 0 or empty.
void initGlobals();
// Releases the texts and arrays and resets every integer to 0.
void freeGlobals();

// Owns the global state for the length of a run: init on construction, free on destruction.
class GlobalsScope {
public:
    GlobalsScope() { initGlobals(); }
    ~GlobalsScope() { freeGlobals(); }
    GlobalsScope(const GlobalsScope&) = delete;
    GlobalsScope& operator=(const GlobalsScope&) = delete;
};

template <class T, int N> void OneBasedArray<T, N>::outOfRange(int i, int n) {
    qFatal("global array element %d outside 1 .. %d", i, n);
}

} // namespace tabulon::shell
