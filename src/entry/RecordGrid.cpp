/*
 * Keeps the grid on the last record; a refresh resets the provider first, because the move looks
 * its cell up in the grid's model.
 */
#include "entry/RecordGrid.h"

#include "entry/DataEntryWindow.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"

#include <QTableView>

namespace tabulon::entry {

void moveGridToLastRecord(DataEntryWindow& window) {
    const int n = store::recordCount();
    if (n < 1)
        return;
    QTableView* grid = window.recordGrid();
    // Model rows count from 0: record 5 is row 4.
    const QModelIndex cell = grid->model()->index(n - 1, 0);
    if (!cell.isValid())
        return;
    grid->setCurrentIndex(cell);
    grid->scrollTo(cell);
}

void refreshRecordGrid(DataEntryWindow& window) {
    window.recordProvider()->setDatabaseName(store::dataFileName);
    moveGridToLastRecord(window);
}

} // namespace tabulon::entry
