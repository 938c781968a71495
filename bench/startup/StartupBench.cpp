// Time and memory until the start window shows the last row of a large data file.
// Usage: bench_startup [records] (default 1000000); run with QT_QPA_PLATFORM=offscreen or under
// a display. The data file is built in a temporary folder first (not timed).

#include "entry/DataEntryWindow.h"
#include "shell/Globals.h"
#include "shell/ProgramEntry.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

long peakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Builds pmrx003.edb with the settings row and `records` questionnaires, in one transaction.
void buildDataFile(const QString& folder, int records) {
    using namespace tabulon;
    store::setWorkingFolder(folder);
    store::openDatabase("pmrx003");
    store::selectDatabase("pmrx003");
    QStringList settings{QStringLiteral("设##")};
    for (int q = 1; q <= 60; ++q)
        settings << QStringLiteral("E##");
    store::appendRecord(settings);
    store::closeAllDatabases();
    store::releaseConnections();

    sqlite3* db = nullptr;
    sqlite3_open((folder + "/pmrx003.edb").toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    std::string sql = "INSERT INTO records VALUES (?";
    for (int i = 0; i < 60; ++i)
        sql += ",?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    QRandomGenerator rng(7);
    const char codes[] = "12345";
    for (int r = 0; r < records; ++r) {
        std::string number = std::to_string(100000 + r % 900000).substr(0, 4);
        sqlite3_bind_text(st, 1, number.c_str(), -1, SQLITE_TRANSIENT);
        for (int q = 0; q < 60; ++q) {
            char answer[4] = {};
            const int n = 1 + int(rng.bounded(3));
            for (int k = 0; k < n; ++k)
                answer[k] = codes[rng.bounded(5)];
            sqlite3_bind_text(st, q + 2, answer, -1, SQLITE_TRANSIENT);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QApplication app(argc, argv);
    tabulon::shell::useProgramFonts();
    QTemporaryDir dir;
    QElapsedTimer build;
    build.start();
    buildDataFile(dir.path(), records);
    std::printf("data file: %d questionnaires built in %.1f s\n", records,
                double(build.elapsed()) / 1000.0);
    tabulon::store::releaseConnections();
    const long rssBefore = peakRssKiB();

    QElapsedTimer t;
    t.start();
    tabulon::shell::GlobalsScope run;
    auto window = tabulon::shell::createStartWindow();
    window->show();
    QApplication::processEvents();
    window->recordGrid()->repaint();
    const double shown = double(t.nsecsElapsed()) / 1e6;
    const QModelIndex current = window->recordGrid()->currentIndex();
    std::printf("start window shown at row %d of %d: %.1f ms\n", current.row() + 1,
                window->recordGrid()->model()->rowCount(), shown);
    std::printf("peak RSS: %.1f MiB before, %.1f MiB after (growth %.1f MiB)\n",
                double(rssBefore) / 1024.0, double(peakRssKiB()) / 1024.0,
                double(peakRssKiB() - rssBefore) / 1024.0);
    return 0;
}
