#pragma once
// The start window's record grid 表格2 over the data file.

namespace tabulon::entry {

// Makes the cell in the row of the current database's record count, column 1, the grid's
// current cell. Nothing when there is no start window or no record.
void moveGridToLastRecord();
// Points the grid's provider at "pmrx003" again (the grid shows the file as it now stands),
// then moveGridToLastRecord().
void refreshRecordGrid();

} // namespace tabulon::entry
