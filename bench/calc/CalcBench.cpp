// The summary calculation beside a bare SQLite scan of the
// same data file, on several thread counts.
// Usage: bench_calc [--threads 1,2,4,8,0] [records...] (default 100000 1000000; thread count 0
// is the scan's own choice); run with QT_QPA_PLATFORM=offscreen or under a display. Each data
// file is built in a temporary folder first (not timed). For each file, three rounds alternate:
// a bare single-threaded scan reading every field of every record through the SQLite C API,
// then for each thread count the calculation alone (calc::calculateSummary, every question in
// the second mode so the full result table is written), a click of 计算 on a shown
// SummaryWindow (calculation, progress board, grid re-bound, closing message answered at once).
// The best of
// the three rounds is printed, with the peak resident memory each step added.

#include "BenchData.h"
#include "CountingPrompts.h"
#include "Rss.h"
#include "calc/SummaryCalculation.h"
#include "report/SummaryWindow.h"
#include "shell/Globals.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/RecordScan.h"
#include "store/RecordStore.h"
#include "store/RecordStoreTesting.h"
#include "store/RecordTableModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace tabulon;

namespace {

// The settings row and `records` questionnaires: each question 0 … 4 codes, now and then a
// non-code or a Chinese character.
double buildCalcDataFile(const QString& folder, int records) {
    QRandomGenerator rng(11);
    const char codes[] = "123456789UVWXYZ";
    return bench::buildDataFile(
        folder, records, QStringLiteral("O###"), [](int r) { return std::to_string(10000 + r); },
        [&](int, int) {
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
        });
}

// Reads every field of every record; returns the bytes read so nothing is optimised away.
long long bareScan(const QString& folder) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder + "/pmrx003.edb").toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM records", -1, &st, nullptr);
    long long bytes = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(st, c);
            const int n = sqlite3_column_bytes(st, c);
            bytes += n + (text && n ? text[0] : 0);
        }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

struct Timing {
    double bestMs = 1e300;
    long peakGrowthKiB = 0;
};

void measure(Timing& t, const std::function<void()>& step) {
    bench::resetPeakRss();
    const long before = bench::currentRssKiB();
    QElapsedTimer timer;
    timer.start();
    step();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    t.bestMs = std::min(t.bestMs, ms);
    t.peakGrowthKiB = std::max(t.peakGrowthKiB, bench::peakRssSinceResetKiB() - before);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    std::vector<int> threadCounts{1, 2, 4, 8, 0};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--threads" && i + 1 < argc) {
            threadCounts.clear();
            for (const QString& t : QString::fromLatin1(argv[++i]).split(QLatin1Char(',')))
                threadCounts.push_back(t.toInt());
            continue;
        }
        sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {100000, 1000000};

    if (std::getenv("MEMSTATUS_OFF"))
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    QApplication app(argc, argv);
    shell::registerFontSubstitutions();
    std::printf("QThread::idealThreadCount(): %d\n", QThread::idealThreadCount());
    shell::GlobalsScope run;
    bench::CountingPrompts prompts;
    shell::setPrompts(&prompts);
    std::array<int, 60> flags;
    flags.fill(shell::orderModeMark);
    for (int q = 1; q <= 60; ++q)
        (*shell::globals().orderModeFlags)[q] = shell::orderModeMark;

    for (int records : sizes) {
        QTemporaryDir dir;
        const double buildSeconds = buildCalcDataFile(dir.path(), records);
        std::printf("data file: %d questionnaires, %.1f MiB, built in %.1f s\n", records,
                    double(QFile(dir.path() + "/pmrx003.edb").size()) / 1048576.0, buildSeconds);
        store::setWorkingFolder(dir.path());

        Timing bare;
        std::map<int, Timing> calcOnly, click;
        std::map<int, int> ranges;
        long long bytes = 0;
        int resultRows = 0;
        report::SummaryWindow window;
        window.show();
        QApplication::processEvents();
        for (int round = 0; round < 3; ++round) {
            measure(bare, [&] { bytes = bareScan(dir.path()); });
            for (int threads : threadCounts) {
                store::testing::setScanThreads(threads);
                ranges[threads] = store::RecordScan(calc::dataFileName).rangeCount();
                measure(calcOnly[threads], [&] {
                    calc::calculateSummary(flags, [](const QString&) {});
                    store::closeAllDatabases();
                });
                measure(click[threads], [&] {
                    window.button(QStringLiteral("计算"))->click();
                    store::closeAllDatabases();
                });
                resultRows = window.resultProvider()->rowCount();
                window.progressBoard()->clearHistory();
            }
        }
        store::testing::setScanThreads(0);
        auto ratio = [&](const Timing& t) { return t.bestMs / bare.bestMs; };
        std::printf(
            "  bare SQLite scan, every field, one thread: %8.1f ms  (%lld bytes read), peak "
            "RSS +%.1f MiB\n",
            bare.bestMs, bytes, double(bare.peakGrowthKiB) / 1024.0);
        std::printf("  %d result rows\n", resultRows);
        std::printf("  %-9s %24s %24s\n", "threads", "calculation alone", "click of 计算");
        for (int threads : threadCounts) {
            char label[32];
            std::snprintf(label, sizeof label, threads ? "%d" : "auto (%d)", ranges[threads]);
            std::printf("  %-9s", label);
            for (const Timing* t : {&calcOnly[threads], &click[threads]})
                std::printf("  %8.1f ms %4.2f× %+5.1fM", t->bestMs, ratio(*t),
                            double(t->peakGrowthKiB) / 1024.0);
            std::printf("\n");
        }
    }
    std::printf("message boxes answered: %d\n", prompts.boxes);
    shell::setPrompts(nullptr);
    return 0;
}
