// One keystroke in an answer box on data files of growing size: the key handler, the box's own
// key processing, the content check (with its nested run when a letter is rewritten) and, when
// the box is full, the focus-lost and focus-gained handlers. Every handler reads the settings row
// from the file, as it does in the program.
//
// Usage: bench_entry_keys [records...]   (default 1000 1000000; runs offscreen in a temporary
// folder). Each data file is built first in one transaction (not timed). Then, per file:
//   - keystrokes through the window: key press and release sent to the focused box, typing
//     "1 2 3" (digits) or "a b c" (letters, rewritten to 1 2 3) into F1 … F60 of a row where
//     every question allows three choices, so every third key hands the focus on;
//   - each handler called alone on F30: focus gained, key pressed, content changed (box "12").

#include "BenchData.h"
#include "CountingPrompts.h"
#include "entry/AnswerBoxHandlers.h"
#include "entry/DataEntryWindow.h"
#include "shell/Globals.h"
#include "app/ProgramEntry.h"
#include "shell/Prompts.h"
#include "shell/DrawingBoard.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace tabulon;

namespace {

// The settings row (every question "E##") and `records` questionnaires of a repeating mix.
double buildKeysDataFile(const QString& folder, int records) {
    static const char* const answers[] = {"1", "23", "135", "", "2", "4U", "31"};
    return bench::buildDataFile(
        folder, records, QStringLiteral("E##"), [](int r) { return std::to_string(r % 10000); },
        [](int r, int q) { return std::string(answers[(r + q) % 7]); });
}

struct Figures {
    double mean, median, p99, max;
};

Figures figuresOf(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double v : micros)
        sum += v;
    auto at = [&](double p) { return micros[size_t(p * double(micros.size() - 1))]; };
    return {sum / double(micros.size()), at(0.5), at(0.99), micros.back()};
}

void print(const char* what, const Figures& f) {
    std::printf("  %-44s mean %7.1f us  median %7.1f us  p99 %7.1f us  max %8.1f us\n", what,
                f.mean, f.median, f.p99, f.max);
}

Figures timeCalls(int count, const std::function<void()>& call) {
    std::vector<double> micros;
    micros.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        call();
        micros.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    return figuresOf(std::move(micros));
}

void sendKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Types three answers into every box from F1 to F60, `sweeps` times; returns the time of each
// keystroke and of the keystrokes that handed the focus on.
std::pair<Figures, Figures> typeThrough(entry::DataEntryWindow& window, int sweeps,
                                        const char* keys) {
    std::vector<double> all, advancing;
    for (int s = 0; s < sweeps; ++s) {
        for (int q = 1; q <= entry::questionCount; ++q)
            window.answerBox(q)->clear();
        window.answerBox(1)->setFocus();
        for (int q = 1; q <= entry::questionCount; ++q)
            for (int k = 0; k < 3; ++k) {
                const char c = keys[k];
                QWidget* target = QApplication::focusWidget();
                QElapsedTimer t;
                t.start();
                sendKey(target, c >= 'a' ? Qt::Key_A + (c - 'a') : Qt::Key_0 + (c - '0'),
                        QString(QChar(c)));
                const double us = double(t.nsecsElapsed()) / 1000.0;
                all.push_back(us);
                if (k == 2)
                    advancing.push_back(us);
            }
        QCoreApplication::processEvents();
    }
    return {figuresOf(all), figuresOf(advancing)};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::registerFontSubstitutions();
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(0, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {1000, 1000000};

    bench::CountingPrompts prompts;
    shell::setPrompts(&prompts);
    shell::GlobalsScope run;
    int failures = 0;

    for (int records : sizes) {
        QTemporaryDir folder;
        std::printf("data file with %d questionnaires (built in %.1f s)\n", records,
                    buildKeysDataFile(folder.path(), records));

        auto window = app::createStartWindow();
        window->show();
        window->activateWindow();
        for (int i = 0; i < 100 && !window->isActiveWindow(); ++i)
            QCoreApplication::processEvents();
        shell::globals().soundPromptSetting = shell::soundOn;

        typeThrough(*window, 1, "123"); // warm the caches
        const auto [digits, digitAdvance] = typeThrough(*window, 10, "123");
        const auto [letters, letterAdvance] = typeThrough(*window, 10, "abc");
        print("keystroke, digit (key, check)", digits);
        print("keystroke, digit that hands the focus on", digitAdvance);
        print("keystroke, letter (key, check, nested check)", letters);
        print("keystroke, letter that hands the focus on", letterAdvance);
        if (window->answerBox(60)->text() != QLatin1String("123")) {
            std::printf("  unexpected: F60 holds %s\n", qPrintable(window->answerBox(60)->text()));
            ++failures;
        }

        entry::DataEntryWindow& w = *window;
        QLineEdit* box = w.answerBox(30);
        box->setFocus();
        const int n = 20000;
        print("onAnswerBoxFocus alone", timeCalls(n, [&] { entry::onAnswerBoxFocus(w, 30); }));
        print("onAnswerBoxKey alone", timeCalls(n, [&] { entry::onAnswerBoxKey(w, 30, 0x31, 0); }));
        {
            const QSignalBlocker quiet(box);
            box->setText(QStringLiteral("12"));
        }
        print("onAnswerBoxChanged alone (no rewrite)",
              timeCalls(n, [&] { entry::onAnswerBoxChanged(w, 30); }));
        print("onFieldLeaveReset alone", timeCalls(n, [&] { entry::onFieldLeaveReset(w, 30); }));
        window.reset();
        store::closeAllDatabases();
        store::releaseConnections();
    }
    std::printf("message boxes shown: %d\n", prompts.boxes);
    shell::setPrompts(nullptr);
    return failures == 0 && prompts.boxes == 0 ? 0 : 1;
}
