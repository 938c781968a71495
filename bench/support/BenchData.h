#pragma once
// Data files for the benchmarks: the settings row through the store, then the questionnaires
// straight through SQLite in one transaction, so a million of them take seconds, not hours.

#include <QString>

class QRandomGenerator;

#include <functional>
#include <string>

namespace tabulon::bench {

// The settings row of pmrx003 in the current working folder: "设##", then `questionSetting` for
// each of the 60 questions. The file is created when missing; all databases are closed after.
void writeSettingsRow(const QString& questionSetting);

// Builds pmrx003.edb in `folder` (which becomes the working folder): the settings row, then
// `records` questionnaires. numberFor(record) gives the 编号 of questionnaire 0, 1, …;
// answerFor(record, question) the answer text (UTF-8) of question 1 … 60, called in that order.
// Returns the seconds the build took.
double buildDataFile(const QString& folder, int records, const QString& questionSetting,
                     const std::function<std::string(int record)>& numberFor,
                     const std::function<std::string(int record, int question)>& answerFor);

// An answer of 0 … 4 codes out of 1 … 9, U … Z, now and then followed by a non-code ("0") or a
// Chinese character.
std::string mixedAnswer(QRandomGenerator& rng);
// buildDataFile with the settings "O###" for every question and `records` questionnaires
// numbered from 10000, each answer a mixedAnswer from a generator seeded with `seed`.
double buildMixedDataFile(const QString& folder, int records, unsigned seed);

// The yardstick of the benchmarks: every field of every record of the file at `path` read as
// text through the SQLite C API on one read-only connection. Returns the bytes of text read.
long long bareScan(const QString& path);

} // namespace tabulon::bench
