#pragma once
// The printout of the print table: its rows painted as a grid, one row per record and one
// column per field, every cell framed, in 宋体 12 px. The columns have fixed widths that fill
// the page's width (the label column half as wide again as each of the others) and the rows
// one height from the font, so the pages are counted, not laid out. Record 1 is the heading
// row: every later page starts with it, and no page ends with a heading row.

#include "shell/Printing.h"
#include "store/RecordStore.h"

#include <QFont>

#include <vector>

namespace tabulon::summary {

// The rows one page shows: rows first … first + count - 1 of the table, under a copy of the
// heading row (row 0) when `heading` is set.
struct PageRows {
    int first = 0;
    int count = 0;
    bool heading = false;
    bool operator==(const PageRows&) const = default;
};

// The pages of a table of isHeading.size() rows, `perPage` rows to a page; isHeading[r] marks
// the rows that read as the heading row. Every page after the first starts with a heading:
// its own first row when that is one, else a copy of row 0 (when the page holds two rows or
// more). A heading row with rows after it in the table is never the last row of a page that
// holds another row; it begins the next page instead.
std::vector<PageRows> pagesOf(const std::vector<bool>& isHeading, int perPage);

class PrintGrid : public shell::Printout {
public:
    explicit PrintGrid(std::vector<store::Record> rows);

    int layOut(const QSizeF& area) override;
    void paintPage(QPainter& painter, int page) override;

    // The last layout's pages and row height (96-dpi pixels).
    const std::vector<PageRows>& pages() const { return pages_; }
    double rowHeight() const { return rowHeight_; }

private:
    std::vector<store::Record> rows_;
    int columns_ = 1;
    QFont font_;
    double rowHeight_ = 0;
    std::vector<double> edges_; // columns_ + 1 left edges of the columns and the right edge
    std::vector<PageRows> pages_;
};

} // namespace tabulon::summary
