#pragma once
// CrossAnalysisWindow: the twelve condition pickers t1 … t6 / x1 … x6, the scheme list 表格1
// with 加入, 删一 and 清空, the instant analysis (分析6) on the boards 画板1 … 画板3, the scheme
// analysis (分析1) into the result box 编辑框1 with 画板4, and 保存 and 打印 of the result text.
// The work itself is in cross/CrossActions.h; this window gathers the pickers and shows.

#include "cross/CrossRules.h"

#include "shell/Controls.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace tabulon::store {
class RecordTableModel;
}

namespace tabulon::cross {

class CrossAnalysisWindow : public shell::ProgramDialog {
    Q_OBJECT
public:
    explicit CrossAnalysisWindow(QWidget* parent = nullptr);

    QComboBox* questionPicker(int row) const { return questionPickers_[std::size_t(row - 1)]; }
    QComboBox* choicePicker(int row) const { return choicePickers_[std::size_t(row - 1)]; }
    shell::DrawingBoard* board(int number) const { return boards_[std::size_t(number - 1)]; }
    QTableView* schemeGrid() const { return schemeGrid_; }                      // 表格1
    store::RecordTableModel* schemeProvider() const { return schemeProvider_; } // 数据库提供者1
    QPlainTextEdit* resultBox() const { return resultBox_; }                    // 编辑框1
    QPushButton* button(const QString& name) const;

    // The pickers' selections as they stand.
    PickedRows pickedRows() const;

    // The handlers of the window's events.
    void bindCrossSchemeList();
    void runCrossAnalysisCounts();
    void runCrossAnalysis();
    void saveCrossScheme();
    void deleteCrossScheme();
    void clearCrossSchemes();
    // Both 板擦 of the conditions (分析3, 清除): no picker selected, 画板1 … 画板3 blank.
    void resetCrossConditions();
    void resetCrossConditionsAlt();
    void clearCrossResult();
    void saveCrossResultToFile();
    void printCrossResult();
    void returnFromCrossAnalysisWindow();

private:
    // Sets the grid's database name again; its current row stays where it was, within the rows.
    void reloadSchemeList();
    void clearPickers();
    void blankBoards(std::initializer_list<int> numbers);

    std::array<QComboBox*, conditionCount> questionPickers_{};
    std::array<QComboBox*, conditionCount> choicePickers_{};
    std::array<shell::DrawingBoard*, 4> boards_{};
    QTableView* schemeGrid_ = nullptr;
    store::RecordTableModel* schemeProvider_ = nullptr;
    QPlainTextEdit* resultBox_ = nullptr;
};

// Loads CrossAnalysisWindow as a modal dialog without owner; returns once it is closed.
void openCrossAnalysisWindow();

} // namespace tabulon::cross
