// The detail window on large data files: opening it with the last row shown, 至首 and 至尾,
// 插一 and 删一 at row 2, and 读入, 并入 and 另存 of a whole file, each beside a bare scan of the
// picked file in the same run, with the resident memory each step needed.
//
// Usage: bench_detail [records ...] [--keep folder]   (default 100000 1000000; offscreen;
// --keep leaves the files in folder/<records>)

#include "BenchData.h"
#include "CountingPrompts.h"
#include "Rss.h"
#include "detail/DetailActions.h"
#include "detail/EntryDetailWindow.h"
#include "shell/FileDialogs.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace tabulon;

namespace {

// The modulo 15 keeps the index on the fifteen codes and off the string's closing zero. Record 1,
// question 1 gives index 10, "V"; record 1, question 3 gives index 1, "2", and since 1 + 3 divides
// by 4 a second code follows, index 4, making "25".
std::string answer(int record, int question) {
    static const char codes[] = "123456789UVWXYZ";
    std::string a(1, codes[(record * 7 + question * 3) % 15]);
    if ((record + question) % 4 == 0)
        a += codes[(record + question) % 15];
    return a;
}

// Four digits with leading zeros, starting over after 9999: record 42 gives "0042" and record
// 12345 gives "2345", so larger files hold repeated numbers.
std::string number(int record) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d", record % 10000);
    return buffer;
}

// The bare scan of the file, in seconds.
double bareScan(const QString& path, long long* bytes) {
    QElapsedTimer t;
    t.start();
    *bytes = bench::bareScan(path);
    return double(t.nsecsElapsed()) / 1e9;
}

// Answers open and save dialogs alike with the one path in file, so run() must set that path
// before each click that asks for a file. It is registered by pointer and has to be unregistered
// before it goes out of scope.
class OnePicker : public shell::FileDialogs {
public:
    std::optional<QString> openFile(const shell::FileDialog&) override { return file; }
    std::optional<QString> saveFile(const shell::FileDialog&) override { return file; }
    QString file;
};

// The growth is the peak during the step above the resident memory at its start, cut to whole MiB:
// 1535 KiB shows as 1.
struct Step {
    double seconds;
    long rssGrowthMiB;
};

// Events left over from the step before are handled before the clock starts, so they are not
// charged to this one. Those the work itself posts, such as repaints, are handled before the clock
// is read and do count.
Step measure(const std::function<void()>& work) {
    QCoreApplication::processEvents();
    const long before = bench::currentRssKiB();
    bench::resetPeakRss();
    QElapsedTimer t;
    t.start();
    work();
    QCoreApplication::processEvents();
    const double s = double(t.nsecsElapsed()) / 1e9;
    return {s, (bench::peakRssSinceResetKiB() - before) / 1024};
}

void print(const char* what, const Step& step, const char* note = "") {
    std::printf("  %-42s %9.3f s   peak RSS +%4ld MiB  %s\n", what, step.seconds, step.rssGrowthMiB,
                note);
}

void run(int records, const QString& base) {
    const QString source = base + QStringLiteral("/source");
    const QString work = base + QStringLiteral("/work");
    QDir().mkpath(source);
    // The folder is made beforehand because the path given to 另存 below lies in it.
    QDir().mkpath(work + QStringLiteral("/数据备存夹"));
    std::printf("\n%d questionnaires (+ the settings row)\n", records);
    const double built =
        bench::buildDataFile(source, records, QStringLiteral("O###"), number, answer);
    // Connections from the build are let go before the file is moved to its new name.
    store::releaseConnections();
    const QString picked = source + QStringLiteral("/picked.edb");
    QFile::rename(source + QStringLiteral("/pmrx003.edb"), picked);
    bench::buildDataFile(work, records, QStringLiteral("O###"), number, answer);
    store::releaseConnections();
    std::printf("  data files built in %.1f s each, %.0f MiB each\n", built,
                double(QFileInfo(picked).size()) / 1048576.0);

    long long bytes = 0;
    bareScan(picked, &bytes); // warms the page cache
    // This second reading, with the file already cached, is the divisor for the 读入 ratio below.
    const double scan = bareScan(picked, &bytes);
    std::printf("  %-42s %9.3f s   (%lld bytes of text)\n", "bare scan of the picked file", scan,
                bytes);

    OnePicker picker;
    shell::setFileDialogs(&picker);
    // An optional lets the window be constructed inside the measured step and destroyed at a
    // chosen point before the clean-up.
    std::optional<detail::EntryDetailWindow> window;
    print("window open, last row shown", measure([&] {
              window.emplace(QGuiApplication::primaryScreen());
              window->show();
              (void)QTest::qWaitForWindowExposed(&*window);
          }));
    // Buttons are found by their caption. click() runs the connected handler before it returns, so
    // measure() sees the whole operation.
    const auto click = [&](const char* name) { window->button(QString::fromUtf8(name))->click(); };
    // The total is one more than the questionnaires because the settings row is counted too.
    std::printf("  current row %d of %d\n", window->currentRow(), records + 1);
    print("至首", measure([&] { click("至首"); }));
    print("至尾", measure([&] { click("至尾"); }));
    // Moves off the last row, where 至尾 went, outside the timed steps.
    window->setCurrentCell(2, 1);
    print("插一 at row 2", measure([&] { click("插一"); }));
    print("删一 at row 2", measure([&] { click("删一"); }));

    // 另存 of the data file of `records` questionnaires as it was built.
    picker.file = work + QStringLiteral("/数据备存夹/问卷录入数据备存1.edb");
    const Step save = measure([&] { click("另存"); });
    print("另存 (with its flush)", save,
          qPrintable(QStringLiteral("%1 MiB written")
                         .arg(double(QFileInfo(picker.file).size()) / 1048576.0, 0, 'f', 0)));

    // From here the picker hands out the source file instead of the 另存 target; 读入 and 并入 both use
    // it.
    picker.file = picked;
    const Step readIn = measure([&] { click("读入"); });
    print("读入 of the picked file", readIn,
          qPrintable(QStringLiteral("%1 × bare scan").arg(readIn.seconds / scan, 0, 'f', 2)));
    // Runs on the data that 读入 has just left, and is compared with 读入 rather than with the bare
    // scan.
    const Step merge = measure([&] { click("并入"); });
    print("并入 of the picked file", merge,
          qPrintable(QStringLiteral("%1 × 读入").arg(merge.seconds / readIn.seconds, 0, 'f', 2)));
    std::printf("  records now %d, current row %d\n", store::rowCountOf(QStringLiteral("pmrx003")),
                window->currentRow());
    // The window goes first, while the dialogs and the store it uses are still there; then the
    // picker is unregistered and the files are released.
    window.reset();
    shell::setFileDialogs(nullptr);
    store::closeAllDatabases();
    store::releaseConnections();
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::useProgramFonts();
    std::vector<int> sizes;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        // The folder name is consumed together with --keep, so it is not read as a record count.
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--keep") && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {100000, 1000000};
    bench::CountingPrompts prompts;
    shell::setPrompts(&prompts);
    for (const int n : sizes) {
        QTemporaryDir folder;
        const QString base = keep.isEmpty() ? folder.path() : keep + QStringLiteral("/%1").arg(n);
        run(n, base);
    }
    std::printf("\nmessage boxes answered: %d\n", prompts.boxes);
    shell::setPrompts(nullptr);
    return 0;
}
