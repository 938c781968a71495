/*
 * Carries out the detail window's commands on the data file and reports back through the grid,
 * message boxes and change announcements. Handlers that read or edit records first put the data
 * file in use, and close it again on every way out. Insert, delete and clear share one ending,
 * which reloads the grid and then either announces the change or reports the failure. Reading in
 * and merging have messages of their own and announce only after success.
 */
#include "detail/DetailActions.h"

#include "detail/DetailRules.h"
#include "shell/DataFileEvents.h"
#include "shell/Database.h"
#include "shell/FileDialogs.h"
#include "shell/Prompts.h"
#include "store/DataFiles.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QFileInfo>

namespace tabulon::detail {

using shell::DataFileChange;
using shell::messageBox;
using store::dataFileName;
using store::scratchFileName;

namespace {

const QString hint = QStringLiteral("提示");
const QString error = QStringLiteral("错误");

void announce(DataFileChange change) {
    shell::dataFileEvents().announce(change);
}

// The grid is reloaded before the message appears, so it already shows the file's real content
// while the box is open.
void writeFailed(DetailGrid& grid) {
    grid.reload();
    messageBox(writeFailedMessage, shell::style::error, error);
}

// After a change that went through: the grid shows it and the other windows hear of it.
void changed(DetailGrid& grid, bool ok, DataFileChange change) {
    // A failed change is not announced, since the other windows have nothing new to show.
    if (!ok) {
        writeFailed(grid);
        return;
    }
    grid.reload();
    announce(change);
}

} // namespace

shell::FileDialog dataFileDialog() {
    return {.name = QStringLiteral("通用对话框1"), .title = QStringLiteral("请选择数据文件名")};
}

shell::FileDialog saveTargetDialog() {
    const QString folder = store::workingFolder();
    // Looked up each time the dialog is described, so a backup folder created while the program
    // runs is found. A plain file of that name does not count.
    const bool backupFolder = QFileInfo(QDir(folder).filePath(backupFolderName)).isDir();
    return {.name = QStringLiteral("通用对话框2"),
            .title = QStringLiteral("问卷录入数据另存到..."),
            .defaultSuffix = saveSuffix,
            .proposedFile = proposedSavePath(folder, backupFolder)};
}

void goToFirstQuestionnaire(DetailGrid& grid) {
    shell::useDatabase(dataFileName);
    // Row 1 is the settings row, so the first questionnaire is row 2. The cell is set first and
    // the reload keeps it; if the grid has no row 2, the current cell stays where it was.
    grid.setCurrentCell(2, 2);
    grid.reload();
    store::closeAllDatabases();
}

void goToLastRecord(DetailGrid& grid) {
    shell::useDatabase(dataFileName);
    // The record number equals the grid row, so the count is also the last row. With no records it
    // is 0, a row the grid does not have.
    grid.setCurrentCell(store::recordCount(), 2);
    grid.reload();
    store::closeAllDatabases();
}

namespace {

// 插一 and 删一: nothing without a current row, the refusal on the settings row, else `act` on
// the current row.
template <typename Act> void editCurrentRow(DetailGrid& grid, const QString& refusal, Act act) {
    shell::useDatabase(dataFileName);
    const int row = grid.currentRow();
    switch (rowEditFor(row)) {
    case RowEdit::Nothing:
        break;
    case RowEdit::RefuseSettings:
        messageBox(refusal, shell::style::informationOkCancel, hint);
        break;
    case RowEdit::Act:
        changed(grid, act(row), DataFileChange::RecordsEdited);
        break;
    }
    store::closeDatabase(dataFileName);
}

} // namespace

void insertBlankRecord(DetailGrid& grid) {
    // The records from the current row on move down by one, whatever their fields hold.
    editCurrentRow(grid, QStringLiteral("首行为设置行，不能在设置行前插入。"),
                   [](int row) { return store::insertRecordBefore(row, {}); });
}

void deleteCurrentRecord(DetailGrid& grid) {
    editCurrentRow(grid, QStringLiteral("首行为设置行，不能单独删除。"), [](int row) {
        store::goToRecord(row);
        // The position is checked before deleting, so a move that did not arrive at the row cannot
        // remove a different record. It then counts as a failed write.
        return store::currentRecordNumber() == row && store::deleteRecord();
    });
}

void removeAllRecords(DetailGrid& grid) {
    shell::useDatabase(dataFileName);
    // A result of 0 is the confirmation. The removal is an argument of changed and so runs only
    // after it; any other answer goes straight to closing the file.
    if (messageBox(QStringLiteral("请确认清空全部数据"), shell::style::questionOkCancel,
                   QStringLiteral("询问")) == 0)
        changed(grid, store::removeAllRecords(), DataFileChange::RecordsRemoved);
    store::closeDatabase(dataFileName);
}

void readInDataFile(DetailGrid& grid) {
    shell::useDatabase(dataFileName);
    // An empty data file has nothing to lose, so the question is skipped when the count is 0.
    const int count = store::recordCount();
    // The data file is emptied only together with the reading in of the picked file.
    if (count > 0 && messageBox(QStringLiteral("读入时会清除现有数据，请确认需要读入。"),
                                shell::style::informationOkCancel, hint) != 0) {
        store::closeDatabase(dataFileName);
        return;
    }
    const std::optional<QString> picked = shell::fileDialogs().openFile(dataFileDialog());
    // A cancelled dialog ends here without a message and with the records untouched.
    if (picked) {
        // Refused, the data file unchanged, when the picked file is one of the program's own.
        if (!store::isProgramFile(*picked) && store::replaceRecordsFrom(dataFileName, *picked)) {
            // The reload has to come before the cell is set, because the last row may not exist in
            // the grid until the new records are loaded.
            grid.reload();
            grid.setCurrentCell(store::recordCount(), 1);
            messageBox(QStringLiteral("    指定的数据已读入，如果读入的数据显示有误，请查对数据类型"
                                      "是否相符。"),
                       shell::style::information, QStringLiteral("导入成功"));
            announce(DataFileChange::RecordsReadIn);
        } else {
            messageBox(QStringLiteral("    错误，数据无法读入，请查对数据类型是否相符，或欲读入的"
                                      "数据是否正在被使用。"),
                       shell::style::error, error);
        }
    }
    store::closeDatabase(dataFileName);
}

void mergeDataFile(DetailGrid& grid) {
    shell::useDatabase(dataFileName);
    // The count is taken before the scratch file is put in use, since recordCount names no file
    // and works on the one in use.
    const int count = store::recordCount();
    shell::useDatabase(scratchFileName);
    // The result is kept rather than reported at once. It matters only after a usable file has
    // been picked, so the earlier checks show their own messages first.
    const bool scratchEmptied = store::removeAllRecords();

    const QString failed =
        QStringLiteral("    并入数据失败，请查对数据类型是否相符或欲并入的数据文件是否正被使用。");
    // Filled inside the condition below, so the dialog opens only after the user has confirmed.
    // Declining or cancelling leaves it empty and no message follows.
    std::optional<QString> picked;
    if (count == 0) {
        messageBox(QStringLiteral("    系统库中没有任何数据的情况下不能使用并入功能，可使用读入功能"
                                  "先读入此数据，再进行其它数据的并入操作。"),
                   shell::style::information, error);
    } else if (messageBox(QStringLiteral("指定数据将并入到已有记数据下方，确认要并入吗？"),
                          shell::style::informationOkCancel, hint) == 0 &&
               (picked = shell::fileDialogs().openFile(dataFileDialog()))) {
        // One of the program's own files, the data file itself by any path or link included,
        // is refused as a file that cannot be read.
        const int records = store::isProgramFile(*picked) ? -1 : store::recordCountOfFile(*picked);
        // The cases go from unreadable (-1) over settings row only (0 or 1) to the merge itself.
        // The merge copies the picked file into the scratch file from record 2 on and then appends
        // that to the data file, which only this last step changes. A picked file of 5 records
        // thus adds 4, and 10 existing records become 14.
        if (records < 0) {
            messageBox(failed, shell::style::information, error);
        } else if (records <= 1) {
            messageBox(QStringLiteral("    欲被并入的库中没有数据，无法进行此项操作。"),
                       shell::style::information, error);
        } else if (!scratchEmptied ||
                   !store::replaceRecordsFrom(scratchFileName, *picked, 2) || // its settings row
                   !store::appendRecordsFrom(dataFileName, store::filePathOf(scratchFileName))) {
            messageBox(failed, shell::style::information, error);
        } else {
            grid.reload();
            // The scratch file was put in use above, so the data file is selected again before its
            // records are counted.
            shell::useDatabase(dataFileName);
            grid.setCurrentCell(store::recordCount(), 1);
            messageBox(QStringLiteral("    指定的数据已并入，如果并入的数据显示有误，请查对数据类型"
                                      "是否相符。"),
                       shell::style::information, QStringLiteral("并入成功"));
            announce(DataFileChange::RecordsMerged);
        }
    }
    store::closeDatabase(dataFileName);
    store::closeDatabase(scratchFileName);
}

void saveDataFileAs() {
    // No selection means the user cancelled, and then neither message is shown.
    if (const std::optional<QString> picked = shell::fileDialogs().saveFile(saveTargetDialog())) {
        if (store::saveCopy(dataFileName, *picked))
            messageBox(QStringLiteral("问卷录入数据已另存到指定文件"), shell::style::information,
                       QStringLiteral("导出成功"));
        else
            messageBox(QStringLiteral("另存时出现错误，或已被取消，或文件正在被使用。"),
                       shell::style::error, QStringLiteral("导入出错"));
    }
    // Runs after success, failure and cancelling alike.
    store::closeAllDatabases();
}

// Cell edits are written by the table model, not by a handler here. The reload inside writeFailed
// replaces the rejected text with the stored value.
void reportCellWriteFailed(DetailGrid& grid) {
    writeFailed(grid);
}

} // namespace tabulon::detail
