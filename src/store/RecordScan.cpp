#include "store/RecordScan.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace tabulon::store {

namespace {

// Below this many records per range another thread costs more than it gains.
constexpr long long minRecordsPerRange = 20000;
// How often a range publishes how far it has read, and the calling thread reports it.
constexpr long long progressEvery = 256;
constexpr auto progressInterval = std::chrono::milliseconds(2);
// Each connection reads its range once, front to back: a small page cache is enough.
constexpr const char* cacheSizeSql = "PRAGMA cache_size = -512";
constexpr int busyTimeoutMs = 1000;

std::atomic<int> g_forcedThreads{0};

QString quoted(const QString& identifier) {
    QString out = identifier;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString textOf(sqlite3_stmt* s, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                             sqlite3_column_bytes(s, column));
}

// A statement finalised on destruction.
struct Statement {
    Statement(sqlite3* db, const QString& sql) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* stmt = nullptr;
};

} // namespace

void ScanRecord::notText(int position) const {
    throw FieldTypeError(*database_, fields_->at(position - 1));
}

// One range: its connection, inside its read transaction from the constructor on, and the
// rowids it covers.
struct RecordScan::Range {
    ~Range() {
        sqlite3_finalize(stmt);
        if (db) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
        }
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    long long first = 1; // rowids first … last
    long long last = 0;

    // Filled by the range's thread.
    alignas(64) std::atomic<long long> read{0};
    long long records = 0;
    bool readFailed = false;
    std::string readError;
    std::exception_ptr thrown;
};

void RecordScan::fail(const QString& why) {
    open_ = false;
    error_ = why;
    ranges_.clear();
}

RecordScan::RecordScan(const QString& name, int threads) : name_(name), path_(filePathOf(name)) {
    open(threads);
}

void RecordScan::open(int threads) {
    // The first connection learns the table, its fields and its rowids inside a read
    // transaction; its lock holds every writer off until the scan ends.
    auto openOne = [&]() -> Range* {
        auto range = std::make_unique<Range>();
        const int rc = sqlite3_open_v2(QFile::encodeName(path_).constData(), &range->db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            error_ = range->db ? QString::fromUtf8(sqlite3_errmsg(range->db))
                               : QStringLiteral("out of memory");
            return nullptr;
        }
        sqlite3_extended_result_codes(range->db, 1);
        sqlite3_busy_timeout(range->db, busyTimeoutMs);
        sqlite3_exec(range->db, cacheSizeSql, nullptr, nullptr, nullptr);
        if (sqlite3_exec(range->db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(range->db));
            return nullptr;
        }
        ranges_.push_back(std::move(range));
        return ranges_.back().get();
    };
    if (!QFile::exists(path_))
        return fail(QStringLiteral("%1 does not exist").arg(path_));
    Range* first = openOne();
    if (!first)
        return fail(error_);
    sqlite3* db = first->db;
    auto readError = [&] { return QString::fromUtf8(sqlite3_errmsg(db)); };

    QStringList tables;
    {
        Statement s(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                       "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        int rc = s.stmt ? sqlite3_step(s.stmt) : SQLITE_ERROR;
        for (; rc == SQLITE_ROW; rc = sqlite3_step(s.stmt))
            tables << textOf(s.stmt, 0);
        if (rc != SQLITE_DONE)
            return fail(readError());
    }
    QString table;
    for (const QString& t : tables)
        if (t.compare(QLatin1String("records"), Qt::CaseInsensitive) == 0)
            table = t;
    if (table.isEmpty() && tables.size() == 1)
        table = tables.front();
    if (table.isEmpty())
        return fail(QStringLiteral("%1 holds no single table of records").arg(path_));
    table_ = quoted(table);
    {
        Statement s(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        const QByteArray utf8 = table.toUtf8();
        if (s.stmt)
            sqlite3_bind_text(s.stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        while (s.stmt && sqlite3_step(s.stmt) == SQLITE_ROW)
            fields_ << textOf(s.stmt, 0);
    }
    for (const char* alias : {"rowid", "_rowid_", "oid"})
        if (fieldPosition(QString::fromLatin1(alias)) == 0) {
            rowid_ = QString::fromLatin1(alias);
            break;
        }
    if (fields_.isEmpty() || rowid_.isEmpty())
        return fail(QStringLiteral("%1 does not hold the expected fields").arg(path_));

    long long lo = 1, hi = 0;
    {
        Statement s(db, QStringLiteral("SELECT min(%1), max(%1) FROM %2").arg(rowid_, table_));
        if (!s.stmt || sqlite3_step(s.stmt) != SQLITE_ROW)
            return fail(readError());
        if (sqlite3_column_type(s.stmt, 0) != SQLITE_NULL) {
            lo = sqlite3_column_int64(s.stmt, 0);
            hi = sqlite3_column_int64(s.stmt, 1);
        }
    }
    bool wal = false;
    {
        Statement s(db, QStringLiteral("PRAGMA journal_mode"));
        wal = s.stmt && sqlite3_step(s.stmt) == SQLITE_ROW &&
              textOf(s.stmt, 0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    }

    // Rowids are nearly always 1 … n, so equal rowid spans are equal record counts.
    using Span = unsigned long long;
    const Span span = hi >= lo ? Span(hi) - Span(lo) + 1 : 0;
    if (threads <= 0)
        threads = g_forcedThreads.load();
    if (threads <= 0) {
        const Span byRecords = std::max<Span>(1, span / minRecordsPerRange);
        threads = int(std::min<Span>(Span(std::max(1, QThread::idealThreadCount())), byRecords));
    }
    if (wal)
        threads = 1; // another connection's snapshot could begin after a commit

    // Every further range's read transaction is begun, and its first read made, while the
    // first one's lock is held: all of them see the file as the first one does.
    for (int i = 1; i < threads; ++i) {
        Range* r = openOne();
        if (!r)
            return fail(error_);
        if (sqlite3_exec(r->db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            return fail(QString::fromUtf8(sqlite3_errmsg(r->db)));
    }
    // Range i takes span / threads rowids, one more for the first span % threads ranges.
    const Span each = span / Span(threads), extra = span % Span(threads);
    Span offset = 0;
    for (int i = 0; i < threads && span > 0; ++i) {
        Range& r = *ranges_[std::size_t(i)];
        const Span size = each + (Span(i) < extra ? 1 : 0);
        r.first = (long long)(Span(lo) + offset);
        r.last = (long long)(Span(lo) + offset + size - 1);
        offset += size;
    }
    std::vector<int> all;
    for (int p = 1; p <= fields_.size(); ++p)
        all.push_back(p);
    open_ = true;
    readOnly(all);
}

RecordScan::~RecordScan() = default;

int RecordScan::fieldPosition(const QString& field) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

void RecordScan::readOnly(const std::vector<int>& positions) {
    columnOf_.assign(std::size_t(fields_.size()), -1);
    QStringList columns;
    for (int p : positions)
        if (p >= 1 && p <= fields_.size() && columnOf_[std::size_t(p - 1)] < 0) {
            columnOf_[std::size_t(p - 1)] = int(columns.size());
            columns << quoted(fields_[p - 1]);
        }
    columns_ = columns.isEmpty() ? QStringLiteral("NULL") : columns.join(QLatin1Char(','));
}

bool RecordScan::runRange(Range& range, ScanPart& part, std::size_t index,
                          const std::atomic<std::size_t>& stopFrom) {
    sqlite3_stmt* s = range.stmt;
    range.records = 0;
    range.read.store(0, std::memory_order_relaxed);
    range.readFailed = false;
    range.readError.clear();
    range.thrown = nullptr;
    if (range.first > range.last)
        return true;
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, range.first);
    sqlite3_bind_int64(s, 2, range.last);
    const ScanRecord record(s, &columnOf_, &fields_, &name_);
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() { sqlite3_reset(s); }
    } reset{s};
    int rc;
    try {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            part.add(record);
            if (++range.records % progressEvery == 0) {
                range.read.store(range.records, std::memory_order_relaxed);
                if (stopFrom.load(std::memory_order_relaxed) <= index)
                    return false;
            }
        }
    } catch (...) {
        range.thrown = std::current_exception();
        return false;
    }
    range.read.store(range.records, std::memory_order_relaxed);
    if (rc != SQLITE_DONE) {
        range.readFailed = true;
        range.readError = sqlite3_errmsg(sqlite3_db_handle(s));
        return false;
    }
    return true;
}

bool RecordScan::run(const Factory& make, std::vector<std::unique_ptr<ScanPart>>& parts,
                     const Progress& progress) {
    parts.clear();
    recordsRead_ = 0;
    if (!open_)
        return false;
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ?1 AND ?2 ORDER BY %3")
            .arg(columns_, table_, rowid_)
            .toUtf8();
    for (auto& r : ranges_) {
        sqlite3_finalize(r->stmt);
        r->stmt = nullptr;
        if (sqlite3_prepare_v2(r->db, sql.constData(), int(sql.size()), &r->stmt, nullptr) !=
            SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(r->db));
            parts.clear();
            return false;
        }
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

    std::exception_ptr progressThrew;
    if (n == 1) {
        // One range on the calling thread, reporting as it goes.
        struct Reporting final : ScanPart {
            Reporting(ScanPart& p, const Progress& progress) : part(p), report(progress) {}
            void add(const ScanRecord& record) override {
                part.add(record);
                if (report && ++seen % progressEvery == 0)
                    report(seen);
            }
            ScanPart& part;
            const Progress& report;
            long long seen = 0;
        } reporting(*parts.front(), progress);
        runRange(*ranges_.front(), reporting, 0, stopFrom);
    } else {
        std::mutex mutex;
        std::condition_variable finished;
        std::size_t running = n;
        auto work = [&](std::size_t i) {
            if (!runRange(*ranges_[i], *parts[i], i, stopFrom))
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
        if (r->readFailed) {
            error_ = QString::fromStdString(r->readError);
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
