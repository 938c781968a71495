#include "entry/EntryActions.h"

#include "entry/EntryRules.h"
#include "shell/Database.h"
#include "shell/Prompts.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"

#include <QFileInfo>

namespace tabulon::entry {

namespace {

const QString& dataFile = store::dataFileName;
const QString& resultTable = store::resultTableName;

// 加入 without a settings row, by click or by Enter.
void refuseWithoutSettings() {
    shell::messageBox(
        QStringLiteral(
            "    请先作各题答案数和最多可选数的基本设置，再进行数据输入。设置方法：在菜单中"
            "选--基本设置--各题答案数和最多可选数，按设置提示完成设置。"),
        shell::style::information, QStringLiteral("提示"));
}

void reportAppendFailed() {
    shell::messageBox(QStringLiteral("    问卷数据未能加入数据文件，请检查数据文件后重试。"),
                      shell::style::error, QStringLiteral("错误"));
}

// 撤销 or 清空 could not change the data file.
void reportChangeFailed() {
    shell::messageBox(QStringLiteral("    数据文件未能修改，请检查数据文件是否可以写入后重试。"),
                      shell::style::error, QStringLiteral("错误"));
}

// Both tries of the open failed: the file is damaged, foreign, locked or cannot be created.
bool dataFileAtHand() {
    return store::currentDatabase() == dataFile;
}

// Appends the typed questionnaire to the current database. A failed append is reported and the
// boxes are left to the caller untouched, so the operator can try again.
bool appendTypedQuestionnaire(const QStringList& typed) {
    if (store::appendRecord(typed))
        return true;
    reportAppendFailed();
    return false;
}

} // namespace

int openDataFileAtLastRecord() {
    shell::useDatabase(dataFile);
    return lastRecordRow();
}

int lastRecordRow() {
    return store::recordCount();
}

void closeDataFile() {
    store::closeDatabase(dataFile);
}

bool appendAfterSettingsCheck(const QStringList& typed) {
    shell::useDatabase(dataFile);
    store::goToFirstRecord(); // the file may have been open at another record
    if (!dataFileAtHand()) {
        reportAppendFailed();
        return false;
    }
    if (!isSettingsMark(store::readField(store::numberFieldName))) {
        refuseWithoutSettings();
        return false;
    }
    return appendTypedQuestionnaire(typed);
}

bool appendWithoutSettingsCheck(const QStringList& typed) {
    shell::useDatabase(dataFile);
    // Without any record the questionnaire would take the settings row's place.
    if (!dataFileAtHand()) {
        reportAppendFailed();
        return false;
    }
    if (store::recordCount() == 0) {
        refuseWithoutSettings();
        return false;
    }
    return appendTypedQuestionnaire(typed);
}

bool deleteLastRecord() {
    shell::useDatabase(dataFile);
    if (!dataFileAtHand()) {
        reportChangeFailed();
        return false;
    }
    if (store::recordCount() <= 1)
        return false;
    store::goToLastRecord();
    if (store::deleteRecord() && store::purgeDeleted())
        return true;
    reportChangeFailed();
    return false;
}

bool confirmClearAll() {
    return shell::messageBox(QStringLiteral("请确认清空全部数据"), shell::style::questionOkCancel,
                             QStringLiteral("询问")) == 0;
}

// The data file first: the result table is emptied only once the questionnaires are gone.
ClearOutcome clearDataFileAndResultTable() {
    shell::useDatabase(dataFile);
    if (!dataFileAtHand() || !store::removeAllRecords()) {
        reportChangeFailed();
        return ClearOutcome::Failed;
    }
    shell::useDatabase(resultTable);
    const bool resultCleared = store::currentDatabase() == resultTable
                                   ? store::removeAllRecords()
                                   : !QFileInfo::exists(store::filePathOf(resultTable));
    store::closeDatabase(resultTable);
    store::selectDatabase(dataFile);
    return resultCleared ? ClearOutcome::Cleared : ClearOutcome::ResultTableKept;
}

void reportResultTableKept() {
    shell::messageBox(
        QStringLiteral("    数据文件已清空，但结果表未能清空，请检查结果表文件是否可以写入。"),
        shell::style::error, QStringLiteral("错误"));
}

bool numberIsComplete(const QString& typed) {
    shell::useDatabase(dataFile);
    store::goToFirstRecord();
    return isNumberComplete(typed, store::readField(store::numberFieldName));
}

} // namespace tabulon::entry
