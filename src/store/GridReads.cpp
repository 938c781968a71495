// Reads by name for the grids: any database, open or not, without touching the current record.

#include "store/StoreInternal.h"

namespace tabulon::store {

using namespace internal;

// Zero stands for an empty database as well as for one that cannot be opened. The reads here pass
// false for mayCreate, so asking about a missing file does not create it.
int rowCountOf(const QString& name) {
    Connection* c = acquire(name, false, nullptr);
    return c ? c->recordCount() : 0;
}

QStringList fieldNamesOf(const QString& name) {
    Connection* c = acquire(name, false, nullptr);
    return c ? c->fields : QStringList();
}

std::vector<Record> readRowsOf(const QString& name, int firstRecord, int count) {
    std::vector<Record> rows;
    Connection* c = acquire(name, false, nullptr);
    if (!c || count <= 0)
        return rows;
    const int total = c->recordCount();
    // The start is raised to 1 before the end is worked out, and the end is cut at the last
    // record: of 10 records, first 8 and count 5 gives 8 to 10.
    firstRecord = std::max(firstRecord, 1);
    const int last = std::min(total, firstRecord + count - 1);
    if (last < firstRecord)
        return rows;
    const long long from = c->rowidOf(firstRecord);
    // A dense table's rowids are its record numbers, so the last record number serves as the upper
    // rowid. With gaps that would cut rows off, so the scan starts at the first record's rowid and
    // counts rows instead.
    Statement s(*c, c->dense
                        ? "SELECT * FROM " + c->table + " WHERE " + c->rowid + " BETWEEN ?1 AND ?2"
                        : "SELECT * FROM " + c->table + " WHERE " + c->rowid + " >= ?1 ORDER BY " +
                              c->rowid + " LIMIT ?3");
    if (!s)
        return rows;
    s.bind(1, from);
    s.bind(2, last);
    s.bind(3, last - firstRecord + 1);
    rows.reserve(size_t(last - firstRecord + 1));
    const int fields = int(c->fields.size());
    while (s.step() == SQLITE_ROW) {
        Record r;
        r.reserve(size_t(fields));
        for (int i = 0; i < fields; ++i)
            r.push_back(readColumn(s.get(), i, name, c->fields[i]));
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace tabulon::store
