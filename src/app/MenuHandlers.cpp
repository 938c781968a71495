/*
 * Ties the start window's menu to the program's actions. connectMenu looks up each entry by its
 * caption and routes its trigger to a handler, which opens another window, shows a text box,
 * switches the sound or exits. The handlers share the caller's RunState and SettingValues.
 */
#include "app/MenuHandlers.h"

#include "app/ProgramEntry.h"
#include "cross/CrossAnalysisWindow.h"
#include "entry/DataEntryWindow.h"
#include "setup/AnswerLimitsWindow.h"
#include "shell/Controls.h"
#include "shell/Prompts.h"
#include "shell/RunState.h"
#include "statmode/StatModeWindow.h"
#include "summary/SummaryWindow.h"

#include <QAction>

namespace tabulon::app {

using shell::messageBox;
using shell::soundOn;

QString helpText() {
    return QStringLiteral(
        "     操作说明参见本程序安装目录下的自述及操作说明文件中的操作说明部分内容。"
        "\r\n     祝您工作顺利，感谢您使用本程序！");
}

QString aboutText() {
    return QStringLiteral(
        "     Tabulon 2.4 问卷统计汇总程序\r\n     适用于 Windows 9x、2000 和 XP。");
}

void showHelpBox() {
    messageBox(helpText(), shell::style::plain, QStringLiteral("操作说明"));
}
void showAboutBox() {
    messageBox(aboutText(), shell::style::plain, QStringLiteral("关于..."));
}
void setSoundOn(shell::RunState& run) {
    run.soundPromptSetting = soundOn;
}
void setSoundOff(shell::RunState& run) {
    run.soundPromptSetting = 0;
}

// The handlers hold references to run, settingValues and window, so run and settingValues must
// live as long as the menu can be used.
void connectMenu(entry::DataEntryWindow& window, shell::RunState& run,
                 setup::SettingValues& settingValues) {
    // The caption is the lookup key, so it has to match the menu's text exactly, including the
    // dots in "关于...".
    auto bind = [&window](const char* caption, std::function<void()> handler) {
        shell::routeSignal(window.menuAction(QString::fromUtf8(caption)), &QAction::triggered,
                           &window, std::move(handler));
    };
    bind("汇总计算", [&run] { summary::openSummaryWindow(run); });
    bind("交叉分析", cross::openCrossAnalysisWindow);
    bind("退出", [&window] { exitProgram(window); });
    bind("设各题答案数和最多可选数",
         [&settingValues] { setup::openAnswerLimitsWindow(settingValues); });
    bind("设统计方式", [&run] { statmode::openStatModeWindow(run); });
    bind("开启", [&run] { setSoundOn(run); });
    bind("关闭", [&run] { setSoundOff(run); });
    bind("操作说明", showHelpBox);
    bind("关于...", showAboutBox);
}

} // namespace tabulon::app
