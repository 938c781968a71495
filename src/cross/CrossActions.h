#pragma once
// What the cross-analysis window's buttons do, on plain values, the data file, the scheme file,
// the message-box seam and the print seam. Nothing here knows a widget.

#include "cross/CrossRules.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace tabulon::cross {

// The instant analysis: Q (records of the data file minus 1), the count of the picked
// conditions and its share.
struct InstantCounts {
    int questionnaires = 0;
    int count = 0;
    QString share;
};
InstantCounts countPickedConditions(const PickedRows& rows);

// The scheme analysis: Q, and one result paragraph per stored scheme in record order, all
// schemes counted in one scan of the data file.
struct SchemeAnalysis {
    int questionnaires = 0;
    QStringList paragraphs;
};
SchemeAnalysis analyseSchemes();

// 加入: appends the picked conditions to the scheme file as one scheme.
void storeScheme(const PickedRows& rows);
// 删一: deletes scheme `recordNumber` (1-based); nothing for a number outside the file.
void deleteScheme(int recordNumber);
// 清空: asks first; true when the operator confirmed and the schemes were removed.
bool confirmAndClearSchemes();

// Writes the result text as GBK with CRLF breaks and no byte-order mark, replacing the file
// only once the whole text is written; false (and the file as it was) on any failure.
bool writeResultText(const QString& path, const QString& boxText);
// Prints the result text with its breaks through the print seam; false when printing did not
// start or was cancelled.
bool printResultText(const QString& boxText, const QFont& font);

} // namespace tabulon::cross
