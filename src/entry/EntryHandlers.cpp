#include "entry/EntryHandlers.h"

namespace tabulon::entry {

void addEntryRecord(DataEntryWindow&) {}
void addEntryRecordOnEnter(DataEntryWindow&, int, int) {}
void cancelEntry(DataEntryWindow&) {}
void undoLastEntry(DataEntryWindow&) {}
void clearAllEntries(DataEntryWindow&) {}
void openDetailWindow(DataEntryWindow&) {}
void onNumberBoxChanged(DataEntryWindow&) {}
void onNumberBoxKey(DataEntryWindow&, int, int) {}
void hideEntryWarnings(DataEntryWindow&) {}
void emptyHandler() {}

} // namespace tabulon::entry
