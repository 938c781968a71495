/*
 * Lets the user tick the questions that are also to be summed by order of choice. The constructor
 * builds the controls, then loadStatModeChecks ticks the boxes from the run's orderModeFlags.
 * saveStatMode writes the boxes back, and nothing else here changes the flags. openStatModeWindow
 * runs the dialog modally on a RunState that must outlive it.
 */
#include "statmode/StatModeWindow.h"

#include "shell/Controls.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tabulon::statmode {

namespace {

// Box xq stands in column (q - 1) / 10 and row (q - 1) % 10.
int boxLeft(int q) {
    // Question 25 is in column 2 and row 4, so its box stands at left 176 and, by boxTop, at top
    // 160.
    return 32 + 72 * ((q - 1) / 10);
}
int boxTop(int q) {
    return 64 + 24 * ((q - 1) % 10);
}

using shell::questionLabel;

} // namespace

StatModeWindow::StatModeWindow(shell::RunState& run, QWidget* parent)
    : shell::ProgramDialog(parent), run_(run) {
    setObjectName(QStringLiteral("StatModeWindow"));
    setWindowTitle(QStringLiteral("Tabulon2.4 -- 设定统计方式"));
    setGeometry(50, 50, 483, 372);
    setFixedSize(483, 372);

    auto* note = new QLabel(
        QStringLiteral(
            "    说明：统计方式分为二种：（1）以各选择答案分别求和，（2）依选择次序分别求和。"
            "第一种为系统默认的统计方式，不需作设置，如需附加第二种方式统计，请把需要"
            "进行第二种方式统计的题号前的小方块选中。"),
        this);
    shell::place(note, QStringLiteral("标签1"), 24, 16, 432, 48);
    note->setWordWrap(true);

    for (int q = 1; q <= questionCount; ++q) {
        auto* box = new QCheckBox(this);
        shell::place(box, QStringLiteral("x%1").arg(q), boxLeft(q), boxTop(q), 16, 16);
        box->setAccessibleName(questionLabel(q));
        // The array counts from 0, questions from 1; box(q) undoes the shift.
        boxes_[std::size_t(q - 1)] = box;
        auto* label = new QLabel(questionLabel(q), this);
        shell::place(label, QStringLiteral("S%1").arg(q), boxLeft(q) + 22, boxTop(q) - 1, 32, 18);
        label->setBuddy(box);
    }

    auto button = [this](const char* name, const char* caption, int left, int width,
                         void (StatModeWindow::*handler)()) {
        QPushButton* b = shell::addButton(this, {name, caption, left, 306, width, 22});
        shell::routeSignal(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    save_ = button("按钮1", "确定设置", 240, 64, &StatModeWindow::saveStatMode);
    clear_ = button("按钮2", "取消", 320, 40, &StatModeWindow::clearStatModeChecks);
    exit_ = button("按钮3", "退出", 376, 40, &StatModeWindow::closeStatModeWindow);

    // Comes last, because loadStatModeChecks reaches every checkbox through box(q).
    shell::runHandler([this] { loadStatModeChecks(); });
}

// Just adds ticks, which is enough since new boxes start unticked.
void StatModeWindow::loadStatModeChecks() {
    for (int q = 1; q <= questionCount; ++q)
        if (run_.orderModeFlags[q] == shell::orderModeMark)
            box(q)->setChecked(true);
}

// Writes a value for every question, 0 included, so unticking a box and saving takes the question
// out of the second mode again.
void StatModeWindow::saveStatMode() {
    for (int q = 1; q <= questionCount; ++q)
        run_.orderModeFlags[q] = box(q)->isChecked() ? shell::orderModeMark : 0;
    shell::messageBox(
        QStringLiteral("    设置已作保存，在退出本系统之前或没作过重新设置，本保存信息"
                       "不被消除，如要作改变，重新设置一次即可。"),
        shell::style::information, QStringLiteral("提示"));
}

// Touches the boxes alone; the saved flags stay until saveStatMode runs.
void StatModeWindow::clearStatModeChecks() {
    for (QCheckBox* b : boxes_)
        b->setChecked(false);
}

void StatModeWindow::closeStatModeWindow() {
    close();
}

void openStatModeWindow(shell::RunState& run) {
    StatModeWindow window(run);
    shell::runModal(window);
}

} // namespace tabulon::statmode
