// The cross analysis beside a bare SQLite scan of the same data file.
// Usage: bench_cross [--threads 1,2,4,8,0] [records...] (default 100000 1000000; thread count 0
// is the scan's own choice); run with QT_QPA_PLATFORM=offscreen
// or under a display. Each data file is built in a temporary folder first (not timed). For each
// file, three rounds alternate: a bare scan reading every field of every record through the
// SQLite C API, the engine's own scan with a visitor that does nothing, the instant analysis of
// six conditions, the scheme analysis of one scheme of six conditions, of 20 such schemes on
// questions spread over the file and of 20 on the same six questions, and a click of 分析1 on a
// shown window with the 20 schemes (result box filled). The instant analysis, the 20 schemes and
// the click are measured on each thread count, the rest on the scan's own choice. The best of
// the three rounds is printed, with the peak resident memory each step added.

#include "BenchData.h"
#include "CountingPrompts.h"
#include "Measure.h"
#include "cross/CrossActions.h"
#include "cross/CrossAnalysisWindow.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordScan.h"
#include "store/RecordStore.h"
#include "store/RecordStoreTesting.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace tabulon;

namespace {

// Scheme s: six conditions on questions spread over the file (or, with sameQuestions, on the
// six questions of scheme 0), choices 1 … 3 so that some questionnaires meet all six.
QStringList schemeTexts(int s, bool sameQuestions = false) {
    QStringList texts;
    for (int j = 0; j < cross::conditionCount; ++j) {
        const int question = 1 + ((sameQuestions ? 0 : s) * 7 + j * 11) % store::questionCount;
        const int choice = 1 + (s + j) % 3;
        texts << cross::schemeConditionText(
            {cross::pickerItem(question), cross::pickerItem(choice)});
    }
    return texts;
}

void writeSchemes(int count, bool sameQuestions = false) {
    store::openDatabase(store::schemeFileName);
    store::selectDatabase(store::schemeFileName);
    store::beginTransaction();
    store::removeAllRecords();
    for (int s = 0; s < count; ++s)
        store::appendRecord(schemeTexts(s, sameQuestions));
    store::commitTransaction();
    store::closeAllDatabases();
}

void printLine(const char* what, const bench::Timing& t, const bench::Timing& bare,
               const QString& extra) {
    std::printf("  %-34s %8.1f ms  ratio %.2f, peak RSS +%.1f MiB%s\n", what, t.bestMs,
                t.bestMs / bare.bestMs, double(t.peakGrowthKiB) / 1024.0,
                extra.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    const bench::SizesAndThreads args = bench::parseSizesAndThreads(argc, argv);
    const std::vector<int>& sizes = args.sizes;
    const std::vector<int>& threadCounts = args.threads;

    QApplication app(argc, argv);
    shell::registerFontSubstitutions();
    std::printf("QThread::idealThreadCount(): %d\n", QThread::idealThreadCount());
    bench::CountingPrompts prompts;
    shell::setPrompts(&prompts);

    cross::PickedRows six;
    const QStringList first = schemeTexts(0);
    for (int j = 0; j < cross::conditionCount; ++j) {
        const QString& t = first[j];
        six[std::size_t(j)] = {t.mid(1, 2), t.right(2)}; // "第 3题选 2": " 3" and " 2"
    }

    for (int records : sizes) {
        QTemporaryDir dir;
        const double buildSeconds = bench::buildMixedDataFile(dir.path(), records, 12);
        std::printf("data file: %d questionnaires, %.1f MiB, built in %.1f s\n", records,
                    double(QFile(dir.path() + "/pmrx003.edb").size()) / 1048576.0, buildSeconds);
        store::setWorkingFolder(dir.path());

        bench::Timing bare, engineScan, oneScheme, sameSix;
        std::map<int, bench::Timing> instant, twentySchemes, click;
        std::map<int, int> ranges;
        long long bytes = 0;
        int seen = 0;
        cross::InstantCounts counts;
        cross::SchemeAnalysis one, twenty, same;
        qsizetype boxChars = 0;
        cross::CrossAnalysisWindow window;
        window.show();
        QApplication::processEvents();
        for (int round = 0; round < 3; ++round) {
            bench::measure(bare, [&] { bytes = bench::bareScan(dir.path() + "/pmrx003.edb"); });
            bench::measure(engineScan, [&] {
                store::openDatabase(store::dataFileName);
                store::selectDatabase(store::dataFileName);
                seen = 0;
                store::forEachRecord([&](const store::RecordView&) { ++seen; });
                store::closeAllDatabases();
            });
            writeSchemes(1);
            bench::measure(oneScheme, [&] { one = cross::analyseSchemes(); });
            writeSchemes(20, true);
            bench::measure(sameSix, [&] { same = cross::analyseSchemes(); });
            writeSchemes(20);
            for (int threads : threadCounts) {
                store::testing::setScanThreads(threads);
                ranges[threads] = store::RecordScan(store::dataFileName).rangeCount();
                bench::measure(instant[threads],
                               [&] { counts = cross::countPickedConditions(six); });
                bench::measure(twentySchemes[threads], [&] { twenty = cross::analyseSchemes(); });
                bench::measure(click[threads],
                               [&] { window.button(QStringLiteral("分析1"))->click(); });
                boxChars = window.resultBox()->toPlainText().size();
            }
            store::testing::setScanThreads(0);
        }
        printLine("bare SQLite scan, every field:", bare, bare,
                  QStringLiteral("  (%1 bytes read)").arg(bytes));
        printLine("engine scan, visitor does nothing:", engineScan, bare,
                  QStringLiteral("  (%1 records)").arg(seen));
        printLine("scheme analysis, 1 scheme:", oneScheme, bare,
                  QStringLiteral("  (%1 paragraph)").arg(one.paragraphs.size()));
        printLine("20 schemes on the same 6 questions:", sameSix, bare,
                  QStringLiteral("  (%1 paragraphs), %2 × one scheme")
                      .arg(same.paragraphs.size())
                      .arg(sameSix.bestMs / oneScheme.bestMs, 0, 'f', 2));
        std::printf("  instant: Q %d, count %d, share %s; 20 schemes: %lld paragraphs, %lld "
                    "characters in 编辑框1\n",
                    counts.questionnaires, counts.count, counts.share.toUtf8().constData(),
                    static_cast<long long>(twenty.paragraphs.size()),
                    static_cast<long long>(boxChars));
        std::printf("  %-9s %24s %24s %24s\n", "threads", "instant, 6 conditions", "20 schemes",
                    "click of 分析1");
        for (int threads : threadCounts) {
            char label[32];
            std::snprintf(label, sizeof label, threads ? "%d" : "auto (%d)", ranges[threads]);
            std::printf("  %-9s", label);
            for (const bench::Timing* t :
                 {&instant[threads], &twentySchemes[threads], &click[threads]})
                std::printf("  %8.1f ms %4.2f× %+5.1fM", t->bestMs, t->bestMs / bare.bestMs,
                            double(t->peakGrowthKiB) / 1024.0);
            std::printf("\n");
        }
        std::printf("    first paragraph:%s", one.paragraphs.value(0).toUtf8().constData());
    }
    std::printf("message boxes answered: %d\n", prompts.boxes);
    shell::setPrompts(nullptr);
    return 0;
}
