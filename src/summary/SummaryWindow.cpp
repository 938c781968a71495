/*
 * Builds the summary dialog and connects its buttons and progress board to handler methods. A
 * click goes through route, which drops it while calculating_ is set and otherwise runs the
 * handler under shell::runHandler. The constructor ends by counting the questionnaires into
 * summaryRecordCount_, which the share and print handlers later pass on as the fallback divisor. A
 * calculation writes the result table and then points the grid's model at it; showCellShare reads
 * the selected cell back from that model.
 */
#include "summary/SummaryWindow.h"

#include "calc/SummaryCalculation.h"
#include "shell/Controls.h"
#include "shell/Database.h"
#include "shell/DrawingBoard.h"
#include "shell/Handler.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"
#include "store/Text.h"
#include "summary/PrintActions.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace tabulon::summary {

using shell::FontSpec;

namespace {

using namespace shell::fonts;

QTableView* makeGrid(QWidget* parent, const QString& name, store::RecordTableModel* model, int left,
                     int top, int width, int height) {
    auto* grid = new QTableView(parent);
    shell::place(grid, name, left, top, width, height);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setDefaultSectionSize(44);
    return grid;
}

// Moves the flags from numbering by question, starting at 1, to the array's numbering from 0:
// question 1 lands at index 0.
std::array<int, calc::questionCount> orderModeFlags(const shell::RunState& run) {
    std::array<int, calc::questionCount> flags{};
    for (int q = 1; q <= calc::questionCount; ++q)
        flags[std::size_t(q - 1)] = run.orderModeFlags[q];
    return flags;
}

} // namespace

// Only a reference to `run` is kept, so the run state must outlive the window.
SummaryWindow::SummaryWindow(const shell::RunState& run, QWidget* parent)
    : shell::ProgramDialog(parent), run_(run) {
    setObjectName(QStringLiteral("SummaryWindow"));
    setWindowTitle(QStringLiteral("Tabulon2.4 -- 汇总计算"));
    setGeometry(50, 50, 800, 560);
    setFixedSize(800, 560);

    shell::transparentLabel(this, QStringLiteral("透明标签1"), QStringLiteral("统计汇总结果报表："),
                            16, 7, 128, 16);
    resultProvider_ = new store::RecordTableModel(this);
    resultProvider_->setObjectName(QStringLiteral("数据库提供者1"));
    resultGrid_ = makeGrid(this, QStringLiteral("表格1"), resultProvider_, 13, 27, 766, 472);
    resultGrid_->setAccessibleName(QStringLiteral("统计汇总结果报表"));

    shell::addLabel(this, {"标签34", "共有问卷：", 80, 501, 64, 24});
    countBoard_ = shell::addBoard(this, {"画板3", "共有问卷", 150, 504, 64, 18, song16});
    shell::addTransparentLabel(this, {"透明标签2", "计算状况：", 239, 506, 56, 16});
    progressBoard_ = shell::addBoard(this, {"画板5", "计算状况", 302, 505, 90, 16});
    // The "%" labels are 8 px wide in the layout; the installed round face needs a few more.
    shell::addLabel(this, {"标签1", "%", 397, 505, 14, 16, round16});
    shareBoard_ = shell::addBoard(this, {"画板4", "占比", 511, 504, 46, 18, song14});
    shell::addLabel(this, {"标签36", "%", 565, 504, 14, 16, round16});

    struct ButtonSpec {
        const char* name;
        const char* caption;
        int left, top;
        void (SummaryWindow::*handler)();
    };
    const ButtonSpec buttons[] = {
        {"计算", "计算", 430, 503, &SummaryWindow::runSummaryCalculation},
        {"占比1", "占比", 470, 503, &SummaryWindow::showCellShare},
        {"打印", "打印", 627, 502, &SummaryWindow::printSummaryReport},
        {"打印1", "返回", 669, 502, &SummaryWindow::closeSummaryWindow},
    };
    for (const ButtonSpec& s : buttons) {
        QPushButton* b = shell::addButton(this, {s.name, s.caption, s.left, s.top, 32, 20, song12});
        // The handler pointer is copied into the lambda because `buttons` and `s` are gone once
        // the constructor returns, long before a click.
        connect(b, &QPushButton::clicked, this, [this, h = s.handler] { route(h); });
    }
    connect(progressBoard_, &shell::DrawingBoard::pressed, this,
            [this] { route(&SummaryWindow::resetProgressCanvas); });

    printProvider_ = new store::RecordTableModel(this);
    printProvider_->setObjectName(QStringLiteral("数据库提供者3"));
    printGrid_ = makeGrid(this, QStringLiteral("表格3"), printProvider_, 664, 0, 72, 32);
    // Without the explicit hide, showing the window would show this child grid too, on top of the
    // result grid's area.
    printGrid_->hide();

    // The form binds both grids to their tables.
    resultProvider_->setDatabaseName(calc::resultTableName);
    printProvider_->setDatabaseName(store::printTableName);

    // Comes last, when the widgets exist, and goes through route so that it runs under
    // shell::runHandler like a clicked handler.
    route(&SummaryWindow::openSummaryDatabase);
}

QPushButton* SummaryWindow::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void SummaryWindow::route(void (SummaryWindow::*handler)()) {
    if (calculating_)
        return;
    shell::runHandler([this, handler] { (this->*handler)(); });
}

void SummaryWindow::openSummaryDatabase() {
    const store::LockWaitLimit wait; // both tries of the open together
    shell::useDatabase(calc::dataFileName);
    // recordCount is given no name, so the data file must be made current first. A file with the
    // settings row and two questionnaires gives 2. A later calculation does not refresh this
    // number.
    summaryRecordCount_ = store::recordCount() - 1;
    store::closeDatabase(calc::dataFileName);
}

void SummaryWindow::runSummaryCalculation() {
    // Set before the first progress line is drawn. The destructor of `done` clears it on each
    // return and on an exception, so a failed calculation does not leave the window locked. It is
    // still set while the message boxes below are called, so clicks and closing stay blocked until
    // they return.
    calculating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{calculating_};

    // Each line is drawn at once: the event loop gets no turn until the calculation is over.
    shell::DrawingBoard* board = progressBoard_;
    const calc::SummaryOutcome outcome = calc::calculateSummary(
        store::dataFileName, orderModeFlags(run_), [board](const QString& line) {
            board->writeLine(line);
            board->repaint();
        });
    // Copied before the outcome is checked, so the totals are replaced after a failed calculation
    // as well. Answer k is at index k - 1 of lastTotals.
    for (int k = 1; k <= calc::codeCount; ++k)
        answerTotals_[k] = outcome.lastTotals[std::size_t(k - 1)];

    // Both failure returns come before the model and the count board are touched, so these keep
    // what they showed before the calculation.
    if (outcome.dataUnreadable) {
        shell::messageBox(
            QStringLiteral("    汇总计算未能完成，数据文件无法读取，请检查数据文件后重试。"),
            shell::style::error, QStringLiteral("错误"));
        return;
    }
    if (!outcome.written) {
        shell::messageBox(
            QStringLiteral("    汇总计算未能完成，结果表无法写入，请检查数据文件后重试。"),
            shell::style::error, QStringLiteral("错误"));
        return;
    }
    resultProvider_->setDatabaseName(calc::resultTableName);
    countBoard_->writeLine(QString::number(outcome.questionnaireCount));
    // The questionnaire count serves as a row number counted from 1: 5 questionnaires select model
    // row 4, first column. A count of 0, or one beyond the last row, selects nothing here.
    const int row = outcome.questionnaireCount;
    if (row >= 1 && row <= resultProvider_->rowCount())
        resultGrid_->setCurrentIndex(resultProvider_->index(row - 1, 0));
    shell::messageBox(
        QStringLiteral("    计算已完成，详情请查结果报表，选中一格后点击“占比”可得到该格"
                       "数值所占的百分比。"),
        shell::style::information, QStringLiteral("信息"));
}

void SummaryWindow::showCellShare() {
    shell::useDatabase(calc::resultTableName);
    const QModelIndex current = resultGrid_->currentIndex();
    // View indexes start at 0 and cellText is asked with numbers from 1, hence the + 1 on both.
    // Without a current cell an empty text is converted instead, and both boards are still
    // written.
    const QString text = current.isValid()
                             ? resultProvider_->cellText(current.row() + 1, current.column() + 1)
                             : QString();
    // One divisor feeds both boards, so the count on display is the one the percentage was worked
    // out with. The result table is closed only after this has been asked for.
    const int questionnaires = resultShareDivisor(summaryRecordCount_);
    countBoard_->writeLine(QString::number(questionnaires));
    shareBoard_->writeLine(store::shareText(store::textToNumber(text), questionnaires));
    store::closeDatabase(calc::resultTableName);
}

void SummaryWindow::printSummaryReport() {
    // The namespace must be spelled out: inside the class the bare name finds this member
    // function, not the free function. The callback lets that function have the hidden grid's
    // model pointed at the print table.
    summary::printSummaryReport(summaryRecordCount_,
                                [this] { printProvider_->setDatabaseName(store::printTableName); });
}

void SummaryWindow::closeSummaryWindow() {
    close();
}

void SummaryWindow::resetProgressCanvas() {
    progressBoard_->writeLine(QString());
    progressBoard_->writeLine(QStringLiteral("---------"));
}

// Guards closing by the title bar and by close(), which is what the 返回 button calls.
void SummaryWindow::closeEvent(QCloseEvent* event) {
    if (calculating_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches a QDialog through reject() without a close event, so closeEvent alone would not
// keep the window open during a calculation.
void SummaryWindow::reject() {
    if (!calculating_)
        QDialog::reject();
}

void openSummaryWindow(const shell::RunState& run) {
    SummaryWindow window(run);
    shell::runModal(window);
}

} // namespace tabulon::summary
