#pragma once
// The settings row of the questionnaire data file and the checks of the settings boxes: how a
// box text becomes an answer letter, a choice mask or a number pattern, which box texts the
// stores accept, and the 61 values the row is built from. No widgets, no files.

#include "store/OneBasedArray.h"
#include "store/Questionnaire.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tabulon::setup {

using store::questionCount;
inline constexpr int highestCount = store::answerLimit; // answers, choices per question
inline constexpr int highestDigits = 6; // digits of a questionnaire number, when stored
inline constexpr int lowestDigits = 2;

using PerQuestion = store::OneBasedArray<QString, questionCount>;

// A message box: text, style and title.
struct Message {
    QString text;
    int style = 0;
    QString title;
    friend bool operator==(const Message&, const Message&) = default;
};

// The texts of the window's boxes: 编号, y1 … y60, k1 … k60.
struct BoxTexts {
    QString id;
    PerQuestion answerCounts; // yq
    PerQuestion maxChoices;   // kq
};

// What goes into the settings row: idPattern, answerLetters, choiceMasks. The box handlers of the
// settings window keep them as the operator types and the stores empty them; they outlive each
// opening of the window, so the top layer keeps them for the run and hands them to the window.
struct SettingValues {
    QString idPattern;
    PerQuestion answerLetters;
    PerQuestion choiceMasks;
};

// "1" … "15" (the whole text, compared exactly) to "A" … "O"; nothing for any other text.
std::optional<QString> answerLetterFor(const QString& boxText);
// "1" … "15" to m − 1 characters "#"; nothing for any other text.
std::optional<QString> choiceMaskFor(const QString& boxText);

// What the digits box makes of its text.
struct IdDigitsOutcome {
    enum Kind { TooFew, Pattern, Ignored } kind = Ignored;
    QString pattern; // for Pattern: "设" and d − 2 characters "#"
};
// Below 2 (the empty text counts as 0): TooFew. "2" … "9": Pattern. Any other text: Ignored.
IdDigitsOutcome idDigitsOutcome(const QString& boxText);
// The pattern the digits box accepts for its text, if it accepts one.
std::optional<QString> idPatternFor(const QString& boxText);

// The 181 checks before a store: the digits, then every box against 15 in blocks of ten
// (y1 … y10, k1 … k10, y11 …), then kq against yq. The first failure, or nothing.
std::optional<Message> checkSettingBoxes(const BoxTexts& boxes);

// The values with every box's accepted text applied as the box's own handler would apply it:
// a box that is empty or holds a text its handler refuses leaves the value as it is.
SettingValues withAcceptedBoxTexts(SettingValues values, const BoxTexts& boxes);

// The 61 values of a first-time settings row: idPattern, then letter + mask per question.
QStringList settingsRow(const SettingValues& values);
// The 61 field values of a modification: 编号 when its box holds text, nq when yq holds text;
// every other position std::nullopt (kept).
std::vector<std::optional<QString>> modifiedFields(const SettingValues& values,
                                                   const BoxTexts& boxes);

// The messages of the settings window.
namespace messages {
extern const Message tooFewDigits;
extern const Message tooManyDigits;
extern const Message countOverLimit;
extern const Message choicesOverAnswers;
extern const Message recordsPresent;
extern const Message confirmed;
extern const Message modified;
extern const Message noSettingsRow;
extern const Message storeFailed;
} // namespace messages

} // namespace tabulon::setup
