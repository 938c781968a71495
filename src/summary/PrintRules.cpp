/*
 * Builds the print table's records in memory from those of the result table. printTableFor brings
 * each record to the fixed width, drops the first separator and writes the remaining rows twice,
 * first as counts and then, through shareRow, as shares. shareDivisor picks a divisor for such
 * shares; printTableFor does not call it but takes the number as an argument.
 */
#include "summary/PrintRules.h"

#include "store/Questionnaire.h"
#include "store/Text.h"

namespace tabulon::summary {

namespace {

constexpr int fieldCount = 1 + store::answerLimit;

// The values of a record padded or cut to the table's 16 fields.
QStringList fieldsOf(const QStringList& values) {
    // mid returns what there is when the list is shorter, so an empty list ends as 16 empty
    // strings and counts[k] in shareRow stays in range.
    QStringList row = values.mid(0, fieldCount);
    while (row.size() < fieldCount)
        row << QString();
    return row;
}

QStringList emptyRow() {
    return fieldsOf({});
}

} // namespace

const QStringList& printTableFields() {
    return *store::knownLayout(store::printTableName);
}

// With 61 records, 120 kept and a fallback of 130 the result is 120; with 0 kept it is 130.
int shareDivisor(int records, int kept, int summaryRecordCount) {
    return records > 0 && kept != 0 ? kept : summaryRecordCount;
}

QStringList shareRow(const QStringList& countsRow, int questionnaires) {
    const QStringList counts = fieldsOf(countsRow);
    QStringList row{counts[0]};
    for (int k = 1; k < fieldCount; ++k)
        row << store::shareText(store::textToNumber(counts[k]), questionnaires);
    return row;
}

PrintTableContents printTableFor(const std::vector<store::Record>& resultRecords,
                                 int questionnaires) {
    std::vector<QStringList> counts;
    counts.reserve(resultRecords.size());
    bool separatorLeft = false;
    for (const store::Record& r : resultRecords) {
        QStringList row = fieldsOf(QStringList(r.begin(), r.end()));
        if (!separatorLeft && row[0] == separatorLabel) {
            separatorLeft = true; // only the first one is the separator
            continue;
        }
        counts.push_back(std::move(row));
    }

    PrintTableContents table;
    table.countRows = int(counts.size());
    auto& out = table.records;
    // M = 2 gives 9: two headers, two empty rows, the 附件 row, two counts rows and two share rows.
    out.reserve(2 * counts.size() + 5);
    out.push_back(printTableFields());
    out.push_back(emptyRow());
    out.insert(out.end(), counts.begin(), counts.end());
    out.push_back(emptyRow());
    out.push_back(fieldsOf({QStringLiteral("附件："), QStringLiteral("占比%")}));
    out.push_back(printTableFields());
    for (const QStringList& row : counts)
        out.push_back(shareRow(row, questionnaires));
    return table;
}

} // namespace tabulon::summary
