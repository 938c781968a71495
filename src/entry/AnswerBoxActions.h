#pragma once
// What the sixty answer boxes' handlers decide, on plain values: the question q, the box's text,
// the key, the question's setting (field "n"q of the settings row, read once per event) and
// whether the sound prompt is on. Each returns a decision that the window carries out in the
// order of its fields; nothing here knows a widget. The state the boxes share lives with the
// window and is handed in.

#include "entry/AnswerBoxRules.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tabulon::entry {

// beepOnceFlag once the visit of the box that has the focus has given its beep.
inline constexpr int beepGiven = 5555;

// The state the answer boxes' handlers share, for the length of the window.
struct AnswerBoxState {
    int beepOnceFlag = 0;         // beepGiven after the once-per-visit beep; 0 when a box is left
    QString answerCountLetter;    // first character of the setting of the box checked last
    QString highestAnswerText;    // its highest answer, "1" … "15"; kept when the letter is none
    QString lastAnswerNumberText; // the last typed character as a number text
    QString normalisedAnswerText; // the text under check in its stored form
    QString letterFormText;       // the same in letter form, for 画板1
    QString lastAnswerCode;       // last character of the stored form
    int duplicatePosition = 0;    // earlier position of that character (from 1), -1 when none
};

// Field "n"q of the settings row; nothing when the data file has no record. Leaves the data
// file open and current.
std::optional<QString> readQuestionSetting(int q);
// The same field as the content check reads it, without counting the records: the empty text
// when there is no settings row. Leaves the data file open and current.
QString readQuestionSettingField(int q);

// Entering box q (the hint 透明标签6 is hidden before the setting is read).
struct FocusDecision {
    bool focusAgain = false; // no settings: the box takes the focus once more, where it is
    std::optional<std::uint32_t> background;
    bool beep = false;
};
FocusDecision answerBoxEntered(int q, const std::optional<QString>& setting, bool soundOn);

// Leaving any answer box ends its visit.
void answerBoxLeft(AnswerBoxState& state);

// A key pressed in box q, whose text is `text` before the key reaches it.
struct KeyDecision {
    bool visitBeep = false; // the once-per-visit beep (state already records it)
    FocusTarget moveTo;     // navigation
    bool wrongKey = false;  // the wrong-key warning; the box takes the focus again
    bool wrongKeyBeep = false;
    int endOfFormCues = 0; // F60: ends in "0", is as long as its setting; each turns it pink
    int endOfFormBeeps = 0;
};
KeyDecision answerBoxKey(int q, int keyCode, const QString& text, const QString& setting,
                         bool soundOn, AnswerBoxState& state);

// The content check of box q on its text (not empty), up to the write-back of the stored form.
struct TypedAnswerDecision {
    bool tooLarge = false; // the too-large warning; the box takes the focus again
    bool tooLargeBeep = false;
    FocusTarget advanceTo; // the box is full: the next question's box, or 标签13 from F60
    QString storedText;    // written back when it differs (which runs the check once more)
};
TypedAnswerDecision checkTypedAnswer(int q, const QString& text, const QString& setting,
                                     bool soundOn, AnswerBoxState& state);

// The rest of the check, on the text the box holds after the write-back.
struct StoredAnswerDecision {
    QString boardLine;      // the letter form, written on 画板1; then the caret to the end
    bool duplicate = false; // the duplicate warning; the focus stays
    bool duplicateBeep = false;
};
StoredAnswerDecision checkStoredAnswer(const QString& text, bool soundOn, AnswerBoxState& state);

} // namespace tabulon::entry
