#include "setup/SettingsActions.h"

#include "shell/DataFileEvents.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/Prompts.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

namespace tabulon::setup {

namespace {

const QString& dataFile = store::dataFileName;

void show(const Message& message) {
    shell::messageBox(message.text, message.style, message.title);
}

// The values a store writes: the globals, brought up to date with every box text the box's own
// handler accepts. After a store the globals are empty while the boxes keep their texts; without
// this a second store in the same opening would write empty fields.
SettingValues valuesToStore(const BoxTexts& boxes) {
    return withAcceptedBoxTexts(settingGlobals(), boxes);
}

} // namespace

SettingValues settingGlobals() {
    shell::Globals& g = shell::globals();
    SettingValues values;
    values.idPattern = g.idPattern;
    for (int q = 1; q <= questionCount; ++q) {
        if (g.answerLetters)
            values.answerLetters[q] = (*g.answerLetters)[q];
        if (g.choiceMasks)
            values.choiceMasks[q] = (*g.choiceMasks)[q];
    }
    return values;
}

void clearSettingGlobals() {
    shell::Globals& g = shell::globals();
    g.idPattern.clear();
    for (int q = 1; q <= questionCount; ++q) {
        (*g.answerLetters)[q].clear();
        (*g.choiceMasks)[q].clear();
    }
}

void openDataFile() {
    shell::useDatabase(dataFile);
}

void onIdDigitsChanged(const QString& text) {
    const IdDigitsOutcome outcome = idDigitsOutcome(text);
    if (outcome.kind == IdDigitsOutcome::TooFew)
        show(messages::tooFewDigits);
    else if (outcome.kind == IdDigitsOutcome::Pattern)
        shell::globals().idPattern = outcome.pattern;
}

void onAnswerCountChanged(int question, const QString& text) {
    if (auto letter = answerLetterFor(text))
        (*shell::globals().answerLetters)[question] = *letter;
}

void onMaxChoicesChanged(int question, const QString& text) {
    if (auto mask = choiceMaskFor(text))
        (*shell::globals().choiceMasks)[question] = *mask;
}

void confirmAnswerLimits(const BoxTexts& boxes) {
    const store::LockWaitLimit wait;
    openDataFile();
    if (store::recordCount() != 0) {
        show(messages::recordsPresent);
        return;
    }
    if (auto failure = checkSettingBoxes(boxes)) {
        show(*failure);
        return;
    }
    if (!store::appendRecord(settingsRow(valuesToStore(boxes)))) {
        show(messages::storeFailed);
        return;
    }
    clearSettingGlobals();
    show(messages::confirmed);
    shell::dataFileEvents().announce(shell::DataFileChange::SettingsStored);
}

void modifyAnswerLimits(const BoxTexts& boxes) {
    const store::LockWaitLimit wait;
    openDataFile();
    if (auto failure = checkSettingBoxes(boxes)) {
        show(*failure);
        return;
    }
    // A file that cannot be opened is no file without a settings row.
    if (store::currentDatabase() != dataFile) {
        show(messages::storeFailed);
        return;
    }
    if (store::recordCount() == 0) {
        show(messages::noSettingsRow);
        return;
    }
    store::goToFirstRecord();
    // All fields in one modification: the row is rewritten completely or not at all.
    if (!store::modifyField(modifiedFields(valuesToStore(boxes), boxes))) {
        show(messages::storeFailed);
        return;
    }
    clearSettingGlobals();
    show(messages::modified);
    shell::dataFileEvents().announce(shell::DataFileChange::SettingsStored);
}

} // namespace tabulon::setup
