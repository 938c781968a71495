#pragma once
// One test's run of the program: its own working folder, scripted message boxes, and a fresh
// run's state and settings window's values as the program's start creates them, torn down in
// the reverse order.

#include "ScriptedPrompts.h"
#include "TestFolder.h"

#include "setup/SettingsRules.h"
#include "shell/RunState.h"

namespace tabulon::test {

template <class PromptsT = ScriptedPrompts> struct TestRun {
    TestFolder folder;
    PromptsT prompts;
    shell::RunState state;
    setup::SettingValues settingValues;
};

} // namespace tabulon::test
