/*
 * Keeps one state object, built at first use, whose arrays initGlobals creates and freeGlobals
 * releases.
 */
#include "shell/Globals.h"

namespace tabulon::shell {

Globals& globals() {
    static Globals state;
    return state;
}

void initGlobals() {
    Globals& g = globals();
    // The lengths here must equal questionCount and answerLimit of the store, or these assignments
    // do not compile.
    g.choiceMasks = std::make_unique<OneBasedArray<QString, 60>>();
    g.answerLetters = std::make_unique<OneBasedArray<QString, 60>>();
    g.answerTotals = std::make_unique<OneBasedArray<int, 15>>();
    g.orderModeFlags = std::make_unique<OneBasedArray<int, 60>>();
}

void freeGlobals() {
    globals() = Globals{};
}

} // namespace tabulon::shell
