/*
 * Hands the process arguments to programEntry and returns its exit code.
 */
#include "shell/ProgramEntry.h"

int main(int argc, char** argv) {
    return tabulon::shell::programEntry(argc, argv);
}
