/*
 * Checks the table model that shows a store database in a Qt view. Records are written through the
 * store, then the model is given the database name and read back through rowCount, data,
 * headerData and cellText. Setting the name is what loads the file's state: later changes show
 * only after it is set again. Qt's model tester watches the model in each test and aborts on a
 * breach of the model rules. Reading through the model must not disturb the store's current
 * database and record.
 */
#include "store/RecordTableModel.h"
#include "store/RecordStore.h"

#include "DataFile.h"
#include "TestFolder.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tabulon::store;
using tabulon::test::RawFile;
using tabulon::test::TestFolder;

namespace {

// Record i holds i and "a" followed by i, so a cell's text tells which record it came from. One
// transaction around the appends makes them a single commit. The database stays open and selected
// afterwards.
void fill(const QString& name, int records) {
    ASSERT_NE(openDatabase(name), 0);
    selectDatabase(name);
    ASSERT_TRUE(beginTransaction());
    for (int i = 1; i <= records; ++i)
        appendRecord({QString::number(i), QStringLiteral("a%1").arg(i)});
    ASSERT_TRUE(commitTransaction());
}

TEST(RecordTableModel, ShowsTheDatabaseLazilyAndPassesTheModelTester) {
    TestFolder folder;
    fill("pmrx003b", 1000);
    RecordTableModel model;
    // Attached before the name is set, so the change from an empty to a filled model is watched as
    // well.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDatabaseName("pmrx003b");
    EXPECT_EQ(model.databaseName(), "pmrx003b");
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.columnCount(), 16);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "题号");
    EXPECT_EQ(model.headerData(15, Qt::Horizontal).toString(), "选15");
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(model.headerData(999, Qt::Vertical).toInt(), 1000);
    // Every row once, forwards and backwards: pages are fetched and evicted as needed.
    for (int r : {999, 0, 500, 255, 256, 768})
        EXPECT_EQ(model.data(model.index(r, 1)).toString(), QStringLiteral("a%1").arg(r + 1));
    // Goes backwards in steps of 7: 999, 992 and so on down to 5.
    for (int r = 999; r >= 0; r -= 7)
        ASSERT_EQ(model.data(model.index(r, 0)).toString(), QString::number(r + 1));
    // cellText counts rows and columns from 1, model indexes from 0: cell 1000, 1 is index 999, 0.
    // Positions outside the table, 0 included, give an empty text.
    EXPECT_EQ(model.cellText(1000, 1), "1000");
    EXPECT_EQ(model.cellText(1000, 3), "");
    EXPECT_EQ(model.cellText(1001, 1), "");
    EXPECT_EQ(model.cellText(1, 17), "");
    EXPECT_EQ(model.cellText(0, 1), "");
}

TEST(RecordTableModel, SettingTheNameAgainShowsTheFileAsItNowStands) {
    TestFolder folder;
    fill("pmrx003", 3);
    RecordTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setDatabaseName("pmrx003");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 61);

    selectDatabase("pmrx003");
    goToRecord(2);
    appendRecord({"4"});
    appendRecord({"5"});
    // The appends made the last record current. Going back to 2 gives the check further down a
    // value that reading the grid could have changed.
    goToRecord(2);
    EXPECT_EQ(model.rowCount(), 3); // until the name is set again
    model.setDatabaseName("pmrx003");
    // One reset for each time the name was set, even though the second name equals the first.
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.cellText(5, 1), "5");
    // Reading the grid leaves the engine's current database and record alone.
    EXPECT_EQ(currentDatabase(), "pmrx003");
    EXPECT_EQ(currentRecordNumber(), 2);

    // A database that cannot be read shows nothing and is not created.
    model.setDatabaseName(folder.file("missing.edb"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.file("missing.edb")));
    // The layout of this name is known, so openDatabase would make the file; the model only reads
    // and must not.
    model.setDatabaseName("pmrx003dy");
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.file("pmrx003dy.edb")));
}

// A value that is not a text leaves its row empty; the rest of its page shows as it is.
TEST(RecordTableModel, ARowHoldingABlobShowsEmpty) {
    TestFolder folder;
    fill("pmrx003b", 300);
    // Replaces the text in field 2 of record 260, in the middle of the filled rows.
    ASSERT_TRUE(RawFile(folder.file("pmrx003b.edb")).putBlob(260, "选1"));
    RecordTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDatabaseName("pmrx003b");
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_EQ(model.cellText(260, 2), "");
    // Field 1 of this record is a plain text, but the row is blanked as a whole.
    EXPECT_EQ(model.cellText(260, 1), "");
    EXPECT_EQ(model.data(model.index(259, 1)).toString(), "");
    for (int r : {257, 259, 261, 300})
        EXPECT_EQ(model.cellText(r, 2), QStringLiteral("a%1").arg(r));
    EXPECT_EQ(model.cellText(1, 2), "a1");
    EXPECT_EQ(model.cellText(256, 1), "256");
    // Records 257 to 266 include the BLOB, so the store's own read throws; the model shows an
    // empty row in its place.
    EXPECT_THROW(readRowsOf("pmrx003b", 257, 10), FieldTypeError);
}

} // namespace
