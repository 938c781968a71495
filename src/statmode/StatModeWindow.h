#pragma once

#include "store/Questionnaire.h"
// StatModeWindow: the statistics mode window. A ticked box xq puts question q in the second
// statistics mode (sums by order of choice) as well; the ticks reach the run's orderModeFlags
// only through 确定设置, and live for the rest of the run.

#include "shell/Controls.h"
#include "shell/RunState.h"

#include <array>

class QCheckBox;
class QPushButton;

namespace tabulon::statmode {

using store::questionCount;

class StatModeWindow : public shell::ProgramDialog {
    Q_OBJECT
public:
    explicit StatModeWindow(shell::RunState& run, QWidget* parent = nullptr);

    QCheckBox* box(int question) const { return boxes_[std::size_t(question - 1)]; } // xq
    QPushButton* saveButton() const { return save_; }   // 按钮1 确定设置
    QPushButton* clearButton() const { return clear_; } // 按钮2 取消
    QPushButton* exitButton() const { return exit_; }   // 按钮3 退出

    // The handlers of the window's events.
    void loadStatModeChecks();
    void saveStatMode();
    void clearStatModeChecks();
    void closeStatModeWindow();

private:
    shell::RunState& run_;
    std::array<QCheckBox*, questionCount> boxes_{};
    QPushButton* save_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* exit_ = nullptr;
};

// Loads StatModeWindow on the run's state as a modal dialog without an owner; returns when it is
// closed.
void openStatModeWindow(shell::RunState& run);

} // namespace tabulon::statmode
