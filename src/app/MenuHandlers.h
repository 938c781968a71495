#pragma once
// The click handlers of the start window's menu.

#include <QString>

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

QString helpText();
QString aboutText();

void showHelpBox();
void showAboutBox();
void setSoundOn(shell::RunState& run);
void setSoundOff(shell::RunState& run);

// Binds every menu entry of the start window to its handler, each window opened on the run's
// state or the settings window's values.
void connectMenu(entry::DataEntryWindow& window, shell::RunState& run,
                 setup::SettingValues& settingValues);

} // namespace tabulon::app
