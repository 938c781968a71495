#pragma once
// What 打印 of the summary window does, on the result table, the print table, the message
// boxes and the print seam. No widgets: the window hands over what shows the print table.

#include "summary/PrintRules.h"

#include <QString>

#include <functional>

namespace tabulon::summary {

// The caption the printout goes under (print job, preview window).
inline const QString printTitle = QStringLiteral("统计汇总结果报表");

// The questionnaires the shares of the open result table divide by (shareDivisor of its
// records and the count kept in its header); it is left the current database. When it is not
// open, `summaryRecordCount`.
int resultShareDivisor(int summaryRecordCount);

// Replaces the records of the open "pmrx003dy" by the table's in one transaction; true when it
// now holds them. When it cannot be written nothing of it changes.
bool writePrintTable(const PrintTableContents& table);

struct Rebuild {
    enum Status { NotOpened, NotWritten, Written } status = NotOpened;
    int countRows = 0; // M, when written
};
// Opens both tables (each once more when the first open fails) and rebuilds the print table
// from the result table with the shares among resultShareDivisor(summaryRecordCount); the
// result table is closed, the print table left open. When either cannot be opened neither is
// touched.
Rebuild rebuildPrintTable(int summaryRecordCount);

// 打印: asks to start; rebuilds the print table; when it has any counts, calls `rebuilt` (the
// window re-reads its hidden grid), asks whether to preview, previews on OK and then prints,
// after OK as after Cancel.
// When either table cannot be opened nothing changes and the handler ends without a word; a
// print table that cannot be written is reported and nothing is printed.
void printSummaryReport(int summaryRecordCount, const std::function<void()>& rebuilt);

} // namespace tabulon::summary
