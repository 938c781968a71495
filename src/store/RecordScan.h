#pragma once
// Counting over a record file on several threads at once.
//
// A RecordScan splits the file's records into contiguous ranges in record order and reads each
// range on its own thread through its own read-only connection. All connections read one
// snapshot: the constructor begins every connection's read transaction and takes its lock
// before any record is counted, and holds them until the scan is destroyed, so no writer can
// commit in between (a file in WAL mode is read as one range, which gives the same guarantee).
// The file is never written.
//
// Each range fills its own counter, made by a factory; the counters are then merged in range
// order, so the result does not depend on the number of threads or on their scheduling. A
// counter sees the records of its range in record order, on that range's thread: it must not
// touch the store's current database, the window or anything shared with another range.
//
// A failure stops the scan as the one-thread reading would: the ranges after the failing one
// stop, those before it run to their end, and the failure of the first failing range in record
// order is reported (a read error as false and error(), an exception thrown by a counter, such
// as FieldTypeError, rethrown on the calling thread). The counters are discarded then.

#include "store/RecordStore.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace tabulon::store {

// One record under a scan: its fields' stored bytes by position, without copying. Valid only
// inside the counter's add().
class ScanRecord {
public:
    int fieldCount() const { return int(columnOf_->size()); }
    // The stored UTF-8 bytes of field `position` (1 … fieldCount()); empty for NULL, for a
    // position outside the fields and for a field the scan does not read. A value that is not a
    // text throws FieldTypeError naming the database and the field.
    std::string_view text(int position) const {
        if (position < 1 || position > fieldCount())
            return {};
        const int column = (*columnOf_)[std::size_t(position - 1)];
        if (column < 0)
            return {};
        const int type = sqlite3_column_type(stmt_, column);
        if (type == SQLITE_NULL)
            return {};
        if (type == SQLITE_BLOB)
            notText(position);
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return {p, std::size_t(sqlite3_column_bytes(stmt_, column))};
    }

private:
    friend class RecordScan;
    ScanRecord(sqlite3_stmt* stmt, const std::vector<int>* columnOf, const QStringList* fields,
               const QString* database)
        : stmt_(stmt), columnOf_(columnOf), fields_(fields), database_(database) {}
    [[noreturn]] void notText(int position) const;

    sqlite3_stmt* stmt_;
    const std::vector<int>* columnOf_; // statement column of each field, -1 when not read
    const QStringList* fields_;
    const QString* database_;
};

// The counter of one range.
class ScanPart {
public:
    virtual ~ScanPart() = default;
    virtual void add(const ScanRecord& record) = 0;
};

class RecordScan {
public:
    // Opens the file of the database `name` (store::filePathOf) for `threads` ranges; 0 chooses
    // from QThread::idealThreadCount() and the file's size (small files stay on one thread).
    explicit RecordScan(const QString& name, int threads = 0);
    ~RecordScan();
    RecordScan(const RecordScan&) = delete;
    RecordScan& operator=(const RecordScan&) = delete;

    // False when the file cannot be read (missing, damaged, locked, no single table); error()
    // says why and run() reads nothing.
    bool isOpen() const { return open_; }
    QString error() const { return error_; }
    const QStringList& fieldNames() const { return fields_; }
    int fieldPosition(const QString& field) const; // 1-based; 0 when the file has no such field
    int rangeCount() const { return int(ranges_.size()); }

    // Reads only these field positions; the others read as empty. By default every field.
    void readOnly(const std::vector<int>& positions);

    // Called on the calling thread, now and then and once at the end, with the number of
    // records read so far.
    using Progress = std::function<void(long long recordsRead)>;
    using Factory = std::function<std::unique_ptr<ScanPart>()>;

    // Reads every range into its own part, made by `make` on the calling thread; parts[i] is
    // range i's. True when every record was read; on a read error false, and parts is empty.
    // May run more than once: each run reads the same snapshot.
    bool run(const Factory& make, std::vector<std::unique_ptr<ScanPart>>& parts,
             const Progress& progress = {});
    long long recordsRead() const { return recordsRead_; } // by the last run

private:
    struct Range;
    void open(int threads);
    bool runRange(Range& range, ScanPart& part, std::size_t index,
                  const std::atomic<std::size_t>& stopFrom);
    void fail(const QString& why);

    QString name_;
    QString path_;
    bool open_ = false;
    QString error_;
    QString table_; // quoted
    QString rowid_; // the name under which the rowid is read
    QStringList fields_;
    std::vector<int> columnOf_;
    QString columns_; // the select list
    std::vector<std::unique_ptr<Range>> ranges_;
    long long recordsRead_ = 0;
};

// Scans into one counter. Counter has add(const ScanRecord&) and merge(const Counter&); each
// range gets a copy of `prototype` (empty counts, its settings), and the ranges' counters are
// merged into `total` in range order. `total` is left as it was when false is returned or an
// exception is thrown.
template <typename Counter>
bool scanInto(RecordScan& scan, const Counter& prototype, Counter& total,
              const RecordScan::Progress& progress = {}) {
    struct Part final : ScanPart {
        explicit Part(const Counter& c) : counter(c) {}
        void add(const ScanRecord& record) override { counter.add(record); }
        Counter counter;
    };
    std::vector<std::unique_ptr<ScanPart>> parts;
    if (!scan.run([&] { return std::make_unique<Part>(prototype); }, parts, progress))
        return false;
    Counter merged = prototype;
    for (const auto& part : parts)
        merged.merge(static_cast<const Part&>(*part).counter);
    total = std::move(merged);
    return true;
}

namespace testing {
// Makes every RecordScan that chooses its own thread count use n ranges (0: choose again).
void setScanThreads(int n);
} // namespace testing

} // namespace tabulon::store
