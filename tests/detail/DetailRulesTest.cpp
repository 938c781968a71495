// The detail window's pure decisions: its layout from the screen size, the rows the row
// buttons act on, the current row after a reload, and the proposed save file.

#include "detail/DetailRules.h"

#include <gtest/gtest.h>

using namespace tabulon::detail;

TEST(DetailRules, LayoutFollowsTheScreen) {
    const DetailLayout l = detailLayout(800, 600);
    EXPECT_EQ(l.width, 798);
    EXPECT_EQ(l.height, 573);
    EXPECT_EQ(l.gridWidth, 788);
    EXPECT_EQ(l.gridHeight, 513);
    EXPECT_EQ(l.buttonTop, 518);
    EXPECT_EQ(l.buttonLefts, (std::array<int, 9>{398, 438, 478, 518, 558, 598, 638, 678, 718}));
    EXPECT_EQ(l.frameTop, 543);
    EXPECT_EQ(l.frameWidth, 798);
    EXPECT_EQ(l.legendTop, 521);
    EXPECT_EQ(buttonNames, (std::array<const char*, 9>{"读入", "并入", "另存", "至首", "至尾",
                                                       "删一", "插一", "全删", "返回"}));

    const DetailLayout big = detailLayout(1920, 1080);
    EXPECT_EQ(big.width, 1918);
    EXPECT_EQ(big.height, 1053);
    // The last button ends 44 px from the right edge.
    EXPECT_EQ(big.width - (big.buttonLefts.back() + 36), 44);
}

TEST(DetailRules, RowEditsAndTheCurrentRowAfterAReload) {
    EXPECT_EQ(rowEditFor(0), RowEdit::Nothing);
    EXPECT_EQ(rowEditFor(-1), RowEdit::Nothing);
    EXPECT_EQ(rowEditFor(1), RowEdit::RefuseSettings);
    EXPECT_EQ(rowEditFor(2), RowEdit::Act);
    EXPECT_EQ(rowEditFor(1000000), RowEdit::Act);

    struct Case {
        int row, rows, after;
    };
    for (const Case c : {Case{3, 5, 3}, Case{5, 5, 5}, Case{6, 5, 5}, Case{9, 1, 1}, Case{1, 0, 0},
                         Case{0, 5, 0}, Case{0, 0, 0}})
        EXPECT_EQ(rowAfterReload(c.row, c.rows), c.after) << c.row << " of " << c.rows;
}

TEST(DetailRules, ProposedSaveFile) {
    EXPECT_EQ(proposedSavePath(QStringLiteral("/w"), true),
              QStringLiteral("/w/数据备存夹/问卷录入数据备存1.edb"));
    EXPECT_EQ(proposedSavePath(QStringLiteral("/w"), false),
              QStringLiteral("/w/问卷录入数据备存1.edb"));
}
