#pragma once
// The printout of the print table: its rows as one table of a text document, one row per
// record and one column per field, with no headers of its own (record 1 is the header row).

#include "store/RecordStore.h"

#include <vector>

class QTextDocument;

namespace tabulon::report {

// Replaces the document's contents with the rows, in 宋体 12 px; empty rows stay empty lines.
// The document is paginated by the printer it goes to.
void renderPrintTable(QTextDocument& document, const std::vector<store::Record>& rows);

} // namespace tabulon::report
