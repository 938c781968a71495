// A field written by record number for a grid, the current records left alone.

#include "store/DataFiles.h"
#include "store/StoreInternal.h"

namespace tabulon::store {

using namespace internal;

bool writeFieldOf(const QString& name, int record, int position, const QString& text) {
    QString why;
    Connection* found = acquire(name, false, &why);
    if (!found)
        return failWith(QStringLiteral("%1 cannot be opened (%2)").arg(name, why));
    Connection& c = *found;
    const long long rowid = c.rowidOf(record);
    // A rowid of 0 means there is no such record. The position has to be checked before it indexes
    // quotedFields, where position 1 is element 0.
    if (!rowid || position < 1 || position > int(c.fields.size()))
        return failWith(
            QStringLiteral("no field %1 in record %2 of %3").arg(position).arg(record).arg(name));
    Statement s(c, "UPDATE " + c.table + " SET " + c.quotedFields[size_t(position - 1)] +
                       " = ?1 WHERE " + c.rowid + " = ?2");
    if (!s)
        return failWith(c.error());
    s.bind(1, text);
    s.bind(2, rowid);
    // No BEGIN is issued, so SQLite commits the single UPDATE by itself when the step is done; if
    // the shared connection already has a transaction open, the write becomes part of that one.
    return s.step() == SQLITE_DONE || failWith(c.error());
}

} // namespace tabulon::store
