#pragma once
// The handler family behind the sixty answer boxes, parameterised by the question number q.

namespace tabulon::entry {

class DataEntryWindow;

void onAnswerBoxFocus(DataEntryWindow& window, int q);
void onFieldLeaveReset(DataEntryWindow& window, int q);
void onAnswerBoxKey(DataEntryWindow& window, int q, int keyCode, int shiftState);
void onAnswerBoxChanged(DataEntryWindow& window, int q);

} // namespace tabulon::entry
