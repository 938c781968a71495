#include "setup/SettingsActions.h"

#include "shell/DataFileEvents.h"
#include "shell/Database.h"
#include "shell/Prompts.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

namespace tabulon::setup {

namespace {

const QString& dataFile = store::dataFileName;

void show(const Message& message) {
    shell::messageBox(message.text, message.style, message.title);
}

} // namespace

void clearSettingGlobals(SettingValues& values) {
    values.idPattern.clear();
    for (int q = 1; q <= questionCount; ++q) {
        values.answerLetters[q].clear();
        values.choiceMasks[q].clear();
    }
}

void openDataFile() {
    shell::useDatabase(dataFile);
}

void onIdDigitsChanged(SettingValues& values, const QString& text) {
    const IdDigitsOutcome outcome = idDigitsOutcome(text);
    if (outcome.kind == IdDigitsOutcome::TooFew)
        show(messages::tooFewDigits);
    else if (outcome.kind == IdDigitsOutcome::Pattern)
        values.idPattern = outcome.pattern;
}

void onAnswerCountChanged(SettingValues& values, int question, const QString& text) {
    if (auto letter = answerLetterFor(text))
        values.answerLetters[question] = *letter;
}

void onMaxChoicesChanged(SettingValues& values, int question, const QString& text) {
    if (auto mask = choiceMaskFor(text))
        values.choiceMasks[question] = *mask;
}

void confirmAnswerLimits(SettingValues& values, const BoxTexts& boxes) {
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
    // The values brought up to date with every box text its handler accepts: after a store the
    // values are empty while the boxes keep their texts, and a second store in the same opening
    // would otherwise write empty fields.
    if (!store::appendRecord(settingsRow(withAcceptedBoxTexts(values, boxes)))) {
        show(messages::storeFailed);
        return;
    }
    clearSettingGlobals(values);
    show(messages::confirmed);
    shell::dataFileEvents().announce(shell::DataFileChange::SettingsStored);
}

void modifyAnswerLimits(SettingValues& values, const BoxTexts& boxes) {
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
    if (!store::modifyField(modifiedFields(withAcceptedBoxTexts(values, boxes), boxes))) {
        show(messages::storeFailed);
        return;
    }
    clearSettingGlobals(values);
    show(messages::modified);
    shell::dataFileEvents().announce(shell::DataFileChange::SettingsStored);
}

} // namespace tabulon::setup
