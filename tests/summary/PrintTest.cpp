// 打印 of the summary window: the print table rebuilt from the result table, the two questions,
// the pages painted for the print seam and printed to a PDF file, the shares' divisor, and
// tables that cannot be opened or written.

#include "DataFile.h"
#include "PaintRecorder.h"
#include "PdfText.h"
#include "ScriptedPrompts.h"
#include "TestRun.h"
#include "WindowTestMain.h"

#include "shell/DrawingBoard.h"
#include "shell/Printing.h"
#include "store/RecordStore.h"
#include "store/RecordStoreTesting.h"
#include "store/RecordTableModel.h"
#include "store/Text.h"
#include "summary/SummaryWindow.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tabulon;

namespace {

using Rows = std::vector<QStringList>;

// A page as painted: the texts of its cells, the rows and columns as its frame lines divide it.
struct PaintedPage {
    // Indexed by row, then column, counted from the top left edges. It stays empty when the lines
    // give fewer than two distinct edges in either direction.
    Rows cells;
    // Distance between the first two horizontal edges, so it stands for the whole page only as
    // long as the rows are of equal height.
    double rowHeight = 0;
    // Every row and column edge drawn across the whole grid, which fills the page's width.
    bool framed = false;
    // Set when a text's point lies before the first edge, or on or after the last one, in either
    // direction. Such a text still enters `fonts` and `texts`.
    bool textOutsideCells = false;
    QList<QFont> fonts; // of every text
    // Unlike `cells`, this keeps neighbouring texts apart and needs no grid, which lets the PDF
    // test compare it with the texts read back from the file.
    QStringList texts;  // every text in the order painted
};

// Turns line positions into distinct grid edges in ascending order. Positions closer than 1e-6
// count as one edge, so {10, 0, 10.0000001} becomes {0, 10}. Sorting comes first because
// std::unique merges only neighbours.
std::vector<double> edges(std::vector<double> at) {
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end(),
                         [](double a, double b) { return std::abs(a - b) < 1e-6; }),
             at.end());
    return at;
}

// Rebuilds the table from what was painted: the lines give the edges, the edges give the cells,
// and each text goes to the cell that holds its point. `area` is used only to check that the grid
// is as wide as the page.
PaintedPage readPage(const test::PaintRecorder& device, const QSizeF& area) {
    PaintedPage page;
    std::vector<double> xs, ys;
    // Vertical lines give column edges and horizontal ones give row edges. The comparison is
    // exact, so a slanted line adds no edge, but it is still tested in the loop that settles
    // `framed`.
    for (const QLineF& l : device.lines) {
        if (l.x1() == l.x2())
            xs.push_back(l.x1());
        else if (l.y1() == l.y2())
            ys.push_back(l.y1());
    }
    xs = edges(xs);
    ys = edges(ys);
    // One edge bounds no cell. Returning here leaves `framed` false and `cells` empty, and it
    // keeps `ys[1]` and the `size() - 1` counts below valid.
    if (xs.size() < 2 || ys.size() < 2)
        return page;
    // True if the stretch from a to b covers from..to. Taking min and max makes the direction in
    // which the line was drawn irrelevant.
    const auto spans = [](double a, double b, double from, double to) {
        return std::min(a, b) <= from + 1e-6 && std::max(a, b) >= to - 1e-6;
    };
    // Only the width is compared with the page. A short table ends above the bottom of the page,
    // so the height is left open.
    page.framed = std::abs(xs.front()) < 1e-6 && std::abs(xs.back() - area.width()) < 1e-6;
    for (const QLineF& l : device.lines)
        page.framed =
            page.framed && (l.x1() == l.x2() ? spans(l.y1(), l.y2(), ys.front(), ys.back())
                                             : spans(l.x1(), l.x2(), xs.front(), xs.back()));
    page.rowHeight = ys[1] - ys[0];
    // n edges bound n - 1 rows or columns: 14 horizontal edges make 13 rows. Every cell starts as
    // an empty text, so a cell without painted text compares equal to an empty field.
    page.cells.assign(ys.size() - 1, QStringList(qsizetype(xs.size() - 1)));
    // Index of the interval that holds v, or -1 outside the grid. With edges 0, 10, 20, v = 10
    // finds the edge 20 at position 2 and gives 1; v = 20 finds the end and gives -1. A point on
    // an edge thus belongs to the cell after it.
    const auto slot = [](const std::vector<double>& at, double v) {
        const auto it = std::upper_bound(at.begin(), at.end(), v);
        return it == at.begin() || it == at.end() ? -1 : int(it - at.begin()) - 1;
    };
    // Texts that fall into the same cell are joined in painting order, so a field painted twice
    // shows up as a doubled text and fails the comparison.
    for (const test::PaintRecorder::Text& t : device.texts) {
        page.fonts << t.font;
        page.texts << t.text;
        const int row = slot(ys, t.at.y());
        const int column = slot(xs, t.at.x());
        if (row < 0 || column < 0)
            page.textOutsideCells = true;
        else
            page.cells[std::size_t(row)][column] += t.text;
    }
    return page;
}

// A print sink that keeps what it was given: the call, the title and the pages as painted for
// the printer's page.
class RecordingSink : public shell::PrintSink {
public:
    struct Call {
        QString kind;
        QString title;
        std::vector<PaintedPage> pages;
        // Includes the heading copies at the top of later pages, so it equals the print table only
        // when no page needed a copy.
        Rows cells; // the rows of every page in turn
    };

    // Registers itself for as long as it lives. The destructor sets the seam to null and does not
    // restore an earlier sink, so sinks must not be nested if the outer one is needed again.
    RecordingSink() { shell::setPrintSink(this); }
    ~RecordingSink() override { shell::setPrintSink(nullptr); }

    void preview(shell::Printout& printout, const QString& title) override {
        calls.push_back(record("preview", printout, title));
    }
    // Reports success, so the window takes its path after a completed print.
    bool print(shell::Printout& printout, const QString& title) override {
        calls.push_back(record("print", printout, title));
        return true;
    }
    QStringList kinds() const {
        QStringList k;
        for (const Call& c : calls)
            k << c.kind;
        return k;
    }

    // Grows with every print until a test clears it. Tests that print more than once clear it
    // first, so that index 0 is the print under test.
    std::vector<Call> calls;

private:
    // Does the part of a printer: lays the printout out for the page area, then paints the pages
    // one by one. layOut has to run first, since it gives the number of pages.
    static Call record(const char* kind, shell::Printout& printout, const QString& title) {
        Call call{QString::fromUtf8(kind), title, {}, {}};
        const QSizeF area = shell::printArea();
        const int pages = printout.layOut(area);
        for (int i = 0; i < pages; ++i) {
            // A new device for each page keeps the lines and texts of one page out of the grid
            // read for the next.
            test::PaintRecorder device;
            QPainter painter(&device);
            printout.paintPage(painter, i);
            // Painting is finished before the device is read.
            painter.end();
            call.pages.push_back(readPage(device, area));
            const Rows& cells = call.pages.back().cells;
            call.cells.insert(call.cells.end(), cells.begin(), cells.end());
        }
        return call;
    }
};

// A print sink whose print writes a PDF file through the printer set-up of every print.
class PdfSink : public shell::PrintSink {
public:
    explicit PdfSink(QString path) : path_(std::move(path)) { shell::setPrintSink(this); }
    ~PdfSink() override { shell::setPrintSink(nullptr); }
    void preview(shell::Printout&, const QString&) override {}
    bool print(shell::Printout& printout, const QString& title) override {
        // Output format and file name are set before printOn starts painting, because QPrinter
        // does not accept such changes while it is active.
        std::unique_ptr<QPrinter> printer = shell::makePrinter(title);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path_);
        return shell::printOn(printout, *printer);
    }

private:
    QString path_;
};

// The settings row and `questionnaires` empty questionnaires; -1 leaves the file without any.
void writeData(int questionnaires) {
    store::openDatabase("pmrx003");
    store::selectDatabase("pmrx003");
    store::removeAllRecords();
    // With 0 the settings row is still written and only the questionnaires are missing; with -1
    // the file ends up with no record at all, as the loop below does not run either.
    if (questionnaires >= 0)
        store::appendRecord(test::settingsRow("设##", "1=E##"));
    for (int i = 0; i < questionnaires; ++i)
        store::appendRecord(test::questionnaireRow(QString::number(i + 1), {{1, "1"}}));
    // Everything is closed so that the window under test opens the tables itself, and the checks
    // on isOpen reflect what the window did.
    store::closeAllDatabases();
}

// A row: the label, the values given, the other fields `rest` up to 16.
QStringList row(const QString& label, std::initializer_list<const char*> values,
                const QString& rest = QStringLiteral("0")) {
    // row("1", {"3", "1"}) gives "1", "3", "1" and thirteen times "0". The label counts as one of
    // the 16 fields.
    QStringList r{label};
    for (const char* v : values)
        r << QString::fromUtf8(v);
    while (r.size() < 16)
        r << rest;
    return r;
}

// The label, nine "." and six empty texts. The print table leaves this record out, from the counts
// as well as from the shares.
const QStringList separator{"其中", ".", ".", ".", ".", ".", ".", ".",
                            ".",    ".", "",  "",  "",  "",  "",  ""};
const QStringList header{"题号", "选1", "选2",  "选3",  "选4",  "选5",  "选6",  "选7",
                         "选8",  "选9", "选10", "选11", "选12", "选13", "选14", "选15"};
const QStringList empty(16, QString());
// Padded with empty texts instead of "0": this row is a caption and holds no counts.
const QStringList sharesHead = row(QStringLiteral("附件："), {"占比%"}, QString());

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
    // Five fixed rows stand around the data: two above the counts and three between counts and
    // shares. With n counted records the table has 2n + 5 rows, which the tests use as 5, 13 and
    // 125.
    Rows t{header, empty};
    t.insert(t.end(), counts.begin(), counts.end());
    t.insert(t.end(), {empty, sharesHead, header});
    t.insert(t.end(), shares.begin(), shares.end());
    return t;
}

Rows fileRows(const QString& name) {
    Rows rows;
    // Rows are numbered from 1 here, so first row 1 together with the row count reads the whole
    // table.
    for (const store::Record& r : store::readRowsOf(name, 1, store::rowCountOf(name)))
        rows.emplace_back(r.begin(), r.end());
    return rows;
}

// With "其中": two questions, then question 2 by order of choice; 4 questionnaires.
const Rows withSeparator{row("1", {"3", "1"}), row("2", {"0", "4", "2"}), separator,
                         row("2-1", {"0", "2"}), row("2-2", {"0", "2", "1"})};
// Record 2 of `withSeparator`, the separator, is skipped. Shares are over 4 questionnaires: 3 of 4
// is 75, 1 is 25, 4 is 100 and 2 is 50. The constants used here must be defined above this one,
// since they are initialised in the order of their definition.
const Rows withSeparatorPrinted =
    printTable({withSeparator[0], withSeparator[1], withSeparator[3], withSeparator[4]},
               {row("1", {"75", "25"}), row("2", {"0", "100", "50"}), row("2-1", {"0", "50"}),
                row("2-2", {"0", "50", "25"})});

} // namespace

// Each test writes the data and result tables, opens a summary window on them and clicks 打印. It
// then compares three traces: the prompts shown, the calls that reached the sink and the print
// table left in the file.
class PrintTest : public QObject {
    Q_OBJECT

private:
    // A failing QVERIFY returns from this helper only. The calling test is marked as failed but
    // runs on.
    void clickPrint(summary::SummaryWindow& w) {
        QPushButton* b = w.button(QStringLiteral("打印"));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString file(const char* name) const { return run_->folder.file(QString::fromUtf8(name)); }

private slots:
    // Qt Test calls this before every test function and every data row, so each starts with its
    // own run folder, prompts and sink.
    void init() {
        run_ = std::make_unique<test::TestRun<>>();
        sink_ = std::make_unique<RecordingSink>();
    }
    void cleanup() {
        // The sink goes first, in the reverse order of init, so it has left the print seam before
        // the run is taken down.
        sink_.reset();
        run_.reset();
    }

    void printTableRecordByRecord_data() {
        QTest::addColumn<int>("questionnaires");
        QTest::addColumn<Rows>("result");
        QTest::addColumn<Rows>("expected");
        QTest::newRow("with 其中") << 4 << withSeparator << withSeparatorPrinted;
        QTest::newRow("without 其中")
            << 3 << Rows{row("1", {"1", "2"}), row("5", {"0", "0", "3"})}
            << printTable({row("1", {"1", "2"}), row("5", {"0", "0", "3"})},
                          {row("1", {"33.33", "66.67"}), row("5", {"0", "0", "100"})});
        // With no counted record only the five fixed rows are expected, and 打印 stops after the
        // rebuild.
        QTest::newRow("其中 only") << 4 << Rows{separator} << printTable({}, {});
        QTest::newRow("empty result table") << 4 << Rows{} << printTable({}, {});
        // With a divisor of 0 every share is "0", so the expected shares row is just the label and
        // zeros.
        QTest::newRow("no questionnaires") << 0 << Rows{row("1", {"2", "1"})}
                                           << printTable({row("1", {"2", "1"})}, {row("1", {})});
        QTest::newRow("no settings row")
            << -1 << Rows{row("1", {"2"})} << printTable({row("1", {"2"})}, {row("1", {})});
    }
    void printTableRecordByRecord() {
        QFETCH(int, questionnaires);
        QFETCH(Rows, result);
        QFETCH(Rows, expected);
        writeData(questionnaires);
        writeResult(result);
        // Taken before the window exists, to show that printing only reads the result table.
        const QByteArray resultBytes = test::fileBytes(file("pmrx003b.edb"));
        summary::SummaryWindow w(run_->state);
        clickPrint(w);

        QCOMPARE(fileRows("pmrx003dy"), expected);
        QCOMPARE(test::fileBytes(file("pmrx003b.edb")), resultBytes);
        QCOMPARE(w.printProvider()->rowCount(), int(expected.size()));
        QVERIFY(!store::isOpen("pmrx003b"));
        QVERIFY(!store::isOpen("pmrx003dy"));
        // More than the five fixed rows means that there is at least one count to print. Otherwise
        // the second question and both sink calls are absent.
        const bool printed = expected.size() > 5;
        // No answers are queued in this test; the prompts' default leads through both questions to
        // preview and print.
        QCOMPARE(run_->prompts.shown.size(), size_t(printed ? 2 : 1));
        QCOMPARE(sink_->kinds(), printed ? (QStringList{"preview", "print"}) : QStringList{});
        // Direct comparison works because these tables fit on one page, so no heading copy is
        // added.
        for (const RecordingSink::Call& call : sink_->calls)
            QCOMPARE(call.cells, expected);
    }

    void theTwoQuestions_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<Rows>("result");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Cancel") << QList<int>{1} << withSeparator << false << QStringList{};
        // Cancel at the second question skips the preview but still prints. Only Cancel at the
        // first question stops the whole action.
        QTest::newRow("OK, Cancel")
            << QList<int>{0, 1} << withSeparator << true << QStringList{"print"};
        QTest::newRow("OK, OK") << QList<int>{0, 0} << withSeparator << true
                                << QStringList{"preview", "print"};
        // The second answer stays unused here: the preview question is not asked when there are no
        // counts.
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
        // Label 9 does not occur in `withSeparator`, so a print table left alone can be told from
        // a rebuilt one.
        writeResult({row("9", {"1"})});
        {
            summary::SummaryWindow w(run_->state);
            clickPrint(w);
        }
        writeResult(result);
        // Connections are released before the raw bytes of a table file are read, here and in the
        // other tests.
        store::releaseConnections();
        const QByteArray before = test::fileBytes(file("pmrx003dy.edb"));
        // Drops the prompts and sink calls of the first print, so that shown[0] and the first call
        // below belong to the second.
        run_->prompts.reset();
        sink_->calls.clear();

        summary::SummaryWindow w(run_->state);
        for (int a : answers)
            run_->prompts.answerNext(a);
        clickPrint(w);

        const auto& shown = run_->prompts.shown;
        // Both results used here contain the separator, so more than one record means at least one
        // counted record.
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
            // The separator is not copied: 5 records give 2 * 4 + 5 = 13 rows, and the separator
            // alone gives 5.
            QCOMPARE(fileRows("pmrx003dy").size(), size_t(2 * (result.size() - 1) + 5));
            QVERIFY(!store::isOpen("pmrx003b"));
        } else {
            // Cancel at once: the print table as it was, the result table left open.
            QVERIFY(store::isOpen("pmrx003b"));
            QVERIFY(!store::isOpen("pmrx003dy"));
            store::releaseConnections();
            QCOMPARE(test::fileBytes(file("pmrx003dy.edb")), before);
        }
    }

    void paintedPages() {
        writeData(4);
        writeResult(withSeparator);
        summary::SummaryWindow w(run_->state);
        // OK, then Cancel: the preview is skipped and exactly one call, "print", reaches the sink.
        run_->prompts.answerNext(0);
        run_->prompts.answerNext(1);
        clickPrint(w);
        QCOMPARE(sink_->calls.size(), size_t(1));
        QCOMPARE(sink_->calls[0].pages.size(), size_t(1));
        const PaintedPage& page = sink_->calls[0].pages[0];
        // One framed grid of the rows as they stand: headers, counts, shares; nothing added.
        QVERIFY(page.framed);
        QVERIFY(!page.textOutsideCells);
        const Rows& cells = page.cells;
        // Rows 0 and 1 are the heading and an empty row, 2 to 5 the counts, 6 to 8 the empty row,
        // caption and second heading, 9 to 12 the shares.
        QCOMPARE(cells.size(), size_t(13));
        QCOMPARE(cells[0], header);
        QCOMPARE(cells[1], empty);
        QCOMPARE(cells[2], row("1", {"3", "1"}));
        QCOMPARE(cells[5], row("2-2", {"0", "2", "1"}));
        QCOMPARE(cells[6], empty);
        QCOMPARE(cells[7], sharesHead);
        QCOMPARE(cells[8], header);
        QCOMPARE(cells[9], row("1", {"75", "25"}));
        QCOMPARE(cells[12], row("2-2", {"0", "50", "25"}));
        // Without this check a page that painted no text would pass the loop below.
        QVERIFY(!page.fonts.isEmpty());
        for (const QFont& font : page.fonts) {
            QCOMPARE(font.family(), QStringLiteral("宋体"));
            // QFont gives -1 here for a font sized in points, so this also holds the font to a
            // pixel size.
            QCOMPARE(font.pixelSize(), 12);
        }
    }

    // 60 questions: 125 rows of the print table on several pages, each under the heading row.
    void pagesOfALongTable() {
        writeData(4);
        Rows counts, shares;
        for (int q = 1; q <= 60; ++q) {
            counts.push_back(row(QString::number(q), {"3", "1"}));
            shares.push_back(row(QString::number(q), {"75", "25"}));
        }
        writeResult(counts);
        const Rows table = printTable(counts, shares);
        // 2 * 60 + 5. The second heading row is at index 64, after heading, empty row, 60 counts,
        // empty row and caption.
        QCOMPARE(table.size(), size_t(125));
        summary::SummaryWindow w(run_->state);
        clickPrint(w);
        QCOMPARE(sink_->kinds(), (QStringList{"preview", "print"}));
        QCOMPARE(sink_->calls[1].cells, sink_->calls[0].cells);

        const std::vector<PaintedPage>& pages = sink_->calls[1].pages;
        QVERIFY(pages.size() >= 3);
        const double rowHeight = pages[0].rowHeight;
        QVERIFY(rowHeight > 12);
        // Whole rows only: the cast drops the part of a row that would not fit at the bottom.
        const int perPage = int(shell::printArea().height() / rowHeight);
        std::size_t next = 0; // the table's next row
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const PaintedPage& page = pages[p];
            const Rows& cells = page.cells;
            QVERIFY(page.framed);
            QVERIFY(!page.textOutsideCells);
            QCOMPARE(page.rowHeight, rowHeight);
            // The heading at the top: the table's own, or a copy of it on a later page.
            QCOMPARE(cells.front(), header);
            // A later page that begins at the table's own second heading, index 64, carries no
            // copy. On any other later page the first row is extra and must not be counted as a
            // table row.
            const bool copy = p > 0 && table[next] != header;
            QCOMPARE(Rows(cells.begin() + (copy ? 1 : 0), cells.end()),
                     Rows(table.begin() + qsizetype(next),
                          table.begin() + qsizetype(next + cells.size() - (copy ? 1 : 0))));
            // Advances by table rows only. From here on `next` is the row the following page
            // begins with, which the check on full pages relies on.
            next += cells.size() - (copy ? 1 : 0);
            // Full pages, but for the last one and one whose heading row went on to the next.
            QVERIFY(cells.back() != header);
            // If the following page begins with the table's own heading, that row was moved off
            // the bottom of this page, which is therefore one row short.
            if (p + 1 < pages.size())
                QCOMPARE(int(cells.size()), table[next] == header ? perPage - 1 : perPage);
            else
                QVERIFY(int(cells.size()) <= perPage);
        }
        // Together with the slices compared above, this shows that no table row was lost or
        // painted twice.
        QCOMPARE(next, table.size());
        QCOMPARE(pages.back().cells.back(), row("60", {"75", "25"}));
    }

    void printedToPdf() {
        const QString pdf = file("printed.pdf");
        writeData(4);
        Rows counts;
        for (int q = 1; q <= 60; ++q)
            counts.push_back(row(QString::number(q), {"3", "1", "2"}));
        writeResult(counts);
        summary::SummaryWindow w(run_->state);
        clickPrint(w); // the preview to the recording sink: the pages as painted
        // The preview's pages. The PDF is compared with them, so both outputs must break pages at
        // the same rows.
        const std::vector<PaintedPage> painted = sink_->calls.at(0).pages;
        {
            // Takes the place of the recording sink. When this block ends no sink is registered,
            // so the rest of the test must not print.
            PdfSink pdfSink(pdf);
            run_->prompts.answerNext(0);
            run_->prompts.answerNext(1);
            clickPrint(w);
        }
        const std::vector<QStringList> pages = test::pdfPageTexts(test::fileBytes(pdf));
        QCOMPARE(pages.size(), painted.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // The texts painted, in order: the headings first on every page.
            QCOMPARE(pages[p], painted[p].texts);
            QCOMPARE(pages[p].mid(0, 16), header);
        }
        QStringList all;
        for (const QStringList& page : pages)
            all += page;
        for (const char* text : {"附件：", "占比%", "60", "3", "1", "2", "75", "25", "50"})
            QVERIFY2(all.contains(QString::fromUtf8(text)), text);
        // One per question. "75" suits an exact count because it is neither a label nor a count
        // here; "25" is also the label of question 25 and would come out higher.
        QCOMPARE(all.count(QStringLiteral("75")), 60);
        // The last shares row has no empty field, so its 16 texts are the last 16 of the document.
        QCOMPARE(all.mid(all.size() - 16), row("60", {"75", "25", "50"}));
    }

    // Shares divide by the questionnaires the counts were taken from, also once the data file
    // has changed since: a calculation over 4, 撤销 of one, then a new opening of the window.
    void sharesOfTheCountsShown() {
        store::openDatabase("pmrx003");
        store::selectDatabase("pmrx003");
        store::appendRecord(test::settingsRow("设##", "1=E"));
        // Three answers "1" and one "2" to question 1: 选1 counts 3 and 选2 counts 1, which makes 75
        // and 25 over 4.
        for (const char* answer : {"1", "1", "1", "2"})
            store::appendRecord(test::questionnaireRow(QStringLiteral("1"), {{1, answer}}));
        store::closeAllDatabases();

        // Collects the shares of 选1 and 选2 as shown by the window, the divisor on its board, then
        // the same two shares from the last row of the print table. Window and printout must
        // agree.
        const auto sharesOf = [&](summary::SummaryWindow& w) {
            QStringList shown;
            for (int column : {2, 3}) {
                // `column` counts from 1 with the label as column 1, while the model index counts
                // from 0.
                w.resultGrid()->setCurrentIndex(w.resultProvider()->index(0, column - 1));
                QTest::mouseClick(w.button(QStringLiteral("占比1")), Qt::LeftButton);
                shown << w.shareBoard()->text();
            }
            shown << w.countBoard()->text();
            sink_->calls.clear();
            clickPrint(w);
            shown << fileRows("pmrx003dy").back().mid(1, 2);
            return shown;
        };
        const QStringList afterCalculation{"75", "25", "4", "75", "25"};
        {
            summary::SummaryWindow w(run_->state);
            QTest::mouseClick(w.button(QStringLiteral("计算")), Qt::LeftButton);
            QCOMPARE(sharesOf(w), afterCalculation);
        }
        // 撤销: the last questionnaire leaves the data file, the result table stays.
        store::openDatabase("pmrx003");
        store::selectDatabase("pmrx003");
        // Deletion acts on the current record, so the cursor is moved to the last one, the
        // questionnaire that answered "2".
        store::goToLastRecord();
        QVERIFY(store::deleteRecord());
        store::closeAllDatabases();

        summary::SummaryWindow w(run_->state);
        // The window itself counts 3 questionnaires now, yet the shares below must still divide by
        // the 4 kept with the result table.
        QCOMPARE(w.summaryRecordCount(), 3);
        QCOMPARE(w.resultProvider()->cellText(1, 2), QStringLiteral("3"));
        QCOMPARE(sharesOf(w), afterCalculation); // not 100 and 33.33
        QCOMPARE(sink_->calls.at(0).cells.back(), row("1", {"75", "25"}));

        // A new calculation counts the 3 that are left.
        QTest::mouseClick(w.button(QStringLiteral("计算")), Qt::LeftButton);
        // The deleted questionnaire held the only "2", so 3 of 3 chose 选1 and none chose 选2.
        QCOMPARE(sharesOf(w), (QStringList{"100", "0", "3", "100", "0"}));
    }

    // A result table written without the count (an older one) or emptied since: the shares
    // divide by the questionnaires of the data file when the window was opened.
    void resultTableWithoutTheKeptCount_data() {
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("records");
        QTest::addColumn<QString>("divisor");
        // The data file holds 4 questionnaires in every row. A kept 0 or an emptied result table
        // falls back to 4, and a kept 8 wins over it: a count of 2 gives 50 or 25.
        QTest::newRow("none kept") << 0 << true << "4";
        QTest::newRow("kept") << 8 << true << "8";
        QTest::newRow("emptied since") << 8 << false << "4";
    }
    void resultTableWithoutTheKeptCount() {
        QFETCH(int, kept);
        QFETCH(bool, records);
        QFETCH(QString, divisor);
        writeData(4);
        writeResult(records ? Rows{row("1", {"2"})} : Rows{});
        store::openDatabase("pmrx003b");
        store::selectDatabase("pmrx003b");
        // Set after the records are written, with the result table selected, as a calculation's
        // kept count would be found by the window.
        QVERIFY(store::setHeaderNumber(kept));
        store::closeAllDatabases();

        summary::SummaryWindow w(run_->state);
        w.resultGrid()->setCurrentIndex(w.resultProvider()->index(0, 1));
        QTest::mouseClick(w.button(QStringLiteral("占比1")), Qt::LeftButton);
        QCOMPARE(w.countBoard()->text(), divisor);
        // With an emptied result table there is no cell to select, and the share shown is "0".
        QCOMPARE(w.shareBoard()->text(), records ? store::shareText(2, divisor.toInt()) : "0");
        clickPrint(w);
        if (records)
            QCOMPARE(fileRows("pmrx003dy").back().at(1), store::shareText(2, divisor.toInt()));
    }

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
            // A successful print first, so that there is an earlier print table whose survival can
            // be checked.
            summary::SummaryWindow w(run_->state);
            clickPrint(w);
        }
        // A result table whose copy outgrows the space left to the print table.
        Rows big;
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
        // Taken after the refusal has been set up, so a difference later on can come only from the
        // print.
        const QByteArray printBefore = test::fileBytes(file("pmrx003dy.edb"));
        const QByteArray resultBefore = test::fileBytes(file("pmrx003b.edb"));
        if (diskFull) {
            // The limit is the current number of pages, so the file cannot grow. The 125 rows
            // needed for `big` do not fit where 13 rows were.
            QVERIFY(store::openDatabase("pmrx003dy"));
            QVERIFY(
                store::testing::limitPages("pmrx003dy", store::testing::pageCount("pmrx003dy")));
        }
        run_->prompts.reset();
        sink_->calls.clear();

        summary::SummaryWindow w(run_->state);
        clickPrint(w);
        const auto& shown = run_->prompts.shown;
        // The second box is the error message; it comes in place of the preview question, since
        // the rebuild precedes that question.
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[1].text,
                 QStringLiteral("    打印未能进行，打印表无法写入，请检查数据文件后重试。"));
        QCOMPARE(shown[1].style, 0x10);
        QCOMPARE(shown[1].title, QStringLiteral("错误"));
        QVERIFY(sink_->calls.empty());
        QVERIFY(!store::isOpen("pmrx003dy"));
        // The rebuild empties the table before it writes, so finding the 13 old rows shows that
        // the emptying is undone along with the failed writing.
        QCOMPARE(fileRows("pmrx003dy"), withSeparatorPrinted);
        store::releaseConnections();
        QCOMPARE(test::fileBytes(file("pmrx003dy.edb")), printBefore);
        QCOMPARE(test::fileBytes(file("pmrx003b.edb")), resultBefore);
    }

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
            summary::SummaryWindow w(run_->state);
            clickPrint(w);
        }
        // No connection may still hold the file when its content is replaced below.
        store::releaseConnections();
        QFile foreign(run_->folder.file(damaged));
        QVERIFY(foreign.open(QIODevice::WriteOnly | QIODevice::Truncate));
        foreign.write("not a database");
        foreign.close();
        // Taken after the damage: a file that is not a database must stay byte for byte as it is
        // and not be replaced by a new table.
        const QByteArray printBefore = test::fileBytes(file("pmrx003dy.edb"));
        const QByteArray resultBefore = test::fileBytes(file("pmrx003b.edb"));
        run_->prompts.reset();
        sink_->calls.clear();

        summary::SummaryWindow w(run_->state);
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

    void valueNotATextStopsWithTheErrorBox() {
        writeData(4);
        writeResult(withSeparator);
        {
            summary::SummaryWindow w(run_->state);
            clickPrint(w);
        }
        store::releaseConnections();
        {
            // The block closes this raw access before the window opens the result table.
            test::RawFile result(file("pmrx003b.edb"), false);
            QVERIFY(result.putBlob(2, QStringLiteral("选1")));
        }
        const QByteArray printBefore = test::fileBytes(file("pmrx003dy.edb"));
        run_->prompts.reset();
        sink_->calls.clear();

        summary::SummaryWindow w(run_->state);
        clickPrint(w);
        // Asked to start, then the run-time error; the print table as it was, nothing printed.
        const auto& shown = run_->prompts.shown;
        QCOMPARE(shown.size(), size_t(2));
        // The message names the table that holds the unreadable value.
        QVERIFY(shown[1].text.contains(QStringLiteral("pmrx003b")));
        QCOMPARE(shown[1].style, 0x10);
        QVERIFY(sink_->calls.empty());
        // This path does not check that the tables were closed, so the test closes them itself
        // before it reads the bytes.
        store::closeAllDatabases();
        store::releaseConnections();
        QCOMPARE(test::fileBytes(file("pmrx003dy.edb")), printBefore);
    }

private:
    std::unique_ptr<test::TestRun<>> run_;
    std::unique_ptr<RecordingSink> sink_;
};

// The class with Q_OBJECT is defined in this .cpp, so its moc file has to be included here, after
// the definition.
TABULON_WINDOW_TEST_MAIN(PrintTest)
#include "PrintTest.moc"
