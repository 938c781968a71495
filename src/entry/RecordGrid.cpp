#include "entry/RecordGrid.h"

#include "entry/DataEntryWindow.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"

#include <QTableView>

namespace tabulon::entry {

void moveGridToLastRecord() {
    DataEntryWindow* window = DataEntryWindow::instance();
    const int n = store::recordCount();
    if (!window || n < 1)
        return;
    QTableView* grid = window->recordGrid();
    const QModelIndex cell = grid->model()->index(n - 1, 0);
    if (!cell.isValid())
        return;
    grid->setCurrentIndex(cell);
    grid->scrollTo(cell);
}

void refreshRecordGrid() {
    if (DataEntryWindow* window = DataEntryWindow::instance())
        window->recordProvider()->setDatabaseName(QStringLiteral("pmrx003"));
    moveGridToLastRecord();
}

} // namespace tabulon::entry
