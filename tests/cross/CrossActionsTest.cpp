// The analyses on real files: Q and the instant counts, the one-scan counter against a literal
// per-scheme counter, the scheme analysis's text, the scheme file's changes, and saving.

#include "CrossFixture.h"

#include "cross/CrossActions.h"
#include "cross/CrossCounter.h"
#include "store/Text.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>

using namespace tabulon;
using namespace tabulon::cross;
using test::Answers;

namespace {

class CrossActionsTest : public ::testing::Test {
protected:
    test::TestRun<> run;
};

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
    QString fieldOf[6], codeOf[6];
    for (int j = 0; j < 6; ++j) {
        const QByteArray s = store::gbkBytes(scheme.value(j));
        fieldOf[j] = store::fromGbk(s.mid(2, 2));
        codeOf[j] = store::fromGbk(s.right(2));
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
        const QString high[] = {"10", "11", "12", "13", "14", "15"};
        for (int h = 0; h < 6; ++h)
            if (codeOf[j] == high[h])
                codeOf[j] = QString(QChar(u'U' + h));
    }
    int k = 0;
    while (k < 6 && !fieldOf[k].isEmpty())
        ++k;
    if (k == 0)
        return 0;
    for (int j = k; j < 6; ++j)
        if (!fieldOf[j].isEmpty())
            return 0;
    for (int j = 0; j < k; ++j)
        if (codeOf[j].isEmpty())
            return 0;
    store::openDatabase(store::dataFileName);
    store::selectDatabase(store::dataFileName);
    const int n = store::countMatching([&](const store::RecordView&) {
        for (int j = 0; j < k; ++j) {
            bool known = false;
            for (int q = 1; q <= 60; ++q)
                known = known || fieldOf[j] == QStringLiteral("n%1").arg(q);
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
    test::writeCrossData({{{3, "2U"}, {12, "Z"}}, {{3, "2"}}, {{3, "U"}, {12, "1"}}});
    InstantCounts c = countPickedConditions(rows({{" 3", " 2"}}));
    EXPECT_EQ(c.questionnaires, 3);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.share, "66.67");
    c = countPickedConditions(rows({{" 3", " 2"}, {" 3", "10"}}));
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.share, "33.33");
    c = countPickedConditions(rows({{"", ""}, {" 3", " 2"}}));
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.share, "0");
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
    QRandomGenerator rng(2024);
    const QStringList pieces{"1", "2", "3", "9", "U", "Z", "u", "0", "#", "中", "乁", "a"};
    const QStringList odd{"第99题选 1", "第 3题选 a", "第 3题选16", "第 3题选中", "第03题选 2",
                          "第 1题选 u", "第  题选 2", "第 2题选  ", "第 1题选1中"};
    for (int round = 0; round < 6; ++round) {
        std::vector<Answers> records;
        const int n = int(rng.bounded(30));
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
        test::writeCrossData(records, rng.bounded(4) != 0);

        // Schemes of one to three conditions over the four answered questions, now and then a
        // gap, an odd stored text or a duplicate.
        const int choices[] = {1, 2, 3, 9, 10, 15};
        std::vector<QStringList> texts;
        for (int s = 0; s < 40; ++s) {
            QStringList scheme;
            const int k = 1 + int(rng.bounded(3));
            for (int j = 0; j < 6; ++j) {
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
        store::openDatabase(store::dataFileName);
        store::selectDatabase(store::dataFileName);
        const std::vector<int> counts = countCrossMatches(sets);
        store::closeAllDatabases();
        ASSERT_EQ(counts.size(), texts.size());
        int nonZero = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(counts[i], literalSchemeCount(texts[i]))
                << "round " << round << ": " << texts[i].join('|').toStdString();
            nonZero += counts[i] > 0;
        }
        if (n > 10) {
            EXPECT_GT(nonZero, 0);
        }
    }
}

TEST_F(CrossActionsTest, SchemeAnalysisTextForFiveSchemes) {
    std::vector<Answers> records;
    for (int i = 0; i < 80; ++i)
        records.push_back({{3, i < 30 ? "2" : "1"}, {12, i < 25 ? "U" : "Z"}});
    test::writeCrossData(records);
    test::writeSchemes({
        {"第 3题选 2", "第12题选10"},
        {},
        {"第 3题选 2", "", "第12题选15"},
        {"第12题选15"},
        {"第99题选 1", "第 3题选 1"},
    });
    const SchemeAnalysis a = analyseSchemes();
    EXPECT_EQ(a.questionnaires, 80);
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
    storeScheme(rows({{" 3", " 2"}, {"", ""}, {"12", "15"}, {"40", ""}}));
    storeScheme(rows({}));
    storeScheme(rows({{" 3", " 2"}, {"", ""}, {"12", "15"}}));
    storeScheme(rows({{" 1", " 1"}}));
    const QStringList a{"第 3题选 2", "", "第12题选15", "", "", ""};
    const QStringList empty{"", "", "", "", "", ""};
    const QStringList b{"第 1题选 1", "", "", "", "", ""};
    EXPECT_EQ(test::readSchemes(), (std::vector<QStringList>{a, empty, a, b}));
    EXPECT_TRUE(store::currentDatabase().isEmpty());

    deleteScheme(3); // the second of two identical schemes
    EXPECT_EQ(test::readSchemes(), (std::vector<QStringList>{a, empty, b}));
    deleteScheme(0);
    deleteScheme(4);
    EXPECT_EQ(test::readSchemes().size(), 3u);
    deleteScheme(1);
    EXPECT_EQ(test::readSchemes(), (std::vector<QStringList>{empty, b}));
    EXPECT_FALSE(store::isOpen(store::schemeFileName));
}

TEST_F(CrossActionsTest, ClearingAsksFirst) {
    storeScheme(rows({{" 1", " 1"}}));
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
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = writeResultText(path, QString(1000, QChar(u'甲')));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(test::fileBytes(path), old);
    EXPECT_EQ(QDir(run.folder.path()).entryList(QDir::Files), QStringList{"old.txt"});
}
