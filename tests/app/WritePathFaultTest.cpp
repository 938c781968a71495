// Every handler that writes, under every fault a data file meets: it says so with its own error
// box, and the data file and the result table stay as they were, byte for byte.

#include "DataFile.h"
#include "FaultyDisk.h"
#include "TestRun.h"
#include "WindowTestMain.h"

#include "app/ProgramEntry.h"
#include "entry/DataEntryWindow.h"
#include "setup/SettingsActions.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "summary/SummaryWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

using namespace tabulon;

namespace {

// The expected texts are spelled out in full, leading spaces included, because the test compares
// whole messages; a changed wording in the program has to be changed here too.
const QString appendFailed = QStringLiteral("    问卷数据未能加入数据文件，请检查数据文件后重试。");
const QString changeFailed =
    QStringLiteral("    数据文件未能修改，请检查数据文件是否可以写入后重试。");
const QString storeFailed =
    QStringLiteral("    设置未能存入数据文件，请检查数据文件是否可以写入后重试。");
const QString dataUnreadable =
    QStringLiteral("    汇总计算未能完成，数据文件无法读取，请检查数据文件后重试。");
const QString resultUnwritable =
    QStringLiteral("    汇总计算未能完成，结果表无法写入，请检查数据文件后重试。");

// An empty list still opens the table, which leaves a file without records. QVERIFY returns only
// from this helper, so after a failure the calling test runs on, already marked as failed.
void appendRecords(const QString& name, const std::vector<QStringList>& records) {
    QVERIFY(store::openDatabase(name));
    store::selectDatabase(name);
    for (const QStringList& r : records)
        QVERIFY(store::appendRecord(r));
    store::closeAllDatabases();
}

// Settings other than those of the file below: a modification that writes the same bytes
// writes nothing.
setup::BoxTexts validBoxes() {
    // The same values go to all questions: 6 answers, of which at most 2 may be chosen.
    setup::BoxTexts boxes;
    boxes.id = QStringLiteral("5");
    for (int q = 1; q <= store::questionCount; ++q) {
        boxes.answerCounts[q] = QStringLiteral("6");
        boxes.maxChoices[q] = QStringLiteral("2");
    }
    return boxes;
}

} // namespace

// One test body runs for each pair of writing path and fault. Its order matters: prepare the
// files, open the window, take the bytes, set the fault, act, lift the fault, compare. Were the
// fault set earlier, it would hit the preparation instead of the handler.
class WritePathFaultTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        run_ = std::make_unique<test::TestRun<>>();
        store::setLockWait(100); // a locked file fails soon
    }
    void cleanup() {
        // The wait is not part of run_, so destroying the run would not bring it back; it is set
        // by hand.
        store::setLockWait(2000);
        run_.reset();
    }

    void faultIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // Only 计算 has two different messages, as it reads one file and writes another. The other
        // paths report the same text whatever the fault.
        const struct {
            const char* path;
            QString message;       // under every fault but those below
            QString unreadableMsg; // the data file locked or damaged
        } paths[] = {
            {"加入", appendFailed, appendFailed},   {"撤销", changeFailed, changeFailed},
            {"清空", changeFailed, changeFailed},   {"确定设置", storeFailed, storeFailed},
            {"修改设置", storeFailed, storeFailed}, {"计算", resultUnwritable, dataUnreadable},
        };
        // Six paths by five faults make 30 rows, named like "计算, full disk".
        for (const auto& p : paths)
            for (const char* fault :
                 {"read-only files", "read-only folder", "full disk", "locked", "damaged"}) {
                // For example, 计算 expects dataUnreadable when locked, but resultUnwritable on a
                // full disk.
                const bool unreadable =
                    QByteArray(fault) == "locked" || QByteArray(fault) == "damaged";
                QTest::addRow("%s, %s", p.path, fault)
                    << QString::fromUtf8(p.path) << QString::fromUtf8(fault)
                    << (unreadable ? p.unreadableMsg : p.message);
            }
    }

    void faultIsReportedAndChangesNothing() {
        QFETCH(QString, path);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        const QString dataPath = run_->folder.file(QStringLiteral("pmrx003.edb"));
        const QString resultPath = run_->folder.file(QStringLiteral("pmrx003b.edb"));

        // Confirming settings is tried on a table without records. The other paths, 修改设置 among
        // them, start from a settings row and two questionnaires.
        if (path == QStringLiteral("确定设置"))
            appendRecords(store::dataFileName, {}); // no settings row yet
        else
            appendRecords(store::dataFileName,
                          {test::settingsRow(QStringLiteral("设##"), QStringLiteral("*=E##")),
                           test::questionnaireRow(QStringLiteral("0001"), {{1, "1"}, {2, "23"}}),
                           test::questionnaireRow(QStringLiteral("0002"), {{1, "2"}})});
        // The result table gets known rows so that a partial rewrite by a failed calculation would
        // show in its bytes.
        appendRecords(store::resultTableName,
                      {{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
                       {QStringLiteral("2"), QString(), QStringLiteral("1")}});
        // Opening with WriteOnly empties the file first, so 400 times 16 bytes, 6400 in all,
        // replace the valid content. The result table stays intact.
        if (fault == QStringLiteral("damaged")) {
            QFile f(dataPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("not a data file\n").repeated(400));
        }

        // The windows are created before a lock or disk fault is set, so only the action itself
        // meets it. Damage is the exception: it is already in the file when the window opens.
        std::unique_ptr<entry::DataEntryWindow> window;
        std::unique_ptr<summary::SummaryWindow> summary;
        if (path == QStringLiteral("加入") || path == QStringLiteral("撤销") ||
            path == QStringLiteral("清空")) {
            window = app::createStartWindow(run_->state, run_->settingValues);
            window->numberBox()->setText(QStringLiteral("0009"));
            window->answerBox(3)->setText(QStringLiteral("4"));
        } else if (path == QStringLiteral("计算")) {
            summary = std::make_unique<summary::SummaryWindow>(run_->state);
        }
        // The bytes are taken with the program's own connections released, so that nothing it
        // still holds open can alter the files afterwards.
        store::closeAllDatabases();
        store::releaseConnections();
        const QByteArray dataBefore = test::fileBytes(dataPath);
        const QByteArray resultBefore = test::fileBytes(resultPath);
        // Two empty contents would compare equal at the end and prove nothing.
        QVERIFY(!dataBefore.isEmpty() && !resultBefore.isEmpty());

        // At most one of the two is filled; for damaged files both stay empty, as the fault is
        // already in the file.
        std::optional<test::FaultyDisk> disk;
        std::optional<test::RawFile> other;
        if (fault == QStringLiteral("read-only files"))
            disk.emplace(test::DiskFault::ReadOnlyFiles);
        else if (fault == QStringLiteral("read-only folder"))
            disk.emplace(test::DiskFault::ReadOnlyFolder);
        else if (fault == QStringLiteral("full disk"))
            disk.emplace(test::DiskFault::Full);
        else if (fault == QStringLiteral("locked")) {
            // A second connection keeps an exclusive transaction open until other.reset(), so the
            // handler runs into the lock for its whole duration.
            other.emplace(dataPath, false);
            QVERIFY2(other->exec("BEGIN EXCLUSIVE"), qPrintable(other->error()));
        }

        // Drops the boxes shown while the window was opened, for instance over a damaged file, so
        // that only those of the action are counted.
        run_->prompts.reset();
        // The button is named 撤消, while the row's path is written 撤销. The settings paths call
        // their functions directly and 计算 calls the window's handler, so neither needs a click.
        if (path == QStringLiteral("加入"))
            window->button(QStringLiteral("加入"))->click();
        else if (path == QStringLiteral("撤销"))
            window->button(QStringLiteral("撤消"))->click();
        else if (path == QStringLiteral("清空"))
            window->button(QStringLiteral("清空"))->click(); // the question answered with OK
        else if (path == QStringLiteral("确定设置"))
            setup::confirmAnswerLimits(run_->settingValues, validBoxes());
        else if (path == QStringLiteral("修改设置"))
            setup::modifyAnswerLimits(run_->settingValues, validBoxes());
        else
            summary->runSummaryCalculation();

        // The program's connections go first, then the foreign lock, then the disk fault, so the
        // files are read back under normal conditions.
        store::closeAllDatabases();
        store::releaseConnections();
        other.reset();
        disk.reset();

        std::vector<test::ShownBox> shown = run_->prompts.shown;
        // Clearing asks before it acts. That question must come first and is taken off the copied
        // list, which leaves the error box alone for the checks all paths share.
        if (path == QStringLiteral("清空")) {
            QVERIFY(!shown.empty());
            QCOMPARE(shown.front().title, QStringLiteral("询问"));
            shown.erase(shown.begin());
        }
        // Exactly one box: a handler that went on after its failure and reported again would be
        // caught here.
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].title, QStringLiteral("错误"));
        QCOMPARE(shown[0].style, 0x10);
        // For a damaged file this means that the garbage itself must survive.
        QVERIFY(test::fileBytes(dataPath) == dataBefore);
        QVERIFY(test::fileBytes(resultPath) == resultBefore);
        // `window` is null for the settings paths and for 计算, which have no entry form to check.
        if (window && path != QStringLiteral("撤销")) { // a failed change keeps the form
            QCOMPARE(window->numberBox()->text(), QStringLiteral("0009"));
            QCOMPARE(window->answerBox(3)->text(), QStringLiteral("4"));
        }
    }

private:
    std::unique_ptr<test::TestRun<>> run_;
};

TABULON_WINDOW_TEST_MAIN(WritePathFaultTest)
#include "WritePathFaultTest.moc"
