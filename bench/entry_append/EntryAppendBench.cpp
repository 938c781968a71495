// Appending questionnaires through the start window's own append path: the boxes are filled as
// the operator would leave them, then 加入 is clicked. Each append commits before it returns.
//
// Usage: bench_entry_append [count]   (default 10000; runs offscreen in a temporary folder)

#include "BenchData.h"
#include "CountingPrompts.h"
#include "app/ProgramEntry.h"
#include "entry/DataEntryWindow.h"
#include "setup/SettingsRules.h"
#include "shell/Database.h"
#include "shell/DrawingBoard.h"
#include "shell/Prompts.h"
#include "shell/RunState.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tabulon;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::registerFontSubstitutions();
    // Text that is not a number reads as 0 and is raised to 1, so the averages below never divide
    // by zero.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;

    QTemporaryDir folder;
    store::setWorkingFolder(folder.path());
    bench::CountingPrompts prompts;
    shell::setPrompts(&prompts);
    shell::RunState run;
    setup::SettingValues settingValues;

    // The settings row: four-digit numbers, five answers with up to three choices per question.
    bench::writeSettingsRow(QStringLiteral("E##"));

    // Created only after the settings row is in the file, since the window's handlers read that
    // row.
    auto window = app::createStartWindow(run, settingValues);
    window->show();
    QPushButton* add = window->button(QStringLiteral("加入"));

    std::vector<double> appendMicros;
    appendMicros.reserve(size_t(count));
    QElapsedTimer total, fill;
    qint64 fillNanos = 0;
    total.start();
    for (int i = 0; i < count; ++i) {
        fill.start();
        // Zero-padded to four digits and starting over after 9999: pass 42 enters "0042", pass
        // 10000 enters "0000" again.
        window->numberBox()->setText(QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        // One digit from 1 to 5 per box, shifted by one on each pass: pass 0 puts "2" in box 1 and
        // "1" in box 5.
        for (int q = 1; q <= entry::questionCount; ++q)
            window->answerBox(q)->setText(QString(QChar(u'1' + (i + q) % 5)));
        // Filling is summed apart from the click, so whatever the boxes do when their text changes
        // stays out of the append figures.
        fillNanos += fill.nsecsElapsed();
        QElapsedTimer one;
        one.start();
        add->click();
        appendMicros.push_back(double(one.nsecsElapsed()) / 1000.0);
        // Lets the window catch up now and then. This falls outside the fill and click timers but
        // inside the total.
        if (i % 500 == 0)
            QCoreApplication::processEvents();
    }
    const double totalSeconds = double(total.nsecsElapsed()) / 1e9;

    // For comparison: the engine's append alone (one committed record of 61 texts).
    const int bare = std::max(1, count / 10);
    QStringList values{QStringLiteral("0001")};
    for (int q = 1; q <= entry::questionCount; ++q)
        values << QString(QChar(u'1' + q % 5));
    // appendRecord takes no file name, so the data file has to be the current one first.
    shell::useDatabase(QStringLiteral("pmrx003"));
    QElapsedTimer engine;
    engine.start();
    for (int i = 0; i < bare; ++i)
        store::appendRecord(values);
    const double engineMicros = double(engine.nsecsElapsed()) / 1000.0 / double(bare);

    // Takes the comparison appends off again. With 10000 clicks the file holds 1 + 10000 + 1000
    // rows, which leaves 10001.
    const int records = store::rowCountOf(QStringLiteral("pmrx003")) - bare;
    std::vector<double> sorted = appendMicros;
    std::sort(sorted.begin(), sorted.end());
    // Takes the sorted value at the position rounded down, without interpolating: for 10000
    // samples, 0.99 gives index 9899.
    auto at = [&](double p) { return sorted[size_t(p * double(sorted.size() - 1))]; };
    double sum = 0;
    for (double v : appendMicros)
        sum += v;
    // Averages the half-open range from..to of the unsorted times. Append order matters here, as
    // the first and last tenth show whether appends slow down while the file grows.
    auto meanOf = [&](size_t from, size_t to) {
        double s = 0;
        for (size_t k = from; k < to; ++k)
            s += appendMicros[k];
        return s / double(to - from);
    };
    // At least one sample, so that runs of fewer than ten appends still have a first and a last
    // part.
    const size_t tenth = std::max<size_t>(1, appendMicros.size() / 10);

    std::printf("appends through 加入:        %d (records now %d, boxes shown %d)\n", count,
                records, prompts.boxes);
    std::printf("per append (click, commit):  mean %.1f us, median %.1f us, p90 %.1f us, "
                "p99 %.1f us, max %.1f us\n",
                sum / double(count), at(0.5), at(0.9), at(0.99), sorted.back());
    std::printf("first tenth / last tenth:    mean %.1f us / %.1f us\n", meanOf(0, tenth),
                meanOf(appendMicros.size() - tenth, appendMicros.size()));
    std::printf("filling the 61 boxes:        mean %.1f us per questionnaire\n",
                double(fillNanos) / 1000.0 / double(count));
    std::printf("engine append alone:         mean %.1f us (%d appends)\n", engineMicros, bare);
    std::printf("total through the window:    %.2f s (%.1f questionnaires/s)\n", totalSeconds,
                double(count) / totalSeconds);
    window.reset();
    store::closeAllDatabases();
    store::releaseConnections();
    shell::setPrompts(nullptr);
    // Succeeds only if the file holds the settings row plus one record per click and no message
    // box appeared.
    return records == count + 1 && prompts.boxes == 0 ? 0 : 1;
}
