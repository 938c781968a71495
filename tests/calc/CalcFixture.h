#pragma once
// Small data files for the calculation's tests, each in its own working folder.

#include "DataFile.h"
#include "TestFolder.h"

#include "calc/SummaryCalculation.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace tabulon::test {

// One questionnaire: answer texts by question number.
using Answers = std::map<int, QString>;

using Flags = std::array<int, 60>;

inline Flags flagsFor(std::initializer_list<int> questions) {
    Flags flags{};
    for (int q : questions)
        flags[std::size_t(q - 1)] = 1111;
    return flags;
}

// A result record as the table holds it: 16 fields, missing ones empty.
inline QStringList row(QStringList values) {
    while (values.size() < 16)
        values << QString();
    return values;
}

// A count record: label and the counts by code index (1 … 15); the others 0.
inline QStringList counts(const QString& label, std::initializer_list<std::pair<int, int>> byCode) {
    QStringList values{label};
    for (int k = 1; k <= store::answerLimit; ++k)
        values << QStringLiteral("0");
    for (auto [k, n] : byCode)
        values[k] = QString::number(n);
    return values;
}

inline QStringList separator() {
    return row({QStringLiteral("其中"), ".", ".", ".", ".", ".", ".", ".", ".", "."});
}

class CalcTest : public ::testing::Test {
protected:
    // Writes the data file: the settings row, then the questionnaires.
    void writeData(const std::vector<Answers>& records, bool withSettings = true) {
        ASSERT_TRUE(store::openDatabase(calc::dataFileName));
        store::selectDatabase(calc::dataFileName);
        ASSERT_TRUE(store::beginTransaction());
        ASSERT_TRUE(store::removeAllRecords());
        if (withSettings) {
            ASSERT_TRUE(store::appendRecord(
                settingsRow(QStringLiteral("设##"), QStringLiteral("*=O##############"))));
        }
        int n = 0;
        for (const Answers& a : records)
            ASSERT_TRUE(store::appendRecord(questionnaireRow(QString::number(++n), a)));
        ASSERT_TRUE(store::commitTransaction());
        store::closeAllDatabases();
    }

    calc::SummaryOutcome run(const Flags& flags = {}) {
        lines.clear();
        return calc::calculateSummary(store::dataFileName, flags,
                                      [this](const QString& l) { lines << l; });
    }

    std::vector<QStringList> resultTable() const {
        std::vector<QStringList> out;
        const int n = store::rowCountOf(calc::resultTableName);
        for (const store::Record& r : store::readRowsOf(calc::resultTableName, 1, n))
            out.push_back(QStringList(r.begin(), r.end()));
        return out;
    }

    QByteArray fileBytes(const QString& name) const { return test::fileBytes(folder.file(name)); }

    // The questionnaire count kept in the result table's header, read as another program would.
    long long keptCount() const {
        return RawFile(folder.file(QStringLiteral("pmrx003b.edb")), false)
            .value("PRAGMA user_version");
    }

    TestFolder folder;
    QStringList lines;
};

} // namespace tabulon::test
