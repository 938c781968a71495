// Figures of the record-file engine on data files of realistic questionnaires.
// Usage: bench_store [folder]   (a temporary folder when none is given)
#include "Rss.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

using namespace tabulon::store;
using Clock = std::chrono::steady_clock;

namespace {

// Reads the monotonic steady clock, so setting the system time during a run cannot distort a
// figure. The result is in seconds; callers scale it, as with * 1e3 for ms.
double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Whole megabytes, the fraction dropped: 2047 KiB gives 1. The peak covers the process from its
// start, so it can only stay or rise from one printed row to the next.
long peakRssMb() {
    return tabulon::bench::peakRssKiB() / 1024;
}

// The memory printed beside a figure is the peak of the run so far, not what this one measure
// used.
void row(const char* what, const char* file, double value, const char* unit) {
    std::printf("  %-48s %-5s %12.2f %-9s peak RSS %4ld MB\n", what, file, value, unit,
                peakRssMb());
}

// The answer counts and maximum choices of the 60 questions, as the settings row holds them.
struct Question {
    // 2 to 15, so every answer has a code in build's 15-character list.
    int answers;
    // 1 to 3, and never above answers.
    int choices;
};

// The fixed seed makes each call in a run return the same 60 questions, so both data files share
// one questionnaire.
std::vector<Question> questionnaire() {
    std::mt19937 random(7);
    std::vector<Question> qs;
    for (int q = 0; q < 60; ++q) {
        const int answers = std::uniform_int_distribution<int>(2, 15)(random);
        // The cap matters to build, which draws distinct codes: with 2 answers and a draw of 3
        // choices, choices becomes 2. Without it the search for a third distinct code would never
        // end.
        qs.push_back(
            {answers, std::min(answers, std::uniform_int_distribution<int>(1, 3)(random))});
    }
    return qs;
}

// Builds the data file directly in one transaction: the settings row, then `count` questionnaires.
bool build(const QString& path, int count) {
    // In a folder used before, the old file would still hold its records table, and the new rows
    // would be added to the old ones.
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    // Parameter ?1 is the 编号 and question q is ?(q + 1), so n60 takes ?61. The loop below keeps
    // columns and parameters in step.
    std::string create = "CREATE TABLE records(\"编号\" TEXT";
    std::string insert = "INSERT INTO records VALUES(?1";
    for (int q = 1; q <= 60; ++q) {
        create += ", n" + std::to_string(q) + " TEXT";
        insert += ", ?" + std::to_string(q + 1);
    }
    // Not waiting for the disk speeds up the build. The synchronous setting belongs to this
    // connection alone, so it does not carry over to the appends timed later through the store.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    // Without this, each insert would be a transaction of its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &s, nullptr);
    const std::vector<Question> qs = questionnaire();
    const char* codes = "123456789UVWXYZ";
    sqlite3_bind_text(s, 1, "设###", -1, SQLITE_STATIC);
    // Slot 0 is for the 编号 and slot q for question q. SQLITE_STATIC makes SQLite keep the pointers
    // instead of copying, so these strings must stay alive and unchanged until the step has run.
    std::vector<std::string> values(61);
    for (int q = 0; q < 60; ++q) {
        std::string& spec = values[size_t(q) + 1];
        // The letter gives the answer count and each # one choice beyond the first: 15 answers
        // with up to 3 choices give "O##", 2 answers with a single choice give "B".
        spec.assign(1, char('A' + qs[size_t(q)].answers - 1));
        spec.append(size_t(qs[size_t(q)].choices - 1), '#');
        sqlite3_bind_text(s, q + 2, values[size_t(q) + 1].c_str(), -1, SQLITE_STATIC);
    }
    sqlite3_step(s);
    sqlite3_reset(s);
    std::mt19937 random(11);
    for (int i = 1; i <= count; ++i) {
        char number[16];
        // Keeps the number at five digits, so numbers repeat in the large file: questionnaire
        // 100000 gets "00000" and 100001 gets "00001".
        std::snprintf(number, sizeof number, "%05d", i % 100000);
        values[0] = number;
        for (int q = 0; q < 60; ++q) {
            const Question& question = qs[size_t(q)];
            const int chosen = std::uniform_int_distribution<int>(1, question.choices)(random);
            std::string& v = values[size_t(q) + 1];
            v.clear();
            // Draws until there are enough different codes; a code already in v is drawn again. It
            // ends because chosen is at most choices, which is at most answers.
            while (int(v.size()) < chosen) {
                const char c =
                    codes[std::uniform_int_distribution<int>(0, question.answers - 1)(random)];
                if (v.find(c) == std::string::npos)
                    v += c;
            }
        }
        // Bound afresh for each record, since refilling a string may move its buffer and its
        // length changes.
        for (int f = 0; f < 61; ++f)
            sqlite3_bind_text(s, f + 1, values[size_t(f)].c_str(), int(values[size_t(f)].size()),
                              SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    // The statement has to go before the connection: sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(s);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// One value for the 编号 and 60 answers, matching the 61 columns. The answers run through 1 to 9:
// for i = 0, question 1 gets 2, question 8 gets 9 and question 9 gets 1.
QStringList sampleAnswers(int i) {
    QStringList values{QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))};
    for (int q = 1; q <= 60; ++q)
        values << QString::number((i + q) % 9 + 1);
    return values;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    // Files in the temporary folder vanish when temp is destroyed; those in a folder given on the
    // command line stay, up to about 1.1 million records.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    QDir().mkpath(folder);
    setWorkingFolder(folder);
    std::printf("Record-file engine figures (folder %s, SQLite %s)\n\n", qPrintable(folder),
                sqlite3_libversion());

    struct File {
        const char* label;
        QString name; // bare name for the 100k file: the one every handler opens
        // Without the settings row, so the file holds one record more.
        int questionnaires;
    };
    const File files[] = {{"100k", QStringLiteral("pmrx003"), 100000},
                          {"1M", QDir(folder).filePath(QStringLiteral("big.edb")), 1000000}};
    for (const File& f : files) {
        const auto t = Clock::now();
        if (!build(filePathOf(f.name), f.questionnaires)) {
            std::fprintf(stderr, "cannot build %s\n", qPrintable(filePathOf(f.name)));
            return 1;
        }
        std::printf("  built %-4s %8d questionnaires in %.2f s, %.0f MB on disk\n", f.label,
                    f.questionnaires, seconds(t),
                    double(QFileInfo(filePathOf(f.name)).size()) / 1e6);
    }
    std::printf("\n  %-48s %-5s %12s %-9s\n", "measure", "file", "value", "unit");

    for (const File& f : files) {
        // Puts both files on the same footing: neither open profits from connections kept from
        // earlier work.
        releaseConnections();
        auto t = Clock::now();
        openDatabase(f.name);
        selectDatabase(f.name);
        const int n = recordCount();
        row("open + count (fresh pool, OS cache warm)", f.label, seconds(t) * 1e3, "ms");
        // The extra one is the settings row: 100001 records for the 100k file. A mismatch is
        // reported, but the run goes on.
        if (n != f.questionnaires + 1)
            std::fprintf(stderr, "unexpected count %d\n", n);

        t = Clock::now();
        long long bytes = 0;
        // Fields count from 1. Taking the size of each makes the loop fetch every field as text.
        forEachRecord([&](const RecordView& r) {
            for (int i = 1; i <= r.fieldCount(); ++i)
                bytes += r.field(i).size();
        });
        const double full = seconds(t);
        row("full read, every field as text", f.label, full, "s");
        row("  records per second", f.label, n / full / 1e6, "M/s");

        t = Clock::now();
        // Field 1 is the 编号, so question q sits in field q + 1 and n5 in field 6. Searching raw
        // bytes is exact here because an ASCII digit never occurs inside a multi-byte UTF-8
        // character.
        const int matching = countMatching(
            [](const RecordView& r) { return r.bytes(6).find('1') != std::string_view::npos; });
        row("countMatching (code 1 in n5, by bytes)", f.label, seconds(t), "s");
        (void)matching;
    }

    // Committed appends on the 100k file, each its own commit.
    {
        const int appends = 2000;
        openDatabase("pmrx003");
        selectDatabase("pmrx003");
        const auto t = Clock::now();
        for (int i = 0; i < appends; ++i)
            appendRecord(sampleAnswers(i));
        row("committed appends (each its own commit)", "100k", appends / seconds(t), "per s");

        // Undo: delete the last record.
        const auto u = Clock::now();
        // Fewer deletions than the 2000 appends above, so only appended records go and the built
        // ones remain. The move to the last record counts towards the time.
        for (int i = 0; i < 200; ++i) {
            goToLastRecord();
            deleteRecord();
        }
        row("delete the last record (undo), committed", "100k", seconds(u) / 200 * 1e6, "us each");

        // The detail window's edits near the top: every later record is renumbered.
        const auto m = Clock::now();
        insertRecordBefore(2, sampleAnswers(0));
        row("insert before record 2 (renumbers all after)", "100k", seconds(m) * 1e3, "ms");
        const auto k = Clock::now();
        // Record 2 is the one just inserted, so deleting it also restores the earlier order.
        goToRecord(2);
        deleteRecord();
        row("delete record 2 (renumbers all after)", "100k", seconds(k) * 1e3, "ms");
        closeAllDatabases();
    }

    // The settings-row read of every keystroke.
    {
        const int cycles = 100000;
        QString seen;
        const auto t = Clock::now();
        for (int i = 0; i < cycles; ++i) {
            openDatabase("pmrx003");
            selectDatabase("pmrx003");
            // An empty file would have no first record to read from.
            if (recordCount() > 0) {
                goToFirstRecord();
                seen = readField("n5");
            }
            closeDatabase("pmrx003");
        }
        row("keystroke: open,count,first,read n5,close", "100k", seconds(t) / cycles * 1e6,
            "us/cycle");
    }

    // The grid over the 1M file: reset and show its last row.
    {
        releaseConnections();
        RecordTableModel model;
        const auto t = Clock::now();
        model.setDatabaseName(files[1].name);
        const QString last = model.data(model.index(model.rowCount() - 1, 0)).toString();
        row("grid: setDatabaseName + last row (fresh pool)", "1M", seconds(t) * 1e3, "ms");
        const auto t2 = Clock::now();
        // The connections are not released this time, so the figure shows a reset on a file
        // already in use.
        model.setDatabaseName(files[1].name);
        model.data(model.index(model.rowCount() - 1, 0));
        row("grid: set the name again + last row", "1M", seconds(t2) * 1e3, "ms");
        const auto t3 = Clock::now();
        // 997 × 1003 = 999991, so a million rows give the 1004 reads named in the label, spread
        // evenly from the first row to near the last.
        for (int r = 0; r < model.rowCount(); r += 997)
            model.data(model.index(r, 30));
        row("grid: scattered rows over the file (1004)", "1M", seconds(t3) * 1e3, "ms");
        if (last.isEmpty())
            std::fprintf(stderr, "empty last row\n");
    }
    releaseConnections();
    std::printf("\n  peak RSS %ld MB\n", peakRssMb());
    return 0;
}
