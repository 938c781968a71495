// The cross analysis beside a bare SQLite scan of the same data file.
// Usage: bench_cross [records...] (default 100000 1000000); run with QT_QPA_PLATFORM=offscreen
// or under a display. Each data file is built in a temporary folder first (not timed). For each
// file, three rounds alternate: a bare scan reading every field of every record through the
// SQLite C API, the engine's own scan with a visitor that does nothing, the instant analysis of
// six conditions, the scheme analysis of one scheme of six conditions, of 20 such schemes on
// questions spread over the file and of 20 on the same six questions, and a click of 分析1 on a
// shown window with the 20 schemes (result box filled). The best of the three rounds is printed,
// with the peak resident memory each step added.

#include "BenchData.h"
#include "CountingPrompts.h"
#include "Rss.h"
#include "cross/CrossActions.h"
#include "cross/CrossAnalysisWindow.h"
#include "shell/Globals.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace tabulon;

namespace {

// The settings row and `records` questionnaires: each question 0 … 4 codes, now and then a
// non-code or a Chinese character.
double buildCrossDataFile(const QString& folder, int records) {
    QRandomGenerator rng(12);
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

void printLine(const char* what, const Timing& t, const Timing& bare, const QString& extra) {
    std::printf("  %-34s %8.1f ms  ratio %.2f, peak RSS +%.1f MiB%s\n", what, t.bestMs,
                t.bestMs / bare.bestMs, double(t.peakGrowthKiB) / 1024.0,
                extra.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100000, 1000000};

    QApplication app(argc, argv);
    shell::registerFontSubstitutions();
    shell::GlobalsScope run;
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
        const double buildSeconds = buildCrossDataFile(dir.path(), records);
        std::printf("data file: %d questionnaires, %.1f MiB, built in %.1f s\n", records,
                    double(QFile(dir.path() + "/pmrx003.edb").size()) / 1048576.0, buildSeconds);
        store::setWorkingFolder(dir.path());

        Timing bare, engineScan, instant, oneScheme, twentySchemes, sameSix, click;
        long long bytes = 0;
        int seen = 0;
        cross::InstantCounts counts;
        cross::SchemeAnalysis one, twenty, same;
        qsizetype boxChars = 0;
        cross::CrossAnalysisWindow window;
        window.show();
        QApplication::processEvents();
        for (int round = 0; round < 3; ++round) {
            measure(bare, [&] { bytes = bareScan(dir.path()); });
            measure(engineScan, [&] {
                store::openDatabase(store::dataFileName);
                store::selectDatabase(store::dataFileName);
                seen = 0;
                store::forEachRecord([&](const store::RecordView&) { ++seen; });
                store::closeAllDatabases();
            });
            measure(instant, [&] { counts = cross::countPickedConditions(six); });
            writeSchemes(1);
            measure(oneScheme, [&] { one = cross::analyseSchemes(); });
            writeSchemes(20);
            measure(twentySchemes, [&] { twenty = cross::analyseSchemes(); });
            writeSchemes(20, true);
            measure(sameSix, [&] { same = cross::analyseSchemes(); });
            writeSchemes(20);
            measure(click, [&] { window.button(QStringLiteral("分析1"))->click(); });
            boxChars = window.resultBox()->toPlainText().size();
        }
        printLine("bare SQLite scan, every field:", bare, bare,
                  QStringLiteral("  (%1 bytes read)").arg(bytes));
        printLine("engine scan, visitor does nothing:", engineScan, bare,
                  QStringLiteral("  (%1 records)").arg(seen));
        printLine("instant analysis, 6 conditions:", instant, bare,
                  QStringLiteral("  (Q %1, count %2, share %3)")
                      .arg(counts.questionnaires)
                      .arg(counts.count)
                      .arg(counts.share));
        printLine("scheme analysis, 1 scheme:", oneScheme, bare,
                  QStringLiteral("  (%1 paragraph)").arg(one.paragraphs.size()));
        printLine("scheme analysis, 20 schemes:", twentySchemes, bare,
                  QStringLiteral("  (%1 paragraphs), %2 × one scheme")
                      .arg(twenty.paragraphs.size())
                      .arg(twentySchemes.bestMs / oneScheme.bestMs, 0, 'f', 2));
        printLine("20 schemes on the same 6 questions:", sameSix, bare,
                  QStringLiteral("  (%1 paragraphs), %2 × one scheme")
                      .arg(same.paragraphs.size())
                      .arg(sameSix.bestMs / oneScheme.bestMs, 0, 'f', 2));
        printLine("click of 分析1, 20 schemes:", click, bare,
                  QStringLiteral("  (%1 characters in 编辑框1)").arg(boxChars));
        std::printf("    first paragraph:%s", one.paragraphs.value(0).toUtf8().constData());
    }
    std::printf("message boxes answered: %d\n", prompts.boxes);
    shell::setPrompts(nullptr);
    return 0;
}
