#include "shell/Printing.h"

#include <QTextDocument>

namespace tabulon::shell {

namespace {

class SystemPrinter : public PrintSink {
public:
    void preview(QTextDocument&, const QString&) override {}
    bool print(QTextDocument&, const QString&) override { return false; }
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

} // namespace tabulon::shell
