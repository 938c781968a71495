#pragma once
// The decisions behind the answer boxes, without widgets: which keys answer entry uses, where the
// navigation keys and a full box send the focus, and the rules of the content check (the highest
// answer of a question, the stored and letter forms of the answer codes, the duplicate search).
//
// Lengths are GBK byte lengths (a Chinese character counts two); searches and replacements work
// on whole characters.

#include "entry/KeyCodes.h"
#include "store/Questionnaire.h"

#include <QString>

#include <optional>

namespace tabulon::entry {

inline constexpr int answerBoxLimit = store::answerLimit; // GBK bytes an answer box takes

// The 35 codes of answer entry: digits, A … I, U … Z, arrows, Backspace, Enter, Shift, Caps Lock,
// Delete and the "/" key. Every other code is a wrong key.
bool isAnswerEntryKey(int keyCode);

// A control that a key or a full box gives the focus to.
struct FocusTarget {
    enum Kind { None, AnswerBox, NumberBox, NumberCaption };
    Kind kind = None;
    int question = 0; // for AnswerBox
    friend bool operator==(const FocusTarget&, const FocusTarget&) = default;
};

// Down and "0" go to the next question, Up to the previous one (from F1 to 编号), Right and Left
// twenty questions on or back. None when the key is no navigation key or has no target in Fq.
FocusTarget navigationTarget(int q, int keyCode);

// Where a full box of question q hands the focus: the next question's box; F60 to 标签13.
FocusTarget advanceTarget(int q);

// Length of question q's setting (field "n"q of the settings row) as the focus-gained handler
// counts it (F2 does not count spaces).
int focusQuestionSettingLength(int q, const QString& setting);
// Length of a question setting as the key handler and the content check count it.
int questionSettingLength(const QString& setting);

// First and last whole character of a text; empty for the empty text.
QString firstCharacter(const QString& text);
QString lastCharacter(const QString& text);

// Highest answer offered by an answer-count letter: "A"/"a" → "1" … "O"/"o" → "15"; nothing for
// any other text.
std::optional<QString> highestAnswerFor(const QString& letter);

// A typed answer character as a number text: "U" … "Z" and "u" … "z" become "10" … "15", every
// other character stays as it is.
QString answerNumberText(const QString& character);

// True when the answer number is higher than the highest answer (texts that are no number
// count 0).
bool exceedsHighest(const QString& answerNumber, const QString& highest);

// A box holding contentLength bytes is full: as long as its question setting (1 … 14), or 15.
bool boxIsFull(int contentLength, int settingLength);

// The stored form: "A" … "I" in either case to "1" … "9", "u" … "z" to "U" … "Z".
QString storedForm(const QString& text);
// The letter form shown on 画板1: "1" … "9" to "A" … "I".
QString letterForm(const QString& text);

// Position (from 1, in characters) of the nearest earlier occurrence of the last character,
// without regard to case; -1 when there is none.
int duplicatePositionOf(const QString& text);

} // namespace tabulon::entry
