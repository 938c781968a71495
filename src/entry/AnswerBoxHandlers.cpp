/*
 * Carries out the focus, leave, key and text-change events of an answer box on the widgets, the
 * data file and the shared globals. The focus handler colours the box by the length of its
 * question spec, the key handler works on the text as it was before the key, and the change
 * handler judges the new text, writes it back in stored form and echoes it in letter form. These
 * three read the spec afresh from the first record at each event. What one event leaves for the
 * next, such as beepOnceFlag, sits in shell::globals().
 */
#include "entry/AnswerBoxHandlers.h"

#include "entry/AnswerCheck.h"
#include "entry/DataEntryWindow.h"
#include "entry/EntryLogic.h"
#include "shell/Database.h"
#include "shell/DrawingBoard.h"
#include "shell/Globals.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/Text.h"

#include <QLabel>
#include <QLineEdit>

namespace tabulon::entry {

namespace {

const QString& dataFile = store::dataFileName;

using Warning = WarningGroup;

void showLabels(DataEntryWindow& window, WarningGroup group) {
    for (const char* name : warningLabelNames(group))
        if (QLabel* label = window.label(QString::fromUtf8(name)))
            label->setVisible(true);
}

// A warning shows its own captions, then every cross.
void showWarning(DataEntryWindow& window, Warning warning) {
    showLabels(window, warning);
    showLabels(window, WarningGroup::Cross);
}

void beepIfSoundOn() {
    if (shell::globals().soundPromptSetting == shell::soundOn)
        shell::beep();
}

// Giving the focus to the control that holds it raises no focus event.
void giveFocus(QWidget* target) {
    if (target && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

// A None target comes out as nullptr, which giveFocus ignores, so callers pass a decision on
// without testing it.
QWidget* widgetOf(DataEntryWindow& window, const FocusTarget& target) {
    switch (target.kind) {
    case FocusTarget::AnswerBox:
        return window.answerBox(target.question);
    case FocusTarget::NumberBox:
        return window.numberBox();
    case FocusTarget::NumberCaption:
        return window.label(QStringLiteral("标签13"));
    case FocusTarget::None:
        break;
    }
    return nullptr;
}

// The question spec of question q from the settings row; nothing when the file has no record.
// Leaves the data file open and current.
std::optional<QString> readQuestionSpec(int q) {
    // The record calls below name no file, so the data file has to be made current first.
    shell::useDatabase(dataFile);
    if (store::recordCount() < 1)
        return std::nullopt;
    store::goToFirstRecord();
    return store::readField(store::answerFieldName(q));
}

} // namespace

void onAnswerBoxFocus(DataEntryWindow& window, int q) {
    const store::LockWaitLimit wait(keystrokeLockWait);
    if (QLabel* hint = window.label(QStringLiteral("透明标签6")))
        hint->setVisible(false);
    const std::optional<QString> spec = readQuestionSpec(q);
    if (!spec)
        return;
    // A length over 2 gives yellow, 0 gives pink and a beep; 1 or 2 leaves the colour as it was.
    const int length = focusSpecLength(q, *spec);
    QLineEdit* box = window.answerBox(q);
    if (length > 2)
        shell::setBoxColor(box, shell::yellow);
    if (length == 0) {
        giveFocus(box);
        shell::setBoxColor(box, shell::pink);
        beepIfSoundOn();
    }
}

void onFieldLeaveReset(DataEntryWindow&, int) {
    shell::globals().beepOnceFlag = 0;
}

void onAnswerBoxKey(DataEntryWindow& window, int q, int keyCode, int) {
    const store::LockWaitLimit wait(keystrokeLockWait);
    constexpr int beepGiven = 5555;
    shell::Globals& g = shell::globals();
    const int length = specLength(readQuestionSpec(q).value_or(QString()));

    // The flag is set only when the beep is given, so sound switched on in mid-visit still brings
    // the beep at the next key.
    if (length > 2 && g.beepOnceFlag != beepGiven && g.soundPromptSetting == shell::soundOn) {
        shell::beep();
        g.beepOnceFlag = beepGiven;
    }

    if (const FocusTarget target = navigationTarget(q, keyCode); target.kind != FocusTarget::None)
        giveFocus(widgetOf(window, target));

    QLineEdit* box = window.answerBox(q);
    if (!isAnswerEntryKey(keyCode)) {
        showWarning(window, Warning::WrongKey);
        giveFocus(box);
        beepIfSoundOn();
    }

    if (q == questionCount) {
        // The end-of-form cue: the key has not reached the box yet.
        if (lastCharacter(box->text()) == QLatin1String("0")) {
            shell::setBoxColor(box, shell::pink);
            beepIfSoundOn();
        }
        // Both cues can apply to one key: "10" under a spec of length 2 ends in "0" and has the
        // full length, so it beeps twice. With no record the length is 0, which an empty box
        // matches.
        if (store::gbkLength(box->text()) == length) {
            shell::setBoxColor(box, shell::pink);
            beepIfSoundOn();
        }
    }
}

void onAnswerBoxChanged(DataEntryWindow& window, int q) {
    shell::Globals& g = shell::globals();
    QLineEdit* box = window.answerBox(q);
    const QString text = box->text();
    if (text.isEmpty())
        return;

    // Without a settings row the field reads as the empty text: an empty question spec.
    const store::LockWaitLimit wait(keystrokeLockWait);
    shell::useDatabase(dataFile);
    store::goToFirstRecord();
    const int specLen = specLength(store::readField(store::answerFieldName(q)));
    const int contentLength = store::gbkLength(text);
    g.answerCountLetter = firstCharacter(store::readField(store::answerFieldName(q)));
    if (const std::optional<QString> highest = highestAnswerFor(g.answerCountLetter))
        g.highestAnswerText = *highest;
    // A letter "A" … "I" counts as 0 at this point. With highest answer "3", a typed "e" passes
    // here, is written back as "5" further down, and the nested check then warns.
    g.lastAnswerNumberText = answerNumberText(lastCharacter(text));

    if (exceedsHighest(g.lastAnswerNumberText, g.highestAnswerText)) {
        showWarning(window, Warning::TooLarge);
        giveFocus(box);
        beepIfSoundOn();
    }
    // Comes after the warning's refocusing, so a full box moves on even when its last answer is
    // too large.
    if (boxIsFull(contentLength, specLen))
        giveFocus(widgetOf(window, advanceTarget(q)));
    // Closed before the write-back, because the nested check opens and closes the file for itself.
    store::closeDatabase(dataFile);

    // The write-back raises this check once more, nested, on the stored form; an equal text
    // raises nothing.
    g.normalisedAnswerText = storedForm(box->text());
    if (g.normalisedAnswerText != box->text())
        box->setText(g.normalisedAnswerText);
    g.letterFormText = letterForm(box->text());
    window.echoBoard()->writeLine(g.letterFormText);
    box->setCursorPosition(int(box->text().size()));

    const QString stored = box->text();
    g.lastAnswerCode = lastCharacter(stored);
    g.duplicatePosition = duplicatePositionOf(stored);
    if (g.duplicatePosition != -1) {
        showWarning(window, Warning::Duplicate);
        beepIfSoundOn();
    }
}

} // namespace tabulon::entry
