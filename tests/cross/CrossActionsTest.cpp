// The analyses on real files: Q and the instant counts, the one-scan counter against a literal
// per-scheme counter, the scheme analysis's text, the scheme file's changes, and saving.

#include "CrossFixture.h"
#include "FaultyDisk.h"

#include "cross/CrossActions.h"
#include "cross/CrossCounter.h"
#include "store/RecordStoreTesting.h"
#include "store/Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

using namespace tabulon;
using namespace tabulon::cross;
using test::Answers;

namespace {

// Each test gets its own TestRun, whose folder holds the files and whose prompts record the
// message boxes in shown.
class CrossActionsTest : public ::testing::Test {
protected:
    test::TestRun<> run;
};

// The index of a pick is its row, so {"", ""} leaves a gap at that place. An empty string leaves
// that part of the row as PickedRows made it. Numbers below 10 carry a leading space, as in " 3".
PickedRows rows(std::vector<std::pair<const char*, const char*>> picks) {
    PickedRows p;
    for (std::size_t j = 0; j < picks.size(); ++j) {
        if (*picks[j].first)
            p[j].question = QString::fromUtf8(picks[j].first);
        if (*picks[j].second)
            p[j].choice = QString::fromUtf8(picks[j].second);
    }
    return p;
}

// The rule as the text gives it, one countMatching per scheme, each test reading its field
// by name as text.
int literalSchemeCount(const QStringList& scheme) {
    // Every step of the rule is repeated here with plain text operations, so that it can serve as
    // the reference for countCrossMatches. It opens and closes the data file itself, and callers
    // must not rely on a selection across the call.
    QString fieldOf[6], codeOf[6];
    for (int j = 0; j < 6; ++j) {
        // The cuts are in GBK bytes: "第 3题选 2" is 2 + 2 + 4 + 2 bytes, so bytes 2 and 3 give " 3"
        // and the last two give " 2". In "第 1题选1中" the last two bytes are the whole of "中", and
        // the 1 is lost.
        const QByteArray s = store::gbkBytes(scheme.value(j));
        fieldOf[j] = store::fromGbk(s.mid(2, 2));
        codeOf[j] = store::fromGbk(s.right(2));
        // Only spaces go, not leading zeros: " 3" becomes n3, but "03" becomes n03, which is no
        // field and later counts nothing.
        while (fieldOf[j].startsWith(' '))
            fieldOf[j].remove(0, 1);
        while (fieldOf[j].endsWith(' '))
            fieldOf[j].chop(1);
        while (codeOf[j].startsWith(' '))
            codeOf[j].remove(0, 1);
        while (codeOf[j].endsWith(' '))
            codeOf[j].chop(1);
        if (!fieldOf[j].isEmpty())
            fieldOf[j] = "n" + fieldOf[j];
        // Choices 10 to 15 are stored in answers as U to Z, so 12 becomes 'U' + 2 = W. "16" is not
        // in the list and stays two characters.
        const QString high[] = {"10", "11", "12", "13", "14", "15"};
        for (int h = 0; h < 6; ++h)
            if (codeOf[j] == high[h])
                codeOf[j] = QString(QChar(u'U' + h));
    }
    // k is the number of conditions before the first empty one. Without a first condition the
    // scheme counts 0 rather than every record.
    int k = 0;
    while (k < 6 && !fieldOf[k].isEmpty())
        ++k;
    if (k == 0)
        return 0;
    // A condition after a gap voids the whole scheme; it is not just skipped.
    for (int j = k; j < 6; ++j)
        if (!fieldOf[j].isEmpty())
            return 0;
    // A question without a choice voids the scheme too.
    for (int j = 0; j < k; ++j)
        if (codeOf[j].isEmpty())
            return 0;
    store::openDatabase(store::dataFileName);
    store::selectDatabase(store::dataFileName);
    // All k conditions must hold in the same record.
    const int n = store::countMatching([&](const store::RecordView&) {
        for (int j = 0; j < k; ++j) {
            // The name is checked against n1 to n60 before readField, so an unknown field such as
            // n99 makes the condition false and is never read.
            bool known = false;
            for (int q = 1; q <= 60; ++q)
                known = known || fieldOf[j] == QStringLiteral("n%1").arg(q);
            // The code may stand anywhere in the answer, and the match is on characters: "乁" does
            // not match U although its second GBK byte is 'U', and "u" does not match it either.
            if (!known || !store::readField(fieldOf[j]).contains(codeOf[j]))
                return false;
        }
        return true;
    });
    store::closeAllDatabases();
    return n;
}

} // namespace

TEST_F(CrossActionsTest, InstantCountsAndTheQuestionnaireCount) {
    // Answer 2 to question 3 is in two of the three questionnaires, which gives 66.67.
    test::writeCrossData({{{3, "2U"}, {12, "Z"}}, {{3, "2"}}, {{3, "U"}, {12, "1"}}});
    InstantCounts c = countPickedConditions(rows({{" 3", " 2"}}));
    EXPECT_EQ(c.questionnaires, 3);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.share, "66.67");
    // Two conditions on the same question must both hold: only "2U" has 2 and U (choice 10), so 1
    // of 3 gives 33.33.
    c = countPickedConditions(rows({{" 3", " 2"}, {" 3", "10"}}));
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.share, "33.33");
    // The empty first row makes the count 0 although the second row alone would match two. A share
    // of zero is written "0", without decimals.
    c = countPickedConditions(rows({{"", ""}, {" 3", " 2"}}));
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.share, "0");
    // The count must leave no database selected or open.
    EXPECT_TRUE(store::currentDatabase().isEmpty());
    EXPECT_FALSE(store::isOpen(store::dataFileName));

    // The settings row's letters and "#" are never codes; a file of it alone has Q = 0.
    test::writeCrossData({});
    c = countPickedConditions(rows({{" 1", " 1"}}));
    EXPECT_EQ(c.questionnaires, 0);
    EXPECT_EQ(c.count, 0);
    // Without any record Q is -1 and the share 0.
    test::writeCrossData({}, false);
    c = countPickedConditions(rows({{" 1", " 1"}}));
    EXPECT_EQ(c.questionnaires, -1);
    EXPECT_EQ(c.share, "0");
}

TEST_F(CrossActionsTest, OneScanAgreesWithALiteralCounterPerScheme) {
    // The fixed seed makes every round repeatable.
    QRandomGenerator rng(2024);
    const QStringList pieces{"1", "2", "3", "9", "U", "Z", "u", "0", "#", "中", "乁", "a"};
    // Texts the picker would not give: an unknown question, choices that are no code, a blank
    // question or choice. Some still match, since answers may hold "a", "u" or "中" and the rule
    // compares whatever text is stored.
    const QStringList odd{"第99题选 1", "第 3题选 a", "第 3题选16", "第 3题选中", "第03题选 2",
                          "第 1题选 u", "第  题选 2", "第 2题选  ", "第 1题选1中"};
    struct ScanThreads {
        ~ScanThreads() { store::testing::setScanThreads(0); }
    } restore;
    for (int round = 0; round < 6; ++round) {
        std::vector<Answers> records;
        const int n = round < 2 ? round : int(rng.bounded(30)); // no questionnaire, one, some
        for (int r = 0; r < n; ++r) {
            Answers a;
            for (int q = 1; q <= 4; ++q) {
                QString text;
                const int len = int(rng.bounded(5));
                for (int i = 0; i < len; ++i)
                    text += pieces[int(rng.bounded(pieces.size()))];
                a[q] = text;
            }
            records.push_back(a);
        }
        // About one file in four lacks the settings row, so round 0 may run over a file with no
        // record at all.
        test::writeCrossData(records, rng.bounded(4) != 0);

        // Schemes of one to three conditions over the four answered questions, now and then a
        // gap, an odd stored text or a duplicate.
        const int choices[] = {1, 2, 3, 9, 10, 15};
        std::vector<QStringList> texts;
        for (int s = 0; s < 40; ++s) {
            QStringList scheme;
            const int k = 1 + int(rng.bounded(3));
            for (int j = 0; j < 6; ++j) {
                // Kind 0 puts an odd text in any of the six places, also past k, where it can
                // leave a gap before it. Kind 1 empties a place within k and can make a gap as
                // well.
                const quint32 kind = rng.bounded(12);
                if (kind == 0)
                    scheme << odd[int(rng.bounded(odd.size()))];
                else if (j >= k || kind == 1)
                    scheme << QString();
                else
                    scheme << schemeConditionText(
                        {pickerItem(1 + int(rng.bounded(4))), pickerItem(choices[rng.bounded(6)])});
            }
            texts.push_back(scheme);
            // A duplicate must get its own count at its own index, so the results cannot be keyed
            // by the scheme's text.
            if (rng.bounded(5) == 0)
                texts.push_back(scheme);
        }

        std::vector<CrossConditions> sets;
        for (const QStringList& t : texts) {
            std::array<QString, 6> f;
            for (int j = 0; j < 6; ++j)
                f[std::size_t(j)] = t.value(j);
            sets.push_back(conditionsFromScheme(f));
        }
        // The reference is worked out once, before the thread counts are varied, because each call
        // opens and closes the data file itself.
        std::vector<int> literal;
        for (const QStringList& t : texts)
            literal.push_back(literalSchemeCount(t));
        int nonZero = 0;
        for (int c : literal)
            nonZero += c > 0;
        // Guards against a comparison of nothing but zeros: with more than ten questionnaires at
        // least one scheme has to match.
        if (n > 10) {
            EXPECT_GT(nonZero, 0);
        }
        // The scan in ranges on 1, 2, 3 and 7 threads, whatever the record count.
        for (int threads : {1, 2, 3, 7}) {
            store::testing::setScanThreads(threads);
            // countCrossMatches scans the selected database, so the file is opened and selected
            // first, and closed again before the next thread count.
            store::openDatabase(store::dataFileName);
            store::selectDatabase(store::dataFileName);
            const std::optional<std::vector<int>> counts = countCrossMatches(sets);
            store::closeAllDatabases();
            ASSERT_TRUE(counts.has_value());
            ASSERT_EQ(counts->size(), texts.size());
            for (std::size_t i = 0; i < texts.size(); ++i)
                EXPECT_EQ((*counts)[i], literal[i])
                    << "round " << round << ", " << threads
                    << " threads: " << texts[i].join('|').toStdString();
        }
    }
}

// A record that cannot be read, in the second of three ranges: neither analysis shows a count,
// both say why, and the files stay as they were.
TEST_F(CrossActionsTest, UnreadableRecordInOneRange) {
    // Three ranges for this test only; the destructor sets the thread count back to 0 on any way
    // out.
    struct ScanThreads {
        ScanThreads() { store::testing::setScanThreads(3); }
        ~ScanThreads() { store::testing::setScanThreads(0); }
    } threads;
    std::vector<Answers> records(29, {{1, "1"}});
    // With the settings row in front this is record 16 of 30, in the middle third.
    records[14][1] = test::overflowingText();
    test::writeCrossData(records);
    test::writeSchemes({{schemeConditionText({pickerItem(1), pickerItem(1)})}});
    // The file is damaged behind the store's back, so its connections are let go first.
    store::releaseConnections();
    const QString data = run.folder.file("pmrx003.edb");
    ASSERT_TRUE(test::breakOverflowChain(data));
    // Taken after the damage: the analyses must leave even the broken file byte for byte as they
    // found it.
    const QByteArray before = test::fileBytes(data);
    const QString message =
        QStringLiteral("    交叉分析未能完成，数据文件无法读取，请检查数据文件后重试。");

    EXPECT_FALSE(countPickedConditions(rows({{" 1", " 1"}})).read);
    ASSERT_EQ(run.prompts.shown.size(), 1u);
    EXPECT_EQ(run.prompts.shown[0].text, message);
    EXPECT_EQ(run.prompts.shown[0].style, 0x10);
    EXPECT_EQ(run.prompts.shown[0].title, QStringLiteral("错误"));

    // The scheme file itself is sound here, so the second box comes from the data file again and
    // carries the same message.
    const SchemeAnalysis a = analyseSchemes();
    EXPECT_FALSE(a.read);
    EXPECT_TRUE(a.paragraphs.isEmpty());
    ASSERT_EQ(run.prompts.shown.size(), 2u);
    EXPECT_EQ(run.prompts.shown[1].text, message);
    EXPECT_TRUE(store::currentDatabase().isEmpty());
    store::releaseConnections();
    EXPECT_EQ(test::fileBytes(data), before);
}

TEST_F(CrossActionsTest, SchemeAnalysisTextForFiveSchemes) {
    std::vector<Answers> records;
    // The first 25 questionnaires have both 2 and U, so scheme 1 gives 25 of 80 = 31.25%. Z is in
    // the other 55, which gives 68.75% for scheme 4.
    for (int i = 0; i < 80; ++i)
        records.push_back({{3, i < 30 ? "2" : "1"}, {12, i < 25 ? "U" : "Z"}});
    test::writeCrossData(records);
    // Scheme 3 counts 0 because of its gap, and scheme 5 because question 99 does not exist,
    // although its second condition alone would match 50 questionnaires.
    test::writeSchemes({
        {"第 3题选 2", "第12题选10"},
        {},
        {"第 3题选 2", "", "第12题选15"},
        {"第12题选15"},
        {"第99题选 1", "第 3题选 1"},
    });
    const SchemeAnalysis a = analyseSchemes();
    EXPECT_EQ(a.questionnaires, 80);
    // The shown conditions lose the padding space, and empty ones leave only their separators, so
    // there are five "、" in every paragraph.
    const QString expected = QStringLiteral(
        "\r\n    交叉分析方案1 ---- 附合下列条件: 第3题选2、第12题选10、、、、 的有：  25，  "
        "所占比例：31.25% 。\r\n"
        "\r\n    交叉分析方案2 ---- 附合下列条件: 、、、、、 的有：  0，  所占比例：0% 。\r\n"
        "\r\n    交叉分析方案3 ---- 附合下列条件: 第3题选2、、第12题选15、、、 的有：  0，  "
        "所占比例：0% 。\r\n"
        "\r\n    交叉分析方案4 ---- 附合下列条件: 第12题选15、、、、、 的有：  55，  "
        "所占比例：68.75% 。\r\n"
        "\r\n    交叉分析方案5 ---- 附合下列条件: 第99题选1、第3题选1、、、、 的有：  0，  "
        "所占比例：0% 。\r\n");
    EXPECT_EQ(a.paragraphs.join(QString()).toUtf8(), expected.toUtf8());
    EXPECT_TRUE(store::currentDatabase().isEmpty());

    // With no questionnaire the share is 0, and an empty scheme file gives no paragraph.
    test::writeCrossData({}, false);
    EXPECT_TRUE(analyseSchemes().paragraphs.at(0).contains(QStringLiteral("所占比例：0% 。")));
    test::writeSchemes({});
    EXPECT_TRUE(analyseSchemes().paragraphs.isEmpty());
}

TEST_F(CrossActionsTest, SchemesStoredAndDeletedByRecord) {
    // The fourth row has a question but no choice and is stored as empty, so the first and third
    // calls store identical schemes. A scheme without any condition is stored too.
    storeScheme(rows({{" 3", " 2"}, {"", ""}, {"12", "15"}, {"40", ""}}));
    storeScheme(rows({}));
    storeScheme(rows({{" 3", " 2"}, {"", ""}, {"12", "15"}}));
    storeScheme(rows({{" 1", " 1"}}));
    const QStringList a{"第 3题选 2", "", "第12题选15", "", "", ""};
    const QStringList empty{"", "", "", "", "", ""};
    const QStringList b{"第 1题选 1", "", "", "", "", ""};
    EXPECT_EQ(test::readSchemes(), (std::vector<QStringList>{a, empty, a, b}));
    EXPECT_TRUE(store::currentDatabase().isEmpty());

    // Deletion goes by record number, starting at 1, not by content: had the first of the twins
    // gone, the empty scheme would now lead the list.
    deleteScheme(3); // the second of two identical schemes
    EXPECT_EQ(test::readSchemes(), (std::vector<QStringList>{a, empty, b}));
    // Numbers outside 1 to 3 delete nothing.
    deleteScheme(0);
    deleteScheme(4);
    EXPECT_EQ(test::readSchemes().size(), 3u);
    deleteScheme(1);
    EXPECT_EQ(test::readSchemes(), (std::vector<QStringList>{empty, b}));
    EXPECT_FALSE(store::isOpen(store::schemeFileName));
}

TEST_F(CrossActionsTest, ClearingAsksFirst) {
    storeScheme(rows({{" 1", " 1"}}));
    // The queued answer 1 declines: the call returns false and the scheme stays. The second call
    // has no queued answer and goes through.
    run.prompts.answerNext(1);
    EXPECT_FALSE(confirmAndClearSchemes());
    EXPECT_EQ(test::readSchemes().size(), 1u);
    ASSERT_EQ(run.prompts.shown.size(), 1u);
    EXPECT_EQ(run.prompts.shown[0].text, QStringLiteral("确认清除全部交叉分析预设方案？"));
    EXPECT_EQ(run.prompts.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(run.prompts.shown[0].style, 0x41);
    EXPECT_TRUE(confirmAndClearSchemes());
    EXPECT_TRUE(test::readSchemes().empty());
}

TEST_F(CrossActionsTest, SavedTextIsGbkWithCrlfAndNoMark) {
    const QString path = run.folder.file("结果.TXT");
    const QString box = QStringLiteral("\n    交叉分析方案1 ---- 附合下列条件: 第3题选2、、、、、 "
                                       "的有：  1，  所占比例：50% 。\n");
    ASSERT_TRUE(writeResultText(path, box));
    // The box separates lines with "\n", and each becomes "\r\n" in the file.
    QString crlf = box;
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(test::fileBytes(path), store::gbkBytes(crlf));
    EXPECT_TRUE(test::fileBytes(path).startsWith("\r\n    \xBD\xBB")); // 交 in GBK, no mark

    // Saving over a file replaces its whole content; an empty box gives an empty file.
    ASSERT_TRUE(writeResultText(path, QString()));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(test::fileBytes(path).isEmpty());
}

TEST_F(CrossActionsTest, AFailedSaveLeavesTheOldFile) {
    const QString path = run.folder.file("old.txt");
    ASSERT_TRUE(writeResultText(path, QStringLiteral("旧的内容")));
    const QByteArray old = test::fileBytes(path);

    // A file-size limit makes the write fail part-way, as a full disk would.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that writeResultText can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. The text of
    // 1000 characters takes 2000 GBK bytes, well over 64.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = writeResultText(path, QString(1000, QChar(u'甲')));
    // Restored before any check, because the limit holds for every file the process writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    const QString notSaved =
        QStringLiteral("    分析结果未能保存，请检查所选文件是否可以写入后重试。");
    EXPECT_FALSE(written);
    EXPECT_EQ(test::fileBytes(path), old);
    // No half-written or temporary file may stay beside the old one.
    EXPECT_EQ(QDir(run.folder.path()).entryList(QDir::Files), QStringList{"old.txt"});
    ASSERT_EQ(run.prompts.shown.size(), 1u);
    EXPECT_EQ(run.prompts.shown[0].text, notSaved);
    EXPECT_EQ(run.prompts.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(run.prompts.shown[0].style, 0x10);

    // A read-only file is not replaced, also for a user whom permissions do not stop.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_FALSE(writeResultText(path, QStringLiteral("新的内容")));
    EXPECT_EQ(test::fileBytes(path), old);
    ASSERT_EQ(run.prompts.shown.size(), 2u);
    EXPECT_EQ(run.prompts.shown[1].text, notSaved);
}

namespace {

// The box of a file that cannot be read, naming the scheme file and the reason.
QString unreadableBox(const QString& path, const char* reason) {
    // Both values go into one arg call, so a "%2" inside the path would not be taken for the place
    // of the reason.
    return QStringLiteral("    数据文件“%1”无法读取（%2），程序不会改动它。请换用完好的数据文件后"
                          "重新启动本程序。")
        .arg(path, QString::fromUtf8(reason));
}

bool writeSql(const QString& path, const char* sql) {
    test::RawFile file(path);
    return file.exec(sql);
}

} // namespace

// A scheme file that exists but cannot be read as the scheme table: every handler that needs
// it, and the window as it opens, names it with the reason; nothing changes it.
TEST(SchemeFileFaults, AnUnreadableSchemeFileIsReportedAndLeftAsItIs) {
    // make leaves the faulty file at path, and reason is the text expected in the brackets of the
    // box. For the locked case make writes a sound file, and the lock itself is taken in the loop
    // below.
    struct Damage {
        const char* name;
        const char* reason;
        std::function<void(const QString& path)> make;
    };
    const Damage damages[] = {
        {"random bytes", "文件已损坏",
         [](const QString& path) {
             QByteArray bytes(8192, '\0');
             QRandomGenerator rng(7);
             for (char& b : bytes)
                 b = char(rng.bounded(256));
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(bytes);
         }},
        {"truncated", "文件已损坏",
         [](const QString& path) {
             // 400 schemes make the file longer than the 6144 bytes kept, so the cut really
             // removes records.
             std::vector<QStringList> schemes;
             for (int i = 0; i < 400; ++i)
                 schemes.push_back({schemeConditionText({pickerItem(1 + i % 60), pickerItem(1)}),
                                    QStringLiteral("第 2题选 2")});
             test::writeSchemes(schemes);
             store::releaseConnections();
             ASSERT_TRUE(QFile::resize(path, 4096 + 2048));
         }},
        {"two tables", "不是本程序的数据文件",
         [](const QString& path) {
             // A sound database, but not one with a single table of records.
             ASSERT_TRUE(writeSql(path, "CREATE TABLE a(x TEXT); CREATE TABLE b(y TEXT);"));
         }},
        {"three fields", "不是本程序的数据文件",
         [](const QString& path) {
             // The table holds three fields where a scheme has six.
             ASSERT_TRUE(writeSql(path, "CREATE TABLE records(a TEXT, b TEXT, c TEXT);"
                                        "INSERT INTO records VALUES('第 1题选 1', '', '');"));
         }},
        {"no bytes", "不是本程序的数据文件",
         [](const QString& path) {
             // Opening for writing and closing leaves a file of zero bytes. SQLite takes that for
             // an empty database, so it is expected as a foreign file and not as a damaged one.
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
        {"a folder", "无法打开", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
        {"a table without rowid", "不是本程序的数据文件",
         [](const QString& path) {
             ASSERT_TRUE(writeSql(path, "CREATE TABLE records(a TEXT PRIMARY KEY, b TEXT, c TEXT, "
                                        "d TEXT, e TEXT, f TEXT) WITHOUT ROWID;"));
         }},
        {"locked by another program", "已被其他程序锁定",
         [](const QString&) { test::writeSchemes({{QStringLiteral("第 1题选 1")}}); }},
    };
    const char* handlers[] = {"the window opens", "加入", "删一", "清空", "分析1"};
    // A short wait keeps the locked cases quick; the value is set back after the loops.
    store::setLockWait(50);
    for (const Damage& d : damages)
        for (const char* handler : handlers) {
            SCOPED_TRACE(std::string(d.name) + ", " + handler);
            // A new folder and an empty list of boxes for every pair of damage and handler, 40 in
            // all.
            test::TestRun<> run;
            test::writeCrossData({{{1, "1"}}});
            const QString path = store::filePathOf(store::schemeFileName);
            d.make(path);
            store::releaseConnections();
            const QByteArray before = test::fileBytes(path);
            std::optional<test::RawFile> other;
            // The bytes were read before the lock is taken. other lives outside this block, so the
            // exclusive lock holds until the handler has returned.
            if (QByteArray(d.name) == "locked by another program") {
                other.emplace(path, false);
                ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
            }

            const std::string h = handler;
            if (h == "the window opens") {
                checkSchemeFile();
            } else if (h == "加入") {
                EXPECT_FALSE(storeScheme(rows({{" 1", " 1"}})));
            } else if (h == "删一") {
                deleteScheme(1);
            } else if (h == "清空") {
                // This handler asks for confirmation before it reports the fault. The question is
                // removed from the list, so the checks below can expect exactly one box from every
                // handler.
                EXPECT_FALSE(confirmAndClearSchemes());
                ASSERT_FALSE(run.prompts.shown.empty());
                run.prompts.shown.erase(run.prompts.shown.begin()); // the question
            } else {
                EXPECT_FALSE(analyseSchemes().read);
            }
            EXPECT_TRUE(store::currentDatabase().isEmpty());
            // The store's connections go first and then the lock, so nothing holds the file when
            // its bytes are compared.
            store::releaseConnections();
            other.reset();

            ASSERT_EQ(run.prompts.shown.size(), 1u);
            EXPECT_EQ(run.prompts.shown[0].text, unreadableBox(path, d.reason));
            EXPECT_EQ(run.prompts.shown[0].title, QStringLiteral("错误"));
            EXPECT_EQ(run.prompts.shown[0].style, 0x10);
            EXPECT_EQ(test::fileBytes(path), before);
            // Bytes alone would not show a folder replaced by a file, so the kind of entry is
            // checked too.
            EXPECT_EQ(QFileInfo(path).isDir(), QByteArray(d.name) == "a folder");
            // A journal left behind would be a trace of a write SQLite had begun.
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
        }
    store::setLockWait(2000);
}

// A missing scheme file is no fault: the window says nothing and the first 加入 creates it.
TEST(SchemeFileFaults, AMissingSchemeFileIsCreatedByTheFirstScheme) {
    test::TestRun<> run;
    checkSchemeFile();
    EXPECT_FALSE(QFileInfo::exists(store::filePathOf(store::schemeFileName)));
    EXPECT_TRUE(storeScheme(rows({{" 1", " 1"}})));
    EXPECT_EQ(test::readSchemes().size(), 1u);
    EXPECT_TRUE(run.prompts.shown.empty());
}

// 加入 on a full disk or in a folder that takes no new file: the operator is told, and the
// scheme file stays byte for byte (or is not there).
TEST(SchemeFileFaults, ASchemeThatCannotBeStoredIsReported) {
    const QString notStored =
        QStringLiteral("    分析方案未能存入方案文件，请检查方案文件是否可以写入后重试。");
    // fileExists says whether a scheme file is there beforehand, and the same must be true
    // afterwards: a failed first scheme leaves no new file.
    const struct {
        const char* name;
        test::DiskFault fault;
        bool fileExists;
    } cases[] = {
        {"a full disk", test::DiskFault::Full, true},
        {"a full disk, no scheme file yet", test::DiskFault::Full, false},
        {"a read-only folder, no scheme file yet", test::DiskFault::ReadOnlyFolder, false},
        {"read-only files", test::DiskFault::ReadOnlyFiles, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestRun<> run;
        const QString path = store::filePathOf(store::schemeFileName);
        if (c.fileExists)
            test::writeSchemes({{QStringLiteral("第 1题选 1")}});
        store::releaseConnections();
        const QByteArray before = test::fileBytes(path);
        {
            // The fault lasts until the end of the block. Connections are released inside it, so
            // anything written only on closing would meet the fault as well.
            test::FaultyDisk disk(c.fault);
            EXPECT_FALSE(storeScheme(rows({{" 3", " 2"}, {"12", "15"}})));
            store::releaseConnections();
        }
        ASSERT_EQ(run.prompts.shown.size(), 1u);
        EXPECT_EQ(run.prompts.shown[0].text, notStored);
        EXPECT_EQ(run.prompts.shown[0].title, QStringLiteral("错误"));
        EXPECT_EQ(run.prompts.shown[0].style, 0x10);
        // Checked apart from the bytes, because an empty file and a missing one must not pass for
        // each other.
        EXPECT_EQ(QFileInfo::exists(path), c.fileExists);
        EXPECT_EQ(test::fileBytes(path), before);
        // Hidden files are listed too, so a leftover journal or temporary file in the folder fails
        // the test.
        EXPECT_EQ(QDir(run.folder.path()).entryList(QDir::Files | QDir::Hidden),
                  c.fileExists ? QStringList{QStringLiteral("jcfxfa1.edb")} : QStringList{});
    }
}
