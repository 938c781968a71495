#pragma once
// Small data and scheme files for the cross analysis's tests, each in its own working folder.

#include "DataFile.h"
#include "TestRun.h"

#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QFile>
#include <QStringList>

#include <map>
#include <vector>

namespace tabulon::test {

// One questionnaire: answer texts by question number.
using Answers = std::map<int, QString>;

// The data file: the settings row (unless left out), then the questionnaires.
inline void writeCrossData(const std::vector<Answers>& records, bool withSettings = true) {
    store::openDatabase(store::dataFileName);
    store::selectDatabase(store::dataFileName);
    store::beginTransaction();
    store::removeAllRecords();
    if (withSettings)
        store::appendRecord(
            settingsRow(QStringLiteral("设##"), QStringLiteral("*=O##############")));
    int n = 0;
    for (const Answers& a : records)
        store::appendRecord(questionnaireRow(QString::number(++n), a));
    store::commitTransaction();
    store::closeAllDatabases();
}

// The scheme file: one record per scheme, fields as given (missing ones empty).
inline void writeSchemes(const std::vector<QStringList>& schemes) {
    store::openDatabase(store::schemeFileName);
    store::selectDatabase(store::schemeFileName);
    store::beginTransaction();
    store::removeAllRecords();
    for (const QStringList& s : schemes)
        store::appendRecord(s);
    store::commitTransaction();
    store::closeAllDatabases();
}

inline std::vector<QStringList> readSchemes() {
    std::vector<QStringList> out;
    const int n = store::rowCountOf(store::schemeFileName);
    for (const store::Record& r : store::readRowsOf(store::schemeFileName, 1, n))
        out.push_back(QStringList(r.begin(), r.end()));
    return out;
}

} // namespace tabulon::test
