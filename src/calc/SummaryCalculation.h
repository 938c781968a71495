#pragma once
// The summary calculation: counts the questionnaire data file "pmrx003" and rebuilds the result
// table "pmrx003b" from the counts, writing its progress texts as it goes.
//
// The data file is read once, in ranges of records on several threads (store::RecordScan), into
// a PositionCounter; both passes take their records from it. The result table is emptied and
// refilled in one transaction on its own handle: when it cannot be opened, emptied, written or
// committed, or the data file cannot be read to its end, nothing of it changes. The count of
// questionnaires is kept with the records in the table's header (store::headerNumber). The
// data file is only ever read.

#include "calc/AnswerCodes.h"
#include "calc/PositionCounter.h"
#include "store/Questionnaire.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace tabulon::calc {

inline const QString& dataFileName = store::dataFileName;
inline const QString& resultTableName = store::resultTableName;

// Receives every line written on the progress board, in order.
using ProgressSink = std::function<void(const QString& line)>;

// One record of the result table: a question record (position 0), the separator (question 0)
// or a position record "q-p".
struct ResultRecord {
    int question = 0;
    int position = 0;
    QStringList values;
};

// The records of the result table for these counts, in table order: one per question with any
// counted code, then, when any flag is orderModeMark (1111), the separator "其中" and one per
// such question and position with any counted code. flags[q - 1] is question q's mode.
std::vector<ResultRecord> resultRecords(const PositionCounter& counts,
                                        const std::array<int, questionCount>& flags);

struct SummaryOutcome {
    bool written = false;                    // the result table holds this calculation's records
    bool dataUnreadable = false;             // the data file could not be opened or read through
    int questionnaireCount = -1;             // records of the data file minus the settings row
    std::array<int, codeCount> lastTotals{}; // question 60's totals, as pass one leaves them
};

// The whole calculation of `dataFile` (the program's "pmrx003") up to and including "完成计算..."
// on the board; "pmrx003b" is closed afterwards and `dataFile` stays open. On a failure of the
// result table it stops writing progress, rolls the table back and returns written = false. A data
// file that cannot be opened stops it before the result table is opened; one that cannot be read
// through rolls the table back; both return dataUnreadable as well. A value in the data file that
// is not a text rolls the table back and throws store::FieldTypeError.
SummaryOutcome calculateSummary(const QString& dataFile,
                                const std::array<int, questionCount>& flags,
                                const ProgressSink& progress);

} // namespace tabulon::calc
