#pragma once
// What the settings window's boxes and buttons do, on the window's setting values, the data file
// and the message boxes. The window hands over its values and box texts; nothing here knows a
// widget.

#include "setup/SettingsRules.h"

namespace tabulon::setup {

// Empties idPattern, answerLetters[1 … 60] and choiceMasks[1 … 60].
void clearSettingGlobals(SettingValues& values);

// Opens "pmrx003" (a second time when the first open fails) and makes it current.
void openDataFile();

// Content changed of the digits box 编号, of yq and of kq.
void onIdDigitsChanged(SettingValues& values, const QString& text);
void onAnswerCountChanged(SettingValues& values, int question, const QString& text);
void onMaxChoicesChanged(SettingValues& values, int question, const QString& text);

// 确定设置: the first-time settings row into an empty data file.
void confirmAnswerLimits(SettingValues& values, const BoxTexts& boxes);
// 修改设置: the settings row rewritten in place, field by field as the boxes are filled.
void modifyAnswerLimits(SettingValues& values, const BoxTexts& boxes);

} // namespace tabulon::setup
