#pragma once
// Start-up and shut-down of a run.

#include <memory>

namespace tabulon::entry {
class DataEntryWindow;
}

namespace tabulon::shell {

// The process entry: globals, the start window, the event loop. Returns the exit code.
int programEntry(int argc, char** argv);

// Creates the start window with its menu wired and runs its creation handler; the caller shows
// it. The globals must exist.
std::unique_ptr<entry::DataEntryWindow> createStartWindow();

// The creation handler of the start window.
void onStartWindowCreated(entry::DataEntryWindow& window);

// 退出: destroys the start window, which ends the run.
void exitProgram(entry::DataEntryWindow& window);

} // namespace tabulon::shell
