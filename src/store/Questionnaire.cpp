#include "store/Questionnaire.h"

#include "store/RecordStore.h"

namespace tabulon::store {

void openOnceMore(const QString& name) {
    if (!openDatabase(name))
        openDatabase(name);
}

void useDatabase(const QString& name) {
    openOnceMore(name);
    selectDatabase(name);
}

void openOrCreate(const QString& name) {
    if (!openDatabase(name))
        createDatabase(name);
    selectDatabase(name);
}

} // namespace tabulon::store
