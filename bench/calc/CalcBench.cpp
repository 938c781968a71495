// The summary calculation beside a bare SQLite scan of the same data file, on several thread
// counts.
// Usage: bench_calc [--threads 1,2,4,8,0] [records...] (default 100000 1000000; thread count 0
// is the scan's own choice); run with QT_QPA_PLATFORM=offscreen or under a display. Each data
// file is built in a temporary folder first (not timed). For each file, three rounds alternate:
// a bare single-threaded scan reading every field of every record through the SQLite C API,
// then for each thread count the calculation alone (calc::calculateSummary, every question in
// the second mode so the full result table is written), a click of 计算 on a shown
// SummaryWindow (calculation, progress board, grid re-bound, closing message answered at once).
// The best of the three rounds is printed, with the peak resident memory each step added.

#include "BenchData.h"
#include "CountingPrompts.h"
#include "Measure.h"
#include "calc/SummaryCalculation.h"
#include "shell/Prompts.h"
#include "shell/RunState.h"
#include "shell/Ui.h"
#include "store/RecordScan.h"
#include "store/RecordStore.h"
#include "store/RecordStoreTesting.h"
#include "store/RecordTableModel.h"
#include "summary/SummaryWindow.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace tabulon;

int main(int argc, char** argv) {
    const bench::SizesAndThreads args = bench::parseSizesAndThreads(argc, argv);
    const std::vector<int>& sizes = args.sizes;
    const std::vector<int>& threadCounts = args.threads;

    if (std::getenv("MEMSTATUS_OFF"))
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    QApplication app(argc, argv);
    shell::registerFontSubstitutions();
    std::printf("QThread::idealThreadCount(): %d\n", QThread::idealThreadCount());
    shell::RunState run;
    bench::CountingPrompts prompts;
    shell::setPrompts(&prompts);
    std::array<int, 60> flags;
    flags.fill(shell::orderModeMark);
    for (int q = 1; q <= 60; ++q)
        run.orderModeFlags[q] = shell::orderModeMark;

    for (int records : sizes) {
        QTemporaryDir dir;
        const double buildSeconds = bench::buildMixedDataFile(dir.path(), records, 11);
        std::printf("data file: %d questionnaires, %.1f MiB, built in %.1f s\n", records,
                    double(QFile(dir.path() + "/pmrx003.edb").size()) / 1048576.0, buildSeconds);
        store::setWorkingFolder(dir.path());

        bench::Timing bare;
        std::map<int, bench::Timing> calcOnly, click;
        std::map<int, int> ranges;
        long long bytes = 0;
        int resultRows = 0;
        summary::SummaryWindow window(run);
        window.show();
        QApplication::processEvents();
        for (int round = 0; round < 3; ++round) {
            bench::measure(bare, [&] { bytes = bench::bareScan(dir.path() + "/pmrx003.edb"); });
            for (int threads : threadCounts) {
                store::testing::setScanThreads(threads);
                ranges[threads] = store::RecordScan(calc::dataFileName).rangeCount();
                bench::measure(calcOnly[threads], [&] {
                    calc::calculateSummary(store::dataFileName, flags, [](const QString&) {});
                    store::closeAllDatabases();
                });
                bench::measure(click[threads], [&] {
                    window.button(QStringLiteral("计算"))->click();
                    store::closeAllDatabases();
                });
                resultRows = window.resultProvider()->rowCount();
                window.progressBoard()->clearHistory();
            }
        }
        store::testing::setScanThreads(0);
        auto ratio = [&](const bench::Timing& t) { return t.bestMs / bare.bestMs; };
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
            for (const bench::Timing* t : {&calcOnly[threads], &click[threads]})
                std::printf("  %8.1f ms %4.2f× %+5.1fM", t->bestMs, ratio(*t),
                            double(t->peakGrowthKiB) / 1024.0);
            std::printf("\n");
        }
    }
    std::printf("message boxes answered: %d\n", prompts.boxes);
    shell::setPrompts(nullptr);
    return 0;
}
