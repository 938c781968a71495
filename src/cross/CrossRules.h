#pragma once
// The pure decisions of the cross analysis: conditions from the pickers and from stored scheme
// texts, which conditions take part, the share and the result paragraph. No widget, no file.

#include "store/Questionnaire.h"

#include <QString>

#include <array>
#include <optional>

namespace tabulon::cross {

inline constexpr int conditionCount = store::schemeConditionCount;

// One condition "question q has choice c" as cut from its source. An empty part is not set.
// `question` is the question text ("3", "12"), `code` the answer code searched for ("2", "Z").
struct CrossCondition {
    QString question;
    QString code;
    friend bool operator==(const CrossCondition&, const CrossCondition&) = default;
};
using CrossConditions = std::array<CrossCondition, conditionCount>;

// A row of pickers: the texts of the selected items, nullopt without a selection.
struct PickedRow {
    std::optional<QString> question;
    std::optional<QString> choice;
};
using PickedRows = std::array<PickedRow, conditionCount>;

// The picker items: " 1" … " 9", "10" … "60" for questions, " 1" … "15" for choices.
QString pickerItem(int number);

// The item typed digits pick among items 1 … `items`: the number itself, else the first whose
// number begins with them ("3" picks 3, not 30; "6" among 1 … 15 picks nothing); 0 for none.
int pickerItemTyped(const QString& typed, int items);

// Every space removed.
QString withoutSpaces(const QString& text);
// "10" … "15" become "U" … "Z"; any other text is its own code.
QString answerCodeOf(const QString& choice);

// The conditions of the pickers: a part is set when its picker has a selection.
CrossConditions conditionsFromPicks(const PickedRows& rows);

// A stored condition: question = GBK bytes 3 and 4, choice = the last two GBK bytes, spaces
// trimmed at both ends; an empty text gives two empty parts.
CrossCondition conditionFromSchemeText(const QString& stored);
CrossConditions conditionsFromScheme(const std::array<QString, conditionCount>& fields);

// The text stored for a row whose two pickers both have a selection: "第" + question item +
// "题选" + choice item; empty otherwise.
QString schemeConditionText(const PickedRow& row);

// The number of conditions that take part: the unbroken run 1 … k of set questions, each with
// its choice set. 0 when the run is broken, does not start at 1, or lacks a choice.
int conditionsTakingPart(const CrossConditions& conditions);

// Data file field "n"q of a question text, or 0 when the text names none of n1 … n60.
int questionOfText(const QString& question);

// The paragraph of scheme `number` in the result text, CRLF breaks included.
QString resultParagraph(int number, const std::array<QString, conditionCount>& shown, int count,
                        const QString& share);

} // namespace tabulon::cross
