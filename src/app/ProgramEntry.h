#pragma once
// Start-up and shut-down of a run.

#include <memory>

class QCoreApplication;
class QLockFile;
class QString;

namespace tabulon::entry {
class DataEntryWindow;
}
namespace tabulon::setup {
struct SettingValues;
}
namespace tabulon::shell {
struct RunState;
}

namespace tabulon::app {

// Installs Qt's own Chinese translation, so its standard dialogs speak the operator's language.
void loadQtTranslation(QCoreApplication& app);

// One instance per working folder: takes the folder's lock file, also over a lock left by an
// instance that no longer runs. While another instance holds it, says so and gives nullptr. A
// folder that cannot hold a lock file gives a lock that is not held: the run goes on.
std::unique_ptr<QLockFile> claimWorkingFolder(const QString& folder);

// The process entry: the run's state and the settings window's values, the start window, the
// event loop. Returns the exit code.
int programEntry(int argc, char** argv);

// Creates the start window on the run's state, with its menu and its buttons to other windows
// wired, and runs its creation handler; the caller shows it. `run` and `settingValues` must
// outlive the window.
std::unique_ptr<entry::DataEntryWindow> createStartWindow(shell::RunState& run,
                                                          setup::SettingValues& settingValues);

// The creation handler of the start window.
void onStartWindowCreated(entry::DataEntryWindow& window, shell::RunState& run);

// 退出: destroys the start window, which ends the run.
void exitProgram(entry::DataEntryWindow& window);

} // namespace tabulon::app
