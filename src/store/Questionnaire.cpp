#include "store/Questionnaire.h"

#include "store/RecordStore.h"

namespace tabulon::store {

void useDatabase(const QString& name) {
    if (!openDatabase(name))
        openDatabase(name);
    selectDatabase(name);
}

} // namespace tabulon::store
