#include "cross/CrossActions.h"

#include "cross/CrossCounter.h"
#include "shell/Database.h"
#include "shell/FileDialogs.h"
#include "shell/Printing.h"
#include "shell/Prompts.h"
#include "store/DataFiles.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/Text.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>

namespace tabulon::cross {

namespace {

using store::dataFileName;
using store::schemeFileName;

// Every database closed when the analysis ends, also when a field that is not a text stops it.
struct ClosesAll {
    ClosesAll() = default;
    ClosesAll(const ClosesAll&) = delete;
    ClosesAll& operator=(const ClosesAll&) = delete;
    ~ClosesAll() { store::closeAllDatabases(); }
};

// A data file that cannot be read to its end: no count is shown, the operator is told.
void reportUnreadableDataFile() {
    shell::messageBox(
        QStringLiteral("    交叉分析未能完成，数据文件无法读取，请检查数据文件后重试。"),
        shell::style::error, QStringLiteral("错误"));
}

bool schemeFileExists() {
    const QFileInfo file(store::filePathOf(schemeFileName));
    return file.exists() || file.isSymLink();
}

// Makes the scheme file current, `create` making a missing one; false when it is not. One that
// exists but cannot be read as the scheme table is named to the operator with the reason, and
// left as it is.
bool useSchemeFile(bool create) {
    const store::LockWaitLimit wait; // a locked file holds the handler up once
    if (create)
        store::openOrCreate(schemeFileName);
    else
        store::useDatabase(schemeFileName);
    if (store::currentDatabase() == schemeFileName)
        return true;
    if (schemeFileExists())
        shell::reportUnusableFile(schemeFileName);
    return false;
}

// Opens the data file for an analysis, creating a missing one, and makes it current: the name
// to count, empty when it could not be opened.
QString openDataFile() {
    store::openOrCreate(dataFileName);
    return store::currentDatabase() == dataFileName ? dataFileName : QString();
}

void reportSchemeNotStored() {
    shell::messageBox(
        QStringLiteral("    分析方案未能存入方案文件，请检查方案文件是否可以写入后重试。"),
        shell::style::error, QStringLiteral("错误"));
}

} // namespace

void checkSchemeFile() {
    if (schemeFileExists() && useSchemeFile(false))
        store::closeDatabase(schemeFileName);
}

InstantCounts countPickedConditions(const PickedRows& rows) {
    const ClosesAll closes;
    const QString dataFile = openDataFile();
    InstantCounts result;
    result.questionnaires = store::countMatching() - 1;
    const std::optional<std::vector<int>> counts =
        countCrossMatches(dataFile, {conditionsFromPicks(rows)});
    if (!counts) {
        reportUnreadableDataFile();
        result.read = false;
        return result;
    }
    result.count = counts->front();
    result.share = store::shareText(result.count, result.questionnaires);
    return result;
}

SchemeAnalysis analyseSchemes() {
    const ClosesAll closes;
    SchemeAnalysis analysis;
    // The data file stays open, for the count after the schemes are read.
    const QString dataFile = openDataFile();
    analysis.questionnaires = store::recordCount() - 1;

    // Every scheme read once, in record order: the texts shown and the conditions cut.
    std::vector<std::array<QString, conditionCount>> shown;
    std::vector<CrossConditions> schemes;
    if (!useSchemeFile(true) && schemeFileExists()) {
        analysis.read = false;
        return analysis;
    }
    store::forEachRecord([&](const store::RecordView& record) {
        std::array<QString, conditionCount> fields;
        std::array<QString, conditionCount> display;
        for (int j = 0; j < conditionCount; ++j) {
            fields[std::size_t(j)] = record.field(j + 1);
            display[std::size_t(j)] = withoutSpaces(fields[std::size_t(j)]);
        }
        shown.push_back(display);
        schemes.push_back(conditionsFromScheme(fields));
    });
    store::closeDatabase(schemeFileName);

    const std::optional<std::vector<int>> read = countCrossMatches(dataFile, schemes);
    store::closeAllDatabases();
    if (!read) {
        reportUnreadableDataFile();
        analysis.read = false;
        return analysis;
    }
    const std::vector<int>& counts = *read;

    for (std::size_t i = 0; i < schemes.size(); ++i)
        analysis.paragraphs << resultParagraph(
            int(i) + 1, shown[i], counts[i], store::shareText(counts[i], analysis.questionnaires));
    return analysis;
}

bool storeScheme(const PickedRows& rows) {
    QStringList texts;
    for (const PickedRow& row : rows)
        texts << schemeConditionText(row);
    const bool opened = useSchemeFile(true);
    const bool stored = opened && store::appendRecord(texts);
    store::closeAllDatabases();
    if (!stored && (opened || !schemeFileExists()))
        reportSchemeNotStored();
    return stored;
}

void deleteScheme(int recordNumber) {
    if (!useSchemeFile(false))
        return;
    if (recordNumber >= 1 && recordNumber <= store::recordCount()) {
        store::goToRecord(recordNumber);
        if (store::currentRecordNumber() == recordNumber)
            store::deleteRecord();
    }
    store::closeDatabase(schemeFileName);
}

bool confirmAndClearSchemes() {
    if (shell::messageBox(QStringLiteral("确认清除全部交叉分析预设方案？"),
                          shell::style::informationOkCancel, QStringLiteral("提示")) != 0)
        return false;
    const bool cleared = useSchemeFile(true) && store::removeAllRecords();
    store::closeDatabase(schemeFileName);
    return cleared;
}

namespace {

// The box's paragraphs parted by CRLF, whatever breaks the box gives back.
QString withCrlf(const QString& boxText) {
    QString text = boxText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

bool writeGbkFile(const QString& path, const QString& boxText) {
    if (store::isReadOnlyFile(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = store::gbkBytes(withCrlf(boxText));
    // A short write can leave commit() succeeding on a cut file: flush and check first.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool writeResultText(const QString& path, const QString& boxText) {
    if (writeGbkFile(path, boxText))
        return true;
    shell::messageBox(QStringLiteral("    分析结果未能保存，请检查所选文件是否可以写入后重试。"),
                      shell::style::error, QStringLiteral("错误"));
    return false;
}

void saveResultText(const QString& boxText) {
    const std::optional<QString> path =
        shell::fileDialogs().saveFile({.name = QStringLiteral("通用对话框1"),
                                       .title = QStringLiteral("请选择要保存到的文件名："),
                                       .filter = QStringLiteral("*.TXT"),
                                       .defaultSuffix = QStringLiteral("TXT")});
    if (path)
        writeResultText(*path, boxText);
}

bool printResultText(const QString& boxText, const QFont& font) {
    QTextDocument document;
    document.setDefaultFont(font);
    QString text = boxText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    document.setPlainText(text);
    shell::TextPrintout printout(document);
    return shell::printSink().print(printout, QStringLiteral("交叉分析"));
}

} // namespace tabulon::cross
