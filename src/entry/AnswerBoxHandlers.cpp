#include "entry/AnswerBoxHandlers.h"

namespace tabulon::entry {

void onAnswerBoxFocus(DataEntryWindow&, int) {}
void onFieldLeaveReset(DataEntryWindow&, int) {}
void onAnswerBoxKey(DataEntryWindow&, int, int, int) {}
void onAnswerBoxChanged(DataEntryWindow&, int) {}

} // namespace tabulon::entry
