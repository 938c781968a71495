/*
 * Decides how an answer box reacts to focus, keys and its text, and returns each outcome as a
 * decision for the caller to carry out. Colours, beeps and focus moves are only described here,
 * never performed. AnswerBoxState carries values from one call to the next, such as whether this
 * visit has had its beep, so the same object must be passed throughout. The settings come from the
 * first record of the data file.
 */
#include "entry/AnswerBoxActions.h"

#include "shell/Database.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/Text.h"

namespace tabulon::entry {

std::optional<QString> readQuestionSetting(int q) {
    shell::useDatabase(store::dataFileName);
    // No value means there is no settings record at all, which callers can tell from a setting
    // that is present but empty.
    if (store::recordCount() < 1)
        return std::nullopt;
    store::goToFirstRecord();
    return store::readField(store::answerFieldName(q));
}

QString readQuestionSettingField(int q) {
    shell::useDatabase(store::dataFileName);
    store::goToFirstRecord();
    return store::readField(store::answerFieldName(q));
}

FocusDecision answerBoxEntered(int q, const std::optional<QString>& setting, bool soundOn) {
    FocusDecision d;
    // Without a settings record the default decision is returned: no colour, beep or focus change
    // is asked for.
    if (!setting)
        return d;
    const int length = focusQuestionSettingLength(q, *setting);
    // Lengths 1 and 2 keep the default background; longer settings turn it yellow, and length 0
    // turns it pink and asks for the focus again.
    if (length > 2)
        d.background = shell::yellow;
    if (length == 0) {
        d.focusAgain = true;
        d.background = shell::pink;
        d.beep = soundOn;
    }
    return d;
}

void answerBoxLeft(AnswerBoxState& state) {
    // Clearing the flag lets the next visit beep once more.
    state.beepOnceFlag = 0;
}

KeyDecision answerBoxKey(int q, int keyCode, const QString& text, const QString& setting,
                         bool soundOn, AnswerBoxState& state) {
    KeyDecision d;
    const int length = questionSettingLength(setting);
    // The flag is set only when the beep is really given, so switching the sound on during a visit
    // still allows it.
    if (length > 2 && state.beepOnceFlag != beepGiven && soundOn) {
        d.visitBeep = true;
        state.beepOnceFlag = beepGiven;
    }
    d.moveTo = navigationTarget(q, keyCode);
    d.wrongKey = !isAnswerEntryKey(keyCode);
    d.wrongKeyBeep = d.wrongKey && soundOn;
    // The two cues are counted independently, giving 0 to 2. Text "120" with a setting length of 3
    // ends in "0" and fills the box, so it scores 2. The count stays valid with the sound off;
    // only the beeps drop to 0.
    if (q == store::questionCount) {
        // The end-of-form cue: the key has not reached the box yet.
        d.endOfFormCues = (lastCharacter(text) == QLatin1String("0") ? 1 : 0) +
                          (store::gbkLength(text) == length ? 1 : 0);
        d.endOfFormBeeps = soundOn ? d.endOfFormCues : 0;
    }
    return d;
}

TypedAnswerDecision checkTypedAnswer(int q, const QString& text, const QString& setting,
                                     bool soundOn, AnswerBoxState& state) {
    TypedAnswerDecision d;
    state.answerCountLetter = firstCharacter(setting);
    if (const std::optional<QString> highest = highestAnswerFor(state.answerCountLetter))
        state.highestAnswerText = *highest;
    // Only the last character is checked against the highest answer, as this runs on the text
    // while it is being typed.
    state.lastAnswerNumberText = answerNumberText(lastCharacter(text));
    d.tooLarge = exceedsHighest(state.lastAnswerNumberText, state.highestAnswerText);
    d.tooLargeBeep = d.tooLarge && soundOn;
    if (boxIsFull(store::gbkLength(text), questionSettingLength(setting)))
        d.advanceTo = advanceTarget(q);
    // The stored form is kept in the state as well as returned, so both hold the same text.
    state.normalisedAnswerText = storedForm(text);
    d.storedText = state.normalisedAnswerText;
    return d;
}

StoredAnswerDecision checkStoredAnswer(const QString& text, bool soundOn, AnswerBoxState& state) {
    StoredAnswerDecision d;
    state.letterFormText = letterForm(text);
    d.boardLine = state.letterFormText;
    state.lastAnswerCode = lastCharacter(text);
    // The value -1 means that no answer occurs twice; any other value marks a duplicate.
    state.duplicatePosition = duplicatePositionOf(text);
    d.duplicate = state.duplicatePosition != -1;
    d.duplicateBeep = d.duplicate && soundOn;
    return d;
}

} // namespace tabulon::entry
