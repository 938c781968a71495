#pragma once
// Window-level handlers of the data entry window: appending, cancelling, undoing, clearing,
// the questionnaire-number box and the warning timer. The button 明细 is wired by the top layer
// to the detail window.

namespace tabulon::entry {

class DataEntryWindow;

void addEntryRecord(DataEntryWindow& window);
void addEntryRecordOnEnter(DataEntryWindow& window, int keyCode, int shiftState);
void cancelEntry(DataEntryWindow& window);
void undoLastEntry(DataEntryWindow& window);
void clearAllEntries(DataEntryWindow& window);
void onNumberBoxChanged(DataEntryWindow& window);
void onNumberBoxKey(DataEntryWindow& window, int keyCode, int shiftState);
void hideEntryWarnings(DataEntryWindow& window);

} // namespace tabulon::entry
