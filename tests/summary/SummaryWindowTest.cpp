// The summary window: layout, creation, the calculate button's close, shares, the progress
// board's own event, no second handler while a calculation runs, a result table that cannot
// be written and a data file that cannot be read.

#include "DataFile.h"
#include "ScriptedPrompts.h"
#include "TestRun.h"
#include "WindowTestMain.h"

#include <QAccessible>

#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/RecordStoreTesting.h"
#include "store/RecordTableModel.h"
#include "store/Text.h"
#include "summary/SummaryWindow.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

using namespace tabulon;

namespace {

// Compared in full with the box that ends a calculation, so the four leading spaces count too.
const QString closingText = QStringLiteral(
    "    计算已完成，详情请查结果报表，选中一格后点击“占比”可得到该格数值所占的百分比。");

// A Prompts seam that runs an action while a box is up, as an operator would act meanwhile.
class PromptsWithAction : public test::ScriptedPrompts {
public:
    std::function<void()> whileShown;
    int messageBox(const QString& text, int style, const QString& title) override {
        if (whileShown) {
            // Emptied before the action runs, so a box raised by the action itself goes straight
            // to the base class instead of starting the action again.
            auto action = std::move(whileShown);
            whileShown = nullptr;
            action();
        }
        return ScriptedPrompts::messageBox(text, style, title);
    }
};

// The settings row and `count` questionnaires, each with answers from the list in turn.
void writeData(int count, const QStringList& answersOfQuestion1 = {"1"}) {
    // Leaves the file closed, so a window built afterwards opens it itself. With a count above
    // zero the answer list must not be empty, since its size is the divisor below.
    store::openDatabase("pmrx003");
    store::selectDatabase("pmrx003");
    store::beginTransaction();
    store::removeAllRecords();
    // The settings take record 1, so questionnaire n is record n + 1: with 30 questionnaires the
    // file has 31 records, and record 17 is questionnaire 16.
    store::appendRecord({"设##", "E##"});
    // Question 1 cycles through the list while questions 2, 3 and 4 get "2", "3" and "4" each
    // time. With {"1", "2"} and 25 questionnaires, i = 0, 2 … 24 gives "1" 13 times and i = 1, 3 …
    // 23 gives "2" 12 times.
    for (int i = 0; i < count; ++i)
        store::appendRecord({QString::number(i + 1),
                             answersOfQuestion1[i % answersOfQuestion1.size()], "2", "3", "4"});
    store::commitTransaction();
    store::closeAllDatabases();
}

} // namespace

// The slots work on the state of a fresh run and read back the grid, the boards and the recorded
// boxes. Boards keep a history of their lines, so a test can check texts that have since been
// replaced. In the result grid, column 1 holds the row's label and column k + 1 the count of
// answer k.
class SummaryWindowTest : public QObject {
    Q_OBJECT

private:
    static void click(summary::SummaryWindow& w, const char* name) {
        // The object names are not ASCII, hence the UTF-8 conversion. QVERIFY2 returns only from
        // this helper: a missing button is reported by name and not clicked, while the calling
        // slot runs on.
        QPushButton* b = w.button(QString::fromUtf8(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Makes the grid cell holding `text` in column `column` (1-based) current.
    static void selectCell(summary::SummaryWindow& w, int row, int column) {
        // The model counts from 0, cellText from 1: selectCell(w, 1, 2) picks index (0, 1), the
        // cell that cellText(1, 2) reads.
        w.resultGrid()->setCurrentIndex(w.resultProvider()->index(row - 1, column - 1));
    }

private slots:
    // Qt Test calls this before each test slot, and for a data-driven slot before each row, so
    // state and recorded boxes do not carry over.
    void init() { run_ = std::make_unique<test::TestRun<PromptsWithAction>>(); }
    void cleanup() { run_.reset(); }

    void layout() {
        summary::SummaryWindow w(run_->state);
        QCOMPARE(w.windowTitle(), QStringLiteral("Tabulon2.4 -- 汇总计算"));
        QCOMPARE(w.geometry(), QRect(50, 50, 800, 560));
        // A null text means the widget's text is not checked; an empty one means a label must show
        // nothing.
        const struct {
            const char* name;
            QRect geometry;
            const char* text;
        } controls[] = {
            {"透明标签1", {16, 7, 128, 16}, "统计汇总结果报表："},
            {"表格1", {13, 27, 766, 472}, nullptr},
            {"标签34", {80, 501, 64, 24}, "共有问卷："},
            {"画板3", {150, 504, 64, 18}, ""},
            {"透明标签2", {239, 506, 56, 16}, "计算状况："},
            {"画板5", {302, 505, 90, 16}, ""},
            {"标签1", {397, 505, 14, 16}, "%"},
            {"计算", {430, 503, 32, 20}, "计算"},
            {"占比1", {470, 503, 32, 20}, "占比"},
            {"画板4", {511, 504, 46, 18}, ""},
            {"标签36", {565, 504, 14, 16}, "%"},
            {"打印", {627, 502, 32, 20}, "打印"},
            {"打印1", {669, 502, 32, 20}, "返回"},
            {"表格3", {664, 0, 72, 32}, nullptr},
        };
        for (const auto& c : controls) {
            auto* widget = w.findChild<QWidget*>(QString::fromUtf8(c.name));
            QVERIFY2(widget, c.name);
            QCOMPARE(widget->geometry(), c.geometry);
            if (auto* b = qobject_cast<QPushButton*>(widget))
                QCOMPARE(b->text(), QString::fromUtf8(c.text));
            else if (auto* l = qobject_cast<QLabel*>(widget); l && c.text)
                QCOMPARE(l->text(), QString::fromUtf8(c.text));
        }
        // isHidden() holds only for a widget hidden in its own right. A check with !isVisible()
        // would pass for any child here, because the window has not been shown.
        QVERIFY(w.printGrid()->isHidden());
        QCOMPARE(w.resultProvider()->databaseName(), QStringLiteral("pmrx003b"));
        QCOMPARE(w.printProvider()->databaseName(), QStringLiteral("pmrx003dy"));
        QCOMPARE(w.countBoard()->font().pixelSize(), 16);
        QCOMPARE(w.shareBoard()->font().pixelSize(), 14);
    }

    void creationCountsQuestionnaires() {
        writeData(40);
        summary::SummaryWindow w(run_->state);
        QCOMPARE(w.summaryRecordCount(), 40);
        for (int k = 1; k <= store::answerLimit; ++k)
            QCOMPARE(w.answerTotals()[k], 0); // nothing calculated yet
        QVERIFY(!store::isOpen("pmrx003"));
        QVERIFY(w.countBoard()->text().isEmpty());
        QVERIFY(run_->prompts.shown.empty());
    }

    void calculationClose() {
        // 3 questionnaires and 4 result rows: row 3, column 1 becomes current.
        writeData(3);
        summary::SummaryWindow w(run_->state);
        w.show();
        click(w, "计算");
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].text, closingText);
        QCOMPARE(run_->prompts.shown[0].style, 0x40);
        QCOMPARE(run_->prompts.shown[0].title, QStringLiteral("信息"));
        QCOMPARE(w.progressBoard()->text(), QStringLiteral("完成计算..."));
        QCOMPARE(w.countBoard()->text(), QStringLiteral("3"));
        // The boards are announced by their captions with what they show.
        for (auto [board, caption] :
             {std::pair{w.countBoard(), "共有问卷"}, std::pair{w.progressBoard(), "计算状况"}}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(board);
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(caption));
            QCOMPARE(a->text(QAccessible::Description), board->text());
        }
        QCOMPARE(w.resultProvider()->rowCount(), 4);
        // The current row follows the number of questionnaires: 3 of them make row 3, which is
        // index 2.
        QCOMPARE(w.resultGrid()->currentIndex().row(), 2);
        QCOMPARE(w.resultGrid()->currentIndex().column(), 0);
        // The result file is closed again, while the data file stays open; writeData below closes
        // it before the next run.
        QVERIFY(!store::isOpen("pmrx003b"));
        QVERIFY(store::isOpen("pmrx003"));

        // 25 questionnaires but only 6 result rows: no row 25 to move to.
        writeData(25, {"1", "2"});
        // Brings question 2 into pass two, which adds the rows "其中" and "2-1" to the 4 rows of the
        // first run.
        run_->state.orderModeFlags[2] = 1111;
        w.progressBoard()->clearHistory();
        click(w, "计算");
        // Every line reaches the board: the head first, pass two's groups of question 2 after
        // pass one's last text, then the close's text.
        const QStringList history = w.progressBoard()->history();
        const QString e, w2 = QStringLiteral("运算二...");
        QCOMPARE(history.mid(0, 3),
                 (QStringList{e, QStringLiteral("请稍等 ......"), QStringLiteral("在计算中,")}));
        // indexOf gives -1 when the line is missing, and mid(0) would then compare the whole
        // history, so the position is checked first.
        const qsizetype end = history.indexOf(QStringLiteral("运算一100%..."));
        QVERIFY(end > 0);
        QCOMPARE(history.mid(end + 1),
                 (QStringList{e, e, w2, e, e, w2, e, e, w2, e, e, w2, e,
                              QStringLiteral("运算二.进行中.."), QStringLiteral("完成计算...")}));
        QCOMPARE(run_->prompts.shown.size(), size_t(2));
        QCOMPARE(w.countBoard()->text(), QStringLiteral("25"));
        QCOMPARE(w.resultProvider()->rowCount(), 6); // "1" … "4", "其中", "2-1"
        QCOMPARE(w.resultProvider()->cellText(1, 2), QStringLiteral("13"));
        QCOMPARE(w.resultProvider()->cellText(1, 3), QStringLiteral("12"));
        QCOMPARE(w.resultProvider()->cellText(5, 1), QStringLiteral("其中"));
        QCOMPARE(w.resultProvider()->cellText(6, 1), QStringLiteral("2-1"));
        QCOMPARE(w.resultProvider()->cellText(6, 3), QStringLiteral("25"));
        const QModelIndex current = w.resultGrid()->currentIndex();
        QVERIFY(!current.isValid() || current.row() < 6);
        QCOMPARE(w.answerTotals()[1], 0); // question 60's totals: none here
    }

    void answerTotalsHoldQuestion60AfterACalculation() {
        store::openDatabase("pmrx003");
        store::selectDatabase("pmrx003");
        // The first field is the number, so question q lies in field q + 1. One answer text can
        // hold several answers, each counted by itself: "1U" and "Z1" together give answer 1 twice
        // and the letters U and Z once each, at 10 and 15.
        QStringList settings{"设##"}, first{"1"}, second{"2"};
        for (int q = 1; q <= 60; ++q) {
            settings << "O##";
            first << (q == 60 ? "1U" : "2");
            second << (q == 60 ? "Z1" : "");
        }
        store::appendRecord(settings);
        store::appendRecord(first);
        store::appendRecord(second);
        store::closeAllDatabases();

        summary::SummaryWindow w(run_->state);
        click(w, "计算");
        // A reference, so the loop at the end reads the totals of the second calculation, not a
        // copy from the first.
        const auto& totals = w.answerTotals();
        for (int k = 1; k <= store::answerLimit; ++k)
            QCOMPARE(totals[k], k == 1 ? 2 : k == 10 || k == 15 ? 1 : 0);

        // The next calculation starts its totals afresh: question 60 now holds nothing.
        writeData(2);
        click(w, "计算");
        for (int k = 1; k <= store::answerLimit; ++k)
            QCOMPARE(totals[k], 0);
    }

    void shares() {
        writeData(40);
        summary::SummaryWindow w(run_->state);
        click(w, "计算");
        QCOMPARE(w.resultProvider()->cellText(1, 2), QStringLiteral("40"));
        selectCell(w, 1, 2);
        click(w, "占比1");
        QCOMPARE(w.shareBoard()->text(), QStringLiteral("100"));
        QCOMPARE(w.countBoard()->text(), QStringLiteral("40"));
        selectCell(w, 1, 1); // a label converts like any text: "1" of 40
        // 1 of 40 is 2.5 percent. The second click must give the same share again, so the first
        // may neither lose the selected cell nor add to the board's value.
        click(w, "占比1");
        click(w, "占比1");
        QCOMPARE(w.shareBoard()->text(), QStringLiteral("2.5"));
        QVERIFY(!store::isOpen("pmrx003b"));

        // Shares are rounded to two decimals without trailing zeros: 2 of 3 is 66.666… and becomes
        // 66.67, 10 of 40 is plain 25. A zero or negative number of questionnaires gives 0 instead
        // of a division.
        const struct {
            double count;
            int questionnaires;
            const char* share;
        } cases[] = {{10, 40, "25"}, {1, 3, "33.33"}, {2, 3, "66.67"}, {0, 4, "0"},
                     {3, 4, "75"},   {5, 0, "0"},     {5, -1, "0"}};
        for (const auto& c : cases)
            QCOMPARE(store::shareText(c.count, c.questionnaires), QString::fromUtf8(c.share));
    }

    void shareWithoutQuestionnaires() {
        writeData(0);
        summary::SummaryWindow w(run_->state);
        QCOMPARE(w.summaryRecordCount(), 0);
        click(w, "占比1");
        QCOMPARE(w.shareBoard()->text(), QStringLiteral("0"));
        QCOMPARE(w.countBoard()->text(), QStringLiteral("0"));
    }

    void progressBoardOwnEvent() {
        summary::SummaryWindow w(run_->state);
        w.show();
        w.progressBoard()->writeLine(QStringLiteral("运算一..."));
        w.progressBoard()->clearHistory();
        QTest::mouseClick(w.progressBoard(), Qt::LeftButton);
        QCOMPARE(w.progressBoard()->history(),
                 (QStringList{QString(), QStringLiteral("---------")}));
        QCOMPARE(w.progressBoard()->text(), QStringLiteral("---------"));
    }

    // Counted on several threads, the board shows the same lines in the same order and the grid
    // the same result as on one.
    void sameBoardAndResultOnSeveralThreads() {
        writeData(700, {"1", "2", "U3"});
        run_->state.orderModeFlags[1] = 1111;
        summary::SummaryWindow w(run_->state);
        w.show();
        QStringList history[2];
        QStringList cells[2];
        for (int i : {0, 1}) {
            store::testing::setScanThreads(i == 0 ? 1 : 3);
            w.progressBoard()->clearHistory();
            click(w, "计算");
            history[i] = w.progressBoard()->history();
            for (int row = 1; row <= w.resultProvider()->rowCount(); ++row)
                for (int column = 1; column <= 16; ++column)
                    cells[i] << w.resultProvider()->cellText(row, column);
        }
        // Set back before the comparisons, because a failing QCOMPARE returns from the slot at
        // once and the thread count would stay for the slots that follow.
        store::testing::setScanThreads(0);
        QCOMPARE(history[1], history[0]);
        QCOMPARE(cells[1], cells[0]);
        // Two runs broken off at the same place would also match; the closing line shows that the
        // calculation went through.
        QCOMPARE(history[0].last(), QStringLiteral("完成计算..."));
    }

    void nothingElseRunsDuringACalculation() {
        writeData(5);
        summary::SummaryWindow w(run_->state);
        w.show();
        QStringList boardDuring;
        // False until the action sets it, so the test also fails if no box ever comes up; the
        // empty boardDuring alone would not show that.
        bool visibleDuring = false;
        run_->prompts.whileShown = [&] {
            QVERIFY(w.calculating());
            // A mark that a share click would overwrite. Such a click writes the count board too,
            // hence the cleared history there.
            w.shareBoard()->writeLine(QStringLiteral("x"));
            w.countBoard()->clearHistory();
            const qsizetype before = w.progressBoard()->history().size();
            click(w, "计算");
            click(w, "占比1");
            QTest::mouseClick(w.progressBoard(), Qt::LeftButton);
            click(w, "打印1");
            w.close();
            QTest::keyClick(&w, Qt::Key_Escape);
            boardDuring = w.progressBoard()->history().mid(before);
            visibleDuring = w.isVisible();
        };
        click(w, "计算");
        QVERIFY(boardDuring.isEmpty());
        QVERIFY(visibleDuring);
        QCOMPARE(w.shareBoard()->text(), QStringLiteral("x"));
        QVERIFY(w.countBoard()->history().isEmpty());
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QVERIFY(!w.calculating());
        // Afterwards the window answers again.
        click(w, "打印1");
        QVERIFY(!w.isVisible());
    }

    void resultTableThatCannotBeWritten() {
        writeData(4);
        // A file that is no database, under the result table's name, makes writing the result fail
        // while the data file stays readable.
        QFile foreign(run_->folder.file("pmrx003b.edb"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("not a database");
        foreign.close();
        const QByteArray data = test::fileBytes(run_->folder.file("pmrx003.edb"));

        summary::SummaryWindow w(run_->state);
        click(w, "计算");
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].text,
                 QStringLiteral("    汇总计算未能完成，结果表无法写入，请检查数据文件后重试。"));
        QCOMPARE(run_->prompts.shown[0].style, 0x10);
        QCOMPARE(run_->prompts.shown[0].title, QStringLiteral("错误"));
        QVERIFY(w.countBoard()->text().isEmpty());
        QVERIFY(w.progressBoard()->text() != QStringLiteral("完成计算..."));
        // The store lets go of its connections before the bytes are compared, so nothing it still
        // held can reach the files afterwards.
        store::closeAllDatabases();
        store::releaseConnections();
        QCOMPARE(test::fileBytes(run_->folder.file("pmrx003.edb")), data);
        QCOMPARE(test::fileBytes(run_->folder.file("pmrx003b.edb")), QByteArray("not a database"));
    }

    // Damage in one range of a scan on three threads: the error of the one-thread reading, the
    // earlier result left in the grid and on disk, the data file unchanged.
    void dataFileThatCannotBeRead_data() {
        // Both rows damage the same record: one makes the read itself fail, the other reads well
        // but yields a value of the wrong type, and the messages differ accordingly.
        QTest::addColumn<bool>("blob");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable record")
            << false
            << QStringLiteral("    汇总计算未能完成，数据文件无法读取，请检查数据文件后重试。");
        QTest::newRow("value that is not a text")
            << true
            << QStringLiteral(
                   "    运行错误：数据库“pmrx003”的字段“n1”中的值不是文本，本次操作已停止。");
    }
    void dataFileThatCannotBeRead() {
        QFETCH(bool, blob);
        QFETCH(QString, message);
        // Resets the thread count in its destructor, so a check that fails and returns early
        // cannot leave three threads set. Declared before the window, it is undone after the
        // window is gone.
        struct ScanThreads {
            ScanThreads() { store::testing::setScanThreads(3); }
            ~ScanThreads() { store::testing::setScanThreads(0); }
        } threads;
        // A first good run with 4 questionnaires leaves the earlier result that the failed run
        // must not touch.
        writeData(4);
        summary::SummaryWindow w(run_->state);
        w.show();
        click(w, "计算");
        QCOMPARE(w.resultProvider()->rowCount(), 4);
        const QString result = run_->folder.file("pmrx003b.edb");
        store::closeAllDatabases();
        store::releaseConnections();
        const QByteArray resultBefore = test::fileBytes(result);

        // 30 questionnaires this time, so a result written by mistake would hold other counts than
        // the one on disk.
        writeData(30);
        const QString data = run_->folder.file("pmrx003.edb");
        if (blob) {
            QVERIFY(test::RawFile(data).putBlob(17, "n1"));
        } else {
            // SQLite continues a text too long for its page in a chain of overflow pages, and
            // breaking that chain makes the record unreadable. The connections are released first
            // because the file is then altered without the store.
            store::openDatabase("pmrx003");
            store::selectDatabase("pmrx003");
            store::goToRecord(17);
            store::modifyField({std::nullopt, test::overflowingText()});
            store::closeAllDatabases();
            store::releaseConnections();
            QVERIFY(test::breakOverflowChain(data));
        }
        // Taken after the damage, so the later comparison shows only what the calculation did.
        const QByteArray dataBefore = test::fileBytes(data);
        run_->prompts.shown.clear();
        w.countBoard()->clearHistory();
        click(w, "计算");
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QCOMPARE(run_->prompts.shown[0].text, message);
        QCOMPARE(run_->prompts.shown[0].style, 0x10);
        QCOMPARE(run_->prompts.shown[0].title, QStringLiteral("错误"));
        QVERIFY(!w.calculating());
        QVERIFY(w.countBoard()->history().isEmpty());
        QVERIFY(w.progressBoard()->text() != QStringLiteral("完成计算..."));
        QCOMPARE(w.resultProvider()->rowCount(), 4);
        QVERIFY(!store::isOpen("pmrx003b"));
        store::closeAllDatabases();
        store::releaseConnections();
        QCOMPARE(test::fileBytes(data), dataBefore);
        QCOMPARE(test::fileBytes(result), resultBefore);
    }

    void opensAsModalDialog() {
        bool seen = false;
        // openSummaryWindow does not return until the window closes, so the check is queued
        // beforehand and runs in the window's own event loop.
        QTimer::singleShot(0, [&seen] {
            auto* w = qobject_cast<summary::SummaryWindow*>(QApplication::activeModalWidget());
            seen = w && w->isModal() && !w->parentWidget();
            if (w)
                QTest::mouseClick(w->button(QStringLiteral("打印1")), Qt::LeftButton);
        });
        summary::openSummaryWindow(run_->state);
        QVERIFY(seen);
    }

private:
    std::unique_ptr<test::TestRun<PromptsWithAction>> run_;
};

TABULON_WINDOW_TEST_MAIN(SummaryWindowTest)
#include "SummaryWindowTest.moc"
