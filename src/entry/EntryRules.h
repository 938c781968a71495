#pragma once
// The decisions of the entry window's own handlers, without widgets: whether the first record is
// a settings row, when a questionnaire number is complete.

#include <QString>

namespace tabulon::entry {

// The number box holds at most this many GBK bytes (a Chinese character counts two).
inline constexpr int numberBoxBytes = 6;

// How long the reads of one handler on the keystroke path may wait for another program's lock,
// in ms. A keystroke runs at most two of them one after the other (key pressed, then content
// changed); focus handlers they raise run within the raising one's limit.
inline constexpr int keystrokeLockWait = 30;

// Field "编号" of the first record marks a settings row when, leading spaces removed, it begins
// with "设". The "#" characters after it play no part.
bool isSettingsMark(const QString& idField);

// The typed number is complete when its GBK length equals that of the settings row's pattern
// and lies between 1 and numberBoxBytes.
bool isNumberComplete(const QString& typed, const QString& pattern);

} // namespace tabulon::entry
