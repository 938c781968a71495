/*
 * Generates questionnaire files for the benchmarks and reads them back as a baseline. A build has
 * two stages: the store creates the table and its settings row, then a direct SQLite connection
 * inserts the questionnaires. The order is fixed, since the direct INSERT relies on the table
 * already being there. Callers supply the contents through callbacks, and the mixed variant is the
 * same build with random answers.
 */
#include "BenchData.h"

#include "store/RecordStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlite3.h>

namespace tabulon::bench {

void writeSettingsRow(const QString& questionSetting) {
    store::openDatabase(QStringLiteral("pmrx003")); // creates the file with its fields
    store::selectDatabase(QStringLiteral("pmrx003"));
    QStringList settings{QStringLiteral("设##")};
    for (int q = 1; q <= 60; ++q)
        settings << questionSetting;
    store::appendRecord(settings);
    store::closeAllDatabases();
}

double buildDataFile(const QString& folder, int records, const QString& questionSetting,
                     const std::function<std::string(int record)>& numberFor,
                     const std::function<std::string(int record, int question)>& answerFor) {
    QElapsedTimer timer;
    timer.start();
    store::setWorkingFolder(folder);
    writeSettingsRow(questionSetting);
    // Lets go of the store's connections before a second one writes to the same file.
    store::releaseConnections();

    sqlite3* db = nullptr;
    sqlite3_open((folder + QStringLiteral("/pmrx003.edb")).toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    // One placeholder for the 编号 and 60 for the answers, which must match the table's column
    // count.
    std::string sql = "INSERT INTO records VALUES (?";
    for (int i = 0; i < 60; ++i)
        sql += ",?";
    sql += ")";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    for (int r = 0; r < records; ++r) {
        const std::string number = numberFor(r);
        sqlite3_bind_text(insert, 1, number.c_str(), -1, SQLITE_TRANSIENT);
        for (int q = 1; q <= 60; ++q) {
            const std::string answer = answerFor(r, q);
            // SQLite has to copy the text, because answer is destroyed at the end of each pass,
            // before the step runs.
            sqlite3_bind_text(insert, q + 1, answer.c_str(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return double(timer.nsecsElapsed()) / 1e9;
}

// Codes are drawn independently, so one may occur twice, as in "33". Of 200 equally likely values,
// 0 adds the Chinese character and 1 adds "0"; the other 198 add nothing.
std::string mixedAnswer(QRandomGenerator& rng) {
    const char codes[] = "123456789UVWXYZ";
    std::string answer;
    const int n = int(rng.bounded(5));
    for (int k = 0; k < n; ++k)
        answer += codes[rng.bounded(15)];
    const quint32 odd = rng.bounded(200);
    if (odd == 0)
        answer += "中";
    else if (odd == 1)
        answer += "0";
    return answer;
}

double buildMixedDataFile(const QString& folder, int records, unsigned seed) {
    QRandomGenerator rng(seed);
    return buildDataFile(
        folder, records, QStringLiteral("O###"), [](int r) { return std::to_string(10000 + r); },
        [&](int, int) { return mixedAnswer(rng); });
}

long long bareScan(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM records", -1, &s, nullptr);
    long long bytes = 0;
    const int columns = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c) {
            // Called before sqlite3_column_bytes so that the size is that of the UTF-8 text.
            sqlite3_column_text(s, c);
            bytes += sqlite3_column_bytes(s, c);
        }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return bytes;
}

} // namespace tabulon::bench
