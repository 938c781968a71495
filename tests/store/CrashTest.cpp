#include "store/RecordStore.h"

#include "DataFile.h"
#include "TestFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace tabulon::store;
using tabulon::test::TestFolder;

namespace {

struct ChildRun {
    int acknowledged = 0; // appends the child reported as done
    long last = 0;        // the last number it reported
};

// Starts the child appending from `first`, kills it with SIGKILL once it has acknowledged
// `killAfter` appends (plus a random few microseconds), and collects every acknowledgement.
ChildRun appendUntilKilled(const QString& folder, long first, int killAfter, int extraMicros) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const std::string f = folder.toStdString();
        const std::string n = std::to_string(first);
        ::execl(CRASH_CHILD, CRASH_CHILD, f.c_str(), n.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    ChildRun run;
    char line[64];
    bool killed = false;
    while (std::fgets(line, sizeof line, in)) {
        ++run.acknowledged;
        run.last = std::atol(line);
        if (!killed && run.acknowledged >= killAfter) {
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::microseconds(extraMicros);
            while (std::chrono::steady_clock::now() < until) {
            }
            ::kill(pid, SIGKILL);
            killed = true; // lines already in the pipe are still read: they were acknowledged
        }
    }
    std::fclose(in);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself";
    return run;
}

TEST(CrashSafety, EveryAcknowledgedAppendSurvivesSigkill) {
    TestFolder folder;
    ASSERT_NE(openDatabase("pmrx003"), 0);
    selectDatabase("pmrx003");
    ASSERT_TRUE(appendRecord({"设##"}));
    releaseConnections();

    std::mt19937 random(std::random_device{}());
    long next = 1;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const int killAfter = std::uniform_int_distribution<int>(1, 25)(random);
        const int micros = std::uniform_int_distribution<int>(0, 3000)(random);
        const ChildRun run = appendUntilKilled(folder.path(), next, killAfter, micros);
        ASSERT_GE(run.acknowledged, killAfter);
        ASSERT_EQ(run.last, next + run.acknowledged - 1);

        ASSERT_NE(openDatabase("pmrx003"), 0) << openFailure("pmrx003").toStdString();
        selectDatabase("pmrx003");
        const int questionnaires = recordCount() - 1;
        EXPECT_GE(questionnaires, run.last);
        EXPECT_LE(questionnaires, run.last + 1) << "more than one unacknowledged append";
        goToFirstRecord();
        EXPECT_EQ(readField("编号"), "设##");
        long expected = 1;
        forEachRecord([&](const RecordView& r) {
            if (r.recordNumber() > 1) {
                EXPECT_EQ(r.field(1), QString::number(expected++));
            }
            EXPECT_EQ(r.fieldCount(), 61);
        });
        next = questionnaires + 1;
        releaseConnections();
    }
}

// A writer that dies in the middle of a big transaction leaves a hot journal; the next open
// rolls it back and the file holds what it held before.
TEST(CrashSafety, AJournalLeftByADeadWriterIsRolledBack) {
    TestFolder folder;
    ASSERT_NE(openDatabase("pmrx003"), 0);
    selectDatabase("pmrx003");
    ASSERT_TRUE(appendRecord({"设"}));
    ASSERT_TRUE(appendRecord({"0001"}));
    releaseConnections();
    const QString path = folder.file("pmrx003.edb");
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto* raw = new tabulon::test::RawFile(path); // never closed
        raw->exec("PRAGMA cache_size=1; BEGIN; DELETE FROM records;");
        for (int i = 0; i < 2000; ++i)
            raw->exec("INSERT INTO records(\"编号\", n1) VALUES('x', hex(randomblob(300)))");
        ::_exit(0); // no commit, no rollback, no close
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(QFileInfo::exists(path + "-journal"));
    ASSERT_NE(openDatabase("pmrx003"), 0) << openFailure("pmrx003").toStdString();
    selectDatabase("pmrx003");
    EXPECT_EQ(recordCount(), 2);
    goToRecord(2);
    EXPECT_EQ(readField(1), "0001");
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
}

} // namespace
