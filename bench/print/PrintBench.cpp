// Printing the largest summary beside a bare SQLite scan of the same result table.
// Usage: bench_print [--shot file.png]; run with QT_QPA_PLATFORM=offscreen or under a display.
// The result table is built first (not timed): 60 question records, "其中" and 15 position
// records for each of the 60 questions (961 records), counts of up to 1 000 000
// questionnaires. Three rounds of each step; the best is printed:
//   bare scan    every field of every record of pmrx003b through the SQLite C API
//   rebuild      pmrx003dy rebuilt from pmrx003b with its 2M + 5 records (one transaction)
//   render       the print table's rows read back and laid into the document's table
//   preview      the preview dialog opened and its first page painted (render included)
// --shot saves the preview dialog as it first shows.

#include "BenchData.h"
#include "Rss.h"
#include "report/PrintActions.h"
#include "report/PrintDocument.h"
#include "shell/Printing.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace tabulon;

namespace {

constexpr int questionnaires = 1000000;

void buildResultTable() {
    QRandomGenerator rng(7);
    const auto counts = [&](const QString& label) {
        QStringList r{label};
        for (int k = 1; k <= store::answerLimit; ++k)
            r << QString::number(rng.bounded(questionnaires + 1));
        return r;
    };
    store::openDatabase(store::resultTableName);
    store::selectDatabase(store::resultTableName);
    store::beginTransaction();
    for (int q = 1; q <= store::questionCount; ++q)
        store::appendRecord(counts(QString::number(q)));
    store::appendRecord({"其中", ".", ".", ".", ".", ".", ".", ".", ".", "."});
    for (int q = 1; q <= store::questionCount; ++q)
        for (int p = 1; p <= store::answerLimit; ++p)
            store::appendRecord(counts(QStringLiteral("%1-%2").arg(q).arg(p)));
    store::commitTransaction();
    store::closeAllDatabases();
}

double timeMs(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

void render(QTextDocument& document) {
    const QString& name = store::printTableName;
    report::renderPrintTable(document, store::readRowsOf(name, 1, store::rowCountOf(name)));
}

} // namespace

int main(int argc, char** argv) {
    QString shot;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--shot") == 0)
            shot = QString::fromLocal8Bit(argv[i + 1]);

    QApplication app(argc, argv);
    shell::useProgramFonts();
    QTemporaryDir dir;
    store::setWorkingFolder(dir.path());
    buildResultTable();
    const QString resultPath = store::filePathOf(store::resultTableName);

    double bare = 1e300, rebuild = 1e300, rendering = 1e300, preview = 1e300, firstPage = 1e300;
    long long bytes = 0;
    int countRows = 0, pages = 0;
    for (int round = 0; round < 3; ++round) {
        bare = std::min(bare, timeMs([&] { bytes = bench::bareScan(resultPath); }));
        rebuild = std::min(rebuild, timeMs([&] {
                               countRows = report::rebuildPrintTable(questionnaires).countRows;
                               store::closeAllDatabases();
                           }));
        {
            QTextDocument document;
            rendering = std::min(rendering, timeMs([&] { render(document); }));
        }

        // Render, then the real preview dialog until its first page is painted.
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        render(document);
        const double rendered = double(timer.nsecsElapsed()) / 1e6;
        double shown = 0;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* view = dialog ? dialog->findChild<QPrintPreviewWidget*>() : nullptr;
            if (!view)
                return;
            const QPixmap image = dialog->grab(); // paints the dialog with its first page
            shown = double(timer.nsecsElapsed()) / 1e6;
            pages = view->pageCount();
            if (round == 0 && !shot.isEmpty())
                image.save(shot);
            dialog->close();
        });
        shell::printSink().preview(document, report::printTitle);
        preview = std::min(preview, shown);
        firstPage = std::min(firstPage, shown - rendered);
    }

    std::printf("result table: %d records (%.1f KiB); print table: %d records, %d pages\n",
                countRows + 1, double(QFile(resultPath).size()) / 1024.0, 2 * countRows + 5, pages);
    std::printf("  bare SQLite scan of pmrx003b:   %8.1f ms  (%lld bytes read)\n", bare, bytes);
    std::printf("  rebuild of pmrx003dy:           %8.1f ms  ratio %.1f\n", rebuild,
                rebuild / bare);
    std::printf("  document rendered:              %8.1f ms\n", rendering);
    std::printf("  rendered + first preview page:  %8.1f ms  (preview alone %.1f ms)\n", preview,
                firstPage);
    std::printf("  peak RSS: %.1f MiB\n", double(bench::peakRssKiB()) / 1024.0);
    return 0;
}
