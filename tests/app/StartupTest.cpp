// Start-up state, the menu's handlers and a data file that cannot be read.

#include "FaultyDisk.h"
#include "ScriptedPrompts.h"
#include "TestRun.h"
#include "WindowTestMain.h"

#include "app/MenuHandlers.h"
#include "app/ProgramEntry.h"
#include "entry/DataEntryWindow.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QTableView>
#include <QTimer>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace tabulon;

// Each test gets its own TestRun, which supplies the run state, the setting values, a working
// folder and a record of the message boxes shown. The tests act on the window or the start-up
// functions and then look at those four, so a check on prompts.shown also proves that no
// unexpected box came up.
class StartupTest : public QObject {
    Q_OBJECT

private:
    // The window is built on the fixture's own state and settings, so a test can read in run_ what
    // the window or its menu changed.
    std::unique_ptr<entry::DataEntryWindow> startWindow() {
        return app::createStartWindow(run_->state, run_->settingValues);
    }

private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so files and
    // recorded boxes do not carry over from one to the next.
    void init() { run_ = std::make_unique<test::TestRun<>>(); }
    // The tests hold their windows in local variables, which are destroyed before cleanup runs, so
    // no window outlives the state it was created on.
    void cleanup() { run_.reset(); }

    void runStateAfterStartUp() {
        auto window = startWindow();
        const shell::RunState& state = run_->state;
        const setup::SettingValues& values = run_->settingValues;
        QCOMPARE(state.soundPromptSetting, 1111);
        QCOMPARE(window->answerBoxState().beepOnceFlag, 0);
        QVERIFY(values.idPattern.isEmpty());
        for (int q = 1; q <= 60; ++q) {
            QCOMPARE(state.orderModeFlags[q], 0);
            QVERIFY(values.answerLetters[q].isEmpty());
            QVERIFY(values.choiceMasks[q].isEmpty());
        }
        // Starting in a new folder counts as normal: no box may appear.
        QVERIFY(run_->prompts.shown.empty());
    }

    void qtsOwnDialogsSpeakChinese() {
        app::loadQtTranslation(*QCoreApplication::instance());
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("打开(&O)"));
        // Here only a difference from the English source text is asked for, not one particular
        // wording.
        QVERIFY(QCoreApplication::translate("QPrintDialog", "Print") != QStringLiteral("Print"));
    }

    void focusGridAndNoOpenDatabase() {
        // A file with the settings row and two questionnaires.
        QVERIFY(store::openDatabase("pmrx003"));
        store::selectDatabase("pmrx003");
        QVERIFY(store::appendRecord({"设##", "E##"}));
        QVERIFY(store::appendRecord({"0001", "1"}));
        QVERIFY(store::appendRecord({"0002", "2"}));
        // Everything is closed before the window is created, so the last two checks of this test
        // speak of what the window itself left open or current.
        store::closeAllDatabases();

        auto window = startWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), window->numberBox());
        // Rows count from 0 and the settings row is one of them: settings at 0, 0001 at 1 and 0002
        // at 2. The cursor therefore stands on the last of the 3 records.
        QCOMPARE(window->recordGrid()->currentIndex().row(), 2);
        QCOMPARE(window->recordGrid()->currentIndex().column(), 0);
        QCOMPARE(window->recordGrid()->model()->rowCount(), 3);
        QVERIFY(store::currentDatabase().isEmpty());
        QVERIFY(!store::isOpen("pmrx003"));
    }

    void soundSwitchHelpAboutAndExit() {
        auto window = startWindow();
        window->show();
        // Looks an action up by its caption. If there is none, QVERIFY2 records the failure and
        // leaves the lambda before the null pointer is used.
        auto trigger = [&](const char* caption) {
            QAction* a = window->menuAction(QString::fromUtf8(caption));
            QVERIFY2(a, caption);
            a->trigger();
        };
        // Each sound entry is triggered twice to show that it sets a value and does not toggle: 关闭
        // gives 0 both times, 开启 gives 1111 both times.
        trigger("关闭");
        QCOMPARE(run_->state.soundPromptSetting, 0);
        trigger("关闭");
        QCOMPARE(run_->state.soundPromptSetting, 0);
        trigger("开启");
        QCOMPARE(run_->state.soundPromptSetting, 1111);
        trigger("开启");
        QCOMPARE(run_->state.soundPromptSetting, 1111);

        trigger("操作说明");
        trigger("关于...");
        // Boxes are recorded in the order shown, so index 0 belongs to 操作说明 and index 1 to 关于.
        QCOMPARE(run_->prompts.shown.size(), size_t(2));
        QCOMPARE(run_->prompts.shown[0].title, QStringLiteral("操作说明"));
        QCOMPARE(run_->prompts.shown[0].style, 0);
        QVERIFY(run_->prompts.shown[0].text.startsWith(QStringLiteral(
            "     操作说明参见本程序安装目录下的自述及操作说明文件中的操作说明部分内容。\r\n")));
        QCOMPARE(run_->prompts.shown[1].title, QStringLiteral("关于..."));
        QVERIFY(run_->prompts.shown[1].text.contains(QStringLiteral("Tabulon")));
        QVERIFY(run_->prompts.shown[1].text.contains(QStringLiteral("2.4")));

        trigger("退出");
        QVERIFY(!window->isVisible());
        QCOMPARE(run_->prompts.shown.size(), size_t(2)); // nothing asked
    }

    // Each row pairs a menu entry with the title its window must carry; the two texts are not
    // always the same, as 设统计方式 opens 设定统计方式.
    void menuOpensItsWindowAsModalDialog_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("settings") << QStringLiteral("设各题答案数和最多可选数")
                                  << QStringLiteral("Tabulon2.4 -- 设置各题答案数和最多可选数");
        QTest::newRow("mode") << QStringLiteral("设统计方式")
                              << QStringLiteral("Tabulon2.4 -- 设定统计方式");
        QTest::newRow("summary") << QStringLiteral("汇总计算")
                                 << QStringLiteral("Tabulon2.4 -- 汇总计算");
        QTest::newRow("cross") << QStringLiteral("交叉分析")
                               << QStringLiteral("Tabulon2.4 -- 交叉分析");
    }

    void menuOpensItsWindowAsModalDialog() {
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        auto window = startWindow();
        window->show();
        QString seen;
        // Must be queued before the trigger, which blocks in the dialog's own event loop; the
        // timer fires inside that loop, notes the title and closes the dialog. If no dialog opens,
        // `seen` stays empty and the comparison with the caption fails.
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                seen = dialog->windowTitle();
                dialog->close();
            }
        });
        window->menuAction(entry)->trigger(); // returns once the dialog is gone
        QCOMPARE(seen, caption);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void unreadableDataFileIsNamedAndLeftAlone() {
        // The text is 24 bytes long, so 200 repeats make a file of 4800 bytes.
        const QByteArray garbage("this is not a data file\n", 24);
        {
            // The block closes the file, which flushes the bytes to disk before the window tries
            // to read them.
            QFile f(run_->folder.file("pmrx003.edb"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(garbage.repeated(200));
        }
        auto window = startWindow();
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].style, 0x10);
        QVERIFY(run_->prompts.shown[0].text.contains(QStringLiteral("pmrx003.edb")));
        // The window still opens, with an empty grid.
        QCOMPARE(window->recordGrid()->model()->rowCount(), 0);
        QFile f(run_->folder.file("pmrx003.edb"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Comparing the whole content shows that the file was neither repaired nor replaced by a
        // new empty one.
        QCOMPARE(f.readAll(), garbage.repeated(200));
    }

    // One instance per working folder: a second start says so and opens no file, while the
    // first goes on; once the first has ended the folder is free again.
    void secondInstanceIsRefused() {
        const QString folder = run_->folder.path();
        // The lock is held for as long as this object lives, since destroying a QLockFile unlocks
        // it.
        std::unique_ptr<QLockFile> first = app::claimWorkingFolder(folder);
        QVERIFY(first && first->isLocked());
        QVERIFY(run_->prompts.shown.empty());

        // A second QLockFile on the same path is refused even within one process, so no second
        // program is needed. A refused claim returns null.
        QVERIFY(!app::claimWorkingFolder(folder));
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].text,
                 QStringLiteral("    本程序已在此文件夹中运行，请勿重复启动。"));
        QCOMPARE(run_->prompts.shown[0].title, QStringLiteral("提示"));
        QCOMPARE(run_->prompts.shown[0].style, 0x40);
        // The data file must still be missing here; it appears only when the window is created
        // below, which shows that the refused start did not touch it.
        QVERIFY(!QFileInfo::exists(run_->folder.file("pmrx003.edb")));

        QVERIFY(first->isLocked());
        auto window = startWindow();
        QCOMPARE(window->recordGrid()->model()->rowCount(), 0);
        QVERIFY(QFileInfo::exists(run_->folder.file("pmrx003.edb")));

        // Ends the first instance. The recorded boxes are then cleared, so the last check can tell
        // that the new claim asked nothing.
        first.reset();
        run_->prompts.reset();
        QVERIFY(app::claimWorkingFolder(folder));
        QVERIFY(run_->prompts.shown.empty());
    }

    // The lock file of an instance that crashed names a process that is gone: it is taken over.
    void lockOfACrashedInstanceIsTakenOver() {
        const QString lockPath = run_->folder.file("Tabulon.lock");
        QByteArray content;
        {
            // A real lock is taken to get content in the format QLockFile itself writes. It is
            // read while the lock is held, because the destructor at the end of the block removes
            // the file.
            QLockFile crashed(lockPath);
            QVERIFY(crashed.tryLock(0));
            QFile f(lockPath);
            QVERIFY(f.open(QIODevice::ReadOnly));
            content = f.readAll();
        }
        // Yields a process number that belongs to no running process. The child leaves by _exit,
        // which skips the exit handlers inherited from the test, and waitpid reaps it, since an
        // unreaped child would still count as existing.
        const pid_t gone = fork();
        if (gone == 0)
            _exit(0);
        QVERIFY(gone > 0);
        QCOMPARE(waitpid(gone, nullptr, 0), gone);
        // The first line of a lock file is the process number. Only that is exchanged; mid starts
        // at the line break, so the lines after it stay. The host name among them must match this
        // machine for QLockFile to check whether the process is alive.
        content = QByteArray::number(gone) + content.mid(content.indexOf('\n'));
        {
            QFile f(lockPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        std::unique_ptr<QLockFile> lock = app::claimWorkingFolder(run_->folder.path());
        QVERIFY(lock && lock->isLocked());
        QVERIFY(run_->prompts.shown.empty());
    }

    // A data file that is missing and cannot be created is reported at start, with the reason,
    // and nothing is created.
    void dataFileThatCannotBeCreatedIsReported_data() {
        // The flag chooses how creation is made to fail, and the reason is the part of the message
        // that must tell the two cases apart.
        QTest::addColumn<bool>("danglingLink");
        QTest::addColumn<QString>("reason");
        QTest::newRow("dangling link") << true << QStringLiteral("它是指向不存在的文件的链接");
        QTest::newRow("read-only folder") << false << QStringLiteral("文件夹中不能创建文件");
    }

    void dataFileThatCannotBeCreatedIsReported() {
        QFETCH(bool, danglingLink);
        QFETCH(QString, reason);
        const QString path = run_->folder.file("pmrx003.edb");
        // The link points into a folder that does not exist either, so the file cannot be created
        // through the link.
        if (danglingLink)
            QVERIFY(QFile::link(run_->folder.file("gone/pmrx003.edb"), path));
        // QDir::System is needed for the dangling link to be listed; without it, a link removed or
        // replaced by the program could go unnoticed.
        const QStringList before =
            QDir(run_->folder.path()).entryList(QDir::AllEntries | QDir::System);
        // Held in an optional so that the fault covers just the creation of the window: it is set
        // after the listing above and dropped before the checks below.
        std::optional<test::FaultyDisk> disk;
        if (!danglingLink)
            disk.emplace(test::DiskFault::ReadOnlyFolder);

        auto window = startWindow();
        disk.reset();
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        const test::ShownBox& box = run_->prompts.shown[0];
        QCOMPARE(box.title, QStringLiteral("错误"));
        QCOMPARE(box.style, 0x10);
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(path)), qPrintable(box.text));
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
        // Equal listings rule out a new data file as well as leftovers of the attempt.
        QCOMPARE(QDir(run_->folder.path()).entryList(QDir::AllEntries | QDir::System), before);
    }

private:
    std::unique_ptr<test::TestRun<>> run_;
};

TABULON_WINDOW_TEST_MAIN(StartupTest)
#include "StartupTest.moc"
