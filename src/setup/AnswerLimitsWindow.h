#pragma once
// The structure settings window: the digits box 编号, per question the answer-count box yq and
// the maximum-choice box kq, and the buttons 确定设置, 修改设置, 取消 and 返回. It routes every
// event to setup/SettingsActions.h, with the setting values it is handed, which outlive it.

#include "setup/SettingsRules.h"

#include "shell/Controls.h"

class QLineEdit;

namespace tabulon::setup {

class AnswerLimitsWindow : public shell::ProgramDialog {
    Q_OBJECT
public:
    explicit AnswerLimitsWindow(SettingValues& values, QWidget* parent = nullptr);

    QLineEdit* idBox() const { return idBox_; }
    QLineEdit* answerCountBox(int question) const { return answerCountBoxes_[question]; }
    QLineEdit* maxChoicesBox(int question) const { return maxChoicesBoxes_[question]; }

    // The texts of all 121 boxes as they stand.
    BoxTexts boxTexts() const;

private:
    void clearBoxes();

    SettingValues& values_;
    QLineEdit* idBox_ = nullptr;
    store::OneBasedArray<QLineEdit*, questionCount> answerCountBoxes_;
    store::OneBasedArray<QLineEdit*, questionCount> maxChoicesBoxes_;
    bool clearing_ = false; // 取消 writes the boxes; those writes are not the operator's input
};

// Loads AnswerLimitsWindow on `values` as a modal dialog without owner and returns once it is
// destroyed.
void openAnswerLimitsWindow(SettingValues& values);

} // namespace tabulon::setup
