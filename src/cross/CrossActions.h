#pragma once
// What the cross-analysis window's buttons do, on plain values, the data file, the scheme file,
// the message-box seam and the print seam. Nothing here knows a widget.

#include "cross/CrossRules.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace tabulon::cross {

// The instant analysis: Q (records of the data file minus 1), the count of the picked
// conditions and its share. When the data file cannot be read to its end the operator is told
// so, read is false and the rest is not filled.
struct InstantCounts {
    bool read = true;
    int questionnaires = 0;
    int count = 0;
    QString share;
};
InstantCounts countPickedConditions(const PickedRows& rows);

// The scheme analysis: Q, and one result paragraph per stored scheme in record order, all
// schemes counted in one scan of the data file; read as for the instant analysis, and false too
// when the scheme file cannot be read (see checkSchemeFile).
struct SchemeAnalysis {
    bool read = true;
    int questionnaires = 0;
    QStringList paragraphs;
};
SchemeAnalysis analyseSchemes();

// The scheme file, where a handler needs it: one that exists but cannot be read as the scheme
// table is named to the operator with the reason (the box of an unusable data file) and is never
// changed; a missing one is created by the first 加入.
//
// As the window opens: reports a scheme file that cannot be read.
void checkSchemeFile();
// 加入: appends the picked conditions to the scheme file as one scheme; false, with the operator
// told, when it could not be stored.
bool storeScheme(const PickedRows& rows);
// 删一: deletes scheme `recordNumber` (1-based); nothing for a number outside the file.
void deleteScheme(int recordNumber);
// 清空: asks first; true when the operator confirmed and the schemes were removed.
bool confirmAndClearSchemes();

// Writes the result text as GBK with CRLF breaks and no byte-order mark, replacing the file
// only once the whole text is written. On any failure (a read-only file included) the operator
// is told and the file stays as it was; false.
bool writeResultText(const QString& path, const QString& boxText);
// Prints the result text with its breaks through the print seam; false when printing did not
// start or was cancelled.
bool printResultText(const QString& boxText, const QFont& font);

} // namespace tabulon::cross
