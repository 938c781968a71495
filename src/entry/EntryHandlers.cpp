#include "entry/EntryHandlers.h"

#include "entry/DataEntryWindow.h"
#include "entry/EntryLogic.h"
#include "entry/RecordGrid.h"
#include "shell/Database.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace tabulon::entry {

namespace {

const QString& dataFile = store::dataFileName;
const QString& resultTable = store::resultTableName;

constexpr int enterKey = 13;
constexpr int downKey = 40;

// 加入 without a settings row, by click or by Enter.
void refuseWithoutSettings() {
    shell::messageBox(
        QStringLiteral(
            "    请先作各题答案数和最多可选数的基本设置，再进行数据输入。设置方法：在菜单中"
            "选--基本设置--各题答案数和最多可选数，按设置提示完成设置。"),
        0x40, QStringLiteral("提示"));
}

// 编号, then F1 … F60, as the boxes hold them.
QStringList typedQuestionnaire(const DataEntryWindow& window) {
    QStringList values;
    values.reserve(questionCount + 1);
    values << window.numberBox()->text();
    for (int q = 1; q <= questionCount; ++q)
        values << window.answerBox(q)->text();
    return values;
}

void reportAppendFailed() {
    shell::messageBox(QStringLiteral("    问卷数据未能加入数据文件，请检查数据文件后重试。"), 0x10,
                      QStringLiteral("错误"));
}

// 撤销 or 清空 could not change the data file.
void reportChangeFailed() {
    shell::messageBox(QStringLiteral("    数据文件未能修改，请检查数据文件是否可以写入后重试。"),
                      0x10, QStringLiteral("错误"));
}

// Both tries of the open failed: the file is damaged, foreign, locked or cannot be created.
bool dataFileAtHand() {
    return store::currentDatabase() == dataFile;
}

// Appends the typed questionnaire to the current database. A failed append is reported and the
// boxes are left to the caller untouched, so the operator can try again.
bool appendTypedQuestionnaire(const DataEntryWindow& window) {
    if (store::appendRecord(typedQuestionnaire(window)))
        return true;
    reportAppendFailed();
    return false;
}

void paintAnswerBoxesWhite(DataEntryWindow& window) {
    for (int q = 1; q <= questionCount; ++q)
        shell::setBoxColor(window.answerBox(q), shell::white);
}

// 编号, F1, …, F60, in this order. Each write runs the box's content-changed handler.
void emptyAllBoxes(DataEntryWindow& window) {
    window.numberBox()->clear();
    for (int q = 1; q <= questionCount; ++q)
        window.answerBox(q)->clear();
}

} // namespace

void addEntryRecord(DataEntryWindow& window) {
    const store::LockWaitLimit wait;
    shell::useDatabase(dataFile);
    moveGridToLastRecord(window);
    shell::useDatabase(dataFile);
    store::goToFirstRecord(); // the file may have been open at another record
    if (!dataFileAtHand()) {
        reportAppendFailed();
    } else if (!isSettingsMark(store::readField(QStringLiteral("编号")))) {
        refuseWithoutSettings();
    } else if (appendTypedQuestionnaire(window)) {
        refreshRecordGrid(window);
        window.numberBox()->clear();
        for (int q = 1; q < questionCount; ++q)
            window.answerBox(q)->clear();
        paintAnswerBoxesWhite(window);
        window.answerBox(questionCount)->clear();
        window.numberBox()->setFocus();
    }
    window.label(QStringLiteral("透明标签6"))->setVisible(true);
}

void addEntryRecordOnEnter(DataEntryWindow& window, int keyCode, int) {
    if (keyCode == enterKey) {
        const store::LockWaitLimit wait;
        shell::useDatabase(dataFile);
        // Without any record the questionnaire would take the settings row's place.
        if (!dataFileAtHand()) {
            reportAppendFailed();
        } else if (store::recordCount() == 0) {
            refuseWithoutSettings();
        } else if (appendTypedQuestionnaire(window)) {
            refreshRecordGrid(window);
            emptyAllBoxes(window);
            window.numberBox()->setFocus();
        }
    }
    paintAnswerBoxesWhite(window);
}

void cancelEntry(DataEntryWindow& window) {
    emptyAllBoxes(window);
    window.numberBox()->setFocus();
}

void undoLastEntry(DataEntryWindow& window) {
    const store::LockWaitLimit wait;
    shell::useDatabase(dataFile);
    if (!dataFileAtHand()) {
        reportChangeFailed();
    } else if (store::recordCount() > 1) {
        store::goToLastRecord();
        if (store::deleteRecord() && store::purgeDeleted())
            refreshRecordGrid(window);
        else
            reportChangeFailed();
    }
    window.numberBox()->setFocus();
}

// The data file first: the result table is emptied only once the questionnaires are gone.
void clearAllEntries(DataEntryWindow& window) {
    if (shell::messageBox(QStringLiteral("请确认清空全部数据"), 0x21, QStringLiteral("询问")) != 0)
        return;
    const store::LockWaitLimit wait;
    shell::useDatabase(dataFile);
    if (!dataFileAtHand() || !store::removeAllRecords()) {
        reportChangeFailed();
        return;
    }
    shell::useDatabase(resultTable);
    const bool resultCleared = store::currentDatabase() == resultTable
                                   ? store::removeAllRecords()
                                   : !QFileInfo::exists(store::filePathOf(resultTable));
    store::closeDatabase(resultTable);
    store::selectDatabase(dataFile);
    window.recordProvider()->setDatabaseName(dataFile);
    emptyAllBoxes(window);
    window.numberBox()->setFocus();
    if (!resultCleared)
        shell::messageBox(
            QStringLiteral("    数据文件已清空，但结果表未能清空，请检查结果表文件是否可以写入。"),
            0x10, QStringLiteral("错误"));
}

void onNumberBoxChanged(DataEntryWindow& window) {
    const store::LockWaitLimit wait(keystrokeLockWait);
    shell::useDatabase(dataFile);
    store::goToFirstRecord();
    const QString pattern = store::readField(QStringLiteral("编号"));
    if (isNumberComplete(window.numberBox()->text(), pattern))
        window.answerBox(1)->setFocus();
    store::closeDatabase(dataFile);
}

void onNumberBoxKey(DataEntryWindow& window, int keyCode, int) {
    if (keyCode == downKey)
        window.answerBox(1)->setFocus();
}

void hideEntryWarnings(DataEntryWindow& window) {
    for (const char* name : warningLabelNames())
        window.label(QString::fromUtf8(name))->setVisible(false);
}

} // namespace tabulon::entry
