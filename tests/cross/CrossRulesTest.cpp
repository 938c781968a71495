// The counting rule, the cut of stored conditions, shares and the result paragraph.

#include "cross/CrossRules.h"
#include "cross/CrossCounter.h"
#include "store/RecordStore.h"
#include "store/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tabulon;
using namespace tabulon::cross;

namespace {

// A record held in memory: field 1 "编号", fields 2 … 61 "n1" … "n60".
class MemoryRecord : public store::RecordView {
public:
    // The map is keyed by question number, not by field position, so a test writes {3, "2U"} for
    // question 3. Questions left out read as empty answers.
    explicit MemoryRecord(std::map<int, std::string> answers) : answers_(std::move(answers)) {}
    // One field for the number plus sixty answers makes 61.
    int fieldCount() const override { return 61; }
    QString field(int position) const override { return QString::fromStdString(raw(position)); }
    QString field(const QString&) const override { return {}; }
    // Position 4 holds question 3, hence the minus one. Position 1 looks up question 0, which the
    // tests never fill, and so reads as empty. The view points into the map's own string, so it is
    // valid only while this record lives.
    std::string_view bytes(int position) const override {
        auto it = answers_.find(position - 1);
        return it == answers_.end() ? std::string_view() : std::string_view(it->second);
    }
    int recordNumber() const override { return 1; }

private:
    std::string raw(int position) const { return std::string(bytes(position)); }
    std::map<int, std::string> answers_; // by question
};

// The counter gets the same field names that the store uses, so a question that has no field there
// cannot be met here either.
QStringList fields() {
    return store::questionnaireFields();
}

// Conditions from (question item, choice item) pairs as the pickers give them; an empty text
// is a picker without selection.
CrossConditions picked(std::vector<std::pair<const char*, const char*>> rows) {
    // Each pair fills the row with its own index and later rows stay unset. A pair of two empty
    // texts is therefore how a test makes a gap. Give at most six pairs, one for each row of
    // pickers.
    PickedRows p;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        if (*rows[j].first)
            p[j].question = QString::fromUtf8(rows[j].first);
        if (*rows[j].second)
            p[j].choice = QString::fromUtf8(rows[j].second);
    }
    return conditionsFromPicks(p);
}

// One set of conditions is counted over one record, so the result is 1 if the record meets the set
// and 0 if not.
int countOne(const CrossConditions& c, const std::map<int, std::string>& record) {
    CrossCounter counter({c}, fields());
    MemoryRecord r(record);
    counter.visit(r);
    return counter.counts().front();
}

} // namespace

TEST(CrossCountingRule, TableOfConditionsAndRecords) {
    // Choices 1 to 9 are stored as their digit and 10 to 15 as the letters U to Z. "2U" in
    // question 3 thus means that choices 2 and 10 were both made, and "Z1" in question 12 means 15
    // and 1. The order of the codes does not matter.
    const std::map<int, std::string> record{{3, "2U"}, {12, "Z1"}, {5, "u"}, {7, "中9"}, {60, "X"}};
    const struct {
        const char* what;
        CrossConditions conditions;
        int expected;
    } cases[] = {
        {"one condition met", picked({{" 3", " 2"}}), 1},
        {"10 is U at any position", picked({{" 3", "10"}}), 1},
        {"15 is Z", picked({{"12", "15"}}), 1},
        {"14 is Y, not there", picked({{"12", "14"}}), 0},
        {"same question twice, both chosen", picked({{" 3", " 2"}, {" 3", "10"}}), 1},
        {"same question twice, one missing", picked({{" 3", " 2"}, {" 3", " 1"}}), 0},
        {"six conditions in an unbroken run",
         picked(
             {{" 3", " 2"}, {"12", " 1"}, {" 7", " 9"}, {"60", "13"}, {" 3", "10"}, {"12", "15"}}),
         1},
        {"only condition 2 set", picked({{"", ""}, {" 3", " 2"}}), 0},
        {"condition 1 without choice", picked({{" 3", ""}}), 0},
        {"conditions 1 and 3, gap at 2", picked({{" 3", " 2"}, {"", ""}, {"12", " 1"}}), 0},
        {"choice without question in a later row", picked({{" 3", " 2"}, {"", " 1"}}), 1},
        {"lower case u is not the code U", picked({{" 5", "10"}}), 0},
        {"empty field", picked({{" 4", " 1"}}), 0},
        {"nothing set", picked({}), 0},
    };
    // All cases run against the same record, so a wrong count is down to the conditions; the text
    // in the first column names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(countOne(c.conditions, record), c.expected) << c.what;
}

// The two characters after 第 are the question and those after 题选 the choice, both without padding.
// Only the numbers 10 to 15 turn into letters: "10" becomes "U", while "16", "u" and "中" stay as
// they are. The cut itself rejects nothing, so question 99 comes through as "99".
TEST(CrossCountingRule, StoredTextsAsTheyAreCut) {
    const struct {
        const char* stored;
        const char* question;
        const char* code;
    } cases[] = {
        {"第 3题选 2", "3", "2"},  {"第12题选10", "12", "U"}, {"第12题选15", "12", "Z"},
        {"第60题选 9", "60", "9"}, {"第99题选 1", "99", "1"}, {"", "", ""},
        {"第 3题选16", "3", "16"}, {"第 3题选 u", "3", "u"},  {"第 3题选中", "3", "中"},
        {"第 3题选  ", "3", ""},   {"第  题选 2", "", "2"},
    };
    for (const auto& c : cases) {
        const CrossCondition cut = conditionFromSchemeText(QString::fromUtf8(c.stored));
        EXPECT_EQ(cut.question, QString::fromUtf8(c.question)) << c.stored;
        EXPECT_EQ(cut.code, QString::fromUtf8(c.code)) << c.stored;
    }
}

TEST(CrossCountingRule, StoredConditionsThatCanHoldForNoRecord) {
    const std::map<int, std::string> record{{3, "2"}, {1, "1"}};
    // Texts fill the condition slots from the first on, and the remaining slots stay empty, as in
    // a scheme with fewer conditions.
    auto scheme = [](std::vector<const char*> texts) {
        std::array<QString, conditionCount> f;
        for (std::size_t j = 0; j < texts.size(); ++j)
            f[j] = QString::fromUtf8(texts[j]);
        return conditionsFromScheme(f);
    };
    // This case shows that the record can be met at all, which gives the zeros below their
    // meaning.
    EXPECT_EQ(countOne(scheme({"第 3题选 2"}), record), 1);
    EXPECT_EQ(countOne(scheme({"第99题选 1"}), record), 0);                   // no field n99
    EXPECT_EQ(countOne(scheme({"第03题选 2"}), record), 0);                   // "n03" is no field
    EXPECT_EQ(countOne(scheme({"第 3题选 2", "", "第 1题选 1"}), record), 0); // gap
    // Numbers outside 1 to 60 give 0, which stands for no question; 60 is the last one accepted.
    EXPECT_EQ(questionOfText(QStringLiteral("0")), 0);
    EXPECT_EQ(questionOfText(QStringLiteral("61")), 0);
    EXPECT_EQ(questionOfText(QStringLiteral("60")), 60);
}

TEST(CrossCountingRule, AChineseCharacterNeverMatchesByOneOfItsBytes) {
    // Characters whose second GBK byte is the byte of "U" … "Z".
    const std::string chinese = QStringLiteral("乁乂乄乆乊乑").toUtf8().toStdString();
    // Checks the premise of the test: in GBK this character really ends in the byte of "U", so a
    // plain byte search over GBK text would find choice 10 in it. The record below holds UTF-8,
    // where no byte of such a character is an ASCII letter.
    ASSERT_TRUE(store::gbkBytes(QStringLiteral("乁")).endsWith('U'));
    const std::map<int, std::string> record{{1, chinese}};
    for (const char* choice : {"10", "11", "12", "13", "14", "15"})
        EXPECT_EQ(countOne(picked({{" 1", choice}}), record), 0) << choice;
}

TEST(CrossCountingRule, SetsOfOneCounterAreCountedApartAndMerged) {
    // The fourth set has a question without a choice, so it must stay at 0 while the others count.
    const std::vector<CrossConditions> sets{picked({{" 1", " 1"}}), picked({{" 1", " 2"}}),
                                            picked({{" 2", " 1"}}), picked({{" 1", ""}})};
    CrossCounter first(sets, fields());
    CrossCounter second(sets, fields());
    // Answers "1" and "12" meet the first set, "12" and "2" the second, which leaves this counter
    // at 2, 2, 0, 0.
    for (const char* a : {"1", "12", "2", "3"})
        first.visit(MemoryRecord({{1, a}}));
    // This single record meets the first three sets at once, since a record may count for several
    // sets.
    second.visit(MemoryRecord({{1, "21"}, {2, "1"}}));
    // Merging adds the counts set by set: 2+1, 2+1, 0+1 and 0+0. Both counters were built from the
    // same list, so equal places mean equal sets.
    first.merge(second);
    EXPECT_EQ(first.counts(), (std::vector<int>{3, 3, 1, 0}));

    // A choice without a question in the first row can never be met, so the counter reports that
    // no record has to be read for it.
    CrossCounter none({picked({{"", " 1"}})}, fields());
    EXPECT_FALSE(none.needsRecords());
}

// Shares are percentages with at most two decimals and no trailing zeros, so 1 of 8 gives "12.5".
// A questionnaire count of zero or below gives "0" instead of the result of a division.
TEST(CrossShare, RoundedWithoutNanOrNegativeZero) {
    const struct {
        int count, questionnaires;
        const char* text;
    } cases[] = {{1, 3, "33.33"}, {2, 3, "66.67"}, {25, 80, "31.25"}, {0, 5, "0"},
                 {5, 5, "100"},   {0, 0, "0"},     {0, -1, "0"},      {1, 8, "12.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(store::shareText(c.count, c.questionnaires), QString::fromUtf8(c.text))
            << c.count << " of " << c.questionnaires;
}

TEST(CrossResultParagraph, TheExampleByteForByte) {
    // The four empty conditions are still joined in, which is why the expected text has a run of
    // bare separators after the second condition. The padding blank of " 3" is taken out first.
    const std::array<QString, conditionCount> shown{withoutSpaces(QStringLiteral("第 3题选 2")),
                                                    withoutSpaces(QStringLiteral("第12题选10")),
                                                    QString(),
                                                    QString(),
                                                    QString(),
                                                    QString()};
    const QByteArray expected = QByteArray("\r\n    ") +
                                QStringLiteral("交叉分析方案1 ---- 附合下列条件: "
                                               "第3题选2、第12题选10、、、、 的有：  25，  "
                                               "所占比例：31.25% 。")
                                    .toUtf8() +
                                "\r\n";
    EXPECT_EQ(resultParagraph(1, shown, 25, store::shareText(25, 80)).toUtf8(), expected);
}

// The whole number has to match: "1" picks item 1 and not 10, and "03" picks nothing because of
// its leading zero. A result of 0 means that no item fits, as for "16" among 15 items.
TEST(CrossPickers, TypedDigitsPickByNumber) {
    const struct {
        const char* typed;
        int items, item;
    } cases[] = {{"3", 60, 3},  {"30", 60, 30}, {"1", 15, 1},   {"15", 15, 15},
                 {"16", 15, 0}, {"6", 15, 6},   {"60", 60, 60}, {"61", 60, 0},
                 {"0", 60, 0},  {"", 60, 0},    {"03", 60, 0},  {"a", 60, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(pickerItemTyped(QString::fromUtf8(c.typed), c.items), c.item) << c.typed;
}

TEST(CrossPickers, ItemsAndStoredText) {
    EXPECT_EQ(pickerItem(1), QStringLiteral(" 1"));
    EXPECT_EQ(pickerItem(60), QStringLiteral("60"));
    PickedRow row{QStringLiteral(" 3"), QStringLiteral(" 2")};
    EXPECT_EQ(schemeConditionText(row), QStringLiteral("第 3题选 2"));
    // The length is 10 bytes in GBK: two for 第, two for the padded question, four for 题选 and two
    // for the padded choice. The padding keeps that length the same for one and two digits, which
    // the cut by position relies on.
    EXPECT_EQ(store::gbkLength(schemeConditionText(row)), 10);
    // A half-filled row is stored as an empty text, whichever half is absent.
    EXPECT_TRUE(schemeConditionText({QStringLiteral("12"), std::nullopt}).isEmpty());
    EXPECT_TRUE(schemeConditionText({std::nullopt, QStringLiteral(" 2")}).isEmpty());
}
