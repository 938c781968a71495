// Time and memory until the start window shows the last row of a large data file.
// Usage: bench_startup [records] (default 1000000); run with QT_QPA_PLATFORM=offscreen or under
// a display. The data file is built in a temporary folder first (not timed).

#include "BenchData.h"
#include "Rss.h"
#include "app/ProgramEntry.h"
#include "entry/DataEntryWindow.h"
#include "setup/SettingsRules.h"
#include "shell/RunState.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

// The settings row (every question "E##") and `records` questionnaires of one to three codes.
double buildStartupDataFile(const QString& folder, int records) {
    QRandomGenerator rng(7);
    const char codes[] = "12345";
    return tabulon::bench::buildDataFile(
        folder, records, QStringLiteral("E##"),
        [](int r) { return std::to_string(100000 + r % 900000).substr(0, 4); },
        [&](int, int) {
            std::string answer;
            const int n = 1 + int(rng.bounded(3));
            for (int k = 0; k < n; ++k)
                answer += codes[rng.bounded(5)];
            return answer;
        });
}

} // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QApplication app(argc, argv);
    tabulon::shell::useProgramFonts();
    QTemporaryDir dir;
    std::printf("data file: %d questionnaires built in %.1f s\n", records,
                buildStartupDataFile(dir.path(), records));
    tabulon::store::releaseConnections();
    const long rssBefore = tabulon::bench::peakRssKiB();

    QElapsedTimer t;
    t.start();
    tabulon::shell::RunState run;
    tabulon::setup::SettingValues settingValues;
    auto window = tabulon::app::createStartWindow(run, settingValues);
    window->show();
    QApplication::processEvents();
    window->recordGrid()->repaint();
    const double shown = double(t.nsecsElapsed()) / 1e6;
    const QModelIndex current = window->recordGrid()->currentIndex();
    std::printf("start window shown at row %d of %d: %.1f ms\n", current.row() + 1,
                window->recordGrid()->model()->rowCount(), shown);
    std::printf("peak RSS: %.1f MiB before, %.1f MiB after (growth %.1f MiB)\n",
                double(rssBefore) / 1024.0, double(tabulon::bench::peakRssKiB()) / 1024.0,
                double(tabulon::bench::peakRssKiB() - rssBefore) / 1024.0);
    return 0;
}
