#pragma once
// DataEntryWindow: the start window. It owns its controls, the menu bar, the record grid and the
// warning timer, and routes their events to the entry handlers (EntryHandlers.h) and the answer
// box handlers (AnswerBoxHandlers.h). It holds no data: every handler reads the data file.

#include "store/Questionnaire.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <vector>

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

// Name of the answer box of question q (1 … 60): "F1" … "F60", but "f59".
QString answerBoxName(int q);

// The warning labels in groups: each warning shows its own captions and every cross.
enum class WarningGroup { WrongKey, TooLarge, Duplicate, Cross };

// The nineteen warning labels, in their stacking order (the later drawn over the earlier).
const std::array<const char*, 19>& warningLabelNames();
// The warning labels of one group.
std::vector<const char*> warningLabelNames(WarningGroup group);

class DataEntryWindow : public QMainWindow {
    Q_OBJECT
public:
    DataEntryWindow();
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildLeftPanel(QWidget* client);
    void buildEntryArea(QWidget* client);
    void buildWarnings(QWidget* client);
    void connectHandlers();

    std::array<QLineEdit*, questionCount> answerBoxes_{};
    QLineEdit* numberBox_ = nullptr;
    shell::DrawingBoard* echoBoard_ = nullptr;
    QTableView* recordGrid_ = nullptr;
    store::RecordTableModel* provider_ = nullptr;
    QTimer* warningTimer_ = nullptr;
};

} // namespace tabulon::entry
