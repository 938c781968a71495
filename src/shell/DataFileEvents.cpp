/*
 * Builds the one announcer at the first call and keeps it for later callers.
 */
#include "shell/DataFileEvents.h"

namespace tabulon::shell {

DataFileEvents& dataFileEvents() {
    static DataFileEvents events;
    return events;
}

} // namespace tabulon::shell
