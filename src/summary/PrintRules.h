#pragma once
// The print table "pmrx003dy" as a printable copy of the result table "pmrx003b": a header
// row, the counts of every result record, then the same records with each count turned into
// its share of all questionnaires. No files, no widgets.

#include "store/RecordStore.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tabulon::summary {

// The print table's fields and its header row: "题号", "选1" … "选15".
const QStringList& printTableFields();
// The label of the result table's separator record, left out of the print table.
inline const QString separatorLabel = QStringLiteral("其中");

struct PrintTableContents {
    // Every record in order, each with its 16 field values.
    std::vector<QStringList> records;
    // Rows of the counts block (M); the table is printed only when this is at least 1.
    int countRows = 0;
};

// The 2M + 5 records for the result table's records in their order, M being their number
// without the first record labelled "其中":
//   1 header, 2 empty, 3 … M + 2 the counts block (the records as they stand), M + 3 empty,
//   M + 4 "附件：" / "占比%", M + 5 header, M + 6 … 2M + 5 the shares block (the label and
//   the share of each of the 15 counts among `questionnaires`).
PrintTableContents printTableFor(const std::vector<store::Record>& resultRecords,
                                 int questionnaires);

// The questionnaires the shares of a result table of `records` records divide by: the count
// its calculation kept with it (`kept`, 0 when none was kept), or `summaryRecordCount` for a
// table without records or written without the count.
int shareDivisor(int records, int kept, int summaryRecordCount);

// The share row of one counts row: its label, then store::shareText of each of the 15 counts.
QStringList shareRow(const QStringList& countsRow, int questionnaires);

} // namespace tabulon::summary
