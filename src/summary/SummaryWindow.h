#pragma once
// SummaryWindow: runs the summary calculation, shows the result table in 表格1, the share of
// a selected count, and prints the table with shares through the print table (hidden 表格3). The
// counting itself is calc::calculateSummary; this window only routes its controls' events. While a
// calculation runs no other handler of the window acts, and the window cannot be closed.

#include "shell/Controls.h"
#include "shell/RunState.h"
#include "store/OneBasedArray.h"

class QPushButton;
class QTableView;

namespace tabulon::shell {
class DrawingBoard;
}
namespace tabulon::store {
class RecordTableModel;
}

namespace tabulon::summary {

class SummaryWindow : public shell::ProgramDialog {
    Q_OBJECT
public:
    // Reads the run's orderModeFlags for each calculation.
    explicit SummaryWindow(const shell::RunState& run, QWidget* parent = nullptr);

    QTableView* resultGrid() const { return resultGrid_; }                      // 表格1
    store::RecordTableModel* resultProvider() const { return resultProvider_; } // 数据库提供者1
    QTableView* printGrid() const { return printGrid_; }                        // 表格3, hidden
    store::RecordTableModel* printProvider() const { return printProvider_; } // 数据库提供者3
    shell::DrawingBoard* countBoard() const { return countBoard_; }           // 画板3
    shell::DrawingBoard* shareBoard() const { return shareBoard_; }           // 画板4
    shell::DrawingBoard* progressBoard() const { return progressBoard_; }     // 画板5
    QPushButton* button(const QString& name) const;

    bool calculating() const { return calculating_; }
    // Questionnaires counted by the window's creation: records of the data file less the
    // settings row.
    int summaryRecordCount() const { return summaryRecordCount_; }
    // Per answer, the totals of question 60 as the last calculation left them; all 0 before one.
    const store::OneBasedArray<int, store::answerLimit>& answerTotals() const {
        return answerTotals_;
    }

    // The handlers of the window's events.
    void openSummaryDatabase();
    void runSummaryCalculation();
    void showCellShare();
    void printSummaryReport();
    void closeSummaryWindow();
    void resetProgressCanvas();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Runs a handler unless a calculation is under way.
    void route(void (SummaryWindow::*handler)());

    const shell::RunState& run_;
    QTableView* resultGrid_ = nullptr;
    store::RecordTableModel* resultProvider_ = nullptr;
    QTableView* printGrid_ = nullptr;
    store::RecordTableModel* printProvider_ = nullptr;
    shell::DrawingBoard* countBoard_ = nullptr;
    shell::DrawingBoard* shareBoard_ = nullptr;
    shell::DrawingBoard* progressBoard_ = nullptr;
    bool calculating_ = false;
    int summaryRecordCount_ = 0;
    store::OneBasedArray<int, store::answerLimit> answerTotals_;
};

// Loads SummaryWindow on the run's state as a modal dialog without an owner; returns when it is
// closed.
void openSummaryWindow(const shell::RunState& run);

} // namespace tabulon::summary
