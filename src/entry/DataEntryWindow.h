#pragma once
// DataEntryWindow: the start window. It owns its controls, the menu bar, the record grid, the
// warning timer and the state the answer boxes share; it routes their events to its handlers,
// which ask the entry actions (EntryActions.h, AnswerBoxActions.h) and carry out what they
// decide. It holds no data: every handler reads the data file. The sound prompt it reads from the
// run's state.

#include "entry/AnswerBoxActions.h"
#include "shell/RunState.h"
#include "store/Questionnaire.h"

#include <QMainWindow>
#include <QStringList>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace tabulon::shell {
class DrawingBoard;
}
namespace tabulon::store {
class RecordTableModel;
}

namespace tabulon::entry {

using store::questionCount;

enum class WarningGroup;

// Name of the answer box of question q (1 … 60): "F1" … "F60", but "f59".
QString answerBoxName(int q);

class DataEntryWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DataEntryWindow(const shell::RunState& run);
    ~DataEntryWindow() override;

    QLineEdit* answerBox(int q) const { return answerBoxes_[q - 1]; }
    QLineEdit* numberBox() const { return numberBox_; }
    QLabel* label(const QString& name) const; // any label of the window by objectName
    QPushButton* button(const QString& name) const;
    shell::DrawingBoard* echoBoard() const { return echoBoard_; }         // 画板1
    QTableView* recordGrid() const { return recordGrid_; }                // 表格2
    store::RecordTableModel* recordProvider() const { return provider_; } // 数据库提供者4
    QTimer* warningTimer() const { return warningTimer_; }                // 时钟1
    QAction* menuAction(const QString& caption) const;

    // Question of an answer box, 0 for any other widget.
    int questionOf(const QObject* widget) const;

    AnswerBoxState& answerBoxState() { return answerBoxState_; }

    // The handlers, by the control and event they serve. The button 明细 is wired by the top
    // layer to the detail window.
    void addEntryRecord();                                   // 加入, click
    void addEntryRecordOnEnter(int keyCode, int shiftState); // 加入, key down
    void cancelEntry();                                      // 取消
    void undoLastEntry();                                    // 撤消
    void clearAllEntries();                                  // 清空
    void onNumberBoxChanged();                               // 编号, content changed
    void onNumberBoxKey(int keyCode, int shiftState);        // 编号, key down
    void hideEntryWarnings();                                // 时钟1
    void onAnswerBoxFocus(int q);                            // Fq, focus gained
    void onFieldLeaveReset(int q);                           // Fq, focus lost
    void onAnswerBoxKey(int q, int keyCode, int shiftState); // Fq, key down
    void onAnswerBoxChanged(int q);                          // Fq, content changed

    // Makes the cell in the row of the current database's record count, column 1, the grid's
    // current cell. Nothing when there is no record.
    void moveGridToLastRecord();
    // Points the grid's provider at the data file again (the grid shows the file as it now
    // stands), then moveGridToLastRecord().
    void refreshRecordGrid();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildLeftPanel(QWidget* client);
    void buildEntryArea(QWidget* client);
    void buildWarnings(QWidget* client);
    void connectHandlers();

    bool soundIsOn() const;
    void moveGridTo(int row);
    QStringList typedQuestionnaire() const;
    void emptyAllBoxes();
    void paintAnswerBoxesWhite();
    void showWarning(WarningGroup warning);
    QWidget* widgetOf(const FocusTarget& target) const;

    const shell::RunState& run_;
    std::array<QLineEdit*, questionCount> answerBoxes_{};
    QLineEdit* numberBox_ = nullptr;
    shell::DrawingBoard* echoBoard_ = nullptr;
    QTableView* recordGrid_ = nullptr;
    store::RecordTableModel* provider_ = nullptr;
    QTimer* warningTimer_ = nullptr;
    AnswerBoxState answerBoxState_;
};

} // namespace tabulon::entry
