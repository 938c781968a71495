#pragma once
// Shared pieces of the detail window's tests: data files of other layouts written straight
// through SQLite, scripted file dialogs, and a grid stand-in that behaves like 表格2.

#include "DataFile.h"
#include "ScriptedFileDialogs.h"
#include "TestFolder.h"

#include "detail/DetailActions.h"
#include "detail/DetailRules.h"
#include "shell/Database.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QFile>
#include <QStringList>

#include <vector>

namespace tabulon::test {

using Rows = std::vector<QStringList>;

// A settings row, then one record per number: 编号 and the answer of question 1.
inline Rows questionnaires(const QString& pattern, const QStringList& numbers) {
    Rows rows{settingsRow(pattern, QStringLiteral("*=E##"))};
    for (const QString& n : numbers)
        rows.push_back(questionnaireRow(n, {{1, QStringLiteral("1") + n.right(1)}}));
    return rows;
}

// Appends the rows to the data file through the engine; all databases closed after.
inline void fillDataFile(const Rows& rows) {
    shell::useDatabase(store::dataFileName);
    for (const QStringList& r : rows)
        store::appendRecord(r);
    store::closeAllDatabases();
}

// The records of a database as the engine reads them, fields cut at the last non-empty one.
inline Rows recordsOf(const QString& name) {
    Rows out;
    for (const store::Record& r : store::readRowsOf(name, 1, store::rowCountOf(name))) {
        QStringList row(r.begin(), r.end());
        while (!row.isEmpty() && row.back().isEmpty())
            row.removeLast();
        out.push_back(row);
    }
    return out;
}
// The same cut for expected rows.
inline Rows trimmed(Rows rows) {
    for (QStringList& row : rows)
        while (!row.isEmpty() && row.back().isEmpty())
            row.removeLast();
    return rows;
}

inline bool execSql(const QString& path, const QString& sql) {
    RawFile file(path);
    if (!file.exec(sql))
        qWarning("%s", qPrintable(file.error()));
    return file.isOpen() && file.error().isEmpty();
}

inline QString sqlText(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// A file with the data file's 61 text fields (or `fields` of them) holding `rows`.
inline bool writeDataFile(const QString& path, const Rows& rows, int fields = 61,
                          const QString& table = QStringLiteral("records")) {
    QString sql = QStringLiteral("CREATE TABLE %1(").arg(table);
    for (int i = 0; i < fields; ++i)
        sql += (i ? QStringLiteral(",") : QString()) +
               (i == 0 ? store::numberFieldName : store::answerFieldName(i)) +
               QStringLiteral(" TEXT");
    sql += QStringLiteral(");BEGIN;");
    for (const QStringList& r : rows) {
        QStringList values;
        for (int i = 0; i < fields; ++i)
            values << sqlText(i < r.size() ? r[i] : QString());
        sql += QStringLiteral("INSERT INTO %1 VALUES(%2);").arg(table, values.join(','));
    }
    return execSql(path, sql + QStringLiteral("COMMIT;"));
}

// 表格2 as the handlers see it: the rows of the data file as of the last reload, one current
// cell that a row it does not have leaves where it is.
class PlainGrid : public detail::DetailGrid {
public:
    PlainGrid() { reload(); }
    int currentRow() const override { return row; }
    void setCurrentCell(int r, int c) override {
        if (r < 1 || r > rows || c < 1 || c > 61)
            return;
        row = r;
        column = c;
    }
    void reload() override {
        rows = store::rowCountOf(store::dataFileName);
        row = detail::rowAfterReload(row, rows);
        if (row == 0)
            column = 0;
        ++reloads;
    }
    int rows = 0;
    int row = 0;
    int column = 0;
    int reloads = 0;
};

} // namespace tabulon::test
