/*
 * Lays out the cross-analysis dialog at fixed positions and routes its buttons to handlers. A
 * handler passes picker texts, a row number or the result text as plain values to the functions of
 * CrossActions.h, then writes the answer to the boards, the grid or the result box. A failed
 * analysis has already been reported by then, so its handler leaves the display as it was. The
 * grid reads the scheme file through its own model, so a handler that changes the file has to set
 * the model's database name again afterwards.
 */
#include "cross/CrossAnalysisWindow.h"

#include "cross/CrossActions.h"
#include "shell/Controls.h"
#include "shell/DrawingBoard.h"
#include "shell/Handler.h"
#include "shell/Ui.h"
#include "store/Questionnaire.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>

namespace tabulon::cross {

namespace {

using namespace shell::fonts;
using shell::ControlSpec;

const shell::FontSpec hei20{QStringLiteral("黑体"), 20};

// The rows of group 1's pickers.
constexpr std::array<int, conditionCount> rowTops{46, 72, 98, 124, 151, 178};

// The box becomes the parent of its group's controls, so their coordinates count from its corner
// and not from the window's.
QFrame* addShapeBox(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* box = new QFrame(parent);
    shell::place(box, QString::fromUtf8(name), left, top, width, height);
    box->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return box;
}

// A picker's list: typed digits pick by number, so "3" is " 3" and not "30", whether the list
// is open or not (the closed picker searches through its list too).
class PickerList : public QListView {
public:
    explicit PickerList(int items) : items_(items) {}

    // Digits typed in quick succession build one number. After "1", a "2" looks for item 12; if
    // the list has no such item, the "1" is dropped and the "2" is looked up alone.
    void keyboardSearch(const QString& text) override {
        // The timer restarts at each key, so the interval is measured from the previous key, not
        // from the first. It is invalid until the first key, which therefore starts with no
        // earlier digits.
        if (!typedAt_.isValid() || typedAt_.hasExpired(QApplication::keyboardInputInterval()))
            typed_.clear();
        typedAt_.start();
        int item = pickerItemTyped(typed_ + text, items_);
        typed_ += text;
        if (item == 0) { // a new number begins
            typed_ = text;
            item = pickerItemTyped(typed_, items_);
        }
        // Items count from 1 and model rows from 0, so item 3 is row 2. When neither lookup finds
        // an item, the selection stays as it is.
        if (item != 0 && model())
            setCurrentIndex(model()->index(item - 1, modelColumn()));
    }

private:
    int items_;
    // The digits of the number being typed, kept between keys.
    QString typed_;
    QElapsedTimer typedAt_;
};

// Fills a picker with items 1 to `items` in order, so that item n sits at index n - 1, which
// PickerList relies on. The combo box takes ownership of the view it is given.
QComboBox* addPicker(QWidget* parent, const QString& name, const QString& accessibleName, int items,
                     int left, int top, int width, int height) {
    auto* picker = new QComboBox(parent);
    shell::place(picker, name, left, top, width, height);
    picker->setView(new PickerList(items));
    for (int n = 1; n <= items; ++n)
        picker->addItem(pickerItem(n));
    picker->setEditable(false); // choose-only: what the operator sees is what is counted
    // Must follow the filling: a combo box selects its first item when one is added to an empty
    // list, and that would count as a picked condition. Index -1 means nothing picked.
    picker->setCurrentIndex(-1);
    picker->setAccessibleName(accessibleName);
    return picker;
}

} // namespace

CrossAnalysisWindow::CrossAnalysisWindow(QWidget* parent) : shell::ProgramDialog(parent) {
    shell::place(this, QStringLiteral("CrossAnalysisWindow"), 50, 50, 788, 570);
    // The children stand at fixed coordinates without a layout, so nothing would follow a change
    // of size.
    setFixedSize(size());
    setWindowTitle(QStringLiteral("Tabulon2.4 -- 交叉分析"));

    // Group 1: the conditions and the scheme buttons.
    QFrame* conditions = addShapeBox(this, "外形框1", 8, 8, 216, 240);
    const ControlSpec conditionLabels[] = {
        {"标签1", "一、设定分析方案", 8, 6, 150, 16, song12Bold},
        {"标签2", "请选择 --", 8, 26, 60, 16},
        {"标签3", "题号", 74, 26, 32, 16},
        {"标签4", "选择号", 160, 26, 40, 16},
    };
    for (const ControlSpec& spec : conditionLabels)
        shell::addLabel(conditions, spec);
    // j counts from 1 because it appears in the labels and object names (t1, x1); the arrays count
    // from 0, hence the j - 1.
    for (int j = 1; j <= conditionCount; ++j) {
        const int top = rowTops[std::size_t(j - 1)];
        auto* label = new QLabel(QStringLiteral("条件%1：").arg(j), conditions);
        shell::place(label, QStringLiteral("条件标签%1").arg(j), 10, top + 3, 52, 16);
        questionPickers_[std::size_t(j - 1)] =
            addPicker(conditions, QStringLiteral("t%1").arg(j),
                      QStringLiteral("条件%1 题号").arg(j), store::questionCount, 64, top, 49, 20);
        auto* dash = new QLabel(QStringLiteral("--"), conditions);
        shell::place(dash, QStringLiteral("连线%1").arg(j), 121, top - 1, 30, 22);
        dash->setFont(shell::uiFont(hei20));
        dash->setAlignment(Qt::AlignCenter);
        choicePickers_[std::size_t(j - 1)] =
            addPicker(conditions, QStringLiteral("x%1").arg(j),
                      QStringLiteral("条件%1 选择号").arg(j), store::answerLimit, 157, top, 42, 24);
    }

    // Group 2: the instant analysis.
    QFrame* instant = addShapeBox(this, "外形框2", 8, 253, 216, 140);
    const ControlSpec instantLabels[] = {
        {"标签5", "二、进行即时分析", 8, 6, 150, 16, song12Bold},
        {"标签6", "共有问卷：", 12, 43, 64, 16},
        {"标签7", "符合条件：", 12, 71, 64, 16},
        {"标签8", "所占比例：", 12, 100, 64, 16},
    };
    for (const ControlSpec& spec : instantLabels)
        shell::addLabel(instant, spec);
    // The index is the board's number less one, as board() expects, and not its place on the
    // screen: the topmost board is 画板3 and goes to boards_[2].
    boards_[2] = shell::addBoard(instant, {"画板3", "共有问卷", 78, 42, 64, 18, song16});
    boards_[0] = shell::addBoard(instant, {"画板1", "符合条件", 78, 70, 64, 18, song16});
    boards_[1] = shell::addBoard(instant, {"画板2", "所占比例", 78, 99, 50, 18, song16});

    // Group 3: the scheme analysis.
    QFrame* schemes = addShapeBox(this, "外形框3", 8, 398, 216, 138);
    const ControlSpec schemeLabels[] = {
        {"标签9", "三、按预设方案进行分析", 8, 6, 180, 16, song12Bold},
        {"标签10", "共有问卷：", 14, 45, 64, 16},
        {"标签11", "具体分析结果显示于右侧下方", 14, 74, 190, 16},
    };
    for (const ControlSpec& spec : schemeLabels)
        shell::addLabel(schemes, spec);
    boards_[3] = shell::addBoard(schemes, {"画板4", "方案分析共有问卷", 80, 44, 64, 18, song16});

    // The scheme list and the result box.
    schemeProvider_ = new store::RecordTableModel(this);
    // A view does not own its model; the window as parent deletes this one.
    schemeProvider_->setObjectName(QStringLiteral("数据库提供者1"));
    schemeGrid_ = new QTableView(this);
    shell::place(schemeGrid_, QStringLiteral("表格1"), 232, 7, 536, 246);
    schemeGrid_->setModel(schemeProvider_);
    // The grid only shows the schemes; they are changed through 加入, 删一 and 清空, which go through
    // the scheme file.
    schemeGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    schemeGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    schemeGrid_->verticalHeader()->setDefaultSectionSize(20);
    schemeGrid_->horizontalHeader()->setDefaultSectionSize(80);
    schemeGrid_->setAccessibleName(QStringLiteral("交叉分析预设方案"));

    resultBox_ = new QPlainTextEdit(this);
    shell::place(resultBox_, QStringLiteral("编辑框1"), 231, 262, 537, 272);
    resultBox_->setAccessibleName(QStringLiteral("具体分析结果"));

    // Every button with its handler; none is a default button.
    using Handler = void (CrossAnalysisWindow::*)();
    // The first string of each spec tells buttons with the same caption apart: three are captioned
    // 板擦, and each has its own handler.
    const struct {
        QWidget* parent;
        ControlSpec spec;
        Handler handler;
    } buttons[] = {
        {conditions,
         {"分析3", "板擦", 34, 208, 32, 20},
         &CrossAnalysisWindow::resetCrossConditions},
        {conditions, {"删一", "删一", 71, 208, 32, 20}, &CrossAnalysisWindow::deleteCrossScheme},
        {conditions, {"清空", "清空", 108, 208, 32, 20}, &CrossAnalysisWindow::clearCrossSchemes},
        {conditions, {"加入", "加入", 145, 208, 32, 20}, &CrossAnalysisWindow::saveCrossScheme},
        {instant, {"分析6", "分析", 166, 48, 32, 20}, &CrossAnalysisWindow::runCrossAnalysisCounts},
        {instant, {"清除", "板擦", 166, 72, 32, 20}, &CrossAnalysisWindow::resetCrossConditionsAlt},
        {schemes, {"清除1", "板擦", 34, 101, 32, 20}, &CrossAnalysisWindow::clearCrossResult},
        {schemes, {"分析1", "分析", 71, 101, 32, 20}, &CrossAnalysisWindow::runCrossAnalysis},
        {schemes, {"保存", "保存", 108, 101, 32, 20}, &CrossAnalysisWindow::saveCrossResultToFile},
        {schemes, {"分析8", "打印", 145, 101, 32, 20}, &CrossAnalysisWindow::printCrossResult},
        {this,
         {"分析10", "返回", 714, 509, 32, 20},
         &CrossAnalysisWindow::returnFromCrossAnalysisWindow},
    };
    // The handler pointer is copied into the lambda because the table is local to the constructor
    // and gone by the time a button is clicked.
    for (const auto& b : buttons)
        shell::routeSignal(shell::addButton(b.parent, b.spec), &QPushButton::clicked, this,
                           [this, h = b.handler] { (this->*h)(); });

    // Comes last because it uses schemeProvider_, which must exist by then.
    shell::runHandler([this] { bindCrossSchemeList(); });
}

// Looks up by object name, not caption; null when no button has that name.
QPushButton* CrossAnalysisWindow::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

// A picker with no selection leaves its text at the default, and the row keeps its place: picking
// only in t3 fills rows[2].question and leaves the other rows untouched.
PickedRows CrossAnalysisWindow::pickedRows() const {
    PickedRows rows;
    for (int j = 0; j < conditionCount; ++j) {
        const QComboBox* t = questionPickers_[std::size_t(j)];
        const QComboBox* x = choicePickers_[std::size_t(j)];
        if (t->currentIndex() >= 0)
            rows[std::size_t(j)].question = t->itemText(t->currentIndex());
        if (x->currentIndex() >= 0)
            rows[std::size_t(j)].choice = x->itemText(x->currentIndex());
    }
    return rows;
}

// Returns an empty string when the dialog is cancelled. The default suffix is added to a name
// typed without one, so "result" comes back as "result.TXT".
QString CrossAnalysisWindow::askForResultFile(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("请选择要保存到的文件名："));
    dialog.setObjectName(QStringLiteral("通用对话框1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setNameFilter(QStringLiteral("*.TXT"));
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Unlike reloadSchemeList(), this also checks the file, so an unreadable one is reported as the
// window opens and not again at each reload.
void CrossAnalysisWindow::bindCrossSchemeList() {
    schemeProvider_->setDatabaseName(store::schemeFileName);
    checkSchemeFile();
}

void CrossAnalysisWindow::reloadSchemeList() {
    // Taken before the name is set again, since that may drop the grid's current index; afterwards
    // just its row and column numbers are used.
    const QModelIndex current = schemeGrid_->currentIndex();
    schemeProvider_->setDatabaseName(store::schemeFileName);
    const int rows = schemeProvider_->rowCount();
    // After the last of 5 schemes is deleted, row 4 becomes min(4, 3) = 3, the new last row. With
    // no rows left, no current row is set.
    if (current.isValid() && rows > 0)
        schemeGrid_->setCurrentIndex(
            schemeProvider_->index(std::min(current.row(), rows - 1), current.column()));
}

void CrossAnalysisWindow::clearPickers() {
    for (QComboBox* t : questionPickers_)
        t->setCurrentIndex(-1);
    for (QComboBox* x : choicePickers_)
        x->setCurrentIndex(-1);
}

void CrossAnalysisWindow::blankBoards(std::initializer_list<int> numbers) {
    for (int n : numbers)
        board(n)->writeLine(QString());
}

// Shows the count for the conditions as picked now; nothing is stored in the scheme file.
void CrossAnalysisWindow::runCrossAnalysisCounts() {
    const InstantCounts counts = countPickedConditions(pickedRows());
    if (!counts.read)
        return;
    board(1)->writeLine(QString());
    board(3)->writeLine(QString::number(counts.questionnaires));
    board(1)->writeLine(QString());
    board(1)->writeLine(QString::number(counts.count));
    // A share needs a total to divide by: a data file with one record gives 0 questionnaires, and
    // no share is written.
    if (counts.questionnaires != 0) {
        board(2)->writeLine(QString());
        board(2)->writeLine(counts.share);
    }
}

void CrossAnalysisWindow::runCrossAnalysis() {
    const SchemeAnalysis analysis = analyseSchemes();
    if (!analysis.read)
        return;
    board(4)->writeLine(QString::number(analysis.questionnaires));
    // Cleared after the read check, so a failed analysis does not cost the operator the text
    // already in the box.
    resultBox_->clear();
    // At the end through a cursor, so the paragraphs' own breaks are all the box holds.
    QTextCursor cursor(resultBox_->document());
    for (const QString& paragraph : analysis.paragraphs) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(paragraph);
    }
}

void CrossAnalysisWindow::saveCrossScheme() {
    // A scheme that could not be stored keeps its pickers for another try.
    if (storeScheme(pickedRows())) {
        reloadSchemeList();
        clearPickers();
    }
    store::closeAllDatabases();
}

// Without a current row there is nothing to delete, and the scheme file is not touched.
void CrossAnalysisWindow::deleteCrossScheme() {
    const QModelIndex current = schemeGrid_->currentIndex();
    if (!current.isValid())
        return;
    // Grid rows count from 0 and records from 1, so row 0 deletes record 1. This holds as long as
    // the grid lists the schemes in record order.
    deleteScheme(current.row() + 1);
    reloadSchemeList();
}

void CrossAnalysisWindow::clearCrossSchemes() {
    // Neither a refusal nor a failed removal changes the pickers or the boards.
    if (confirmAndClearSchemes()) {
        reloadSchemeList();
        clearPickers();
        blankBoards({1, 2, 3, 4});
    }
    store::closeAllDatabases();
}

void CrossAnalysisWindow::resetCrossConditions() {
    clearPickers();
    blankBoards({1, 2, 3});
}

void CrossAnalysisWindow::resetCrossConditionsAlt() {
    blankBoards({1, 2, 3});
    clearPickers();
}

// Clears what the scheme analysis shows; the pickers and the instant analysis on boards 1 to 3
// stay.
void CrossAnalysisWindow::clearCrossResult() {
    board(4)->writeLine(QString());
    resultBox_->clear();
}

void CrossAnalysisWindow::saveCrossResultToFile() {
    const QString path = chooseSaveFile_ ? chooseSaveFile_(this) : QString();
    // An empty path means no file was chosen, so nothing is written and no message is shown.
    if (path.isEmpty())
        return;
    // The box is editable, so the text is saved as it stands, with the operator's own changes.
    writeResultText(path, resultBox_->toPlainText());
}

void CrossAnalysisWindow::printCrossResult() {
    printResultText(resultBox_->toPlainText(), resultBox_->font());
}

void CrossAnalysisWindow::returnFromCrossAnalysisWindow() {
    close();
}

void openCrossAnalysisWindow() {
    // A new window for each opening, so it starts with empty pickers and reads the scheme list
    // afresh.
    CrossAnalysisWindow window;
    shell::runModal(window);
}

} // namespace tabulon::cross
