#pragma once
// What the windows share for the length of one run: the sound prompt, switched by the start
// window's menu and read by the answer boxes, and the questions in the second statistics mode,
// set by the statistics mode window and read by the summary calculation. The top layer creates
// it at start-up, hands it to the windows that use it and releases it at the end of the run;
// nothing here outlives the run.

#include "store/OneBasedArray.h"
#include "store/Questionnaire.h"

namespace tabulon::shell {

using store::orderModeMark;
inline constexpr int soundOn = store::soundOnMark;

struct RunState {
    RunState() = default;
    RunState(const RunState&) = delete; // the windows hold the one of the run
    RunState& operator=(const RunState&) = delete;

    // soundOn once the start window exists; any other value is off.
    int soundPromptSetting = 0;
    // orderModeMark: the question is also counted by order of choice; 0: it is not.
    store::OneBasedArray<int, store::questionCount> orderModeFlags;
};

} // namespace tabulon::shell
