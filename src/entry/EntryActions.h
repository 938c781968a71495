#pragma once
// What the entry window's own buttons and its number box do, on the data file, the result
// table and the message boxes, step by step: the window hands over the typed texts, carries out
// the outcome between the steps (grid, boxes, focus) and holds the event's lock wait. Nothing
// here knows a widget.

#include <QString>
#include <QStringList>

namespace tabulon::entry {

// The data file opened and made current; its record count, the row of its last record.
int openDataFileAtLastRecord();
// The record count of the current database (the data file), the row of its last record.
int lastRecordRow();
void closeDataFile();

// 加入 by click, after the grid went to the last record: the data file opened again and read at
// its first record; without the settings row the operator is told so, else the typed
// questionnaire (编号, F1 … F60) is appended. True when it was appended; a refusal or a failed
// append has been told.
bool appendAfterSettingsCheck(const QStringList& typed);
// Enter on 加入: the data file opened and the typed questionnaire appended unless the file holds
// no record at all. True when it was appended.
bool appendWithoutSettingsCheck(const QStringList& typed);

// 撤销: the data file opened; its last record deleted when it holds more than one. True when one
// was deleted. Leaves the data file open and current.
bool deleteLastRecord();

// 清空: asks; true when the operator confirmed.
bool confirmClearAll();
enum class ClearOutcome { Failed, Cleared, ResultTableKept };
// 清空 confirmed: the data file emptied first, then the result table, which is closed; the data
// file is left open and current. Failed (told, nothing more to do) when the data file could not
// be emptied.
ClearOutcome clearDataFileAndResultTable();
// Tells the operator that the result table could not be emptied.
void reportResultTableKept();

// 编号 changed: the data file opened at its settings row; true when the typed number is as long
// as the row's pattern (the focus then goes to F1). Leaves the data file open and current.
bool numberIsComplete(const QString& typed);

} // namespace tabulon::entry
