#pragma once
// Printing behind one seam: a rendered printout is previewed or printed. Tests install a
// recording sink; by default preview is a modal dialog and print goes to the default printer
// (the standard print dialog, which offers a PDF file, when there is none).
//
// Every page is A4 landscape with 15 mm margins. A printout paints in 96-dpi pixels, so a 12 px
// face prints at 9 pt, with its origin at the top left corner of the page's printable area.

#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

namespace tabulon::shell {

// What the seam previews and prints: pages painted one at a time.
class Printout {
public:
    virtual ~Printout() = default;
    // Lays the printout out on pages whose printable area is `area` (96-dpi pixels); gives the
    // number of pages.
    virtual int layOut(const QSizeF& area) = 0;
    // Paints page `page` (from 0) of the last layout.
    virtual void paintPage(QPainter& painter, int page) = 0;
};

// A text document as a printout: laid out in pages of the area, as the document paginates.
class TextPrintout : public Printout {
public:
    explicit TextPrintout(QTextDocument& document) : document_(document) {}
    int layOut(const QSizeF& area) override;
    void paintPage(QPainter& painter, int page) override;
    QTextDocument& document() const { return document_; }

private:
    QTextDocument& document_;
    double pageHeight_ = 0;
};

class PrintSink {
public:
    virtual ~PrintSink() = default;
    // Shows the printout in a modal preview until the operator closes it.
    virtual void preview(Printout& printout, const QString& title) = 0;
    // Prints the printout once; false when printing did not start or was cancelled.
    virtual bool print(Printout& printout, const QString& title) = 0;
};

// The seam in use.
PrintSink& printSink();
// Installs another sink (not owned); nullptr restores the default.
void setPrintSink(PrintSink* replacement);

// The printable area of every page, in 96-dpi pixels.
QSizeF printArea();
// A printer set up for those pages, the job named `title`.
std::unique_ptr<QPrinter> makePrinter(const QString& title);
// Lays the printout out for the printer's page and paints every page on it, in order; false
// when the printer could not be started or failed.
bool printOn(Printout& printout, QPrinter& printer);

} // namespace tabulon::shell
