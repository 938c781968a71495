// The parallel record scan (RecordScan.h) on the engine's connections and column readers.

#include "store/RecordScan.h"

#include "store/RecordStoreTesting.h"
#include "store/StoreInternal.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace tabulon::store {

using namespace internal;

namespace {

// Below this many records per range another thread costs more than it gains.
constexpr int minRecordsPerRange = 2000;
// How often a range publishes how far it has read and looks whether it is to stop, and how
// often the calling thread reports.
constexpr long long progressEvery = 256;
constexpr auto progressInterval = std::chrono::milliseconds(2);
// Each connection reads its range once, front to back: a small page cache is enough.
constexpr const char* cacheSizeSql = "PRAGMA cache_size = -512";

std::atomic<int> g_forcedThreads{0};

// One record of a range: the columns of the range's statement by field position.
class ScanRecord final : public StatementRecord<ScanRecord> {
public:
    ScanRecord(sqlite3_stmt* stmt, const std::vector<int>& columnOf, const Connection& layout,
               const QString& database, int firstNumber)
        : StatementRecord(layout, stmt, database), columnOf_(columnOf) {
        number = firstNumber - 1;
    }
    int fieldCount() const override { return int(columnOf_.size()); }
    int columnOf(int position) const {
        return position < 1 || position > fieldCount() ? -1 : columnOf_[size_t(position - 1)];
    }

private:
    const std::vector<int>& columnOf_;
};

} // namespace

// One range: its connection, inside its read transaction from the constructor on, and the
// records it covers.
struct RecordScan::Range {
    explicit Range(const QString& path) : connection(path) {}

    Connection connection;
    std::optional<Statement> select; // prepared by run() on the calling thread
    int first = 1;                   // the number of its first record
    long long firstRowid = 1;        // its rowids
    long long lastRowid = 0;

    // Filled by the range's thread.
    alignas(64) std::atomic<long long> read{0};
    long long records = 0;
    QString readError; // empty when the range read to its end
    std::exception_ptr thrown;
};

RecordScan::RecordScan(const QString& name, int threads) : name_(name) {
    open(threads);
}

RecordScan::~RecordScan() = default;

bool RecordScan::fail(const QString& why) {
    open_ = false;
    error_ = why;
    ranges_.clear();
    return false;
}

void RecordScan::open(int threads) {
    const QString path = filePathOf(name_);
    if (!QFileInfo::exists(path)) {
        fail(QStringLiteral("%1 does not exist").arg(path));
        return;
    }
    // The first connection learns the table, its fields and its records inside a read
    // transaction; its lock holds every writer off until the scan ends.
    ranges_.push_back(std::make_unique<Range>(path));
    Connection& first = ranges_.front()->connection;
    int rc = SQLITE_OK;
    const QStringList* layout = isBareName(name_) ? knownLayout(name_) : nullptr;
    const QString why = examine(first, layout, SQLITE_OPEN_READONLY, &rc);
    if (!why.isEmpty()) {
        fail(why + QStringLiteral(": ") + lastError());
        return;
    }
    count_ = first.count;
    bool wal = false;
    {
        Statement s(first, "PRAGMA journal_mode");
        wal = s && s.step() == SQLITE_ROW &&
              textOf(sqlite3_column_text(s.get(), 0), sqlite3_column_bytes(s.get(), 0))
                      .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    }

    if (threads <= 0)
        threads = g_forcedThreads.load();
    if (threads <= 0)
        threads =
            std::clamp(count_ / minRecordsPerRange, 1, std::max(1, QThread::idealThreadCount()));
    // In WAL mode another connection's snapshot could begin after a commit; with gaps in the
    // rowids a range's record numbers are not known before the ranges before it are read.
    if (wal || !first.dense)
        threads = 1;

    // Every further range's read transaction is begun, and its first read made, while the
    // first one's lock is held: all of them see the file as the first one does.
    for (int i = 0; i < threads; ++i) {
        if (i > 0) {
            ranges_.push_back(std::make_unique<Range>(path));
            Connection& c = ranges_.back()->connection;
            if (c.openReading(SQLITE_OPEN_READONLY) != SQLITE_OK) {
                fail(lastError());
                return;
            }
        }
        ranges_.back()->connection.exec(cacheSizeSql);
    }
    // Range i takes count / threads records, one more for the first count % threads ranges;
    // in a file of rowids 1 … n a record's number is its rowid. One range takes every rowid.
    const int each = count_ / threads, extra = count_ % threads;
    int next = 1;
    for (int i = 0; i < threads; ++i) {
        Range& r = *ranges_[size_t(i)];
        r.first = next;
        next += each + (i < extra ? 1 : 0);
        r.firstRowid = threads == 1 ? std::numeric_limits<long long>::min() : r.first;
        r.lastRowid = threads == 1 ? std::numeric_limits<long long>::max() : next - 1;
    }
    open_ = true;
    std::vector<int> all(size_t(first.fields.size()));
    for (size_t p = 0; p < all.size(); ++p)
        all[p] = int(p) + 1;
    readOnly(all);
}

const QStringList& RecordScan::fieldNames() const {
    static const QStringList none;
    return open_ ? ranges_.front()->connection.fields : none;
}

void RecordScan::readOnly(const std::vector<int>& positions) {
    if (!open_)
        return;
    const Connection& layout = ranges_.front()->connection;
    columnOf_.assign(size_t(layout.fields.size()), -1);
    columns_.clear();
    int columns = 0;
    for (int p : positions)
        if (p >= 1 && p <= int(columnOf_.size()) && columnOf_[size_t(p - 1)] < 0) {
            columnOf_[size_t(p - 1)] = columns++;
            columns_ += (columns_.empty() ? "" : ",") + layout.quotedFields[size_t(p - 1)];
        }
    if (columns_.empty())
        columns_ = "NULL";
}

void RecordScan::runRange(Range& range, Part& part, std::size_t index,
                          const std::atomic<std::size_t>& stopFrom) {
    Statement& s = *range.select;
    ScanRecord record(s.get(), columnOf_, ranges_.front()->connection, name_, range.first);
    int rc;
    try {
        while ((rc = s.step()) == SQLITE_ROW) {
            ++record.number;
            part.visit(record);
            if (++range.records % progressEvery == 0) {
                range.read.store(range.records, std::memory_order_relaxed);
                if (stopFrom.load(std::memory_order_relaxed) <= index)
                    return;
            }
        }
    } catch (...) {
        range.thrown = std::current_exception();
        return;
    }
    range.read.store(range.records, std::memory_order_relaxed);
    if (rc != SQLITE_DONE)
        range.readError = range.connection.error();
}

bool RecordScan::run(const Factory& make, std::vector<std::unique_ptr<Part>>& parts,
                     const Progress& progress) {
    parts.clear();
    recordsRead_ = 0;
    if (!open_)
        return false;
    const Connection& layout = ranges_.front()->connection;
    const std::string sql = "SELECT " + columns_ + " FROM " + layout.table + " WHERE " +
                            layout.rowid + " BETWEEN ?1 AND ?2 ORDER BY " + layout.rowid;
    struct Finish { // the statements go back to their connections on the calling thread
        std::vector<std::unique_ptr<Range>>& ranges;
        ~Finish() {
            for (auto& r : ranges)
                r->select.reset();
        }
    } finish{ranges_};
    for (auto& r : ranges_) {
        r->select.emplace(r->connection, sql);
        if (!*r->select) {
            error_ = r->connection.error();
            parts.clear();
            return false;
        }
        r->select->bind(1, r->firstRowid);
        r->select->bind(2, r->lastRowid);
        r->records = 0;
        r->read.store(0);
        r->readError.clear();
        r->thrown = nullptr;
        parts.push_back(make());
    }
    const std::size_t n = ranges_.size();

    // Ranges from stopFrom on stop at their next report. A range that fails stops those after
    // it; those before it read on, so the first failing range in record order is known at the
    // end and its failure is the one reported.
    std::atomic<std::size_t> stopFrom{n};
    auto stopAfter = [&](std::size_t i) {
        std::size_t seen = stopFrom.load();
        while (i + 1 < seen && !stopFrom.compare_exchange_weak(seen, i + 1)) {
        }
    };
    auto failed = [](const Range& r) { return r.thrown || !r.readError.isEmpty(); };

    std::exception_ptr progressThrew;
    if (n == 1) {
        // One range on the calling thread, reporting as it goes.
        struct Reporting final : Part {
            Reporting(Part& p, const Progress& progress) : part(p), report(progress) {}
            void visit(const RecordView& record) override {
                part.visit(record);
                if (report && ++seen % progressEvery == 0)
                    report(seen);
            }
            Part& part;
            const Progress& report;
            long long seen = 0;
        } reporting(*parts.front(), progress);
        runRange(*ranges_.front(), reporting, 0, stopFrom);
    } else {
        std::mutex mutex;
        std::condition_variable finished;
        std::size_t running = n;
        auto work = [&](std::size_t i) {
            runRange(*ranges_[i], *parts[i], i, stopFrom);
            if (failed(*ranges_[i]))
                stopAfter(i);
            std::lock_guard lock(mutex);
            --running;
            finished.notify_all();
        };
        std::vector<std::thread> threads;
        threads.reserve(n);
        try {
            for (std::size_t i = 0; i < n; ++i)
                threads.emplace_back(work, i);
        } catch (...) {
            // No further thread could be started: the ranges left are read here.
            for (std::size_t i = threads.size(); i < n; ++i)
                work(i);
        }
        std::unique_lock lock(mutex);
        long long reported = 0;
        while (!finished.wait_for(lock, progressInterval, [&] { return running == 0; })) {
            if (!progress || progressThrew)
                continue;
            long long now = 0;
            for (const auto& r : ranges_)
                now += r->read.load(std::memory_order_relaxed);
            if (now == reported)
                continue;
            reported = now;
            lock.unlock();
            try {
                progress(now);
            } catch (...) {
                progressThrew = std::current_exception();
                stopFrom.store(0);
            }
            lock.lock();
        }
        lock.unlock();
        for (std::thread& t : threads)
            t.join();
    }

    if (progressThrew) {
        parts.clear();
        std::rethrow_exception(progressThrew);
    }
    for (const auto& r : ranges_) {
        if (r->thrown) {
            parts.clear();
            std::rethrow_exception(r->thrown);
        }
        if (!r->readError.isEmpty()) {
            error_ = r->readError;
            parts.clear();
            return false;
        }
        recordsRead_ += r->records;
    }
    if (progress)
        progress(recordsRead_);
    return true;
}

namespace testing {
void setScanThreads(int n) {
    g_forcedThreads.store(n);
}
} // namespace testing

} // namespace tabulon::store
