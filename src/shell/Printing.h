#pragma once
// Printing behind one seam: a rendered document is previewed or printed. Tests install a
// recording sink; by default preview is a modal dialog and print goes to the default printer
// (the standard print dialog when there is none).

#include <QString>

class QTextDocument;

namespace tabulon::shell {

class PrintSink {
public:
    virtual ~PrintSink() = default;
    // Shows the document in a modal preview until the operator closes it.
    virtual void preview(QTextDocument& document, const QString& title) = 0;
    // Prints the document once; false when printing did not start or was cancelled.
    virtual bool print(QTextDocument& document, const QString& title) = 0;
};

// The seam in use.
PrintSink& printSink();
// Installs another sink (not owned); nullptr restores the default.
void setPrintSink(PrintSink* replacement);

} // namespace tabulon::shell
