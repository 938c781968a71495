// 打印 of the summary window: the print table rebuilt from the result table, the two questions,
// the rendered document handed to the print seam, and tables that cannot be opened or written.

#include "DataFile.h"
#include "ScriptedPrompts.h"
#include "TestRun.h"
#include "WindowTestMain.h"

#include "report/SummaryWindow.h"
#include "shell/Printing.h"
#include "store/RecordStore.h"
#include "store/RecordStoreTesting.h"
#include "store/RecordTableModel.h"

#include <QFile>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

using namespace tabulon;

namespace {

using Rows = std::vector<QStringList>;

// A print sink that keeps what it was given: the call, the title and the document's table.
class RecordingSink : public shell::PrintSink {
public:
    // What one call to the sink received, copied out as plain values because the document belongs
    // to the caller and may be gone when the test looks.
    struct Call {
        QString kind;
        QString title;
        // Cell texts of the first table in the document, row by row; empty when it has no table.
        Rows cells;
        QFont font;
        int tables = 0;
        int headerRows = 0;
        bool textOutsideTable = false;
    };

    // Installs itself as the program's print sink, and the destructor puts null back. Two of these
    // alive at once would take the place of each other, so the tests keep one at a time.
    RecordingSink() { shell::setPrintSink(this); }
    ~RecordingSink() override { shell::setPrintSink(nullptr); }

    void preview(QTextDocument& document, const QString& title) override {
        calls.push_back(record("preview", document, title));
    }
    bool print(QTextDocument& document, const QString& title) override {
        calls.push_back(record("print", document, title));
        // Reports success, so the tests here do not cover a print that the sink turns down.
        return true;
    }
    QStringList kinds() const {
        QStringList k;
        for (const Call& c : calls)
            k << c.kind;
        return k;
    }

    std::vector<Call> calls;

private:
    // Flattens the document into a Call: counts the tables, notes text outside them, then reads
    // the first table cell by cell.
    static Call record(const char* kind, QTextDocument& document, const QString& title) {
        Call call{QString::fromUtf8(kind), title, {}, document.defaultFont()};
        QTextTable* table = nullptr;
        // Looks at direct children of the root frame, so a table nested in another is not counted.
        for (QTextFrame* f : document.rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(f)) {
                ++call.tables;
                table = table ? table : t;
            }
        // Walks the blocks inside the table too; currentTable() is null for those outside. Qt
        // keeps empty blocks around a table, so only blocks with text count as stray.
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            if (!QTextCursor(b).currentTable() && !b.text().isEmpty())
                call.textOutsideTable = true;
        if (!table)
            return call;
        call.headerRows = table->format().headerRowCount();
        for (int r = 0; r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // Selects from the first to the last position inside the cell, which gives its
                // whole text without the neighbouring cells.
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                row << cursor.selectedText();
            }
            call.cells.push_back(row);
        }
        return call;
    }
};

// The settings row and `questionnaires` empty questionnaires; -1 leaves the file without any.
void writeData(int questionnaires) {
    store::openDatabase("pmrx003");
    store::selectDatabase("pmrx003");
    // Starts from an empty table, so the records depend on the argument alone. With 0 just the
    // settings row is written; with -1 neither that nor the loop writes anything.
    store::removeAllRecords();
    if (questionnaires >= 0)
        store::appendRecord(test::settingsRow("设##", "1=E##"));
    for (int i = 0; i < questionnaires; ++i)
        store::appendRecord(test::questionnaireRow(QString::number(i + 1), {{1, "1"}}));
    // Closed again so that the window under test has to open its tables itself.
    store::closeAllDatabases();
}

// A row: the label, the values given, the other fields `rest` up to 16.
QStringList row(const QString& label, std::initializer_list<const char*> values,
                const QString& rest = QStringLiteral("0")) {
    // For example row("1", {"3", "1"}) is "1", "3", "1" and thirteen times "0". The rows compared
    // with the print table need all 16 fields, as the comparison is of whole lists.
    QStringList r{label};
    for (const char* v : values)
        r << QString::fromUtf8(v);
    while (r.size() < 16)
        r << rest;
    return r;
}

// The row in the result table that sets the questions apart from the breakdown by order of choice.
// It is expected to be left out of both halves of the print table.
const QStringList separator{"其中", ".", ".", ".", ".", ".", ".", ".",
                            ".",    ".", "",  "",  "",  "",  "",  ""};
const QStringList header{"题号", "选1", "选2",  "选3",  "选4",  "选5",  "选6",  "选7",
                         "选8",  "选9", "选10", "选11", "选12", "选13", "选14", "选15"};
const QStringList empty(16, QString());
// Heads the second half. Its other fields are filled with empty strings instead of the usual "0".
const QStringList sharesHead = row(QStringLiteral("附件："), {"占比%"}, QString());

// Replaces the whole result table and closes it, leaving the print table alone. Tests use this to
// change the results behind an earlier print.
void writeResult(const Rows& rows) {
    store::openDatabase("pmrx003b");
    store::selectDatabase("pmrx003b");
    store::removeAllRecords();
    for (const QStringList& r : rows)
        store::appendRecord(r);
    store::closeAllDatabases();
}

// The print table for these counts and shares rows.
Rows printTable(const Rows& counts, const Rows& shares) {
    // Five fixed rows surround the data: header and blank line above the counts, then blank line,
    // shares heading and header above the shares. With n rows in each half the table has 2n + 5
    // rows: 13 for four, 5 for none. Several tests below count on that sum.
    Rows t{header, empty};
    t.insert(t.end(), counts.begin(), counts.end());
    t.insert(t.end(), {empty, sharesHead, header});
    t.insert(t.end(), shares.begin(), shares.end());
    return t;
}

Rows fileRows(const QString& name) {
    Rows rows;
    // Rows are numbered from 1, so the range ends at the row count itself.
    for (const store::Record& r : store::readRowsOf(name, 1, store::rowCountOf(name)))
        rows.emplace_back(r.begin(), r.end());
    return rows;
}

// With "其中": two questions, then question 2 by order of choice; 4 questionnaires.
const Rows withSeparator{row("1", {"3", "1"}), row("2", {"0", "4", "2"}), separator,
                         row("2-1", {"0", "2"}), row("2-2", {"0", "2", "1"})};
// Index 2, the separator, is skipped. The shares are counts out of 4 questionnaires: 3 gives 75, 1
// gives 25, and 4 gives 100. The breakdown rows 2-1 and 2-2 are divided by the same 4.
const Rows withSeparatorPrinted =
    printTable({withSeparator[0], withSeparator[1], withSeparator[3], withSeparator[4]},
               {row("1", {"75", "25"}), row("2", {"0", "100", "50"}), row("2-1", {"0", "50"}),
                row("2-2", {"0", "50", "25"})});

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as each plain test, so a row
// starts with its own run, prompts and sink.
class PrintTest : public QObject {
    Q_OBJECT

private:
    void clickPrint(report::SummaryWindow& w) {
        QPushButton* b = w.button(QStringLiteral("打印"));
        QVERIFY(b);
        // The click is delivered before this returns, so the callers can look at the prompts, sink
        // and files right after it.
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString file(const char* name) const { return run_->folder.file(QString::fromUtf8(name)); }

private slots:
    void init() {
        run_ = std::make_unique<test::TestRun<>>();
        sink_ = std::make_unique<RecordingSink>();
    }
    // The sink goes first, which takes it out of the print seam before the rest of the run is torn
    // down.
    void cleanup() {
        sink_.reset();
        run_.reset();
    }

    void printTableRecordByRecord_data() {
        QTest::addColumn<int>("questionnaires");
        QTest::addColumn<Rows>("result");
        QTest::addColumn<Rows>("expected");
        QTest::newRow("with 其中") << 4 << withSeparator << withSeparatorPrinted;
        // Three questionnaires give shares that do not divide evenly: 1 of 3 is 33.33 and 2 of 3
        // is 66.67, rounded to two places, while 3 of 3 is plain 100 with no decimals.
        QTest::newRow("without 其中")
            << 3 << Rows{row("1", {"1", "2"}), row("5", {"0", "0", "3"})}
            << printTable({row("1", {"1", "2"}), row("5", {"0", "0", "3"})},
                          {row("1", {"33.33", "66.67"}), row("5", {"0", "0", "100"})});
        // Once the separator is dropped nothing is left, so this expects the same five fixed rows
        // as an empty result table.
        QTest::newRow("其中 only") << 4 << Rows{separator} << printTable({}, {});
        QTest::newRow("empty result table") << 4 << Rows{} << printTable({}, {});
        // With no questionnaires to divide by, each share is "0" although the counts 2 and 1 are
        // still printed.
        QTest::newRow("no questionnaires") << 0 << Rows{row("1", {"2", "1"})}
                                           << printTable({row("1", {"2", "1"})}, {row("1", {})});
        // Without even a settings row the number of questionnaires must not come out negative: the
        // share expected is again "0".
        QTest::newRow("no settings row")
            << -1 << Rows{row("1", {"2"})} << printTable({row("1", {"2"})}, {row("1", {})});
    }
    void printTableRecordByRecord() {
        QFETCH(int, questionnaires);
        QFETCH(Rows, result);
        QFETCH(Rows, expected);
        writeData(questionnaires);
        writeResult(result);
        // Read once the table is written and closed, to show that printing reads the result file
        // without changing a byte.
        const QByteArray resultBytes = test::fileBytes(file("pmrx003b.edb"));
        report::SummaryWindow w(run_->state);
        clickPrint(w);

        QCOMPARE(fileRows("pmrx003dy"), expected);
        QCOMPARE(test::fileBytes(file("pmrx003b.edb")), resultBytes);
        QCOMPARE(w.printProvider()->rowCount(), int(expected.size()));
        QVERIFY(!store::isOpen("pmrx003b"));
        QVERIFY(!store::isOpen("pmrx003dy"));
        // More than the five fixed rows means there is something to print. Otherwise the table is
        // still rebuilt, but the second question and both sink calls are left out.
        const bool printed = expected.size() > 5;
        // No answers are queued here, so the prompts fall back on their default, which has to act
        // like OK twice for preview and print both to follow.
        QCOMPARE(run_->prompts.shown.size(), size_t(printed ? 2 : 1));
        QCOMPARE(sink_->kinds(), printed ? (QStringList{"preview", "print"}) : QStringList{});
        for (const RecordingSink::Call& call : sink_->calls)
            QCOMPARE(call.cells, expected);
    }

    // In the answers 0 is OK and 1 is Cancel. Cancel at the first question stops before the
    // rebuild; at the second it skips the preview and still prints.
    void theTwoQuestions_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<Rows>("result");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Cancel") << QList<int>{1} << withSeparator << false << QStringList{};
        QTest::newRow("OK, Cancel")
            << QList<int>{0, 1} << withSeparator << true << QStringList{"print"};
        QTest::newRow("OK, OK") << QList<int>{0, 0} << withSeparator << true
                                << QStringList{"preview", "print"};
        // The second 0 stays unused, because with no counts the second question is not asked.
        QTest::newRow("OK, nothing to print")
            << QList<int>{0, 0} << Rows{separator} << true << QStringList{};
    }
    void theTwoQuestions() {
        QFETCH(QList<int>, answers);
        QFETCH(Rows, result);
        QFETCH(bool, rebuilt);
        QFETCH(QStringList, calls);
        // An earlier print left its table; the result table has changed since.
        writeData(4);
        // Different from both results used below, so a print table that was not rebuilt can be
        // told from one that was.
        writeResult({row("9", {"1"})});
        {
            // The block ends this window's life before the result table is rewritten underneath
            // it.
            report::SummaryWindow w(run_->state);
            clickPrint(w);
        }
        writeResult(result);
        // Lets go of the open files before their bytes are read, so that the snapshot is of the
        // file at rest.
        store::releaseConnections();
        const QByteArray before = test::fileBytes(file("pmrx003dy.edb"));
        // Forgets the boxes and calls of the first print; the counts below are for the second one
        // alone.
        run_->prompts.reset();
        sink_->calls.clear();

        report::SummaryWindow w(run_->state);
        for (int a : answers)
            run_->prompts.answerNext(a);
        clickPrint(w);

        const auto& shown = run_->prompts.shown;
        // Both results contain the separator, so a size of 1 means there is no count row.
        const bool counts = result.size() > 1;
        QCOMPARE(shown.size(), size_t(rebuilt && counts ? 2 : 1));
        QCOMPARE(shown[0].text, QStringLiteral("请确认开始打印统计结果数据。"));
        for (const test::ShownBox& box : shown) {
            QCOMPARE(box.style, 0x21);
            QCOMPARE(box.title, QStringLiteral("询问"));
        }
        if (shown.size() > 1)
            QCOMPARE(shown[1].text, QStringLiteral("是否进入打印预览"));
        QCOMPARE(sink_->kinds(), calls);
        for (const RecordingSink::Call& call : sink_->calls) {
            QCOMPARE(call.title, QStringLiteral("统计汇总结果报表"));
            QCOMPARE(call.cells, withSeparatorPrinted);
        }
        if (rebuilt) {
            // One less for the separator, twice for counts and shares, plus the five fixed rows: 2
            // * (5 - 1) + 5 = 13.
            QCOMPARE(fileRows("pmrx003dy").size(), size_t(2 * (result.size() - 1) + 5));
            QVERIFY(!store::isOpen("pmrx003b"));
        } else {
            // Cancel at once: the print table as it was, the result table left open.
            QVERIFY(store::isOpen("pmrx003b"));
            QVERIFY(!store::isOpen("pmrx003dy"));
            // Cancel leaves the result table open, so the connections are released before the
            // print file is compared.
            store::releaseConnections();
            QCOMPARE(test::fileBytes(file("pmrx003dy.edb")), before);
        }
    }

    void renderedDocument() {
        writeData(4);
        writeResult(withSeparator);
        report::SummaryWindow w(run_->state);
        // OK, then Cancel at the preview question, so the sink gets a single call, the print
        // itself.
        run_->prompts.answerNext(0);
        run_->prompts.answerNext(1);
        clickPrint(w);
        QCOMPARE(sink_->calls.size(), size_t(1));
        const RecordingSink::Call& doc = sink_->calls[0];
        // One table of the rows as they stand: headers, counts, shares; nothing added.
        QCOMPARE(doc.tables, 1);
        // The header lines are ordinary rows. Qt repeats rows declared as headers on each new
        // page, and that is not wanted here.
        QCOMPARE(doc.headerRows, 0);
        QVERIFY(!doc.textOutsideTable);
        // Rows 0 and 1 are header and blank, 2 to 5 the counts, 6 to 8 blank, shares heading and
        // header, 9 to 12 the shares.
        QCOMPARE(doc.cells.size(), size_t(13));
        QCOMPARE(doc.cells[0], header);
        QCOMPARE(doc.cells[1], empty);
        QCOMPARE(doc.cells[2], row("1", {"3", "1"}));
        QCOMPARE(doc.cells[5], row("2-2", {"0", "2", "1"}));
        QCOMPARE(doc.cells[6], empty);
        QCOMPARE(doc.cells[7], sharesHead);
        QCOMPARE(doc.cells[8], header);
        QCOMPARE(doc.cells[9], row("1", {"75", "25"}));
        QCOMPARE(doc.cells[12], row("2-2", {"0", "50", "25"}));
        QCOMPARE(doc.font.family(), QStringLiteral("宋体"));
        QCOMPARE(doc.font.pixelSize(), 12);
    }

    // Two ways for the rebuild to break after it has begun: the table cannot grow, or it refuses a
    // new record. Both must end with the earlier print table intact.
    void rebuildThatFailsChangesNothing_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("disk full") << true;
        QTest::newRow("records refused") << false;
    }
    void rebuildThatFailsChangesNothing() {
        QFETCH(bool, diskFull);
        writeData(4);
        writeResult(withSeparator);
        {
            // This first print fills the print table with the 13 rows that have to survive the
            // failure.
            report::SummaryWindow w(run_->state);
            clickPrint(w);
        }
        // A result table whose copy outgrows the space left to the print table.
        Rows big;
        // Sixty questions without a separator need 2 * 60 + 5 = 125 rows, far more than the 13 the
        // file holds.
        for (int q = 1; q <= 60; ++q)
            big.push_back(row(QString::number(q), {"123456", "234567", "345678"}));
        writeResult(big);
        store::releaseConnections();
        std::unique_ptr<test::RawFile> refusing;
        if (!diskFull) {
            // The file takes the emptying, then refuses the first record written.
            refusing = std::make_unique<test::RawFile>(file("pmrx003dy.edb"), false);
            QVERIFY(refusing->refuseWrites(QStringLiteral("INSERT")));
        }
        // Taken after the refusal is set up, so anything that setup writes to the file belongs to
        // the starting state.
        const QByteArray printBefore = test::fileBytes(file("pmrx003dy.edb"));
        const QByteArray resultBefore = test::fileBytes(file("pmrx003b.edb"));
        if (diskFull) {
            QVERIFY(store::openDatabase("pmrx003dy"));
            // The limit is the present page count: the pages in use can be filled again, but the
            // file cannot grow to hold 125 rows.
            QVERIFY(
                store::testing::limitPages("pmrx003dy", store::testing::pageCount("pmrx003dy")));
        }
        run_->prompts.reset();
        sink_->calls.clear();

        report::SummaryWindow w(run_->state);
        clickPrint(w);
        const auto& shown = run_->prompts.shown;
        // The starting question and then the error. The preview question must not come, as there
        // is no new table to print.
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[1].text,
                 QStringLiteral("    打印未能进行，打印表无法写入，请检查数据文件后重试。"));
        QCOMPARE(shown[1].style, 0x10);
        QCOMPARE(shown[1].title, QStringLiteral("错误"));
        QVERIFY(sink_->calls.empty());
        QVERIFY(!store::isOpen("pmrx003dy"));
        // Compares the records as well as the bytes: the old rows must still be readable, which
        // shows the emptying was undone together with the inserts.
        QCOMPARE(fileRows("pmrx003dy"), withSeparatorPrinted);
        store::releaseConnections();
        QCOMPARE(test::fileBytes(file("pmrx003dy.edb")), printBefore);
        QCOMPARE(test::fileBytes(file("pmrx003b.edb")), resultBefore);
    }

    // Either file may be the unreadable one, and the outcome expected is the same for both.
    void tableThatCannotBeOpened_data() {
        QTest::addColumn<QString>("damaged");
        QTest::newRow("print table") << QStringLiteral("pmrx003dy.edb");
        QTest::newRow("result table") << QStringLiteral("pmrx003b.edb");
    }
    void tableThatCannotBeOpened() {
        QFETCH(QString, damaged);
        writeData(4);
        writeResult(withSeparator);
        {
            report::SummaryWindow w(run_->state);
            clickPrint(w);
        }
        // Nothing may hold the file while it is overwritten, and the window must open it afresh to
        // meet the damage.
        store::releaseConnections();
        QFile foreign(run_->folder.file(damaged));
        QVERIFY(foreign.open(QIODevice::WriteOnly | QIODevice::Truncate));
        foreign.write("not a database");
        foreign.close();
        // Taken after the damage, so for the damaged file this asserts that the foreign text is
        // left as it is, not replaced by a new empty table.
        const QByteArray printBefore = test::fileBytes(file("pmrx003dy.edb"));
        const QByteArray resultBefore = test::fileBytes(file("pmrx003b.edb"));
        run_->prompts.reset();
        sink_->calls.clear();

        report::SummaryWindow w(run_->state);
        clickPrint(w);
        // Asked to start, then nothing more: no message, nothing printed, no file changed.
        QCOMPARE(run_->prompts.shown.size(), size_t(1));
        QVERIFY(sink_->calls.empty());
        QVERIFY(!store::isOpen("pmrx003dy"));
        QVERIFY(!store::isOpen("pmrx003b"));
        store::releaseConnections();
        QCOMPARE(test::fileBytes(file("pmrx003dy.edb")), printBefore);
        QCOMPARE(test::fileBytes(file("pmrx003b.edb")), resultBefore);
    }

    // Here the table opens normally and the failure comes from a value in it, so unlike a table
    // that cannot be opened, this one does show an error.
    void valueNotATextStopsWithTheErrorBox() {
        writeData(4);
        writeResult(withSeparator);
        {
            report::SummaryWindow w(run_->state);
            clickPrint(w);
        }
        store::releaseConnections();
        {
            // Scoped so that the raw access to the file ends before the window opens it. A blob
            // goes in under 选1, where text is expected.
            test::RawFile result(file("pmrx003b.edb"), false);
            QVERIFY(result.putBlob(2, QStringLiteral("选1")));
        }
        const QByteArray printBefore = test::fileBytes(file("pmrx003dy.edb"));
        run_->prompts.reset();
        sink_->calls.clear();

        report::SummaryWindow w(run_->state);
        clickPrint(w);
        // Asked to start, then the run-time error; the print table as it was, nothing printed.
        const auto& shown = run_->prompts.shown;
        QCOMPARE(shown.size(), size_t(2));
        // Only the table's name is looked for, which leaves the rest of the message free to
        // change.
        QVERIFY(shown[1].text.contains(QStringLiteral("pmrx003b")));
        QCOMPARE(shown[1].style, 0x10);
        QVERIFY(sink_->calls.empty());
        // Open tables are closed before the connections are released, as this test makes no claim
        // about which ones the error leaves open.
        store::closeAllDatabases();
        store::releaseConnections();
        QCOMPARE(test::fileBytes(file("pmrx003dy.edb")), printBefore);
    }

private:
    // Declared before the sink, so the sink is destroyed first here too, in the same order as
    // cleanup().
    std::unique_ptr<test::TestRun<>> run_;
    std::unique_ptr<RecordingSink> sink_;
};

TABULON_WINDOW_TEST_MAIN(PrintTest)
#include "PrintTest.moc"
