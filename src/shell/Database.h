#pragma once
// How every handler reaches a database: open it by name, once more when the first open fails
// (the second result is not looked at), and make it current. When both opens fail there is no
// current database, and every record operation then does nothing.

#include "store/RecordStore.h"

namespace tabulon::shell {

inline void useDatabase(const QString& name) {
    if (!store::openDatabase(name))
        store::openDatabase(name);
    store::selectDatabase(name);
}

} // namespace tabulon::shell
