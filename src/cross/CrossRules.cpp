/*
 * Turns picker selections or stored scheme texts into an array of conditions, decides how many of
 * them count, and formats the result text. Both sources pass the choice through answerCodeOf, so
 * code that works on CrossConditions need not know where they came from. Everything here is a
 * plain function of its arguments and keeps no state between calls.
 */
#include "cross/CrossRules.h"

#include "store/Questionnaire.h"
#include "store/Text.h"

namespace tabulon::cross {

QString pickerItem(int number) {
    return QString::number(number).rightJustified(2, QLatin1Char(' '));
}

int pickerItemTyped(const QString& typed, int items) {
    // Every string starts with the empty one, so without this check an empty text would pick item
    // 1.
    if (typed.isEmpty())
        return 0;
    for (int n = 1; n <= items; ++n)
        if (QString::number(n) == typed)
            return n;
    for (int n = 1; n <= items; ++n)
        if (QString::number(n).startsWith(typed))
            return n;
    return 0;
}

QString withoutSpaces(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString answerCodeOf(const QString& choice) {
    // The comparison is on whole text: "12" becomes "W", while "2", a letter or an empty text
    // matches nothing and falls through unchanged.
    for (int answer = 10; answer <= store::answerLimit; ++answer)
        if (choice == QString::number(answer))
            return QString(QLatin1Char(store::codeCharOf(answer)));
    return choice;
}

CrossConditions conditionsFromPicks(const PickedRows& rows) {
    CrossConditions conditions;
    for (int j = 0; j < conditionCount; ++j) {
        const PickedRow& row = rows[std::size_t(j)];
        CrossCondition& c = conditions[std::size_t(j)];
        // Picker items are padded to two characters, so " 3" has to become "3" to match the plain
        // numbers used elsewhere. A part without a selection stays empty.
        if (row.question)
            c.question = withoutSpaces(*row.question);
        if (row.choice)
            c.code = answerCodeOf(withoutSpaces(*row.choice));
    }
    return conditions;
}

CrossCondition conditionFromSchemeText(const QString& stored) {
    const QByteArray bytes = store::gbkBytes(stored);
    CrossCondition c;
    // "第" takes two GBK bytes and the padded item the next two, so "第 3题选12" yields " 3" and "12",
    // which end as question "3" and code "W".
    c.question = store::trimSpaces(store::fromGbk(bytes.mid(2, 2)));
    c.code = answerCodeOf(store::trimSpaces(store::fromGbk(bytes.right(2))));
    return c;
}

CrossConditions conditionsFromScheme(const std::array<QString, conditionCount>& fields) {
    CrossConditions conditions;
    for (int j = 0; j < conditionCount; ++j)
        conditions[std::size_t(j)] = conditionFromSchemeText(fields[std::size_t(j)]);
    return conditions;
}

QString schemeConditionText(const PickedRow& row) {
    if (!row.question || !row.choice)
        return {};
    // The items keep their padding, because conditionFromSchemeText cuts them out by byte
    // position.
    return QStringLiteral("第") + *row.question + QStringLiteral("题选") + *row.choice;
}

int conditionsTakingPart(const CrossConditions& conditions) {
    int k = 0;
    while (k < conditionCount && !conditions[std::size_t(k)].question.isEmpty())
        ++k;
    // A set question behind a gap voids the whole set: with the first question empty and the
    // second set, k is 0 and this loop returns 0.
    for (int j = k; j < conditionCount; ++j)
        if (!conditions[std::size_t(j)].question.isEmpty())
            return 0;
    for (int j = 0; j < k; ++j)
        if (conditions[std::size_t(j)].code.isEmpty())
            return 0;
    return k;
}

int questionOfText(const QString& question) {
    // Only the plain number matches, so " 7" and "07" both give 0 and spaces must be removed
    // beforehand.
    for (int q = 1; q <= store::questionCount; ++q)
        if (question == QString::number(q))
            return q;
    return 0;
}

QString resultParagraph(int number, const std::array<QString, conditionCount>& shown, int count,
                        const QString& share) {
    QString text = QStringLiteral("\r\n    交叉分析方案") + QString::number(number) +
                   QStringLiteral(" ---- 附合下列条件: ");
    // Unset conditions are written too, as empty text, so the number of separators does not depend
    // on how many conditions take part.
    for (int j = 0; j < conditionCount; ++j) {
        if (j > 0)
            text += QStringLiteral("、");
        text += shown[std::size_t(j)];
    }
    text += QStringLiteral(" 的有：  ") + QString::number(count) +
            QStringLiteral("，  所占比例：") + share + QStringLiteral("% 。\r\n");
    return text;
}

} // namespace tabulon::cross
