// The cross-analysis window: layout and pickers, both analyses through their buttons, the
// scheme buttons and the grid's current row, the 板擦 buttons, saving through Qt's own dialog
// and printing through the print seam.

#include "CrossFixture.h"
#include "WindowTestMain.h"

#include "cross/CrossAnalysisWindow.h"
#include "shell/DrawingBoard.h"
#include "shell/Printing.h"
#include "store/RecordStoreTesting.h"
#include "store/RecordTableModel.h"
#include "store/Text.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>

using namespace tabulon;
using cross::CrossAnalysisWindow;

namespace {

// Stands in for the printer as long as it lives: the constructor installs it and the destructor
// takes it out again, so no later print reaches a destroyed object. Tests read back what was
// printed and choose through starts whether printing reports success.
class RecordingSink : public shell::PrintSink {
public:
    RecordingSink() { shell::setPrintSink(this); }
    ~RecordingSink() override { shell::setPrintSink(nullptr); }
    void preview(shell::Printout&, const QString&) override { ++previews; }
    bool print(shell::Printout& printout, const QString& title) override {
        // A printout of another kind is recorded as an empty text, so the list still grows by one
        // with each print call.
        auto* text = dynamic_cast<shell::TextPrintout*>(&printout);
        printed << (text ? text->document().toPlainText() : QString());
        titles << title;
        return starts;
    }
    QStringList printed, titles;
    int previews = 0;
    bool starts = true;
};

// Rows, questions and choices count from 1, picker indexes from 0. A 0 for question or choice
// leaves that picker as it is and does not clear it, so picks from earlier steps in a test stay in
// force.
void pick(CrossAnalysisWindow& w, int row, int question, int choice) {
    if (question)
        w.questionPicker(row)->setCurrentIndex(question - 1);
    if (choice)
        w.choicePicker(row)->setCurrentIndex(choice - 1);
}

QString boardText(CrossAnalysisWindow& w, int n) {
    return w.board(n)->text();
}

// Eighty questionnaires: 30 chose 2 in question 3, 25 of them also 10 in question 12.
void writeEighty() {
    std::vector<test::Answers> records;
    // The first 25 records meet both conditions, the next five only the one on question 3. The
    // other 55 have Z in question 12, which is choice 15. The shares are therefore 25/80 = 31.25%
    // and 55/80 = 68.75%.
    for (int i = 0; i < 80; ++i)
        records.push_back({{3, i < 30 ? "2" : "1"}, {12, i < 25 ? "U" : "Z"}});
    test::writeCrossData(records);
}

} // namespace

class CrossWindowTest : public QObject {
    Q_OBJECT

private:
    // Waits until typed digits no longer extend the number typed before them.
    static void waitOutTypingInterval() {
        // A combo box joins digits typed within Qt's keyboard input interval into one number.
        // Without this wait, "12" typed after "30" would be taken as a continuation of it.
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        QTRY_VERIFY(sinceLastKey.hasExpired(QApplication::keyboardInputInterval()));
    }
    static void click(CrossAnalysisWindow& w, const char* name) {
        // Buttons are found by name and not by caption, because captions repeat: three buttons
        // read 板擦 and two read 分析. An absent button fails here, before the null pointer would be
        // clicked.
        QPushButton* b = w.button(QString::fromUtf8(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void selectRow(CrossAnalysisWindow& w, int row) {
        // Rows are given from 1, like the scheme numbers in the result text; the model counts from
        // 0.
        w.schemeGrid()->setCurrentIndex(w.schemeProvider()->index(row - 1, 0));
    }

private slots:
    // Each test function gets a new run with its own folder and its own list of shown prompts, so
    // neither files nor messages carry over from one test to the next.
    void init() { run_ = std::make_unique<test::TestRun<>>(); }
    void cleanup() { run_.reset(); }

    void layoutAndPickers() {
        CrossAnalysisWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Tabulon2.4 -- 交叉分析"));
        QCOMPARE(w.geometry(), QRect(50, 50, 788, 570));
        const struct {
            const char* name;
            QRect rect;
        } places[] = {
            {"外形框1", {8, 8, 216, 240}},   {"外形框2", {8, 253, 216, 140}},
            {"外形框3", {8, 398, 216, 138}}, {"t1", {64, 46, 49, 20}},
            {"x6", {157, 178, 42, 24}},      {"分析3", {34, 208, 32, 20}},
            {"加入", {145, 208, 32, 20}},    {"画板3", {78, 42, 64, 18}},
            {"画板2", {78, 99, 50, 18}},     {"分析6", {166, 48, 32, 20}},
            {"画板4", {80, 44, 64, 18}},     {"分析8", {145, 101, 32, 20}},
            {"表格1", {232, 7, 536, 246}},   {"编辑框1", {231, 262, 537, 272}},
            {"分析10", {714, 509, 32, 20}},
        };
        // Geometry is relative to the parent widget, so moving a widget to another frame changes
        // the numbers here even if it looks unmoved on screen.
        for (const auto& p : places) {
            auto* c = w.findChild<QWidget*>(QString::fromUtf8(p.name));
            QVERIFY2(c, p.name);
            QCOMPARE(c->geometry(), p.rect);
        }
        const char* captions[][2] = {{"分析3", "板擦"}, {"删一", "删一"},  {"清空", "清空"},
                                     {"加入", "加入"},  {"分析6", "分析"}, {"清除", "板擦"},
                                     {"清除1", "板擦"}, {"分析1", "分析"}, {"保存", "保存"},
                                     {"分析8", "打印"}, {"分析10", "返回"}};
        for (auto& c : captions)
            QCOMPARE(w.button(QString::fromUtf8(c[0]))->text(), QString::fromUtf8(c[1]));
        for (int j = 1; j <= 6; ++j) {
            QComboBox* t = w.questionPicker(j);
            QComboBox* x = w.choicePicker(j);
            // Sixty questions and fifteen choices; item texts are padded to two characters, so
            // index 0 reads " 1".
            QCOMPARE(t->count(), 60);
            QCOMPARE(x->count(), 15);
            QCOMPARE(t->itemText(0), QStringLiteral(" 1"));
            QCOMPARE(t->itemText(59), QStringLiteral("60"));
            QCOMPARE(x->itemText(9), QStringLiteral("10"));
            // Qt selects the first item when an empty combo box is filled, so the window has to
            // reset the index for a picker to start without a selection. Otherwise each row would
            // begin as question 1, choice 1.
            QCOMPARE(t->currentIndex(), -1);
            QCOMPARE(x->currentIndex(), -1);
            QVERIFY(!t->isEditable() && !x->isEditable());
        }
        QCOMPARE(w.board(1)->font().pixelSize(), 16);
        QCOMPARE(w.schemeProvider()->databaseName(), QStringLiteral("jcfxfa1"));
        QCOMPARE(w.schemeGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Opening the window must not leave one of its files selected as the current database.
        // Several tests below repeat this check after an action.
        QVERIFY(store::currentDatabase().isEmpty());
    }

    void typedDigitsPickByNumber() {
        CrossAnalysisWindow w;
        w.show();
        // Focus and key events need a window that is really on screen, so the test waits for that
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QComboBox* t = w.questionPicker(1);
        QComboBox* x = w.choicePicker(1);
        t->setFocus();
        // A single digit picks its item at once; a second one within the interval then extends the
        // number.
        QTest::keyClicks(t, "3");
        QCOMPARE(t->currentText(), QStringLiteral(" 3"));
        QTest::keyClicks(t, "0"); // within the typing interval: 30
        QCOMPARE(t->currentText(), QStringLiteral("30"));
        waitOutTypingInterval();
        QTest::keyClicks(t, "12");
        QCOMPARE(t->currentText(), QStringLiteral("12"));
        // No wait is needed before this, because the choice picker is another widget and starts
        // its own number.
        QTest::keyClicks(x, "15");
        QCOMPARE(x->currentText(), QStringLiteral("15"));
        // Without the wait the 7 would follow the 15 just typed into the same picker.
        waitOutTypingInterval();
        QTest::keyClicks(x, "7");
        QCOMPARE(x->currentText(), QStringLiteral(" 7"));

        // In the open list the same, and the chosen item is taken on Enter.
        QComboBox* t2 = w.questionPicker(2);
        // Keys go to the list view while the popup is open, so the test types there and waits for
        // the list to appear and to close again.
        t2->showPopup();
        QTRY_VERIFY(t2->view()->isVisible());
        QTest::keyClicks(t2->view(), "5");
        QTest::keyClick(t2->view(), Qt::Key_Return);
        QTRY_VERIFY(!t2->view()->isVisible());
        QCOMPARE(t2->currentText(), QStringLiteral(" 5"));
        // The rows returned here count from 0, so index 1 is the second row of pickers.
        QCOMPARE(w.pickedRows()[1].question, std::optional<QString>(QStringLiteral(" 5")));
    }

    void instantAnalysis() {
        writeEighty();
        CrossAnalysisWindow w;
        pick(w, 1, 3, 2);
        pick(w, 2, 12, 10);
        click(w, "分析6");
        QCOMPARE(boardText(w, 3), QStringLiteral("80"));
        QCOMPARE(boardText(w, 1), QStringLiteral("25"));
        QCOMPARE(boardText(w, 2), QStringLiteral("31.25"));
        // The history pins the steps as well as the outcome: two empty entries come before the
        // result, and the count is written only once.
        QCOMPARE(w.board(1)->history(), (QStringList{"", "", "25"}));
        for (int n : {1, 2, 3}) // announced with what they show
            QCOMPARE(w.board(n)->accessibleDescription(), boardText(w, n));
        QVERIFY(store::currentDatabase().isEmpty());

        // A choice without its question in row 3 plays no part; a question in row 4 after the
        // gap makes the count 0.
        pick(w, 3, 0, 5);
        click(w, "分析6");
        QCOMPARE(boardText(w, 1), QStringLiteral("25"));
        // Row 3 has no question, so the run ends before row 4, and a condition after a gap can be
        // met by no record. The share follows as 0 of 80.
        pick(w, 4, 1, 1);
        click(w, "分析6");
        QCOMPARE(boardText(w, 1), QStringLiteral("0"));
        QCOMPARE(boardText(w, 2), QStringLiteral("0"));

        // Only the settings row: 0 questionnaires, the share board left as it was.
        test::writeCrossData({});
        // The eraser also empties the pickers, which removes the gap in row 3 that would give a
        // count of 0 by itself. The pick below then sets one sound condition.
        click(w, "清除");
        // A marker that no analysis would write: if 7 is still there afterwards, the share board
        // was not touched.
        w.board(2)->writeLine(QStringLiteral("7"));
        pick(w, 1, 3, 2);
        click(w, "分析6");
        QCOMPARE(boardText(w, 3), QStringLiteral("0"));
        QCOMPARE(boardText(w, 1), QStringLiteral("0"));
        QCOMPARE(boardText(w, 2), QStringLiteral("7"));
    }

    void schemeAnalysisIntoTheBoxAndSaved() {
        writeEighty();
        test::writeSchemes({{"第 3题选 2", "第12题选10"}, {"第12题选15"}});
        CrossAnalysisWindow w;
        // Old text in the box must be replaced by the new result, not kept in front of it.
        w.resultBox()->setPlainText(QStringLiteral("旧的结果"));
        click(w, "分析1");
        QCOMPARE(boardText(w, 4), QStringLiteral("80"));
        // Each scheme has a paragraph numbered by its place in the scheme file, with line breaks
        // at both ends. The second scheme has one condition, so five bare separators follow it.
        const QString expected =
            QStringLiteral("\r\n    交叉分析方案1 ---- 附合下列条件: 第3题选2、第12题选10、、、、 "
                           "的有：  25，  所占比例：31.25% 。\r\n"
                           "\r\n    交叉分析方案2 ---- 附合下列条件: 第12题选15、、、、、 的有：  "
                           "55，  所占比例：68.75% 。\r\n");
        QString shown = expected;
        // The text box reports its line breaks as a single "\n", while the saved file has "\r\n".
        // The expected text is therefore converted only for the comparison with the box.
        shown.replace("\r\n", "\n");
        QCOMPARE(w.resultBox()->toPlainText(), shown);
        // The two paragraphs hold four line breaks in all, which makes five blocks. Carriage
        // returns taken as breaks of their own would give more.
        QCOMPARE(w.resultBox()->document()->blockCount(), 5);

        const QString path = run_->folder.file("result.TXT");
        int asked = 0;
        // The chooser takes the place of the dialog, and the counter shows that it is asked just
        // once for each save.
        w.setSaveFileChooser([&](QWidget*) {
            ++asked;
            return path;
        });
        click(w, "保存");
        QCOMPARE(asked, 1);
        // The file must hold the result in GBK with "\r\n" restored, although the box has lost
        // that form.
        QCOMPARE(test::fileBytes(path), store::gbkBytes(expected));

        // A cancelled dialog writes nothing.
        QFile::remove(path);
        w.setSaveFileChooser([](QWidget*) { return QString(); });
        click(w, "保存");
        QVERIFY(!QFile::exists(path));
        QVERIFY(run_->prompts.shown.empty());
    }

    void aSchemeFieldThatIsNoTextStopsTheAnalysis() {
        writeEighty();
        test::writeSchemes({{"第 3题选 2"}, {"第12题选15"}});
        // Puts a blob in the field 又附合条件2, where text belongs. The first scheme stays readable, so
        // the test also shows that no partial result appears for it.
        QVERIFY(test::RawFile(run_->folder.file("jcfxfa1.edb")).putBlob(2, "又附合条件2"));
        CrossAnalysisWindow w;
        w.resultBox()->setPlainText(QStringLiteral("旧的结果"));
        click(w, "分析1");
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].title, QStringLiteral("错误"));
        // The message has to name the field, so that the user can find the damaged place.
        QVERIFY(run_->prompts.shown[0].text.contains(QStringLiteral("又附合条件2")));
        QCOMPARE(w.resultBox()->toPlainText(), QStringLiteral("旧的结果"));
        QVERIFY(store::currentDatabase().isEmpty());
        // Stopping halfway must still close both files and leave no database selected.
        QVERIFY(!store::isOpen(store::schemeFileName));
        QVERIFY(!store::isOpen(store::dataFileName));
    }

    // A data file record that cannot be read, counted on three threads: both analyses say so and
    // leave what the boards and the box showed.
    void anUnreadableDataFileShowsNoCount() {
        std::vector<test::Answers> records(29, {{3, "2"}});
        // The record in the middle of the 29 gets a text long enough to spill over onto further
        // pages of the file; breaking that chain afterwards makes just this content unreadable.
        records[14][3] = test::overflowingText();
        test::writeCrossData(records);
        test::writeSchemes({{"第 3题选 2"}});
        // Connections are given up before the file is damaged from outside, so the analyses have
        // to read it anew.
        store::releaseConnections();
        QVERIFY(test::breakOverflowChain(run_->folder.file("pmrx003.edb")));
        store::testing::setScanThreads(3);
        CrossAnalysisWindow w;
        // The boards and the box are filled beforehand, so that both a cleared and a newly written
        // value would show up below.
        for (int n : {1, 2, 3, 4})
            w.board(n)->writeLine(QStringLiteral("7"));
        w.resultBox()->setPlainText(QStringLiteral("旧的结果"));
        pick(w, 1, 3, 2);
        click(w, "分析6");
        click(w, "分析1");
        // The thread setting is put back before the checks, because a failing check leaves the
        // function at once and later tests would then run with three threads.
        store::testing::setScanThreads(0);
        // One message for each of the two analyses, even though several threads do the reading.
        QCOMPARE(run_->prompts.shown.size(), size_t(2));
        for (const auto& box : run_->prompts.shown) {
            QCOMPARE(
                box.text,
                QStringLiteral("    交叉分析未能完成，数据文件无法读取，请检查数据文件后重试。"));
            QCOMPARE(box.title, QStringLiteral("错误"));
        }
        for (int n : {1, 2, 3, 4})
            QCOMPARE(boardText(w, n), QStringLiteral("7"));
        QCOMPARE(w.resultBox()->toPlainText(), QStringLiteral("旧的结果"));
        QVERIFY(store::currentDatabase().isEmpty());
    }

    void saveDialogIsQtsOwn() {
        // Two of the names differ in the case of their suffix and the third has another suffix, so
        // the listing shows both sides of the filter.
        for (const char* name : {"小写.txt", "大写.TXT", "其他.dat"}) {
            QFile f(run_->folder.file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        CrossAnalysisWindow w;
        w.show();
        w.resultBox()->setPlainText(QStringLiteral("一\n二"));
        QString title, suffix;
        QStringList filters, listed;
        // Starts as true so that the check further down fails if the callback never reaches the
        // dialog.
        bool native = true;
        // The click on 保存 does not return until the dialog closes, so the inspection has to be
        // queued beforehand. It runs inside the dialog's own event loop and ends by accepting the
        // dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
            // *.TXT lists text files whatever the case of their suffix, and nothing else, once
            // the file system model has read the folder in the background.
            auto* model = dialog->findChild<QFileSystemModel*>();
            if (!model)
                return;
            // The working folder may be reached through a symbolic link. Both sides of the
            // comparison are resolved, as the model may report the path in another form.
            const QString folder = QFileInfo(run_->folder.path()).canonicalFilePath();
            // The spy is set up before the folder changes; otherwise the signal could come before
            // anyone listens.
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            dialog->setDirectory(folder);
            const QModelIndex root = model->index(folder);
            const auto folderLoaded = [&] {
                for (const QList<QVariant>& arguments : loaded)
                    if (QFileInfo(arguments.at(0).toString()).canonicalFilePath() == folder)
                        return true;
                return false;
            };
            // Waits up to five seconds for this very folder, since the model may also report
            // others. If it never loads, the list stays empty and the comparison below fails.
            if (QTest::qWaitFor(folderLoaded, 5000)) {
                for (int r = 0; r < model->rowCount(root); ++r)
                    if (!model->isDir(model->index(r, 0, root)))
                        listed << model->fileName(model->index(r, 0, root));
                // Sorting makes the comparison independent of the order in which the model shows
                // the files.
                listed.sort();
            }
            // The name is typed without a suffix, so the dialog has to add TXT; the last check of
            // this test reads "out.TXT".
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("out");
            // QFileDialog makes accept() protected, but it is a public virtual in QDialog, so the
            // cast reaches the same function.
            static_cast<QDialog*>(dialog)->accept();
        });
        click(w, "保存");
        QCOMPARE(title, QStringLiteral("请选择要保存到的文件名："));
        QCOMPARE(filters, QStringList{"*.TXT"});
        QCOMPARE(suffix, QStringLiteral("TXT"));
        QVERIFY(!native);
        QCOMPARE(listed, (QStringList{"大写.TXT", "小写.txt"}));
        // The single line break of the box is saved as "\r\n", and the text as GBK.
        QCOMPARE(test::fileBytes(run_->folder.file("out.TXT")), store::gbkBytes("一\r\n二"));
    }

    void printingTheResultText() {
        RecordingSink sink;
        CrossAnalysisWindow w;
        // Inserted with "\r\n", as the result paragraphs are; each pair must come out in print as
        // one line break and not as two.
        QTextCursor(w.resultBox()->document())
            .insertText(QStringLiteral("\r\n    甲\r\n\r\n    乙\r\n"));
        click(w, "分析8");
        QCOMPARE(sink.printed, QStringList{"\n    甲\n\n    乙\n"});
        // The sink now reports failure. The second click still reaches it, which is why two
        // entries are recorded, but the window shows no message.
        sink.starts = false; // not started or cancelled: nothing more happens
        click(w, "分析8");
        QCOMPARE(sink.printed.size(), 2);
        QVERIFY(run_->prompts.shown.empty());
        // The button prints directly and never goes through the preview.
        QCOMPARE(sink.previews, 0);
    }

    void schemeButtonsAndTheGridsCurrentRow() {
        CrossAnalysisWindow w;
        pick(w, 1, 3, 2);
        pick(w, 3, 12, 15);
        // A question without a choice, so the fourth field of the scheme is stored empty. The gap
        // in row 2 is kept as well, since fields follow the rows and do not move up.
        pick(w, 4, 40, 0);
        click(w, "加入");
        // Adding empties all pickers, so the next scheme starts from nothing.
        for (int j = 1; j <= 6; ++j) {
            QCOMPARE(w.questionPicker(j)->currentIndex(), -1);
            QCOMPARE(w.choicePicker(j)->currentIndex(), -1);
        }
        click(w, "加入"); // nothing picked: six empty fields
        pick(w, 1, 3, 2);
        pick(w, 3, 12, 15);
        click(w, "加入"); // the same as scheme 1
        pick(w, 1, 1, 1);
        click(w, "加入");
        const QStringList a{"第 3题选 2", "", "第12题选15", "", "", ""};
        const QStringList empty{"", "", "", "", "", ""};
        const QStringList b{"第 1题选 1", "", "", "", "", ""};
        // Blank and repeated schemes are stored like others; nothing is merged or refused.
        QCOMPARE(test::readSchemes(), (std::vector<QStringList>{a, empty, a, b}));
        QCOMPARE(w.schemeProvider()->rowCount(), 4);
        // Rows and columns count from 1 here, unlike the model indexes: row 3 is the second copy
        // of the first scheme.
        QCOMPARE(w.schemeProvider()->cellText(3, 1), QStringLiteral("第 3题选 2"));

        // No current row: 删一 does nothing.
        w.schemeGrid()->setCurrentIndex({});
        click(w, "删一");
        QCOMPARE(test::readSchemes().size(), 4u);

        // The current row's record goes, even among identical schemes; the row stays current.
        selectRow(w, 3);
        click(w, "删一");
        QCOMPARE(test::readSchemes(), (std::vector<QStringList>{a, empty, b}));
        QCOMPARE(w.schemeGrid()->currentIndex().row(), 2);
        // A second click without a new selection deletes the scheme that moved up into row 3.
        click(w, "删一");
        QCOMPARE(test::readSchemes(), (std::vector<QStringList>{a, empty}));
        // The last row is gone, so the current row falls back to the one before it, index 1.
        QCOMPARE(w.schemeGrid()->currentIndex().row(), 1);
        selectRow(w, 1);
        // Adding refills the grid but must not move the current row, or the next 删一 would hit
        // another scheme.
        click(w, "加入");
        QCOMPARE(w.schemeGrid()->currentIndex().row(), 0);
        QVERIFY(store::currentDatabase().isEmpty());
        QVERIFY(run_->prompts.shown.empty());
    }

    void clearingTheSchemes() {
        test::writeSchemes({{"第 1题选 1"}, {"第 2题选 2"}});
        CrossAnalysisWindow w;
        w.resultBox()->setPlainText(QStringLiteral("结果"));
        auto fill = [&] {
            pick(w, 1, 3, 2);
            for (int n = 1; n <= 4; ++n)
                w.board(n)->writeLine(QStringLiteral("9"));
        };
        fill();
        // The answer applies to the next prompt only; the second click below gets the default one.
        run_->prompts.answerNext(1); // Cancel
        click(w, "清空");
        // After a cancel the schemes, the pickers and the boards are all as they were.
        QCOMPARE(test::readSchemes().size(), 2u);
        QCOMPARE(w.questionPicker(1)->currentIndex(), 2);
        QCOMPARE(boardText(w, 4), QStringLiteral("9"));
        click(w, "清空"); // OK
        QCOMPARE(run_->prompts.shown.size(), 2u);
        QCOMPARE(run_->prompts.shown[1].text, QStringLiteral("确认清除全部交叉分析预设方案？"));
        QVERIFY(test::readSchemes().empty());
        QCOMPARE(w.schemeProvider()->rowCount(), 0);
        // Confirming clears the pickers and all four boards along with the schemes, while the
        // result text stays.
        QCOMPARE(w.questionPicker(1)->currentIndex(), -1);
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(boardText(w, n), QString());
        QCOMPARE(w.resultBox()->toPlainText(), QStringLiteral("结果"));
    }

    void eraserButtonsKeepToTheirGroups() {
        CrossAnalysisWindow w;
        auto fill = [&] {
            pick(w, 1, 3, 2);
            // Rows 1 and 6 are filled, the first and the last, so an eraser that stops short is
            // noticed.
            pick(w, 6, 60, 15);
            for (int n = 1; n <= 4; ++n)
                w.board(n)->writeLine(QStringLiteral("9"));
            w.resultBox()->setPlainText(QStringLiteral("结果"));
        };
        for (const char* eraser : {"分析3", "清除"}) {
            // Filled again for each eraser, since the first one has already emptied what the
            // second should clear.
            fill();
            click(w, eraser);
            for (int j = 1; j <= 6; ++j) {
                QCOMPARE(w.questionPicker(j)->currentIndex(), -1);
                QCOMPARE(w.choicePicker(j)->currentIndex(), -1);
                QVERIFY(w.questionPicker(j)->currentText().isEmpty());
            }
            for (int n = 1; n <= 3; ++n)
                QCOMPARE(boardText(w, n), QString());
            // Board 4 and the result box belong to the scheme analysis, so these two erasers leave
            // them alone.
            QCOMPARE(boardText(w, 4), QStringLiteral("9"));
            QCOMPARE(w.resultBox()->toPlainText(), QStringLiteral("结果"));
        }
        fill();
        // The third eraser does the reverse: it clears board 4 and the result box and keeps the
        // pickers and the other boards.
        click(w, "清除1");
        QCOMPARE(boardText(w, 4), QString());
        QVERIFY(w.resultBox()->toPlainText().isEmpty());
        QCOMPARE(w.questionPicker(6)->currentIndex(), 59);
        QCOMPARE(boardText(w, 1), QStringLiteral("9"));
    }

    // A damaged scheme file is named as the window opens and again by 加入, which keeps the
    // pickers; the file stays as it was.
    void aDamagedSchemeFileIsReported() {
        const QString path = run_->folder.file("jcfxfa1.edb");
        {
            // The inner block closes the file, so its content is on disk before the window opens
            // it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("not a scheme file\n").repeated(300));
        }
        // The bytes are kept so that the last comparison can show that neither opening the window
        // nor adding a scheme wrote to the file.
        const QByteArray before = test::fileBytes(path);
        const QString box =
            QStringLiteral("    数据文件“%1”无法读取（文件已损坏），程序不会改动它。请换用完好的"
                           "数据文件后重新启动本程序。")
                .arg(path);
        // The constructor itself reads the schemes, so the first message is there before any
        // click.
        CrossAnalysisWindow w;
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].text, box);
        QCOMPARE(run_->prompts.shown[0].style, 0x10);
        QCOMPARE(run_->prompts.shown[0].title, QStringLiteral("错误"));
        QCOMPARE(w.schemeProvider()->rowCount(), 0);
        pick(w, 1, 3, 2);
        click(w, "加入");
        QCOMPARE(run_->prompts.shown.size(), size_t(2));
        QCOMPARE(run_->prompts.shown[1].text, box);
        // The picks survive because nothing was stored; clearing them would lose the user's entry.
        QCOMPARE(w.questionPicker(1)->currentIndex(), 2);
        QCOMPARE(w.choicePicker(1)->currentIndex(), 1);
        QCOMPARE(test::fileBytes(path), before);
        QVERIFY(store::currentDatabase().isEmpty());
    }

    // 保存 to a file that cannot be written says so and leaves the file as it was.
    void aResultTextThatCannotBeSavedIsReported() {
        const QString path = run_->folder.file("old.TXT");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        // Read permission alone makes opening the file for writing fail, while the test can still
        // read it back at the end.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        CrossAnalysisWindow w;
        w.resultBox()->setPlainText(QStringLiteral("结果"));
        w.setSaveFileChooser([&](QWidget*) { return path; });
        click(w, "保存");
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].text,
                 QStringLiteral("    分析结果未能保存，请检查所选文件是否可以写入后重试。"));
        QCOMPARE(run_->prompts.shown[0].style, 0x10);
        // The old content must survive in full, so the file may not be emptied before the failure
        // shows.
        QCOMPARE(test::fileBytes(path), QByteArray("old"));
    }

    void returnClosesTheWindow() {
        CrossAnalysisWindow w;
        // The window is shown first; a window never shown is not visible either, and the check
        // would pass without the button doing anything.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        click(w, "分析10");
        QVERIFY(!w.isVisible());
    }

private:
    // Held by pointer so that init can build a new run and cleanup can end it around each test
    // function.
    std::unique_ptr<test::TestRun<>> run_;
};

// The test class is declared in a .cpp file, so the code that moc generates for it has to be
// included at the end, after the class.
TABULON_WINDOW_TEST_MAIN(CrossWindowTest)
#include "CrossWindowTest.moc"
