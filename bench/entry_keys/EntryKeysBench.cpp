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
//   - each handler called alone on F30: focus gained, key pressed, content changed (box "12");
//   - keystrokes while another connection holds an exclusive lock on the data file (taken after
//     the window has read the file, and taken before the window opened it), beside the same keys
//     on the unlocked file and a bare read of the settings row by a connection that does not
//     wait. No keystroke may wait more than 0.1 s for the lock.

#include "BenchData.h"
#include "CountingPrompts.h"
#include "app/ProgramEntry.h"
#include "entry/DataEntryWindow.h"
#include "setup/SettingsRules.h"
#include "shell/DrawingBoard.h"
#include "shell/Prompts.h"
#include "shell/RunState.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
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

// Another program's connection holding the exclusive lock of a file until destroyed.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        held_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    bool held() const { return held_; }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// A bare read of the settings row by a connection of its own that does not wait for a lock;
// true when it got the row.
bool bareSettingsRead(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    bool got = sqlite3_prepare_v2(db, "SELECT n1 FROM records ORDER BY rowid LIMIT 1", -1, &s,
                                  nullptr) == SQLITE_OK &&
               sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    return got;
}

// Keystrokes on a locked data file: "1 2 3" into F1 … F`boxes`.
Figures lockedKeystrokes(entry::DataEntryWindow& window, int boxes) {
    for (int q = 1; q <= boxes; ++q)
        window.answerBox(q)->clear();
    window.answerBox(1)->setFocus();
    std::vector<double> micros;
    for (int q = 1; q <= boxes; ++q)
        for (char c : {'1', '2', '3'}) {
            QWidget* target = QApplication::focusWidget();
            if (!target) {
                std::printf("  unexpected: no box has the focus\n");
                return {};
            }
            QElapsedTimer t;
            t.start();
            sendKey(target, Qt::Key_0 + (c - '0'), QString(QChar(c)));
            micros.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
    QCoreApplication::processEvents();
    return figuresOf(std::move(micros));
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
    shell::RunState run;
    setup::SettingValues settingValues;
    int failures = 0;

    for (int records : sizes) {
        QTemporaryDir folder;
        std::printf("data file with %d questionnaires (built in %.1f s)\n", records,
                    buildKeysDataFile(folder.path(), records));

        auto window = app::createStartWindow(run, settingValues);
        window->show();
        window->activateWindow();
        for (int i = 0; i < 100 && !window->isActiveWindow(); ++i)
            QCoreApplication::processEvents();
        run.soundPromptSetting = shell::soundOn;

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
        print("onAnswerBoxFocus alone", timeCalls(n, [&] { w.onAnswerBoxFocus(30); }));
        print("onAnswerBoxKey alone", timeCalls(n, [&] { w.onAnswerBoxKey(30, 0x31, 0); }));
        {
            const QSignalBlocker quiet(box);
            box->setText(QStringLiteral("12"));
        }
        print("onAnswerBoxChanged alone (no rewrite)",
              timeCalls(n, [&] { w.onAnswerBoxChanged(30); }));
        print("onFieldLeaveReset alone", timeCalls(n, [&] { w.onFieldLeaveReset(30); }));

        // Another program locks the file while the window has it at hand; the same keys on the
        // unlocked file first.
        const QString path = store::filePathOf(QStringLiteral("pmrx003"));
        constexpr int lockedBoxes = 10;
        print("keystroke, unlocked file (same keys as below)", lockedKeystrokes(w, lockedBoxes));
        {
            ExclusiveLock lock(path);
            if (!lock.held())
                ++failures;
            print("bare settings read, locked file (no wait)",
                  timeCalls(100, [&] { bareSettingsRead(path); }));
            print("keystroke, locked after the window read it", lockedKeystrokes(w, lockedBoxes));
        }
        window.reset();
        store::closeAllDatabases();
        store::releaseConnections();

        // The lock was there before the window opened the file: start-up reports it.
        {
            ExclusiveLock lock(path);
            const int before = prompts.boxes;
            auto lockedWindow = app::createStartWindow(run, settingValues);
            lockedWindow->show();
            lockedWindow->activateWindow();
            for (int i = 0; i < 100 && !lockedWindow->isActiveWindow(); ++i)
                QCoreApplication::processEvents();
            if (prompts.boxes != before + 1) {
                std::printf("  unexpected: start-up on a locked file showed %d boxes\n",
                            prompts.boxes - before);
                ++failures;
            }
            prompts.boxes = before;
            print("keystroke, locked before the window opened it",
                  lockedKeystrokes(*lockedWindow, lockedBoxes));
            lockedWindow.reset();
        }
        if (!bareSettingsRead(path)) {
            std::printf("  unexpected: the settings row is unreadable after the lock\n");
            ++failures;
        }
        store::closeAllDatabases();
        store::releaseConnections();
    }
    std::printf("message boxes shown: %d\n", prompts.boxes);
    shell::setPrompts(nullptr);
    return failures == 0 && prompts.boxes == 0 ? 0 : 1;
}
