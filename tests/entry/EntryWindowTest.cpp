// The entry window's own handlers through the real start window: appending by click and by
// Enter, cancelling, undoing, clearing, the number box, the warning timer and 明细.

#include "DataFile.h"
#include "ScriptedPrompts.h"
#include "TestRun.h"
#include "WindowTestMain.h"

#include "app/ProgramEntry.h"
#include "entry/DataEntryWindow.h"
#include "entry/EntryWarnings.h"
#include "shell/Database.h"
#include "shell/DrawingBoard.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <set>

using namespace tabulon;

namespace {

// Drives the entry window as an operator would and checks what reaches the record files, the grid,
// the boxes and the message boxes. A typical test writes rows with appendRecords, opens the
// window, sets up texts, colours or focus, clears the log of shown prompts and then presses a
// button or key. Stored results are read back by file name, independently of what the window
// displays. Row 1 normally holds the settings and the questionnaires follow it. run_ and window_
// are shared by the slots but rebuilt for every run.
const QString dataFile = QStringLiteral("pmrx003");
// 清空 empties this table after the data file; the clearing tests fill it beforehand to see whether
// that happened.
const QString resultTable = QStringLiteral("pmrx003b");

// Compared character for character, the four leading spaces included, so a new wording in the
// window needs the same change here.
const QString settingsMessage = QStringLiteral(
    "    请先作各题答案数和最多可选数的基本设置，再进行数据输入。设置方法：在菜单中选--基本设置--"
    "各题答案数和最多可选数，按设置提示完成设置。");
const QString appendFailedMessage =
    QStringLiteral("    问卷数据未能加入数据文件，请检查数据文件后重试。");

// The settings of every question: five answers, up to three chosen.
const QString fiveAnswersEach = QStringLiteral("*=E##");

// Makes the named file current and leaves it so, because appendRecord takes no name.
// undoAndClearTouchNoOtherFile relies on this to have another file current at the click. Rows go
// in in the given order, so a settings row must come first.
void appendRecords(const QString& name, const std::vector<QStringList>& records) {
    shell::useDatabase(name);
    for (const QStringList& r : records)
        QVERIFY(store::appendRecord(r));
}

// The store counts rows from 1 and the vector from 0: front() is the settings row where there is
// one, and back() is the newest record.
std::vector<store::Record> recordsOf(const QString& name) {
    return store::readRowsOf(name, 1, store::rowCountOf(name));
}

// Text typed as an input method commits it: how a Chinese character reaches the box.
void commitText(QWidget* widget, const QString& text) {
    // sendEvent delivers at once, so the box's handlers have run when this returns and the caller
    // can check text and focus directly.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Qt Test runs the private slots as tests, once per row where a slot of the same name ending in
// _data supplies rows, with init before and cleanup after every run. Files, prompts and the window
// therefore do not carry over from one row to the next.
class EntryWindowTest : public QObject {
    Q_OBJECT

private slots:
    // No window is opened here, because the tests first put the files into the state that the
    // window is to find.
    void init() { run_ = std::make_unique<test::TestRun<>>(); }
    // The window goes first, since it was created from the state and the setting values inside
    // run_.
    void cleanup() {
        window_.reset();
        run_.reset();
    }

    // --- appending by click ---------------------------------------------------------------

    void clickAppendsAndReadiesTheNextQuestionnaire() {
        // One settings row and five questionnaires make six records, so the append has to give
        // seven, shown at grid row 6 counted from 0.
        std::vector<QStringList> rows{test::settingsRow(QStringLiteral("设##"), fiveAnswersEach)};
        for (int i = 1; i <= 5; ++i)
            rows.push_back({QStringLiteral("000%1").arg(i), QStringLiteral("1")});
        appendRecords(dataFile, rows);
        openWindow();

        QTest::keyClicks(window_->numberBox(), QStringLiteral("0006"));
        // The number goes to field 0 and box q to field q. First, middle and last boxes are
        // filled, so a shifted or cut row would not match the expected record.
        box(1)->setText(QStringLiteral("12"));
        box(21)->setText(QStringLiteral("3"));
        box(59)->setText(QStringLiteral("45"));
        box(60)->setText(QStringLiteral("5"));
        // Yellow, pink and the hidden hint are there to be undone; with the boxes white and the
        // hint showing from the start, the checks after the click would prove nothing.
        shell::setBoxColor(box(3), shell::yellow);
        shell::setBoxColor(box(60), shell::pink);
        hint()->setVisible(false);
        // Drops whatever was logged while opening and typing, so shown holds just what the click
        // raises.
        run_->prompts.reset();

        QTest::mouseClick(window_->button(QStringLiteral("加入")), Qt::LeftButton);

        QVERIFY(run_->prompts.shown.empty());
        const auto records = recordsOf(dataFile);
        QCOMPARE(records.size(), size_t(7));
        // 61 fields are the number and sixty answers; those not set here stay empty, and the
        // stored record must have them empty too.
        store::Record expected(61);
        expected[0] = QStringLiteral("0006");
        expected[1] = QStringLiteral("12");
        expected[21] = QStringLiteral("3");
        expected[59] = QStringLiteral("45");
        expected[60] = QStringLiteral("5");
        QCOMPARE(records.back(), expected);
        QCOMPARE(records[5][0], QStringLiteral("0005")); // earlier records untouched
        verifyEntryAreaReady();
        QCOMPARE(window_->recordGrid()->model()->rowCount(), 7);
        QCOMPARE(window_->recordGrid()->currentIndex().row(), 6);
        QCOMPARE(window_->recordGrid()->currentIndex().column(), 0);
        QVERIFY(hint()->isVisible());
    }

    void clickChecksTheSettingsRow_data() {
        QTest::addColumn<QString>("firstId"); // null: the file holds no record
        QTest::addColumn<bool>("accepted");
        QTest::newRow("no record") << QString() << false;
        QTest::newRow("settings row") << QStringLiteral("设##") << true;
        QTest::newRow("two digits") << QStringLiteral("设") << true;
        QTest::newRow("leading spaces") << QStringLiteral("  设#") << true;
        // An empty literal is not a null QString, so this row does write a record, one with an
        // empty number. The "no record" row passes a null string and writes nothing.
        QTest::newRow("empty pattern") << QStringLiteral("") << false;
        QTest::newRow("a questionnaire") << QStringLiteral("0001") << false;
        QTest::newRow("mark not first") << QStringLiteral("#设") << false;
    }
    void clickChecksTheSettingsRow() {
        QFETCH(QString, firstId);
        QFETCH(bool, accepted);
        if (!firstId.isNull())
            appendRecords(dataFile, {test::settingsRow(firstId, fiveAnswersEach)});
        // 0 for the "no record" row and 1 for the others, so both outcomes can be checked against
        // the same base.
        const int before = store::rowCountOf(dataFile);
        openWindow();

        // One byte, though 设## asks for four: the click appends it all the same, so the length of
        // the number decides about moving the focus and not about appending.
        window_->numberBox()->setText(QStringLiteral("7"));
        box(1)->setText(QStringLiteral("1"));
        shell::setBoxColor(box(2), shell::yellow);
        box(5)->setFocus();
        hint()->setVisible(false);
        run_->prompts.reset();

        window_->button(QStringLiteral("加入"))->click();

        // The hint comes back whether the click appends or refuses. Enter differs here:
        // enterOnTheButton expects it to stay hidden.
        QVERIFY(hint()->isVisible());
        if (accepted) {
            QVERIFY(run_->prompts.shown.empty());
            QCOMPARE(store::rowCountOf(dataFile), before + 1);
            QCOMPARE(recordsOf(dataFile).back()[0], QStringLiteral("7"));
            verifyEntryAreaReady();
        } else {
            verifyShownOnce(settingsMessage, 0x40, QStringLiteral("提示"));
            QCOMPARE(store::rowCountOf(dataFile), before);
            // A refusal must leave the half-entered questionnaire as it was, with texts, colours
            // and focus, so that the operator can go on once the settings are made.
            QCOMPARE(window_->numberBox()->text(), QStringLiteral("7"));
            QCOMPARE(box(1)->text(), QStringLiteral("1"));
            QCOMPARE(shell::boxColor(box(2)), shell::yellow);
            QVERIFY(box(5)->hasFocus());
        }
    }

    void clickWithEveryBoxEmptyAppendsEmptyTexts() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach)});
        openWindow();
        window_->button(QStringLiteral("加入"))->click();
        QCOMPARE(recordsOf(dataFile).size(), size_t(2));
        // An empty and a null QString compare equal, so this holds whichever of the two the store
        // gives back for an empty field.
        QCOMPARE(recordsOf(dataFile).back(), store::Record(61));
    }

    // --- appending by Enter ---------------------------------------------------------------

    void enterOnTheButton_data() {
        QTest::addColumn<QString>("firstId"); // null: the file holds no record
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("appends");
        QTest::addColumn<bool>("refused");
        const QString settings = QStringLiteral("设##");
        QTest::newRow("Enter") << settings << int(Qt::Key_Return) << 0 << true << false;
        QTest::newRow("Shift+Enter")
            << settings << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true << false;
        QTest::newRow("Ctrl+Enter")
            << settings << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << false;
        QTest::newRow("keypad Enter")
            << settings << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << false;
        // Any other key still repaints the boxes, but it neither appends nor shows a message.
        QTest::newRow("a letter") << settings << int(Qt::Key_A) << 0 << false << false;
        // Enter makes no settings check beyond the record count: a first record of any kind
        // lets it append, as before.
        QTest::newRow("first record not settings")
            << QStringLiteral("0001") << int(Qt::Key_Return) << 0 << true << false;
        // Without any record it would store the questionnaire where the settings row belongs.
        QTest::newRow("no record") << QString() << int(Qt::Key_Return) << 0 << false << true;
    }
    void enterOnTheButton() {
        QFETCH(QString, firstId);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, appends);
        QFETCH(bool, refused);
        if (!firstId.isNull())
            appendRecords(dataFile, {test::settingsRow(firstId, fiveAnswersEach)});
        // With a settings row this is 1, and Enter must make it 2. With no record it is 0 and must
        // stay 0.
        const int before = store::rowCountOf(dataFile);
        openWindow();

        window_->numberBox()->setText(QStringLiteral("42"));
        box(7)->setText(QStringLiteral("35"));
        // Two coloured boxes, one of them the last, give the repainting something to change; it is
        // expected in the rows that append nothing as well.
        shell::setBoxColor(box(3), shell::yellow);
        shell::setBoxColor(box(60), shell::pink);
        hint()->setVisible(false);
        QPushButton* add = window_->button(QStringLiteral("加入"));
        add->setFocus();
        // The spy must be in place before the key goes out. An Enter that also counted as a click
        // would append the questionnaire twice.
        QSignalSpy clicks(add, &QPushButton::clicked);
        run_->prompts.reset();

        QTest::keyClick(add, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(clicks.count(), 0); // the button does not also click on Enter
        QVERIFY(!hint()->isVisible());
        for (int q = 1; q <= 60; ++q) // every key repaints the boxes white
            QCOMPARE(shell::boxColor(box(q)), shell::white);
        QCOMPARE(store::rowCountOf(dataFile), before + (appends ? 1 : 0));
        if (appends) {
            QVERIFY(run_->prompts.shown.empty());
            store::Record expected(61);
            expected[0] = QStringLiteral("42");
            expected[7] = QStringLiteral("35");
            QCOMPARE(recordsOf(dataFile).back(), expected);
            verifyEntryAreaReady();
            QCOMPARE(window_->recordGrid()->model()->rowCount(), before + 1);
            // Grid rows count from 0, so the index of the new record equals the old count: with
            // one record before, it is row 1.
            QCOMPARE(window_->recordGrid()->currentIndex().row(), before);
        } else {
            // A refusal shows the settings message, while a key that is not Enter stays silent; in
            // both cases the form and the focus remain.
            if (refused)
                verifyShownOnce(settingsMessage, 0x40, QStringLiteral("提示"));
            else
                QVERIFY(run_->prompts.shown.empty());
            QCOMPARE(window_->numberBox()->text(), QStringLiteral("42"));
            QCOMPARE(box(7)->text(), QStringLiteral("35"));
            QVERIFY(add->hasFocus());
        }
    }

    void spaceOnTheButtonAppendsOnce() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach)});
        openWindow();
        QPushButton* add = window_->button(QStringLiteral("加入"));
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Space); // a key press, then the click on release
        // The settings row and one questionnaire. A count of 3 would mean that the press had
        // appended as well as the click.
        QCOMPARE(store::rowCountOf(dataFile), 2);
        QVERIFY(hint()->isVisible());
    }

    // --- a failing append -----------------------------------------------------------------

    void failedAppendIsReportedAndKeepsTheForm() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach)});
        // The store lets go of the file before RawFile changes it directly by its path.
        store::closeAllDatabases();
        store::releaseConnections();
        const QString path = run_->folder.file(QStringLiteral("pmrx003.edb"));
        // Inserts are refused from here on while reading still works, so the settings check passes
        // and the failure comes from the append itself.
        QVERIFY(test::RawFile(path, false).refuseWrites(QStringLiteral("INSERT")));
        openWindow();

        auto fill = [&] {
            window_->numberBox()->setText(QStringLiteral("0009"));
            box(4)->setText(QStringLiteral("2"));
            shell::setBoxColor(box(3), shell::yellow);
        };
        // Leaves the colours out, because the two ways of appending differ there: Enter repaints
        // the boxes white before it tries, and a click does not.
        auto verifyFormKept = [&] {
            QCOMPARE(store::rowCountOf(dataFile), 1);
            QCOMPARE(window_->numberBox()->text(), QStringLiteral("0009"));
            QCOMPARE(box(4)->text(), QStringLiteral("2"));
        };

        fill();
        box(10)->setFocus();
        hint()->setVisible(false);
        run_->prompts.reset();
        window_->button(QStringLiteral("加入"))->click();
        verifyShownOnce(appendFailedMessage, 0x10, QStringLiteral("错误"));
        verifyFormKept();
        // The boxes turn white after a successful append, so after a failed click the yellow must
        // still be there.
        QCOMPARE(shell::boxColor(box(3)), shell::yellow);
        QVERIFY(box(10)->hasFocus());
        QVERIFY(hint()->isVisible());

        QPushButton* add = window_->button(QStringLiteral("加入"));
        add->setFocus();
        // Without this reset the message of the click would still be logged, and verifyShownOnce
        // would count two.
        run_->prompts.reset();
        QTest::keyClick(add, Qt::Key_Return);
        verifyShownOnce(appendFailedMessage, 0x10, QStringLiteral("错误"));
        verifyFormKept();
        QVERIFY(add->hasFocus());

        // Once the file takes writes again the same form goes in.
        QVERIFY(test::RawFile(path, false).allowWrites());
        run_->prompts.reset();
        // Nothing is typed again: what goes in now is the text that survived both failures.
        add->click();
        QVERIFY(run_->prompts.shown.empty());
        QCOMPARE(store::rowCountOf(dataFile), 2);
        QCOMPARE(recordsOf(dataFile).back()[0], QStringLiteral("0009"));
        QCOMPARE(recordsOf(dataFile).back()[4], QStringLiteral("2"));
        verifyEntryAreaReady();
    }

    // --- cancelling -----------------------------------------------------------------------

    void cancelEmptiesTheBoxesOnly() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach),
                                 {QStringLiteral("0001")}});
        openWindow();
        // The timer hides the warning labels at each tick, 透明标签13 among them. A tick before the
        // check below would look as if 取消 had hidden it.
        window_->warningTimer()->setInterval(3600 * 1000); // no tick during the test
        window_->numberBox()->setText(QStringLiteral("12"));
        for (int q : {1, 30, 59, 60})
            box(q)->setText(QStringLiteral("3"));
        shell::setBoxColor(box(30), shell::yellow);
        window_->label(QStringLiteral("透明标签13"))->setVisible(true);
        hint()->setVisible(false);
        box(30)->setFocus();

        window_->button(QStringLiteral("取消"))->click();

        QVERIFY(window_->numberBox()->text().isEmpty());
        for (int q = 1; q <= 60; ++q)
            QVERIFY(box(q)->text().isEmpty());
        // Unlike an append, 取消 leaves colours, warnings and the hint alone and just empties the
        // texts and moves the focus.
        QCOMPARE(shell::boxColor(box(30)), shell::yellow);
        QVERIFY(window_->label(QStringLiteral("透明标签13"))->isVisible());
        QVERIFY(!hint()->isVisible());
        QVERIFY(window_->numberBox()->hasFocus());
        QCOMPARE(store::rowCountOf(dataFile), 2);
        QVERIFY(run_->prompts.shown.empty());
    }

    // --- undoing --------------------------------------------------------------------------

    void undoRemovesTheNewestDownToTheSettingsRow() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach),
                                 {QStringLiteral("0001")},
                                 {QStringLiteral("0002")},
                                 {QStringLiteral("0003")}});
        openWindow();
        box(2)->setText(QStringLiteral("3")); // a questionnaire half typed
        QPushButton* undo = window_->button(QStringLiteral("撤消"));
        // The lookup name 撤消 and the caption 撤销 differ by one character. Tests find the button by
        // the first, so changing the caption does not affect them.
        QCOMPARE(undo->text(), QStringLiteral("撤销"));

        // Four records shrink by one per click until the settings row is left; the fourth click
        // finds one record and removes nothing. The focus is moved away each time, so every click
        // has to bring it back.
        for (int expected : {3, 2, 1, 1}) {
            box(5)->setFocus();
            undo->click();
            QCOMPARE(store::rowCountOf(dataFile), expected);
            QCOMPARE(window_->recordGrid()->model()->rowCount(), expected);
            QCOMPARE(window_->recordGrid()->currentIndex().row(), expected - 1);
            QVERIFY(window_->numberBox()->hasFocus());
        }
        const QStringList settings = test::settingsRow(QStringLiteral("设##"), fiveAnswersEach);
        QCOMPARE(recordsOf(dataFile).front(), store::Record(settings.begin(), settings.end()));
        // Undo works on stored records and leaves the boxes alone, so the questionnaire being
        // typed is still there.
        QCOMPARE(box(2)->text(), QStringLiteral("3"));
        QVERIFY(run_->prompts.shown.empty());
    }

    void undoLeavesALoneRecord_data() {
        QTest::addColumn<QString>("onlyId"); // null: no record
        QTest::newRow("no record") << QString();
        QTest::newRow("settings row") << QStringLiteral("设##");
        QTest::newRow("a questionnaire") << QStringLiteral("0001");
    }
    void undoLeavesALoneRecord() {
        QFETCH(QString, onlyId);
        if (!onlyId.isNull())
            appendRecords(dataFile, {{onlyId, QStringLiteral("1")}});
        // Undo goes by the count and not by the mark: a single record stays even when it is a
        // questionnaire, and an empty file stays empty without a message.
        const int before = store::rowCountOf(dataFile);
        openWindow();
        box(5)->setFocus();
        window_->button(QStringLiteral("撤消"))->click();
        QCOMPARE(store::rowCountOf(dataFile), before);
        QVERIFY(window_->numberBox()->hasFocus());
        QVERIFY(run_->prompts.shown.empty());
    }

    // --- clearing -------------------------------------------------------------------------

    void clearNotConfirmedChangesNothing() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach),
                                 {QStringLiteral("0001")}});
        appendRecords(resultTable, {{QStringLiteral("1"), QStringLiteral("1")}});
        openWindow();
        box(5)->setText(QStringLiteral("2"));
        box(5)->setFocus();
        run_->prompts.reset();
        // Must be queued before the click, since the box is answered while the click is still
        // being handled.
        run_->prompts.answerNext(1); // Cancel

        window_->button(QStringLiteral("清空"))->click();

        verifyShownOnce(QStringLiteral("请确认清空全部数据"), 0x21, QStringLiteral("询问"));
        QCOMPARE(store::rowCountOf(dataFile), 2);
        QCOMPARE(store::rowCountOf(resultTable), 1);
        // Cancelling must leave the boxes and the focus as they were, not just the two files.
        QCOMPARE(box(5)->text(), QStringLiteral("2"));
        QVERIFY(box(5)->hasFocus());
    }

    void clearThenFirstTimeSettingsAgain() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach),
                                 {QStringLiteral("0001")},
                                 {QStringLiteral("0002")}});
        appendRecords(resultTable, {{QStringLiteral("1"), QStringLiteral("1")},
                                    {QStringLiteral("2"), QStringLiteral("4")}});
        openWindow();
        window_->numberBox()->setText(QStringLiteral("12"));
        box(8)->setText(QStringLiteral("1"));
        box(8)->setFocus();
        run_->prompts.reset();

        // No answer is queued this time and the clearing goes ahead, so the scripted prompts
        // confirm by default.
        window_->button(QStringLiteral("清空"))->click();

        verifyShownOnce(QStringLiteral("请确认清空全部数据"), 0x21, QStringLiteral("询问"));
        QCOMPARE(store::rowCountOf(dataFile), 0);
        QCOMPARE(store::rowCountOf(resultTable), 0);
        // Clearing has to open the result table to empty it, and must close it again afterwards.
        QVERIFY(!store::isOpen(resultTable));
        QCOMPARE(window_->recordGrid()->model()->rowCount(), 0);
        QVERIFY(window_->numberBox()->text().isEmpty());
        QVERIFY(box(8)->text().isEmpty());
        QVERIFY(window_->numberBox()->hasFocus());

        // Without the settings row 加入 refuses.
        window_->numberBox()->setText(QStringLiteral("5"));
        run_->prompts.reset();
        window_->button(QStringLiteral("加入"))->click();
        verifyShownOnce(settingsMessage, 0x40, QStringLiteral("提示"));
        QCOMPARE(store::rowCountOf(dataFile), 0);

        // First-time settings into the empty file, then entry goes on.
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设"), fiveAnswersEach)});
        run_->prompts.reset();
        window_->button(QStringLiteral("加入"))->click();
        QVERIFY(run_->prompts.shown.empty());
        // The new settings row and the questionnaire 5; the grid has to show the same two.
        QCOMPARE(store::rowCountOf(dataFile), 2);
        QCOMPARE(recordsOf(dataFile).back()[0], QStringLiteral("5"));
        QCOMPARE(window_->recordGrid()->model()->rowCount(), 2);

        // Once more with the result table already empty: the data file is emptied all the same.
        window_->button(QStringLiteral("清空"))->click();
        QCOMPARE(store::rowCountOf(dataFile), 0);
        QCOMPARE(store::rowCountOf(resultTable), 0);
    }

    // Undo and clear reach the data file (and the result table) by name only: when the data
    // file cannot be opened they change no other file.
    void undoAndClearTouchNoOtherFile() {
        // Bytes that cannot be opened as a data file, kept for the comparison at the end, which
        // shows that neither button wrote to it.
        const QByteArray garbage = QByteArray("not a data file\n").repeated(300);
        {
            // The inner block ends the life of the QFile, which closes and flushes it before the
            // store comes to the same path.
            QFile f(run_->folder.file(QStringLiteral("pmrx003.edb")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(garbage);
        }
        appendRecords(resultTable, {{QStringLiteral("1"), QStringLiteral("1")}});
        openWindow();
        const QString schemes = QStringLiteral("jcfxfa1");
        // Filled after the window is open, so that this file is the current one at the click. An
        // undo that fell back on the current file would take a row from it and leave 1.
        appendRecords(schemes, {{QStringLiteral("a")}, {QStringLiteral("b")}});
        QCOMPARE(store::currentDatabase(), schemes);

        window_->button(QStringLiteral("撤消"))->click();
        QCOMPARE(store::rowCountOf(schemes), 2);

        // Selects the file again, as 撤消 may have changed the current one, so that 清空 meets the
        // same trap.
        shell::useDatabase(schemes);
        window_->button(QStringLiteral("清空"))->click();
        QCOMPARE(store::rowCountOf(schemes), 2);
        // The result table is emptied after the data file succeeds. With the data file unreadable
        // its row has to stay, or results would vanish while the questionnaires remained.
        QCOMPARE(store::rowCountOf(resultTable), 1); // the data file was not emptied

        QFile f(run_->folder.file(QStringLiteral("pmrx003.edb")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage);
    }

    // A result table that cannot be emptied after the data file was: the questionnaires are
    // gone and the operator is told that the old results are not.
    void clearWithAResultTableThatCannotBeEmptied() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach),
                                 test::questionnaireRow(QStringLiteral("0001"))});
        // The data file is good here and the result table is not, so the first half of the
        // clearing succeeds and the second fails.
        const QByteArray garbage = QByteArray("not a result table\n").repeated(300);
        {
            QFile f(run_->folder.file(QStringLiteral("pmrx003b.edb")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(garbage);
        }
        openWindow();
        run_->prompts.reset();
        window_->button(QStringLiteral("清空"))->click();
        // The first box is the question before clearing and the second reports the failure, so the
        // error is at index 1.
        QCOMPARE(run_->prompts.shown.size(), size_t(2));
        QCOMPARE(
            run_->prompts.shown[1].text,
            QStringLiteral("    数据文件已清空，但结果表未能清空，请检查结果表文件是否可以写入。"));
        QCOMPARE(run_->prompts.shown[1].style, 0x10);
        QCOMPARE(run_->prompts.shown[1].title, QStringLiteral("错误"));
        QCOMPARE(store::rowCountOf(dataFile), 0);
        // The failed switch to the result table must not leave that table current: what follows
        // works on the data file again.
        QCOMPARE(store::currentDatabase(), dataFile);
        QFile f(run_->folder.file(QStringLiteral("pmrx003b.edb")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage);
    }

    // A settings row whose 编号 is not a text is no missing settings row: the number box and
    // 加入 stop with the error box, and nothing is appended.
    void settingsNumberOfAnotherType() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach)});
        // As in the failing append, the store gives up the file before RawFile alters it by path.
        store::closeAllDatabases();
        store::releaseConnections();
        QVERIFY(test::RawFile(run_->folder.file(QStringLiteral("pmrx003.edb")), false)
                    .putBlob(1, QStringLiteral("编号")));
        openWindow();
        run_->prompts.reset();
        // Setting the text is enough to make the box look up the settings number, so the first
        // error appears here without a key press.
        window_->numberBox()->setText(QStringLiteral("12"));
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        window_->button(QStringLiteral("加入"))->click();
        // The log is not reset in between: one box from the number box and one from 加入 make two.
        QCOMPARE(run_->prompts.shown.size(), size_t(2));
        for (const test::ShownBox& b : run_->prompts.shown) {
            QCOMPARE(b.title, QStringLiteral("错误"));
            QCOMPARE(b.style, 0x10);
            QVERIFY2(b.text.contains(QStringLiteral("编号")), qPrintable(b.text));
        }
        QCOMPARE(store::rowCountOf(dataFile), 1);
        // The number typed stays, as after any append that did not take place.
        QCOMPARE(window_->numberBox()->text(), QStringLiteral("12"));
    }

    // --- the number box -------------------------------------------------------------------

    // Each character typed one at a time; "moves" holds, per character, whether F1 had the
    // focus right after it.
    void numberBoxMovesOnWhenComplete_data() {
        QTest::addColumn<QString>("firstId"); // null: the file holds no record
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("moves");
        // 设## is four bytes long, so the focus moves at the fourth digit and the string ends in
        // its single 1.
        QTest::newRow("four digits")
            << QStringLiteral("设##") << QStringLiteral("0017") << QStringLiteral("0001");
        QTest::newRow("two digits")
            << QStringLiteral("设") << QStringLiteral("12") << QStringLiteral("01");
        QTest::newRow("six digits")
            << QStringLiteral("设####") << QStringLiteral("123456") << QStringLiteral("000001");
        QTest::newRow("Chinese counts two")
            << QStringLiteral("设") << QStringLiteral("王") << QStringLiteral("1");
        // 王 counts two bytes and each digit one, so 王12 reaches four at its third character.
        QTest::newRow("Chinese then digits")
            << QStringLiteral("设##") << QStringLiteral("王12") << QStringLiteral("001");
        // With no record there is no length to reach, so even a full box keeps the focus.
        QTest::newRow("no settings row")
            << QString() << QStringLiteral("123456") << QStringLiteral("000000");
        // The first record's length counts whatever it holds: 0001 is four bytes, as 设## is.
        QTest::newRow("first record not settings")
            << QStringLiteral("0001") << QStringLiteral("1234") << QStringLiteral("0001");
    }
    void numberBoxMovesOnWhenComplete() {
        QFETCH(QString, firstId);
        QFETCH(QString, typed);
        QFETCH(QString, moves);
        if (!firstId.isNull())
            appendRecords(dataFile, {test::settingsRow(firstId, fiveAnswersEach)});
        openWindow();
        QLineEdit* number = window_->numberBox();
        QString got;
        for (QChar c : typed) {
            // The character before may have moved the focus to F1; without this the next one would
            // be reported as a move as well.
            number->setFocus();
            // keyClick takes a plain char, so characters beyond ASCII go in as an input method
            // would commit them.
            if (c.unicode() < 0x80)
                QTest::keyClick(number, c.toLatin1());
            else
                commitText(number, QString(c));
            got += box(1)->hasFocus() ? u'1' : u'0';
            // The box reads the pattern from the data file at each change and must close the file
            // again, or it would stay open between keys.
            QVERIFY(!store::isOpen(dataFile));
        }
        QCOMPARE(number->text(), typed);
        QCOMPARE(got, moves);
    }

    void numberBoxTakesAtMostSixBytes() {
        // The pattern is as long as the box allows, 2+4 = 6 bytes.
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设####"), fiveAnswersEach)});
        openWindow();
        QLineEdit* number = window_->numberBox();
        number->setFocus();
        // The keys are sent to this box by name, so the seventh still arrives here after the sixth
        // has moved the focus to F1.
        QTest::keyClicks(number, QStringLiteral("1234567"));
        QCOMPARE(number->text(), QStringLiteral("123456"));

        struct Case {
            const char* start;
            const char* commit;
            const char* after;
        };
        // Committed text is appended to start: 1234 plus 王 is exactly 6 bytes and stays, 12345
        // plus 王 would be 7 and is refused whole, and four 王 are 8 and lose the last one.
        const Case cases[] = {
            {"", "王王王", "王王王"},   {"王王王", "王", "王王王"},
            {"", "王王王王", "王王王"}, // a paste is cut
            {"1234", "王", "1234王"},   {"12345", "王", "12345"},
            {"王王", "1", "王王1"},
        };
        for (const Case& c : cases) {
            number->setText(QString::fromUtf8(c.start));
            // Puts the cursor at the end with nothing selected, so the commit adds to the text and
            // does not replace part of it.
            number->end(false);
            commitText(number, QString::fromUtf8(c.commit));
            QCOMPARE(number->text(), QString::fromUtf8(c.after));
        }
        number->setText(QStringLiteral("王王王"));
        number->end(false);
        // The same limit through a key press: three 王 fill the six bytes, so even one digit is
        // refused.
        QTest::keyClick(number, '1');
        QCOMPARE(number->text(), QStringLiteral("王王王"));
        number->clear();
        // insert acts at the cursor as a paste does, and is limited where setText is not: another
        // test sets 00123 and goes on from there.
        number->insert(QStringLiteral("1234567")); // a paste too long is cut at the limit
        QCOMPARE(number->text(), QStringLiteral("123456"));
    }

    void numberBoxDeletionAndDownArrow() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach)});
        openWindow();
        QLineEdit* number = window_->numberBox();
        // Five bytes are not the four of 设##, so the focus does not move here even though the
        // pattern's length has been passed.
        number->setText(QStringLiteral("00123")); // the operator came back and typed on
        number->setFocus();
        QVERIFY(number->hasFocus());
        number->end(false);
        // Deleting counts as a change too: with 0012 the length is exactly four again, and the
        // focus moves.
        QTest::keyClick(number, Qt::Key_Backspace);
        QCOMPARE(number->text(), QStringLiteral("0012"));
        QVERIFY(box(1)->hasFocus());

        number->setFocus();
        // From four characters the lengths run 3, 2, 1 and 0, none of which matches the pattern.
        for (int i = 0; i < 4; ++i) // emptying never moves on
            QTest::keyClick(number, Qt::Key_Backspace);
        QVERIFY(number->text().isEmpty());
        QVERIFY(number->hasFocus());

        // One digit is incomplete, so the box does not move on by itself. The down arrow leaves it
        // regardless and keeps the text, while the up arrow has no such effect.
        QTest::keyClick(number, '5');
        QTest::keyClick(number, Qt::Key_Up);
        QVERIFY(number->hasFocus());
        QTest::keyClick(number, Qt::Key_Down);
        QVERIFY(box(1)->hasFocus());
        QCOMPARE(number->text(), QStringLiteral("5"));
    }

    // --- the warning timer ----------------------------------------------------------------

    void timerHidesExactlyTheNineteenWarnings() {
        openWindow();
        const auto labels = window_->findChildren<QLabel*>();
        // Every label is shown first, the hint included, so that those hidden afterwards are
        // exactly the ones a tick touched.
        for (QLabel* l : labels)
            l->setVisible(true);
        QSignalSpy ticks(window_->warningTimer(), &QTimer::timeout);
        // A few milliseconds keep the test short; QTRY_VERIFY runs the event loop until the first
        // tick has come.
        window_->warningTimer()->setInterval(5);
        QTRY_VERIFY(ticks.count() >= 1);

        std::set<QString> hidden;
        // isVisibleTo asks whether the label would show along with its window, so the result does
        // not depend on the window being on screen.
        for (QLabel* l : labels)
            if (!l->isVisibleTo(window_.get()))
                hidden.insert(l->objectName());
        std::set<QString> expected;
        // 11 to 30 are twenty names, and leaving out 20 gives the nineteen. They are spelled out
        // here so that a wrong entry in warningLabelNames cannot confirm itself.
        for (int i = 11; i <= 30; ++i)
            if (i != 20)
                expected.insert(QStringLiteral("透明标签%1").arg(i));
        QCOMPARE(hidden, expected);
        std::set<QString> warnings;
        for (const char* name : entry::warningLabelNames())
            warnings.insert(QString::fromUtf8(name));
        QCOMPARE(hidden, warnings);

        // The hint label is never touched, hidden or shown; the timer keeps running.
        hint()->setVisible(false);
        // Counting from here makes sure that at least one more tick passes after the hint was
        // hidden.
        const int seen = int(ticks.count());
        QTRY_VERIFY(ticks.count() > seen);
        QVERIFY(!hint()->isVisibleTo(window_.get()));
        QVERIFY(window_->warningTimer()->isActive());
    }

    // --- 明细 -----------------------------------------------------------------------------

    void detailButtonLeavesTheEntryAreaAlone() {
        appendRecords(dataFile, {test::settingsRow(QStringLiteral("设##"), fiveAnswersEach),
                                 {QStringLiteral("0001")}});
        openWindow();
        box(3)->setText(QStringLiteral("2"));
        QPushButton* detail = window_->button(QStringLiteral("明细"));
        // The detail window opens modally; its 返回 closes it again.
        bool opened = false;
        // Declared before it is assigned, because the lambda has to pass itself to the timer
        // again.
        std::function<void()> close;
        close = [&opened, &close] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* back = modal ? modal->findChild<QPushButton*>(QStringLiteral("返回")) : nullptr;
            // The detail window or its button may not be there yet, so it looks again every 10 ms
            // until it is.
            if (!back) {
                QTimer::singleShot(10, close);
                return;
            }
            opened = true;
            back->click();
        };
        // Has to be queued before the click: click() does not return while the modal window is
        // open, so the closing must run from that window's own event loop.
        QTimer::singleShot(0, close);
        detail->click();
        // Guards against a button that does nothing, in which case the checks below would pass
        // without any detail window.
        QVERIFY(opened);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(run_->prompts.shown.empty());
        QCOMPARE(box(3)->text(), QStringLiteral("2"));
        QCOMPARE(store::rowCountOf(dataFile), 2);
    }

private:
    // Call it after the files are prepared. The window comes from the program's own start
    // function, so it is wired as in the real program.
    void openWindow() {
        window_ = app::createStartWindow(run_->state, run_->settingValues);
        window_->show();
        // hasFocus is true just in an active window, so the focus checks need this wait.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // q runs from 1 to 60 and matches the field of the stored record, where 0 is the number.
    QLineEdit* box(int q) const { return window_->answerBox(q); }
    // Its number lies outside the 11 to 30 of the warnings, so the timer leaves it alone.
    QLabel* hint() const { return window_->label(QStringLiteral("透明标签6")); }

    // Counts every box since the last prompts.reset(), so reset just before the action. The count
    // is checked first, and QCOMPARE returns on failure, so an empty log is never indexed.
    void verifyShownOnce(const QString& text, int style, const QString& title) {
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].text, text);
        QCOMPARE(run_->prompts.shown[0].style, style);
        QCOMPARE(run_->prompts.shown[0].title, title);
    }

    // After an append: every box empty and white, the focus in 编号.
    void verifyEntryAreaReady() {
        // Stricter than what 取消 leaves behind, since that keeps the colours. The hint is left to
        // the callers, because a click shows it and Enter does not.
        QVERIFY(window_->numberBox()->text().isEmpty());
        for (int q = 1; q <= 60; ++q) {
            // Names the box in the failure message; otherwise sixty equal checks could not be told
            // apart.
            QVERIFY2(box(q)->text().isEmpty(), qPrintable(box(q)->objectName()));
            QCOMPARE(shell::boxColor(box(q)), shell::white);
        }
        QVERIFY(window_->numberBox()->hasFocus());
    }

    // Keep run_ ahead of window_: members are destroyed in reverse order, so the window goes first
    // here too, as in cleanup.
    std::unique_ptr<test::TestRun<>> run_;
    std::unique_ptr<entry::DataEntryWindow> window_;
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
TABULON_WINDOW_TEST_MAIN(EntryWindowTest)
#include "EntryWindowTest.moc"
