#include "entry/EntryRules.h"

#include "store/Text.h"

namespace tabulon::entry {

bool isSettingsMark(const QString& idField) {
    return store::trimLeadingSpaces(idField).startsWith(QChar(u'设'));
}

bool isNumberComplete(const QString& typed, const QString& pattern) {
    const int length = store::gbkLength(typed);
    return length >= 1 && length <= numberBoxBytes && length == store::gbkLength(pattern);
}

} // namespace tabulon::entry
