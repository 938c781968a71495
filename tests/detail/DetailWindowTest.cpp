// The detail window as the operator meets it: its layout on the screen, the grid and its
// current cell, typing into a cell, 返回 and the frame, the file dialogs, and 明细 on the start
// window.

#include "app/ProgramEntry.h"
#include "detail/DetailActions.h"
#include "detail/DetailRules.h"
#include "detail/EntryDetailWindow.h"
#include "entry/DataEntryWindow.h"
#include "shell/FileDialogs.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"

#include "support/DataFile.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestRun.h"
#include "support/WindowTestMain.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace tabulon;
using detail::EntryDetailWindow;

namespace {

using Rows = std::vector<QStringList>;

// Row 1 is the settings row, so the records 0001, 0002 and 0003 sit in rows 2, 3 and 4. The row
// numbers in the tests below count from this layout.
Rows fourRecords() {
    return {test::settingsRow(QStringLiteral("设##"), QStringLiteral("*=E##")),
            test::questionnaireRow(QStringLiteral("0001"), {{1, QStringLiteral("1")}}),
            test::questionnaireRow(QStringLiteral("0002"), {{1, QStringLiteral("2")}}),
            test::questionnaireRow(QStringLiteral("0003"), {{1, QStringLiteral("3")}})};
}

// A failing QVERIFY here returns from fill alone, and the calling test goes on with whatever rows
// were stored.
void fill(const Rows& rows) {
    QVERIFY(store::openDatabase(store::dataFileName));
    store::selectDatabase(store::dataFileName);
    for (const QStringList& r : rows)
        QVERIFY(store::appendRecord(r));
    // The engine is left with no current database, which lets a test check afterwards that a
    // window has not left one selected.
    store::closeAllDatabases();
}

QString field(int record, int position) {
    const std::vector<store::Record> rows = store::readRowsOf(store::dataFileName, record, 1);
    return rows.empty() ? QStringLiteral("<none>") : rows.front()[size_t(position - 1)];
}

// Runs `check` on the modal widget that opens next (a file dialog, the detail window).
void whenModalOpens(std::function<void(QWidget*)> check) {
    // The function has to schedule itself again, so it holds a shared pointer to its own storage.
    // That cycle keeps it alive between timer shots until a modal widget is found. If none opens
    // it goes on polling, so arm it directly before the call that opens the modal.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [check = std::move(check), poll] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            *poll = nullptr; // the copy running now ends the cycle
            // The timer runs its own copy of the function, so this check is still alive after the
            // stored one has been cleared.
            check(w);
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    // The modal call that follows blocks the test, so the check has to run from the event loop
    // inside that call. The timer gets it there.
    QTimer::singleShot(0, *poll);
}

} // namespace

// Each test gets its own TestRun through init and cleanup. Results are read back from the data
// file as well as from the window, so a value that is merely displayed does not pass for a stored
// one.
class DetailWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestRun<>> run_;

    // Types `text` into the cell (row, column) of the grid and leaves its editor open.
    static void typeIntoCell(EntryDetailWindow& w, int row, int column, const QString& text) {
        // Row and column count from 1 here, while the model indexes the grid hands out count from
        // 0.
        w.setCurrentCell(row, column);
        // A row that does not exist leaves the current cell where it was, so without this check
        // the text could land in another cell.
        QCOMPARE(w.currentRow(), row);
        w.grid()->edit(w.grid()->currentIndex());
        // The editor is found by keyboard focus, so the window must already be shown when this
        // helper is called.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // With the old content selected, the typed text replaces it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Nothing has been committed at this point: the text exists in the editor alone, and the
        // caller decides what makes the window store it.
        QVERIFY(w.grid()->editing());
    }

private slots:
    void init() { run_ = std::make_unique<test::TestRun<>>(); }
    // Qt Test calls this after a failed test too, so dialogs replaced by one test do not carry
    // over into the next.
    void cleanup() {
        shell::setFileDialogs(nullptr);
        run_.reset();
    }

    void layoutFromTheScreen() {
        // The window reads the data file while it is being constructed, so the rows must be there
        // first.
        fill(fourRecords());
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen->geometry();
        EntryDetailWindow w(screen);
        const detail::DetailLayout l = detail::detailLayout(area.width(), area.height());
        QCOMPARE(w.windowTitle(), QStringLiteral("Tabulon2.4 -- 录入数据明细和修改"));
        QCOMPARE(w.size(), QSize(area.width() - 2, area.height() - 27));
        QCOMPARE(w.detailWindowWidth(), area.width() - 2);
        QCOMPARE(w.detailWindowHeight(), area.height() - 27);
        QCOMPARE(w.grid()->objectName(), QStringLiteral("表格2"));
        QCOMPARE(w.grid()->geometry(), QRect(-2, -1, l.gridWidth, l.gridHeight));
        QCOMPARE(w.provider()->objectName(), QStringLiteral("数据库提供者2"));
        for (size_t i = 0; i < detail::buttonNames.size(); ++i) {
            const QString name = QString::fromUtf8(detail::buttonNames[i]);
            QPushButton* b = w.button(name);
            QVERIFY2(b, qPrintable(name));
            QCOMPARE(b->text(), name);
            // Buttons are 36 px wide and start 40 px apart. On an 800 px wide screen the first
            // starts at 398 and the last at 718, ending at 754 in a window 798 wide.
            QCOMPARE(b->geometry(), QRect(l.buttonLefts[i], l.buttonTop, 36, 22));
            QCOMPARE(b->font().pixelSize(), 12);
            QCOMPARE(b->font().family(), QStringLiteral("宋体"));
        }
        auto* legend = w.findChild<QLabel*>(QStringLiteral("透明标签8"));
        QVERIFY(legend);
        QCOMPARE(legend->text(), QStringLiteral("1A2B3C4D5E6F7G8H9I10U11V12W13X14Y15Z"));
        QCOMPARE(legend->pos(), QPoint(24, l.legendTop));
        QCOMPARE(legend->height(), 16);
        QVERIFY(legend->width() >= 296);
        // The width needed depends on the font in use, so the text is measured as well as the
        // label's minimum width.
        QVERIFY(legend->fontMetrics().horizontalAdvance(legend->text()) <= legend->width());
        // On an 800 px wide screen a label 296 px wide starting at 24 has its right edge at 319,
        // well before the first button at 398.
        QVERIFY(legend->geometry().right() < l.buttonLefts.front());
        QCOMPARE(legend->font().pixelSize(), 14);
        auto* strip = w.findChild<QFrame*>(QStringLiteral("外形框1"));
        QVERIFY(strip);
        QCOMPARE(strip->geometry(), QRect(0, l.frameTop, l.frameWidth, 34));
        // Row 1 is the settings row, column 1 编号; the last record's 编号 is current.
        QCOMPARE(w.provider()->rowCount(), 4);
        // 编号 and 60 answers make 61 columns. Header sections count from 0, so section 60 is the
        // last answer, n60.
        QCOMPARE(w.provider()->columnCount(), 61);
        QCOMPARE(w.provider()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("编号"));
        QCOMPARE(w.provider()->headerData(60, Qt::Horizontal).toString(), QStringLiteral("n60"));
        QCOMPARE(w.currentRow(), 4);
        QCOMPARE(w.grid()->currentIndex().column(), 0);
        QVERIFY(w.grid()->editTriggers() != QAbstractItemView::NoEditTriggers);
        // Loading the grid must leave no database selected in the engine.
        QVERIFY(store::currentDatabase().isEmpty());
    }

    void currentCellOnSmallFiles() {
        { // the settings row alone: row 1, column 1
            fill({fourRecords().front()});
            EntryDetailWindow w(nullptr);
            QCOMPARE(w.currentRow(), 1);
            QCOMPARE(w.grid()->currentIndex().column(), 0);
            // 至首 names row 2, which is not there: the cell stays.
            w.button(QStringLiteral("至首"))->click();
            QCOMPARE(w.currentRow(), 1);
            QCOMPARE(w.grid()->currentIndex().column(), 0);
        }
        { // an empty file: no current cell; 至尾 changes nothing
            // The first window has already been destroyed at the end of its block, so it does not
            // outlive the run it was reading from. The new run starts with no rows.
            run_ = std::make_unique<test::TestRun<>>();
            EntryDetailWindow w(nullptr);
            QCOMPARE(w.provider()->rowCount(), 0);
            // Rows count from 1, so 0 stands for no current cell.
            QCOMPARE(w.currentRow(), 0);
            w.button(QStringLiteral("至尾"))->click();
            QCOMPARE(w.currentRow(), 0);
        }
    }

    void theCursorButtonsAndTheCurrentCellAcrossReloads() {
        fill(fourRecords());
        EntryDetailWindow w(nullptr);
        w.button(QStringLiteral("至首"))->click();
        QCOMPARE(w.currentRow(), 2);
        // 至首 goes to row 2, past the settings row, and to the second column, the answer of
        // question 1.
        QCOMPARE(w.grid()->currentIndex().column(), 1);
        w.setCurrentCell(3, 7);
        w.reload();
        QCOMPARE(w.currentRow(), 3);
        // Column 7 counted from 1 is index 6. The reload has to keep the column as well as the
        // row.
        QCOMPARE(w.grid()->currentIndex().column(), 6);
        w.setCurrentCell(9, 1); // no such row: the cell stays
        QCOMPARE(w.currentRow(), 3);
        w.button(QStringLiteral("至尾"))->click();
        QCOMPARE(w.currentRow(), 4);
        QCOMPARE(w.grid()->currentIndex().column(), 1);
        // Row 4 is current and three rows remain, so the row is cut back to 3.
        w.button(QStringLiteral("删一"))->click(); // the last row goes: the cell moves up
        QCOMPARE(w.provider()->rowCount(), 3);
        QCOMPARE(w.currentRow(), 3);
        QVERIFY(store::currentDatabase().isEmpty());
    }

    void aTypedCellIsWrittenAtOnceWithoutMovingTheEngine() {
        fill(fourRecords());
        EntryDetailWindow w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(store::openDatabase(store::dataFileName));
        store::selectDatabase(store::dataFileName);
        // The engine stands on record 2 while the typing goes to record 3, so a write that moves
        // the engine's position shows up below.
        store::goToRecord(2);
        typeIntoCell(w, 3, 2, QStringLiteral("UV"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The comparison is retried while events are processed, so the write need not be finished
        // when the key click returns.
        QTRY_COMPARE(field(3, 2), QStringLiteral("UV"));
        QCOMPARE(store::currentDatabase(), store::dataFileName);
        // field() has read the file by now as well, so the position must survive that read along
        // with the write.
        QCOMPARE(store::currentRecordNumber(), 2);
        QCOMPARE(w.provider()->cellText(3, 2), QStringLiteral("UV"));
        store::closeAllDatabases();
    }

    // Except for "frame", each value is handed to button() as a button name, so a new row must
    // name a button or get its own branch in the test.
    void aStillOpenCellIsStoredBeforeAnythingElse_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("返回") << QStringLiteral("返回");
        QTest::newRow("the frame") << QStringLiteral("frame");
        QTest::newRow("插一") << QStringLiteral("插一");
        QTest::newRow("另存") << QStringLiteral("另存");
    }
    void aStillOpenCellIsStoredBeforeAnythingElse() {
        QFETCH(QString, how);
        fill(fourRecords());
        // 另存 asks for a target file, and a real dialog would wait here for an answer.
        test::ScriptedFileDialogs noPick;
        EntryDetailWindow w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Column 5 is blank in this record and Return is not pressed, so "123" can reach the file
        // only through the action under test.
        typeIntoCell(w, 3, 5, QStringLiteral("123"));
        if (how == QLatin1String("frame"))
            w.close();
        else
            w.button(how)->click();
        // 插一 puts a blank record in the typed row and moves the typed one down.
        QCOMPARE(field(how == QStringLiteral("插一") ? 4 : 3, 5), QStringLiteral("123"));
        // returned() is how a caller tells 返回 from closing by the frame.
        QCOMPARE(w.returned(), how == QStringLiteral("返回"));
        if (how == QStringLiteral("插一"))
            QCOMPARE(field(3, 1), QString());
    }

    void theFileDialogs() {
        fill(fourRecords());
        const QString folder = store::workingFolder();
        // The pass without the backup folder must come first, because the folder made in the
        // second pass stays in the working folder.
        for (const bool backupFolder : {false, true}) {
            if (backupFolder)
                QVERIFY(QDir(folder).mkdir(detail::backupFolderName));
            bool seen = false;
            whenModalOpens([&](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                QVERIFY(dialog);
                seen = true;
                QCOMPARE(dialog->objectName(), QStringLiteral("通用对话框2"));
                QCOMPARE(dialog->windowTitle(), QStringLiteral("问卷录入数据另存到..."));
                // The checks look up child widgets such as the name box, which needs Qt's own
                // dialog and not the platform's.
                QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
                // Qt's question before overwriting an existing file must stay switched on.
                QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
                QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                QCOMPARE(dialog->defaultSuffix(), QStringLiteral("edb"));
                const QString expected =
                    backupFolder ? QDir(folder).filePath(detail::backupFolderName) : folder;
                // Canonical paths are compared because the same folder can be reached under two
                // spellings, for instance through a symbolic link.
                QCOMPARE(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                         QFileInfo(expected).canonicalFilePath());
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                QCOMPARE(name->text(), QStringLiteral("问卷录入数据备存1.edb"));
                dialog->reject();
            });
            // This call blocks until the check above rejects the dialog, so the locals captured by
            // reference are still alive when it runs.
            QCOMPARE(shell::fileDialogs().saveFile(detail::saveTargetDialog()), std::nullopt);
            // A result of nullopt alone would not prove that a dialog had opened.
            QVERIFY(seen);
        }
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("问卷录入数据备存1.edb"))));

        bool seen = false;
        whenModalOpens([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            seen = true;
            QCOMPARE(dialog->objectName(), QStringLiteral("通用对话框1"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("请选择数据文件名"));
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QVERIFY(dialog->nameFilters().isEmpty() ||
                    dialog->nameFilters() == QStringList{QStringLiteral("All Files (*)")} ||
                    dialog->nameFilters().join(QString()).contains(QLatin1Char('*')));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QCOMPARE(name->text(), QString());
            dialog->reject();
        });
        QCOMPARE(shell::fileDialogs().openFile(detail::dataFileDialog()), std::nullopt);
        QVERIFY(seen);
    }

    void detailButtonOpensTheWindowAndReturnFocusesTheNumberBox() {
        fill(fourRecords());
        std::unique_ptr<entry::DataEntryWindow> start =
            app::createStartWindow(run_->state, run_->settingValues);
        start->show();
        QVERIFY(QTest::qWaitForWindowActive(start.get()));
        // The focus is put elsewhere first, so finding it in the number box later shows that 返回
        // moved it.
        start->button(QStringLiteral("加入"))->setFocus();
        bool opened = false;
        whenModalOpens([&](QWidget* w) {
            auto* window = qobject_cast<EntryDetailWindow*>(w);
            QVERIFY(window);
            opened = true;
            QVERIFY(window->isModal());
            QCOMPARE(window->currentRow(), 4);
            window->button(QStringLiteral("返回"))->click();
        });
        // The click returns once the detail window has closed, which the check above brings about
        // from inside its modal loop.
        start->button(QStringLiteral("明细"))->click();
        QVERIFY(opened);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(start->focusWidget(), static_cast<QWidget*>(start->numberBox()));
        // Closed by its frame, it leaves the focus where it was.
        start->button(QStringLiteral("加入"))->setFocus();
        whenModalOpens([&](QWidget* w) { w->close(); });
        start->button(QStringLiteral("明细"))->click();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(start->focusWidget(),
                 static_cast<QWidget*>(start->button(QStringLiteral("加入"))));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here. Qt Test finds the private slots through it.
TABULON_WINDOW_TEST_MAIN(DetailWindowTest)
#include "DetailWindowTest.moc"
