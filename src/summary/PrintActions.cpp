/*
 * Turns the result table into the print table and sends that to the print seam. printSummaryReport
 * drives the run: rebuildPrintTable reads the records and the divisor from the result table,
 * printTableFor turns them into print rows, and writePrintTable stores these. The steps share the
 * store's current database, so each helper selects its own table first and leaves it selected.
 */
#include "summary/PrintActions.h"

#include "shell/Printing.h"
#include "shell/Prompts.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "summary/PrintGrid.h"

namespace tabulon::summary {

namespace {

const QString& resultTable = store::resultTableName;
const QString& printTable = store::printTableName;

constexpr int askStyle = shell::style::questionOkCancel;
const QString askTitle = QStringLiteral("询问");

// Every record of the result table, in its order.
std::vector<store::Record> resultRecords() {
    store::selectDatabase(resultTable);
    std::vector<store::Record> records;
    store::forEachRecord([&records](const store::RecordView& r) {
        store::Record record;
        record.reserve(std::size_t(r.fieldCount()));
        // Field positions start at 1. The texts are gathered into a record of their own because
        // the view moves on with each row.
        for (int i = 1; i <= r.fieldCount(); ++i)
            record.push_back(r.field(i));
        records.push_back(std::move(record));
    });
    return records;
}

} // namespace

int resultShareDivisor(int summaryRecordCount) {
    store::selectDatabase(resultTable);
    // A select that did not take effect shows only here, by the current database still being
    // another one.
    if (store::currentDatabase() != resultTable)
        return summaryRecordCount;
    return shareDivisor(store::recordCount(), store::headerNumber().value_or(0),
                        summaryRecordCount);
}

bool writePrintTable(const PrintTableContents& table) {
    store::selectDatabase(printTable);
    if (!store::beginTransaction())
        return false;
    // The removal is a change nested in this transaction, so when a later append fails the
    // rollback brings the old records back too.
    bool ok = store::removeAllRecords();
    for (std::size_t i = 0; ok && i < table.records.size(); ++i)
        ok = store::appendRecord(table.records[i]);
    if (!ok) {
        store::rollbackTransaction();
        return false;
    }
    return store::commitTransaction();
}

Rebuild rebuildPrintTable(int summaryRecordCount) {
    store::openOnceMore(resultTable);
    store::openOnceMore(printTable);
    if (!store::isOpen(resultTable) || !store::isOpen(printTable)) {
        // One of the two may have opened, so both names are closed.
        store::closeDatabase(resultTable);
        store::closeDatabase(printTable);
        return {};
    }
    // The divisor and the records both come from the result table, so they are taken before it is
    // closed and before writePrintTable selects the other table.
    const int questionnaires = resultShareDivisor(summaryRecordCount);
    const PrintTableContents table = printTableFor(resultRecords(), questionnaires);
    store::closeDatabase(resultTable);
    // The print table stays open on this path as well; the caller closes it.
    if (!writePrintTable(table))
        return {Rebuild::NotWritten};
    return {Rebuild::Written, table.countRows};
}

void printSummaryReport(int summaryRecordCount, const std::function<void()>& rebuilt) {
    store::openOnceMore(resultTable);
    // The message box gives 0 for OK; any other answer ends the run before a table is rewritten.
    if (shell::messageBox(QStringLiteral("请确认开始打印统计结果数据。"), askStyle, askTitle) != 0)
        return;

    const Rebuild outcome = rebuildPrintTable(summaryRecordCount);
    if (outcome.status == Rebuild::NotOpened)
        return;
    if (outcome.status == Rebuild::NotWritten) {
        // Closed before the message, so the table is not held open while the box waits.
        store::closeDatabase(printTable);
        shell::messageBox(
            QStringLiteral("    打印未能进行，打印表无法写入，请检查数据文件后重试。"),
            shell::style::error, QStringLiteral("错误"));
        return;
    }
    if (rebuilt)
        rebuilt();
    // Without count rows there is nothing to print, so the preview question is skipped.
    if (outcome.countRows <= 0) {
        store::closeDatabase(printTable);
        return;
    }

    const bool preview =
        shell::messageBox(QStringLiteral("是否进入打印预览"), askStyle, askTitle) == 0;
    // The grid takes the rows as its own, and the same grid serves both the preview and the print.
    PrintGrid printout(store::readRowsOf(printTable, 1, store::rowCountOf(printTable)));
    if (preview)
        shell::printSink().preview(printout, printTitle);
    shell::printSink().print(printout, printTitle);
    store::closeDatabase(printTable);
}

} // namespace tabulon::summary
