#include "app/ProgramEntry.h"

int main(int argc, char** argv) {
    return tabulon::app::programEntry(argc, argv);
}
