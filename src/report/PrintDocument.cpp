#include "report/PrintDocument.h"

#include "shell/Ui.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace tabulon::report {

void renderPrintTable(QTextDocument& document, const std::vector<store::Record>& rows) {
    document.setUndoRedoEnabled(false);
    document.clear();
    document.setDefaultFont(shell::uiFont(shell::fonts::song12));
    document.setDocumentMargin(0);
    if (rows.empty())
        return;
    int columns = 1;
    for (const store::Record& r : rows)
        columns = std::max(columns, int(r.size()));

    // Every cell framed by a thin grey line (the frames of neighbouring cells touch, so a line
    // reads 1 px). Collapsed borders would lay out about three times slower, and the largest
    // table has some 31 000 cells.
    QTextTableFormat format;
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(0x80, 0x80, 0x80));
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    const QList<QTextLength> widths(columns,
                                    QTextLength(QTextLength::PercentageLength, 100.0 / columns));
    format.setColumnWidthConstraints(widths);

    // One edit block: the document is laid out once, not after every cell.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    QTextTable* table = cursor.insertTable(int(rows.size()), columns, format);
    for (int r = 0; r < int(rows.size()); ++r) {
        const store::Record& row = rows[std::size_t(r)];
        for (int c = 0; c < int(row.size()); ++c)
            if (!row[std::size_t(c)].isEmpty())
                table->cellAt(r, c).firstCursorPosition().insertText(row[std::size_t(c)]);
    }
    cursor.endEditBlock();
}

} // namespace tabulon::report
