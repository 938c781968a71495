// The default print sink: the modal preview with zoom, paging and close and no print button of
// its own; without a default printer the standard print dialog decides, and its Cancel prints
// nothing and shows nothing. Printing on a printer: every page once, in order, on A4 landscape
// in 96-dpi pixels; a text document's pages as the document paginates.

#include "shell/Printing.h"
#include "PdfText.h"
#include "TestFolder.h"
#include "WindowTestMain.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

using namespace tabulon;

namespace {

// Drives the print sink and the printouts in two ways. The dialogs run modally, so their tests
// queue a zero-delay timer first; its callback works the dialog from inside the nested event loop,
// notes what it finds in local variables and closes it, and the checks follow once the call
// returns. The printing tests write a PDF file and read its page texts back, with a printout that
// records what the printer asks of it, or with numbered lines that show text lost, repeated or out
// of order.
QString lines(int count) {
    QStringList text;
    for (int i = 1; i <= count; ++i)
        text << QStringLiteral("第 %1 行").arg(i);
    return text.join(QLatin1Char('\n'));
}

// Pages that say which they are, and what the printer asked of them.
class NumberedPages : public shell::Printout {
public:
    explicit NumberedPages(int pages) : pages_(pages) {}
    int layOut(const QSizeF& area) override {
        areas.push_back(area);
        return pages_;
    }
    void paintPage(QPainter& painter, int page) override {
        painted << page;
        // The painter's scale relative to 96 dpi, which is 1 when one unit is 1/96 inch. On a
        // 1200-dpi device the transform has to be 12.5, and 12.5 * 96 / 1200 = 1.
        scales << painter.transform().m11() * 96.0 / painter.device()->logicalDpiX();
        // Pages are counted from 0 but labelled from 1, so page 0 prints "1".
        painter.drawText(QPointF(10, 20), QString::number(page + 1));
    }
    std::vector<QSizeF> areas;
    QList<int> painted;
    QList<double> scales;

private:
    int pages_;
};

// Prints the printout to a PDF file in `folder` and gives the file's texts, page by page.
std::vector<QStringList> printedToPdf(shell::Printout& printout, const test::TestFolder& folder,
                                      bool* ok) {
    const QString path = folder.file(QStringLiteral("printed.pdf"));
    std::unique_ptr<QPrinter> printer = shell::makePrinter(QStringLiteral("测试"));
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    *ok = shell::printOn(printout, *printer);
    printer.reset(); // the file is complete once the printer is gone
    return test::pdfPageTexts(test::fileBytes(path));
}

// Hidden top-level widgets can still be in the list, so visibility is what counts, not the length
// of the list.
bool anyWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void previewPagesZoomsAndCloses() {
        QTextDocument document;
        document.setPlainText(lines(150));
        shell::TextPrintout printout(document);

        // Kept outside the callback because the checks run after the dialog has closed. The
        // starting values fail the checks, so a callback that gave up early does not pass
        // unnoticed.
        struct Seen {
            bool modal = false;
            QString title;
            QStringList buttons;
            int pages = 0;
            QStringList labels;
            bool zoomedIn = false;
        } seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* view = dialog ? dialog->findChild<QPrintPreviewWidget*>() : nullptr;
            auto* label = dialog ? dialog->findChild<QLabel*>(QStringLiteral("页码")) : nullptr;
            if (!view || !label) {
                // Without this the modal loop would go on and preview would not return, so the
                // test would hang instead of failing.
                if (dialog)
                    dialog->reject();
                return;
            }
            seen.modal = dialog->isModal();
            seen.title = dialog->windowTitle();
            // findChildren gives hidden buttons too; only those the user can see belong in the
            // list.
            for (const QToolButton* b : dialog->findChildren<QToolButton*>())
                if (b->isVisible())
                    seen.buttons << b->text();
            seen.pages = view->pageCount();
            // The label is noted after every click, also after 放大 and 关闭, which must leave the
            // page where it is. With the entry made before the first click that gives seven
            // labels. A missing button still adds one, so the later entries keep their places.
            const auto click = [&](const char* caption) {
                if (auto* b = dialog->findChild<QToolButton*>(QString::fromUtf8(caption)))
                    QTest::mouseClick(b, Qt::LeftButton);
                seen.labels << label->text();
            };
            seen.labels << label->text();
            click("下一页");
            click("末页");
            click("上一页");
            click("首页");
            const qreal zoom = view->zoomFactor();
            click("放大");
            seen.zoomedIn = view->zoomFactor() > zoom;
            click("关闭");
        });
        shell::printSink().preview(printout, QStringLiteral("测试"));

        QVERIFY(seen.modal);
        QCOMPARE(seen.title, QStringLiteral("打印预览 - 测试"));
        QCOMPARE(seen.buttons, (QStringList{"放大", "缩小", "适合宽度", "整页", "首页", "上一页",
                                            "下一页", "末页", "关闭"}));
        // The pages are the document's, laid out for the printer's page.
        QVERIFY(seen.pages >= 3);
        // Asked only after the preview: a text document's page count depends on the page size set
        // on it, and without one it is a single page.
        QCOMPARE(seen.pages, document.pageCount());
        const QString n = QString::number(seen.pages);
        // With five pages the labels run 1, 2, 5, 4, 1, 1, 1.
        QCOMPARE(seen.labels,
                 (QStringList{"第 1 页 / 共 " + n + " 页", "第 2 页 / 共 " + n + " 页",
                              "第 " + n + " 页 / 共 " + n + " 页",
                              "第 " + QString::number(seen.pages - 1) + " 页 / 共 " + n + " 页",
                              "第 1 页 / 共 " + n + " 页", "第 1 页 / 共 " + n + " 页",
                              "第 1 页 / 共 " + n + " 页"}));
        QVERIFY(seen.zoomedIn);
        QVERIFY(!anyWindowShown());
    }

    void printWithoutDefaultPrinterAsksAndCancelPrintsNothing() {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("A default printer exists; this test never prints on it.");
        QTextDocument document;
        document.setPlainText(lines(3));
        shell::TextPrintout printout(document);

        bool asked = false;
        bool offersPdf = false;
        QTimer::singleShot(0, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<QPrintDialog*>(shown);
            // Some other modal window has to be closed as well, or print would not return; asked
            // then stays false and the test fails.
            if (!dialog) {
                if (shown)
                    shown->close();
                return;
            }
            asked = true;
            // The box that lists the printers is not known by name here, so every item of every
            // combo box is searched and one hit is enough.
            for (const QComboBox* box : dialog->findChildren<QComboBox*>())
                for (int i = 0; i < box->count(); ++i)
                    offersPdf = offersPdf || box->itemText(i).contains(QStringLiteral("PDF"));
            dialog->reject();
        });
        // The call blocks until the callback rejects the dialog; false is how the sink reports
        // that nothing was printed.
        QVERIFY(!shell::printSink().print(printout, QStringLiteral("测试")));
        QVERIFY(asked);
        QVERIFY(offersPdf);
        QVERIFY(!anyWindowShown());
    }

    void printOnPaintsEveryPageOnceInOrder() {
        test::TestFolder folder;
        NumberedPages printout(3);
        bool ok = false;
        const std::vector<QStringList> pdf = printedToPdf(printout, folder, &ok);
        QVERIFY(ok);
        // Laid out once for A4 landscape less 15 mm margins, in 96-dpi pixels.
        QCOMPARE(printout.areas.size(), size_t(1));
        QCOMPARE(printout.areas[0], shell::printArea());
        // A4 landscape is 297 by 210 mm, and 15 mm off each side leaves 267 by 180. The width is
        // thus about 1009 pixels, and 1009 * 25.4 / 96 rounds back to 267; qRound takes up the
        // fraction of a pixel.
        QCOMPARE(qRound(shell::printArea().width() * 25.4 / 96), 267);
        QCOMPARE(qRound(shell::printArea().height() * 25.4 / 96), 180);
        QCOMPARE(printout.painted, (QList<int>{0, 1, 2}));
        for (double scale : printout.scales)
            QCOMPARE(scale, 1.0);
        // Compared as a whole, so a missing, repeated or extra page fails as well as a wrong
        // order.
        QCOMPARE(pdf, (std::vector<QStringList>{{"1"}, {"2"}, {"3"}}));
    }

    void textDocumentPrintsPageByPage() {
        test::TestFolder folder;
        QTextDocument document;
        document.setPlainText(lines(150));
        shell::TextPrintout printout(document);
        bool ok = false;
        const std::vector<QStringList> pdf = printedToPdf(printout, folder, &ok);
        QVERIFY(ok);
        // More than one page break is needed to show that the text goes on correctly from page to
        // page.
        QVERIFY(pdf.size() >= 3);
        QCOMPARE(int(pdf.size()), document.pageCount());
        // Every line once, in order, each page going on where the last one ended.
        QStringList printed;
        // Joining the pages drops the page breaks, so a line lost or printed twice at a break
        // makes the list differ from the source.
        for (const QStringList& page : pdf)
            printed += page;
        QCOMPARE(printed, lines(150).split(QLatin1Char('\n')));
    }
};

TABULON_WINDOW_TEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
