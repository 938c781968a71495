#pragma once
// The start window's record grid 表格2 over the data file.

namespace tabulon::entry {

class DataEntryWindow;

// Makes the cell in the row of the current database's record count, column 1, the grid's
// current cell. Nothing when there is no record.
void moveGridToLastRecord(DataEntryWindow& window);
// Points the grid's provider at the data file again (the grid shows the file as it now
// stands), then moveGridToLastRecord().
void refreshRecordGrid(DataEntryWindow& window);

} // namespace tabulon::entry
