#pragma once
// What the detail window's buttons do, on the data file, the scratch file, the message boxes,
// the file dialogs and the grid (current row, current cell, reload). Nothing here knows a
// widget. Each handler opens the files it needs and closes them before it returns; every change
// of the data file is one transaction, so a failed one leaves the file as it was.

#include "shell/FileDialogs.h"

#include <QString>

namespace tabulon::detail {

// The grid 表格2 as the handlers see it. Rows and columns count from 1.
class DetailGrid {
public:
    virtual ~DetailGrid() = default;
    virtual int currentRow() const = 0; // 0 when no cell is current
    // Makes that cell current; a row the grid does not have leaves the current cell as it is.
    virtual void setCurrentCell(int row, int column) = 0;
    // Shows the data file as it now stands; the current cell stays (rowAfterReload).
    virtual void reload() = 0;
};

// The two file dialogs. 通用对话框1 (读入, 并入) opens a file; 通用对话框2 (另存) saves to one
// and proposes proposedSavePath, in the backup folder when it exists.
shell::FileDialog dataFileDialog();
shell::FileDialog saveTargetDialog();

// Shown when a change of the data file could not be written.
inline const QString writeFailedMessage =
    QStringLiteral("    数据未能写入数据文件，数据文件保持原样。");

void goToFirstQuestionnaire(DetailGrid& grid); // 至首
void goToLastRecord(DetailGrid& grid);         // 至尾
void insertBlankRecord(DetailGrid& grid);      // 插一
void deleteCurrentRecord(DetailGrid& grid);    // 删一
void removeAllRecords(DetailGrid& grid);       // 全删
void readInDataFile(DetailGrid& grid);         // 读入
void mergeDataFile(DetailGrid& grid);          // 并入
void saveDataFileAs();                         // 另存
// A cell typed into the grid could not be written.
void reportCellWriteFailed(DetailGrid& grid);

} // namespace tabulon::detail
