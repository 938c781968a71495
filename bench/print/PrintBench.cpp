// Printing the summary beside a bare SQLite scan of the same result table.
// Usage: bench_print [--shot preview.png] [--pdf printout.pdf]; run with QT_QPA_PLATFORM=offscreen
// or under a display.
// The result table is built first (not timed): 60 question records, "其中" and 15 position
// records for each question in the second mode, counts of up to 1 000 000 questionnaires.
// The largest (all 60 questions, 961 records), three rounds of each step, the best printed:
//   bare scan      every field of every record of pmrx003b through the SQLite C API
//   rebuild        pmrx003dy rebuilt from pmrx003b with its 2M + 5 records (one transaction)
//   first page     the print table read, the preview dialog opened and its first page painted
//   PDF            the print table read and every page printed to a PDF file
// Then, each in a process of its own, tables of 5 to 60 questions in the second mode: the pages
// and the most resident memory the PDF print and the preview add, beside the bare scan.
// --shot saves the preview dialog as it first shows, --pdf keeps the largest PDF.

#include "BenchData.h"
#include "Measure.h"
#include "Rss.h"
#include "shell/Printing.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "summary/PrintActions.h"
#include "summary/PrintGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace tabulon;

namespace {

constexpr int questionnaires = 1000000;

// The result table with `orderQuestions` questions (1 …) in the second mode.
void buildResultTable(int orderQuestions) {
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
    store::removeAllRecords();
    for (int q = 1; q <= store::questionCount; ++q)
        store::appendRecord(counts(QString::number(q)));
    store::appendRecord({"其中", ".", ".", ".", ".", ".", ".", ".", ".", "."});
    for (int q = 1; q <= orderQuestions; ++q)
        for (int p = 1; p <= store::answerLimit; ++p)
            store::appendRecord(counts(QStringLiteral("%1-%2").arg(q).arg(p)));
    store::setHeaderNumber(questionnaires);
    store::commitTransaction();
    store::closeAllDatabases();
}

summary::PrintGrid printout() {
    const QString& name = store::printTableName;
    return summary::PrintGrid(store::readRowsOf(name, 1, store::rowCountOf(name)));
}

// Every page printed to a PDF file at `path`; gives the pages.
int printToPdf(const QString& path) {
    summary::PrintGrid grid = printout();
    std::unique_ptr<QPrinter> printer = shell::makePrinter(summary::printTitle);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    shell::printOn(grid, *printer);
    return int(grid.pages().size());
}

// The preview dialog from the print table's read to its first page painted; ms.
double previewFirstPage(const QString& shot = {}) {
    QElapsedTimer timer;
    timer.start();
    summary::PrintGrid grid = printout();
    double shown = 0;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->findChild<QPrintPreviewWidget*>())
            return;
        const QPixmap image = dialog->grab(); // paints the dialog with its first page
        shown = double(timer.nsecsElapsed()) / 1e6;
        if (!shot.isEmpty())
            image.save(shot);
        dialog->close();
    });
    shell::printSink().preview(grid, summary::printTitle);
    return shown;
}

double mib(long kib) {
    return double(kib) / 1024.0;
}

// One table in this process: its pages and the memory the PDF print and the preview add.
int measureOne(int orderQuestions, const QString& folder) {
    buildResultTable(orderQuestions);
    const QString resultPath = store::filePathOf(store::resultTableName);
    bench::Timing bare, pdf, preview;
    const int countRows = summary::rebuildPrintTable(0).countRows;
    store::closeAllDatabases();
    int pages = 0;
    bench::measure(bare, [&] { bench::bareScan(resultPath); });
    bench::measure(pdf, [&] { pages = printToPdf(folder + QStringLiteral("/printout.pdf")); });
    bench::measure(preview, [&] { previewFirstPage(); });
    std::printf("  %2d questions: %4d records, %4d rows, %3d pages | bare scan %6.1f ms | "
                "PDF %7.1f ms, +%5.1f MiB | preview %7.1f ms, +%5.1f MiB\n",
                orderQuestions, countRows + 1, 2 * countRows + 5, pages, bare.bestMs, pdf.bestMs,
                mib(pdf.peakGrowthKiB), preview.bestMs, mib(preview.peakGrowthKiB));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QString shot, keptPdf;
    int child = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--shot") == 0)
            shot = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--pdf") == 0)
            keptPdf = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--one") == 0)
            child = std::atoi(argv[i + 1]);
    }

    QApplication app(argc, argv);
    shell::useProgramFonts();
    QTemporaryDir dir;
    store::setWorkingFolder(dir.path());
    if (child >= 0)
        return measureOne(child, dir.path());

    buildResultTable(store::questionCount);
    const QString resultPath = store::filePathOf(store::resultTableName);
    const QString pdfPath =
        keptPdf.isEmpty() ? dir.filePath(QStringLiteral("printout.pdf")) : keptPdf;
    bench::Timing bare, rebuild, preview, pdf;
    double firstPage = 1e300;
    // Memory by page count comes from fresh processes below: here later rounds reuse the heap.
    long long bytes = 0;
    int countRows = 0, pages = 0;
    for (int round = 0; round < 3; ++round) {
        bench::measure(bare, [&] { bytes = bench::bareScan(resultPath); });
        bench::measure(rebuild, [&] {
            countRows = summary::rebuildPrintTable(0).countRows;
            store::closeAllDatabases();
        });
        // The time until the first page shows, not until the dialog is closed again.
        double shown = 0;
        bench::measure(preview, [&] { shown = previewFirstPage(round == 0 ? shot : QString()); });
        firstPage = std::min(firstPage, shown);
        bench::measure(pdf, [&] { pages = printToPdf(pdfPath); });
    }

    std::printf("result table: %d records (%.1f KiB); print table: %d records, %d pages\n",
                countRows + 1, double(QFile(resultPath).size()) / 1024.0, 2 * countRows + 5, pages);
    std::printf("  bare SQLite scan of pmrx003b:   %8.1f ms  (%lld bytes read)\n", bare.bestMs,
                bytes);
    std::printf("  rebuild of pmrx003dy:           %8.1f ms  ratio %.1f\n", rebuild.bestMs,
                rebuild.bestMs / bare.bestMs);
    std::printf("  first preview page shown:       %8.1f ms  ratio %.1f\n", firstPage,
                firstPage / bare.bestMs);
    std::printf("  whole print to a PDF file:      %8.1f ms  ratio %.1f  (%.1f KiB)\n", pdf.bestMs,
                pdf.bestMs / bare.bestMs, double(QFile(pdfPath).size()) / 1024.0);
    std::printf("  peak RSS: %.1f MiB\n", mib(bench::peakRssKiB()));

    std::printf("memory by page count, each table in a process of its own:\n");
    std::fflush(stdout);
    for (int questions : {5, 15, 30, 60}) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--one"), QString::number(questions)});
        one.waitForFinished(-1);
    }
    return 0;
}
