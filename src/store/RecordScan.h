#pragma once
// Counting over a record file on several threads at once.
//
// A RecordScan splits the file's records into contiguous ranges in record order and reads each
// range on its own thread through its own read-only connection. All connections read one
// snapshot: the constructor begins every connection's read transaction and takes its lock
// before any record is counted, and holds them until the scan is destroyed, so no writer can
// commit in between. A file in WAL mode, or one whose rowids are not 1 … n, is read as one
// range. The file is never written.
//
// Each range fills its own counter; the counters are then merged in range order, so the result
// does not depend on the number of threads or on their scheduling. A counter is a copyable
// class with
//     void visit(const store::RecordView& record);
//     void merge(const Counter& other);
// It sees the records of its range in record order, on that range's thread: it must not touch
// the store's databases (readField and the like), the window or anything shared with another
// range.
//
// A failure stops the scan as the one-thread reading would: the ranges after the failing one
// stop, those before it run to their end, and the failure of the first failing range in record
// order is reported (a read error as false and error(), an exception thrown by a counter, such
// as FieldTypeError, rethrown on the calling thread). The counters are discarded then.

#include "store/RecordStore.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tabulon::store {

class RecordScan {
public:
    // Opens the file of the database `name` (filePathOf), checked as openDatabase checks it, for
    // `threads` ranges; 0 chooses from QThread::idealThreadCount() and the record count (a small
    // file stays on one thread).
    explicit RecordScan(const QString& name, int threads = 0);
    ~RecordScan();
    RecordScan(const RecordScan&) = delete;
    RecordScan& operator=(const RecordScan&) = delete;

    // False when the file cannot be read (missing, damaged, locked, foreign); error() says why
    // and run() reads nothing.
    bool isOpen() const { return open_; }
    QString error() const { return error_; }
    const QStringList& fieldNames() const;
    int recordCount() const { return count_; }
    int rangeCount() const { return int(ranges_.size()); }

    // Reads only these field positions (1-based); the others read as empty. By default all.
    void readOnly(const std::vector<int>& positions);

    // Called on the calling thread, now and then and once at the end, with the number of
    // records read so far, in ascending order.
    using Progress = std::function<void(long long recordsRead)>;

    // The counter of one range, as run() sees it.
    class Part {
    public:
        virtual ~Part() = default;
        virtual void visit(const RecordView& record) = 0;
    };
    using Factory = std::function<std::unique_ptr<Part>()>;

    // Reads every range into its own part, made by `make` on the calling thread; parts[i] is
    // range i's. True when every record was read; on a read error false, and parts is empty.
    // May run more than once: each run reads the same snapshot.
    bool run(const Factory& make, std::vector<std::unique_ptr<Part>>& parts,
             const Progress& progress = {});
    long long recordsRead() const { return recordsRead_; } // by the last run

private:
    struct Range;
    void open(int threads);
    bool fail(const QString& why);
    void runRange(Range& range, Part& part, std::size_t index,
                  const std::atomic<std::size_t>& stopFrom);

    QString name_;
    bool open_ = false;
    QString error_;
    int count_ = 0;
    std::vector<int> columnOf_; // statement column of each field position - 1, -1 when not read
    std::string columns_;       // the select list
    std::vector<std::unique_ptr<Range>> ranges_;
    long long recordsRead_ = 0;
};

// Scans into one counter: each range gets a copy of `prototype` (its settings, no counts yet),
// and the ranges' counters are merged into a copy of `prototype`, in range order, which then
// replaces `total`. `total` is left as it was when false is returned or an exception is thrown.
template <typename Counter>
bool scanInto(RecordScan& scan, const Counter& prototype, Counter& total,
              const RecordScan::Progress& progress = {}) {
    struct Part final : RecordScan::Part {
        explicit Part(const Counter& c) : counter(c) {}
        void visit(const RecordView& record) override { counter.visit(record); }
        Counter counter;
    };
    std::vector<std::unique_ptr<RecordScan::Part>> parts;
    if (!scan.run([&] { return std::make_unique<Part>(prototype); }, parts, progress))
        return false;
    Counter merged = prototype;
    for (const auto& part : parts)
        merged.merge(static_cast<const Part&>(*part).counter);
    total = std::move(merged);
    return true;
}

} // namespace tabulon::store
