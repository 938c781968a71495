/*
 * Lays rows of text out as a framed table, splits them into pages and paints one page at a time.
 * layOut must run before paintPage, and again for a new area, because it sets the row height,
 * column edges and page list that painting reads. pagesOf makes the page list from row flags
 * alone, without fonts or a painter.
 */
#include "summary/PrintGrid.h"

#include "shell/Ui.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tabulon::summary {

namespace {

constexpr double padding = 2;       // between a cell's frame and its text
constexpr double labelWeight = 1.5; // the label column's width in widths of the others
const QColor frameColour(0x80, 0x80, 0x80);

} // namespace

// With 25 rows, ten to a page and a heading only in row 0, the pages hold rows 0 to 9, then the
// heading with rows 10 to 18, then the heading with rows 19 to 24.
std::vector<PageRows> pagesOf(const std::vector<bool>& isHeading, int perPage) {
    std::vector<PageRows> pages;
    const int rows = int(isHeading.size());
    // An area lower than one row gives 0; at least one row per page keeps the loop advancing.
    perPage = std::max(perPage, 1);
    for (int next = 0; next < rows;) {
        PageRows page{next, 0, false};
        // The heading is not repeated on the first page, above a row that is itself a heading, or
        // where a page has room for one row only, since no data row would then fit.
        page.heading = !pages.empty() && !isHeading[std::size_t(next)] && perPage > 1;
        int count = std::min(perPage - (page.heading ? 1 : 0), rows - next);
        // A heading that would end a page with its rows on the next one moves there. At ten to a
        // page, a heading in row 9 leaves rows 0 to 8 on the first page. The count never drops
        // below one.
        if (count > 1 && next + count < rows && isHeading[std::size_t(next + count - 1)])
            --count;
        page.count = count;
        pages.push_back(page);
        next += count;
    }
    return pages;
}

PrintGrid::PrintGrid(std::vector<store::Record> rows)
    : rows_(std::move(rows)), font_(shell::uiFont(shell::fonts::song12)) {
    // Records may differ in length; the longest sets the number of columns, so each cell has a
    // right edge.
    for (const store::Record& r : rows_)
        columns_ = std::max(columns_, int(r.size()));
}

int PrintGrid::layOut(const QSizeF& area) {
    rowHeight_ = std::ceil(QFontMetricsF(font_).height()) + 2 * padding;
    // Four columns on a width of 450 give a unit of 450 / 4.5 = 100 and edges at 0, 150, 250, 350
    // and 450.
    const double unit = area.width() / (columns_ - 1 + labelWeight);
    edges_.assign(1, 0.0);
    for (int c = 0; c < columns_; ++c)
        edges_.push_back(edges_.back() + (c == 0 ? labelWeight : 1.0) * unit);
    // Set outright so that rounding in the sums cannot move the outer frame off the area's edge.
    edges_.back() = area.width();

    std::vector<bool> isHeading(rows_.size());
    // Any row equal to the first counts as a heading, so headings repeated within the table are
    // recognised by content.
    for (std::size_t r = 0; r < rows_.size(); ++r)
        isHeading[r] = rows_[r] == rows_.front();
    pages_ = pagesOf(isHeading, int(area.height() / rowHeight_));
    return int(pages_.size());
}

void PrintGrid::paintPage(QPainter& painter, int page) {
    if (page < 0 || page >= int(pages_.size()))
        return;
    const PageRows& p = pages_[std::size_t(page)];
    std::vector<int> shown;
    // The repeated heading is row 0 again and takes the top slot, pushing the page's own rows down
    // by one.
    if (p.heading)
        shown.push_back(0);
    for (int r = p.first; r < p.first + p.count; ++r)
        shown.push_back(r);

    painter.setFont(font_);
    painter.setPen(Qt::black);
    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const store::Record& row = rows_[std::size_t(shown[i])];
        const double top = double(i) * rowHeight_;
        for (std::size_t c = 0; c < row.size(); ++c)
            if (!row[c].isEmpty()) {
                const QRectF cell(edges_[c] + padding, top, edges_[c + 1] - edges_[c] - 2 * padding,
                                  rowHeight_);
                painter.drawText(cell, flags, row[c]); // cut at the frame when too long
            }
    }

    // The frames: a line under every row and beside every column, the outer ones included.
    const double width = edges_.back();
    // Only the rows shown are framed, so a short last page ends under its last row.
    const double height = double(shown.size()) * rowHeight_;
    std::vector<QLineF> lines;
    lines.reserve(shown.size() + edges_.size() + 1);
    for (std::size_t i = 0; i <= shown.size(); ++i)
        lines.emplace_back(0, double(i) * rowHeight_, width, double(i) * rowHeight_);
    for (double x : edges_)
        lines.emplace_back(x, 0, x, height);
    painter.setPen(QPen(frameColour, 1));
    painter.drawLines(lines.data(), int(lines.size()));
}

} // namespace tabulon::summary
