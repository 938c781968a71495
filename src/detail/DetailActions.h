#pragma once
// What the detail window's buttons do, on the data file, the scratch file, the message boxes
// and two seams: the grid (current row, current cell, reload) and the file dialogs. Nothing here
// knows a widget. Each handler opens the files it needs and closes them before it returns; every
// change of the data file is one transaction, so a failed one leaves the file as it was.

#include <QString>

#include <optional>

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

// The two file dialogs: the picked file's full name, or nothing when none was picked.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual std::optional<QString> pickDataFile() = 0;   // 通用对话框1 (读入, 并入)
    virtual std::optional<QString> pickSaveTarget() = 0; // 通用对话框2 (另存)
};

// The picker in use; by default Qt's own dialogs (DetailDialogs.cpp).
FilePicker& filePicker();
// Installs another picker (not owned); nullptr restores the default.
void setFilePicker(FilePicker* picker);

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
