#include "shell/Printing.h"

#include "shell/Controls.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace tabulon::shell {

namespace {

// The one page of preview and print: A4 landscape (16 columns of counts up to eight digits side
// by side), 15 mm margins.
QPageLayout pageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QSizeF areaOf(const QPageLayout& layout) {
    return layout.paintRect(QPageLayout::Point).size() * (96.0 / 72.0);
}

// A modal preview: the pages with zoom, paging and close; printing is left to the caller.
// Escape closes it, as it closes Qt's own dialogs: closing a preview loses nothing.
class PreviewDialog : public QDialog {
public:
    PreviewDialog(QPrinter& printer, Printout& printout, const QString& title) {
        setObjectName(QStringLiteral("打印预览"));
        setWindowTitle(QStringLiteral("打印预览 - %1").arg(title));
        auto* bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("预览工具栏"));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        view_ = new QPrintPreviewWidget(&printer, this);
        view_->setObjectName(QStringLiteral("预览"));
        view_->setAccessibleName(QStringLiteral("打印预览"));
        connect(view_, &QPrintPreviewWidget::paintRequested, this,
                [&printout](QPrinter* p) { printOn(printout, *p); });

        // Paging by the buttons does not announce a new current page: every action shows it.
        const auto addAction = [&](const char* caption, auto act) {
            QAction* a = bar->addAction(QString::fromUtf8(caption));
            connect(a, &QAction::triggered, this, [this, act] {
                act();
                showPage();
            });
            if (QWidget* w = bar->widgetForAction(a))
                w->setObjectName(QString::fromUtf8(caption));
        };
        addAction("放大", [this] { view_->zoomIn(1.25); });
        addAction("缩小", [this] { view_->zoomOut(1.25); });
        addAction("适合宽度", [this] { view_->fitToWidth(); });
        addAction("整页", [this] { view_->fitInView(); });
        bar->addSeparator();
        addAction("首页", [this] { view_->setCurrentPage(1); });
        addAction("上一页", [this] { view_->setCurrentPage(view_->currentPage() - 1); });
        addAction("下一页", [this] { view_->setCurrentPage(view_->currentPage() + 1); });
        addAction("末页", [this] { view_->setCurrentPage(view_->pageCount()); });
        pageLabel_ = new QLabel(bar);
        pageLabel_->setObjectName(QStringLiteral("页码"));
        pageLabel_->setContentsMargins(8, 0, 8, 0);
        pageLabel_->setAlignment(Qt::AlignCenter);
        // Wide enough for four-digit page numbers, so the toolbar never cuts it.
        pageLabel_->setMinimumWidth(
            pageLabel_->fontMetrics().horizontalAdvance(pageText(8888, 8888)) + 16);
        bar->addWidget(pageLabel_);
        bar->addSeparator();
        addAction("关闭", [this] { accept(); });
        // Scrolling to another page, and the pages once drawn.
        connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] { showPage(); });

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(bar);
        layout->addWidget(view_, 1);

        QSize size(900, 720);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size() * 0.9);
        resize(size);
        view_->fitToWidth();
    }

private:
    static QString pageText(int page, int pages) {
        return QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pages);
    }
    void showPage() {
        pageLabel_->setText(pageText(view_->currentPage(), view_->pageCount()));
        pageLabel_->setAccessibleName(pageLabel_->text());
    }

    QPrintPreviewWidget* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

class SystemPrinter : public PrintSink {
public:
    void preview(Printout& printout, const QString& title) override {
        const std::unique_ptr<QPrinter> printer = makePrinter(title);
        PreviewDialog dialog(*printer, printout, title);
        runModal(dialog);
    }

    // To the default printer without a dialog; where there is none, the standard print
    // dialog (which offers a PDF file) decides, and its Cancel prints nothing.
    bool print(Printout& printout, const QString& title) override {
        const std::unique_ptr<QPrinter> printer = makePrinter(title);
        if (QPrinterInfo::defaultPrinter().isNull()) {
            QPrintDialog dialog(printer.get());
            dialog.setWindowModality(Qt::ApplicationModal);
            if (dialog.exec() != QDialog::Accepted)
                return false;
        }
        return printOn(printout, *printer);
    }
};

PrintSink* installed = nullptr;

} // namespace

PrintSink& printSink() {
    static SystemPrinter system;
    return installed ? *installed : system;
}

void setPrintSink(PrintSink* replacement) {
    installed = replacement;
}

QSizeF printArea() {
    return areaOf(pageLayout());
}

std::unique_ptr<QPrinter> makePrinter(const QString& title) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(title);
    printer->setPageLayout(pageLayout());
    return printer;
}

bool printOn(Printout& printout, QPrinter& printer) {
    // The page the print dialog may have changed.
    const int pages = printout.layOut(areaOf(printer.pageLayout()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.scale(printer.logicalDpiX() / 96.0, printer.logicalDpiY() / 96.0);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage())
            break;
        painter.save();
        printout.paintPage(painter, page);
        painter.restore();
    }
    painter.end();
    return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

int TextPrintout::layOut(const QSizeF& area) {
    // Setting the page size lays the whole document out again: a print after its preview keeps
    // the preview's layout.
    if (document_.pageSize() != area)
        document_.setPageSize(area);
    pageHeight_ = area.height();
    return document_.pageCount();
}

void TextPrintout::paintPage(QPainter& painter, int page) {
    const QRectF view(0, page * pageHeight_, document_.pageSize().width(), pageHeight_);
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black); // whatever the screen's text colour
    document_.documentLayout()->draw(&painter, context);
}

} // namespace tabulon::shell
