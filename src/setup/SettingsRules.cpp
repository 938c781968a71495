/*
 * Turns the box texts of the settings window into the strings of the settings row and checks them
 * before a store. Conversion works on exact text and yields nothing for a text it does not accept,
 * whereas the checks compare the texts as numbers. A store first runs checkSettingBoxes(), then
 * merges the boxes into the values with withAcceptedBoxTexts(), and builds its fields from the
 * result with settingsRow() or modifiedFields().
 */
#include "setup/SettingsRules.h"

#include "shell/MessageStyle.h"
#include "store/Text.h"

namespace tabulon::setup {

namespace messages {
// The header's extern declarations give these constants external linkage; a const object without
// one would be private to this file.
const Message tooFewDigits{QStringLiteral("编号的位数不能小于2位数。"), shell::style::information,
                           QStringLiteral("提示")};
const Message tooManyDigits{QStringLiteral("编号的最大位数是6。"), shell::style::error,
                            QStringLiteral("有错误")};
const Message countOverLimit{QStringLiteral("最大答案数和可选数不能超过15"), shell::style::error,
                             QStringLiteral("有错误")};
const Message choicesOverAnswers{QStringLiteral("最大可选数不能大于题目答案数"),
                                 shell::style::error, QStringLiteral("有错误")};
const Message recordsPresent{
    QStringLiteral(
        "    为防止意外删除有用数据，在数据库中有记录的情况下不能进行此项设置，如要继续进行"
        "，请在系统主界面中先清空已有记录。如要对原有设置进行修改，请改动后按修改设置按"
        "钮确认修改。"),
    shell::style::information, QStringLiteral("提示")};
const Message confirmed{
    QStringLiteral("    设置信息已录入，请关闭本系统重新启动后开始问卷数据录入。"),
    shell::style::plain, QStringLiteral("提示")};
const Message modified{QStringLiteral("完成修改，请关闭本系统重新启动后继续问卷数据录入。"),
                       shell::style::plain, QStringLiteral("提示")};
const Message noSettingsRow{
    QStringLiteral("    数据文件中还没有设置行，请先用“确定设置”存入首次设置。"),
    shell::style::information, QStringLiteral("提示")};
const Message storeFailed{
    QStringLiteral("    设置未能存入数据文件，请检查数据文件是否可以写入后重试。"),
    shell::style::error, QStringLiteral("错误")};
} // namespace messages

namespace {

// The count 1 … highest whose decimal text is exactly the whole box text, else 0.
int exactCount(const QString& text, int highest) {
    // Comparing text rather than parsing it keeps out forms such as "07", "+7" or " 7", and 0 is
    // free to mean no match.
    for (int n = 1; n <= highest; ++n)
        if (text == QString::number(n))
            return n;
    return 0;
}

} // namespace

std::optional<QString> answerLetterFor(const QString& boxText) {
    const int n = exactCount(boxText, highestCount);
    if (n == 0)
        return std::nullopt;
    return QString(QChar(u'A' + (n - 1)));
}

std::optional<QString> choiceMaskFor(const QString& boxText) {
    const int m = exactCount(boxText, highestCount);
    if (m == 0)
        return std::nullopt;
    // "4" gives "###". "1" gives an empty mask, which is still an accepted value and differs from
    // std::nullopt.
    return QString(m - 1, u'#');
}

IdDigitsOutcome idDigitsOutcome(const QString& boxText) {
    // Tested by value before the exact match, so that "", "0" and "1" bring the message instead of
    // being ignored.
    if (store::exceedsBy(lowestDigits, store::textToNumber(boxText)))
        return {IdDigitsOutcome::TooFew, {}};
    // No upper limit here: 7 … 9 are taken and refused only when the settings are stored.
    const int d = exactCount(boxText, 9);
    // "12" arrives here as 0 and is ignored. From here on d is at least 2, so the repeat count
    // below cannot be negative: "2" gives the prefix alone, "5" adds "###".
    if (d < lowestDigits)
        return {IdDigitsOutcome::Ignored, {}};
    return {IdDigitsOutcome::Pattern, QStringLiteral("设") + QString(d - 2, u'#')};
}

std::optional<QString> idPatternFor(const QString& boxText) {
    IdDigitsOutcome outcome = idDigitsOutcome(boxText);
    if (outcome.kind != IdDigitsOutcome::Pattern)
        return std::nullopt;
    return outcome.pattern;
}

std::optional<Message> checkSettingBoxes(const BoxTexts& boxes) {
    auto number = [](const QString& text) { return store::textToNumber(text); };

    if (store::exceedsBy(number(boxes.id), highestDigits))
        return messages::tooManyDigits;

    // Both families return the same message, so the block order does not show in the result.
    for (int block = 0; block < questionCount / 10; ++block) {
        for (const PerQuestion* family : {&boxes.answerCounts, &boxes.maxChoices})
            for (int q = block * 10 + 1; q <= block * 10 + 10; ++q)
                if (store::exceedsBy(number((*family)[q]), highestCount))
                    return messages::countOverLimit;
    }

    // An empty answer count reads as 0, so a maximum of 3 beside an empty yq fails here.
    for (int q = 1; q <= questionCount; ++q)
        if (store::exceedsBy(number(boxes.maxChoices[q]), number(boxes.answerCounts[q])))
            return messages::choicesOverAnswers;

    return std::nullopt;
}

// Works on its own copy: the caller's values stay as they were if the store then fails.
SettingValues withAcceptedBoxTexts(SettingValues values, const BoxTexts& boxes) {
    if (auto pattern = idPatternFor(boxes.id))
        values.idPattern = *pattern;
    for (int q = 1; q <= questionCount; ++q) {
        if (auto letter = answerLetterFor(boxes.answerCounts[q]))
            values.answerLetters[q] = *letter;
        if (auto mask = choiceMaskFor(boxes.maxChoices[q]))
            values.choiceMasks[q] = *mask;
    }
    return values;
}

QStringList settingsRow(const SettingValues& values) {
    QStringList row;
    row.reserve(questionCount + 1);
    row.append(values.idPattern);
    // Question q lands at index q, behind the pattern at 0. Four answers with at most three
    // choices give "D##".
    for (int q = 1; q <= questionCount; ++q)
        row.append(values.answerLetters[q] + values.choiceMasks[q]);
    return row;
}

std::vector<std::optional<QString>> modifiedFields(const SettingValues& values,
                                                   const BoxTexts& boxes) {
    std::vector<std::optional<QString>> fields(questionCount + 1);
    if (!boxes.id.isEmpty())
        fields[0] = values.idPattern;
    // yq alone decides: with it empty the stored field is kept, whatever kq holds. With it filled,
    // letter and mask are replaced together.
    for (int q = 1; q <= questionCount; ++q)
        if (!boxes.answerCounts[q].isEmpty())
            fields[q] = values.answerLetters[q] + values.choiceMasks[q];
    return fields;
}

} // namespace tabulon::setup
