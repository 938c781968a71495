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

// Appends the typed questionnaire to the current database. A failed append is reported and the
// boxes are left to the caller untouched, so the operator can try again.
bool appendTypedQuestionnaire(const DataEntryWindow& window) {
    if (store::appendRecord(typedQuestionnaire(window)))
        return true;
    shell::messageBox(QStringLiteral("    问卷数据未能加入数据文件，请检查数据文件后重试。"), 0x10,
                      QStringLiteral("错误"));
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
    shell::useDatabase(dataFile);
    moveGridToLastRecord(window);
    shell::useDatabase(dataFile);
    store::goToFirstRecord(); // the file may have been open at another record
    if (!isSettingsMark(store::readField(QStringLiteral("编号")))) {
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
        shell::useDatabase(dataFile);
        // Without any record the questionnaire would take the settings row's place.
        if (store::recordCount() == 0) {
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
    shell::useDatabase(dataFile);
    if (store::recordCount() > 1) {
        store::goToLastRecord();
        store::deleteRecord();
        store::purgeDeleted();
        refreshRecordGrid(window);
    }
    window.numberBox()->setFocus();
}

void clearAllEntries(DataEntryWindow& window) {
    if (shell::messageBox(QStringLiteral("请确认清空全部数据"), 0x21, QStringLiteral("询问")) != 0)
        return;
    shell::useDatabase(resultTable);
    store::removeAllRecords();
    store::closeDatabase(resultTable);
    shell::useDatabase(dataFile);
    store::removeAllRecords();
    window.recordProvider()->setDatabaseName(dataFile);
    emptyAllBoxes(window);
    window.numberBox()->setFocus();
}

void onNumberBoxChanged(DataEntryWindow& window) {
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
