/*
 * Computes the detail window's geometry, row decisions and save path from plain arguments, without
 * touching a widget or the disk.
 */
#include "detail/DetailRules.h"

#include <QDir>

namespace tabulon::detail {

DetailLayout detailLayout(int screenWidth, int screenHeight) {
    const int w = screenWidth - 2;
    const int h = screenHeight - 27;
    DetailLayout l{};
    l.width = w;
    l.height = h;
    l.gridWidth = w - 10;
    l.gridHeight = h - 60;
    l.buttonTop = h - 55;
    // On a 1024 x 768 screen w is 1022, so the lefts run from 622 to 942 in steps of 40, leaving 4
    // pixels between buttons 36 wide.
    for (size_t i = 0; i < l.buttonLefts.size(); ++i)
        l.buttonLefts[i] = w - 400 + 40 * int(i);
    l.frameTop = h - 30;
    l.frameWidth = w;
    l.legendTop = h - 52;
    return l;
}

RowEdit rowEditFor(int currentRow) {
    if (currentRow < 1)
        return RowEdit::Nothing;
    return currentRow == 1 ? RowEdit::RefuseSettings : RowEdit::Act;
}

int rowAfterReload(int row, int rows) {
    // Row 0 stands for no current cell and stays 0; row 12 of a grid reduced to 9 rows becomes 9.
    if (rows < 1 || row < 1)
        return 0;
    return row > rows ? rows : row;
}

QString proposedSavePath(const QString& workingFolder, bool backupFolderExists) {
    QDir folder(workingFolder);
    const QString name = proposedSaveName + QLatin1Char('.') + saveSuffix;
    return backupFolderExists ? QDir(folder.filePath(backupFolderName)).filePath(name)
                              : folder.filePath(name);
}

} // namespace tabulon::detail
