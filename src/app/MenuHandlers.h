#pragma once
// The click handlers of the start window's menu.

#include <QString>

namespace tabulon::entry {
class DataEntryWindow;
}

namespace tabulon::app {

QString helpText();
QString aboutText();

void showHelpBox();
void showAboutBox();
void setSoundOn();
void setSoundOff();

// Binds every menu entry of the start window to its handler.
void connectMenu(entry::DataEntryWindow& window);

} // namespace tabulon::app
