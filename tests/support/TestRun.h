#pragma once
// One test's run of the program: its own working folder, scripted message boxes and fresh
// global state, torn down in the reverse order.

#include "ScriptedPrompts.h"
#include "TestFolder.h"

#include "shell/Globals.h"

namespace tabulon::test {

template <class PromptsT = ScriptedPrompts> struct TestRun {
    TestFolder folder;
    PromptsT prompts;
    shell::GlobalsScope globals;
};

} // namespace tabulon::test
