// 插一, 删一, 全删, 至首, 至尾 and cell edits on small data files, checked after every step
// against a plain list of records and the grid's current cell.

#include "DetailFixture.h"
#include "TestRun.h"

#include "detail/DetailActions.h"
#include "store/DataFiles.h"

#include <gtest/gtest.h>

#include <random>

using namespace tabulon;
using namespace tabulon::test;

namespace {

const QString hint = QStringLiteral("提示");
const QString refuseInsert = QStringLiteral("首行为设置行，不能在设置行前插入。");
const QString refuseDelete = QStringLiteral("首行为设置行，不能单独删除。");

// The records as the test expects them, and the grid's current cell.
struct Model {
    // A grid row r is kept at index r - 1, so row 1, the settings row, is rows[0].
    Rows rows;
    // Row numbers start at 1; 0 stands for no current row, and the column is then 0 too.
    int row = 0;
    int column = 0;
    void clampRow() {
        // Uses the program's own rowAfterReload, so the model and the grid clamp by the same rule.
        // It has to run after the list has changed, because it reads the new size.
        row = detail::rowAfterReload(row, int(rows.size()));
        if (row == 0)
            column = 0;
    }
    // A row outside 1..size leaves the cell as it was. That covers 至首 with fewer than two records,
    // which asks for row 2, and 至尾 on an empty list, which asks for row 0.
    void setCell(int r, int c) {
        if (r >= 1 && r <= int(rows.size()))
            row = r, column = c;
    }
};

QStringList blankRecord() {
    return QStringList(61, QString());
}

// Fills short records up with empty fields to 61, so that they compare equal to records read back
// at full width. Longer records are not cut.
Rows padded(Rows rows) {
    for (QStringList& r : rows)
        while (r.size() < 61)
            r << QString();
    return rows;
}

// Every field of every record of the data file.
Rows fullRecords() {
    Rows out;
    // Reading starts at record 1, so the settings row is part of the result. The fields are
    // neither trimmed nor padded here, which lets a record of the wrong width show up in a
    // comparison.
    for (const store::Record& r :
         store::readRowsOf(store::dataFileName, 1, store::rowCountOf(store::dataFileName)))
        out.emplace_back(r.begin(), r.end());
    return out;
}

} // namespace

TEST(RowEdits, TheExamplesOfAFourRecordFile) {
    // Four records: the settings row at index 0 and the questionnaires A, B and C on rows 2 to 4.
    const Rows file = questionnaires(QStringLiteral("设##"), {"A", "B", "C"});
    struct Case {
        const char* what;
        int row;
        bool insert;
        Rows expected;
    };
    const QStringList s = file[0], a = file[1], b = file[2], c = file[3], blank = blankRecord();
    const Case cases[] = {
        {"插一 on row 3", 3, true, {s, a, blank, b, c}},
        {"插一 on the last row", 4, true, {s, a, b, blank, c}},
        {"插一 on row 2", 2, true, {s, blank, a, b, c}},
        {"删一 on row 3", 3, false, {s, a, c}},
        {"删一 on the last row", 4, false, {s, a, b}},
        {"插一 on the settings row", 1, true, file},
        {"删一 on the settings row", 1, false, file},
        {"插一 with no current row", 0, true, file},
        {"删一 with no current row", 0, false, file},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestRun<> run;
        fillDataFile(file);
        PlainGrid grid;
        // The fields are set directly, so that a case can also start with row 0, no current row.
        grid.row = k.row;
        grid.column = k.row ? 5 : 0;
        k.insert ? detail::insertBlankRecord(grid) : detail::deleteCurrentRecord(grid);
        // Compared twice: first with trimmed records, then with all 61 fields, so that an inserted
        // blank record must also have its full width.
        EXPECT_EQ(recordsOf(store::dataFileName), trimmed(k.expected));
        EXPECT_EQ(fullRecords(), padded(k.expected));
        // Row 1 is refused with one box. Row 0 does nothing and says nothing, though the file
        // stays the same in both cases.
        if (k.row == 1) {
            ASSERT_EQ(run.prompts.shown.size(), 1u);
            EXPECT_EQ(run.prompts.shown[0].text, k.insert ? refuseInsert : refuseDelete);
            EXPECT_EQ(run.prompts.shown[0].style, 0x41);
            EXPECT_EQ(run.prompts.shown[0].title, hint);
        } else {
            EXPECT_TRUE(run.prompts.shown.empty());
        }
        // The current cell stays, clamped to the rows there are.
        EXPECT_EQ(grid.row, detail::rowAfterReload(k.row, int(k.expected.size())));
        // Column 5 is kept while a row is current. Deleting row 4 of four moves the cell to row 3,
        // still in column 5; the cases that start at row 0 keep column 0.
        EXPECT_EQ(grid.column, grid.row ? (k.row ? 5 : 0) : 0);
        EXPECT_TRUE(store::currentDatabase().isEmpty());
    }
}

TEST(RowEdits, RemoveAllAsksFirstAndTakesTheSettingsRowToo) {
    TestRun<> run;
    fillDataFile(questionnaires(QStringLiteral("设##"), {"A", "B"}));
    PlainGrid grid;
    grid.setCurrentCell(3, 1);
    // The first question is answered with Cancel, so the three records must still be there. The
    // second call gets the default answer and goes through.
    run.prompts.answerNext(1);
    detail::removeAllRecords(grid);
    EXPECT_EQ(store::rowCountOf(store::dataFileName), 3);
    detail::removeAllRecords(grid);
    ASSERT_EQ(run.prompts.shown.size(), 2u);
    for (const ShownBox& box : run.prompts.shown) {
        EXPECT_EQ(box.text, QStringLiteral("请确认清空全部数据"));
        EXPECT_EQ(box.style, 0x21);
        EXPECT_EQ(box.title, QStringLiteral("询问"));
    }
    EXPECT_EQ(store::rowCountOf(store::dataFileName), 0);
    EXPECT_EQ(grid.row, 0);
    // With no rows 至首, 至尾, 插一 and 删一 do nothing.
    detail::goToFirstQuestionnaire(grid);
    detail::goToLastRecord(grid);
    detail::insertBlankRecord(grid);
    detail::deleteCurrentRecord(grid);
    EXPECT_EQ(store::rowCountOf(store::dataFileName), 0);
    EXPECT_EQ(grid.row, 0);
    // Still the two questions from before: with row 0 current, 插一 and 删一 do not reach the settings
    // row refusals.
    EXPECT_EQ(run.prompts.shown.size(), 2u);
}

TEST(RowEdits, RandomSequencesMatchAPlainList) {
    // The fixed seed repeats the same sequence on each run with the same standard library, so a
    // failing round and step can be reproduced.
    std::mt19937 random(11);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TestRun<> run;
        Model m;
        const int start = std::uniform_int_distribution<int>(0, 5)(random);
        QStringList numbers;
        for (int i = 0; i < start; ++i)
            numbers << QString::number(100 + i);
        m.rows = padded(questionnaires(QStringLiteral("设##"), numbers));
        fillDataFile(m.rows);
        PlainGrid grid;
        // The starting cell is taken from the new grid, so the model makes no assumption about
        // where a grid opens.
        m.row = grid.row;
        m.column = grid.column;
        // A cell write moves neither the current database nor its current record, as the entry
        // window may have left them.
        shell::useDatabase(store::resultTableName);
        // Two records are needed, because the cell write below makes record 2 of this table
        // current and checks that it stays so.
        store::appendRecord({QStringLiteral("1")});
        store::appendRecord({QStringLiteral("2")});
        store::closeAllDatabases();

        int edits = 0;
        for (int step = 0; step < 40; ++step) {
            const int n = int(m.rows.size());
            const int op = std::uniform_int_distribution<int>(0, 6)(random);
            // With no records the draw is skipped, since a distribution from 1 to 0 is not
            // allowed; pick is then 0, and neither a click nor a cell write happens.
            const int pick = n ? std::uniform_int_distribution<int>(1, n)(random) : 0;
            // The operator clicks a cell now and then.
            if (pick && std::uniform_int_distribution<int>(0, 2)(random) == 0) {
                grid.setCurrentCell(pick, 3);
                m.setCell(pick, 3);
            }
            // Forgets the boxes of earlier steps, so that the count at the end of the step belongs
            // to this step alone.
            run.prompts.reset();
            // Only the refusals on the settings row say anything.
            const bool refused = (op == 0 || op == 1) && m.row == 1;
            // Values 4, 5 and 6 all reach the default branch, so about three steps in seven write
            // a cell.
            switch (op) {
            case 0: // 插一
                detail::insertBlankRecord(grid);
                // The blank goes above the current row: on row 3 it is inserted at index 2, and
                // the row number stays 3, now on the blank record.
                if (m.row >= 2)
                    m.rows.insert(m.rows.begin() + (m.row - 1), blankRecord());
                break;
            case 1: // 删一
                detail::deleteCurrentRecord(grid);
                if (m.row >= 2) {
                    m.rows.erase(m.rows.begin() + (m.row - 1));
                    // Deleting the last row leaves the row number one past the end, so it is
                    // clamped once the list is shorter.
                    m.clampRow();
                }
                break;
            case 2: // 至首
                detail::goToFirstQuestionnaire(grid);
                // The first questionnaire is on row 2, below the settings row.
                m.setCell(2, 2);
                break;
            case 3: // 至尾
                detail::goToLastRecord(grid);
                m.setCell(n, 2);
                break;
            default: { // a cell typed into, as the grid writes it
                if (!n)
                    break;
                const int column = std::uniform_int_distribution<int>(1, 61)(random);
                const QString text = QStringLiteral("改%1").arg(++edits);
                // For an odd row the data file is already open, though not current, when the cell
                // is written; for an even row it has not been opened. The write has to work in
                // both states.
                if (pick % 2)
                    shell::useDatabase(store::dataFileName);
                shell::useDatabase(store::resultTableName);
                store::goToRecord(2);
                EXPECT_TRUE(store::writeFieldOf(store::dataFileName, pick, column, text));
                EXPECT_EQ(store::currentDatabase(), store::resultTableName);
                EXPECT_EQ(store::currentRecordNumber(), 2);
                if (pick % 2) {
                    // The data file's own current record must still be 1, although the write went
                    // to record pick.
                    store::selectDatabase(store::dataFileName);
                    EXPECT_EQ(store::currentRecordNumber(), 1);
                }
                store::closeAllDatabases();
                m.rows[size_t(pick - 1)][column - 1] = text;
                break;
            }
            }
            // An assertion that ends the test: once the file and the list differ, later steps
            // would only repeat the same difference.
            ASSERT_EQ(fullRecords(), m.rows) << "step " << step;
            EXPECT_EQ(grid.row, m.row) << "step " << step;
            EXPECT_EQ(grid.column, m.column) << "step " << step;
            EXPECT_EQ(run.prompts.shown.size(), size_t(refused));
        }
        store::closeAllDatabases();
    }
}

TEST(RowEdits, AFailedWriteLeavesTheFileAndSaysSo) {
    TestRun<> run;
    const Rows file = questionnaires(QStringLiteral("设##"), {"A", "B", "C"});
    fillDataFile(file);
    const QString data = store::filePathOf(store::dataFileName);
    // The triggers make SQLite abort each insert, update and delete on the table, while reading
    // goes on working. The edits thus fail in the middle of the program's own write path.
    ASSERT_TRUE(
        execSql(data, QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON records BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END;"
                                     "CREATE TRIGGER no_update BEFORE UPDATE ON records BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END;"
                                     "CREATE TRIGGER no_delete BEFORE DELETE ON records BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END;")));
    // Read after the triggers are made, because they are stored in the file and change its bytes.
    const QByteArray before = fileBytes(data);
    const std::function<void(detail::DetailGrid&)> edits[] = {
        detail::insertBlankRecord,
        detail::deleteCurrentRecord,
        detail::removeAllRecords,
        [](detail::DetailGrid& g) {
            // writeFieldOf reports failure through its result alone, so the caller passes it on to
            // reportCellWriteFailed, as this lambda does.
            if (!store::writeFieldOf(store::dataFileName, 3, 2, QStringLiteral("9")))
                detail::reportCellWriteFailed(g);
        },
    };
    for (const auto& edit : edits) {
        PlainGrid grid;
        grid.setCurrentCell(3, 2);
        const int reloads = grid.reloads;
        run.prompts.reset();
        edit(grid);
        EXPECT_EQ(fileBytes(data), before);
        ASSERT_FALSE(run.prompts.shown.empty());
        // The last box is the one checked, because removing all records asks its question before
        // it fails.
        const ShownBox& box = run.prompts.shown.back();
        EXPECT_EQ(box.text, detail::writeFailedMessage);
        EXPECT_EQ(box.style, 0x10);
        EXPECT_EQ(box.title, QStringLiteral("错误"));
        // The grid must have been loaded again after the failure, so that it does not go on
        // showing an edit the file refused; the current row stays 3.
        EXPECT_GT(grid.reloads, reloads);
        EXPECT_EQ(grid.row, 3);
    }
    EXPECT_EQ(recordsOf(store::dataFileName), trimmed(file));
}
