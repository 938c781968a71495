// A field written by record number for a grid, the current records left alone.

#include "store/DataFiles.h"
#include "store/StoreInternal.h"

namespace tabulon::store {

using namespace internal;

bool writeFieldOf(const QString& name, int record, int position, const QString& text) {
    QString why;
    Connection* found = acquire(name, false, &why);
    if (!found) {
        g_lastError = QStringLiteral("%1 cannot be opened (%2)").arg(name, why);
        return false;
    }
    Connection& c = *found;
    const long long rowid = c.rowidOf(record);
    if (!rowid || position < 1 || position > int(c.fields.size())) {
        g_lastError =
            QStringLiteral("no field %1 in record %2 of %3").arg(position).arg(record).arg(name);
        return false;
    }
    Statement s(c, "UPDATE " + c.table + " SET " + c.quotedFields[size_t(position - 1)] +
                       " = ?1 WHERE " + c.rowid + " = ?2");
    if (!s)
        return false;
    s.bind(1, text);
    s.bind(2, rowid);
    if (s.step() != SQLITE_DONE) {
        g_lastError = c.error();
        return false;
    }
    return true;
}

} // namespace tabulon::store
