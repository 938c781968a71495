// Appends questionnaires one by one to the data file in the given folder and prints the number
// of each append once it has returned, until killed.
#include "store/RecordStore.h"

#include <cstdio>
#include <cstdlib>

using namespace tabulon::store;

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    setWorkingFolder(QString::fromLocal8Bit(argv[1]));
    for (long number = std::atol(argv[2]);; ++number) {
        if (!openDatabase("pmrx003"))
            openDatabase("pmrx003");
        selectDatabase("pmrx003");
        QStringList values{QString::number(number)};
        for (int q = 1; q <= 60; ++q)
            values << QString::number((number + q) % 9 + 1) + (q % 3 ? "U" : "");
        if (!appendRecord(values)) {
            std::fprintf(stderr, "append failed: %s\n", qPrintable(lastError()));
            return 1;
        }
        std::printf("%ld\n", number);
        std::fflush(stdout);
    }
}
