#pragma once
// Pure decisions of the detail window: its size and layout from the screen, which rows the row
// buttons may act on, where the current cell goes after a reload, and the proposed save name.

#include <QString>

#include <array>

namespace tabulon::detail {

// The nine buttons along the bottom edge, left to right.
inline constexpr std::array<const char*, 9> buttonNames{"读入", "并入", "另存", "至首", "至尾",
                                                        "删一", "插一", "全删", "返回"};

struct DetailLayout {
    int width, height;              // the window (detailWindowWidth, detailWindowHeight)
    int gridWidth, gridHeight;      // 表格2, at (-2, -1)
    int buttonTop;                  // every button, 36 x 22
    std::array<int, 9> buttonLefts; // in the order of buttonNames
    int frameTop, frameWidth;       // 外形框1, left 0, height 34
    int legendTop;                  // 透明标签8, left 24
};

// The layout on a screen of that size in pixels: the window is the screen less 2 in width and
// 27 in height; everything else follows from those two.
DetailLayout detailLayout(int screenWidth, int screenHeight);

// What 插一 and 删一 do with the grid's current row.
enum class RowEdit {
    Nothing,        // no current row
    RefuseSettings, // row 1, the settings row
    Act,
};
RowEdit rowEditFor(int currentRow);

// The row a current cell in `row` takes after a reload to `rows` rows: the same row, the last
// one when it no longer exists, 0 (none) when there is none.
int rowAfterReload(int row, int rows);

// The proposed file of 另存: "问卷录入数据备存1.edb" in the folder "数据备存夹" of the working
// folder, or in the working folder itself when that folder does not exist.
QString proposedSavePath(const QString& workingFolder, bool backupFolderExists);
inline const QString backupFolderName = QStringLiteral("数据备存夹");
inline const QString proposedSaveName = QStringLiteral("问卷录入数据备存1");
inline const QString saveSuffix = QStringLiteral("edb");

} // namespace tabulon::detail
