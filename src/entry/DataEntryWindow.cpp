/*
 * Builds the data entry window from fixed coordinates and joins its widgets to the handlers for
 * records, warnings and answer boxes. Key and focus events come in through eventFilter, before the
 * widget itself sees them, while text changes, clicks and the timer come in through signals. For
 * an answer box the handler reads the question setting, gets a decision from plain functions and
 * carries it out field by field. The boxes share answerBoxState_, and moving the focus or writing
 * a text can run further handlers nested inside the current one. Widgets are mostly found again by
 * object name, so those names must stay as they are.
 */
#include "entry/DataEntryWindow.h"

#include "entry/EntryActions.h"
#include "entry/EntryRules.h"
#include "entry/EntryWarnings.h"
#include "entry/GbkLimitValidator.h"
#include "entry/KeyCodes.h"
#include "shell/Controls.h"
#include "shell/DrawingBoard.h"
#include "shell/Handler.h"
#include "shell/Prompts.h"
#include "shell/Ui.h"
#include "store/RecordStore.h"
#include "store/RecordTableModel.h"

#include <QAction>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace tabulon::entry {

namespace {

using namespace shell::fonts;
using LabelSpec = shell::ControlSpec;

// Two of these labels are more than captions: 标签13 takes the focus from a full F60, and 透明标签6 is
// the hint that entering an answer box hides and 加入 shows again.
const LabelSpec captionSpecs[] = {
    {"标签13", " 编号", 404, 65, 36, 16, song12Bold},
    {"透明标签8",
     "1-A  2-B  3-C  4-D  5-E  6-F  7-G  8-H  9-I",
     417,
     4,
     344,
     16,
     {QStringLiteral("黑体"), 14, true, false, true}},
    {"透明标签9",
     "10-U  11-V  12-W  13-X  14-Y  15-Z",
     555,
     30,
     211,
     16,
     {QStringLiteral("宋体"), 12, false, false, true}},
    {"透明标签6", "明显输入错误提示区 ←", 398, 35, 138, 16, {}},
    {"标签51", "21 -- 40", 583, 64, 66, 15, song14Bold},
    {"标签52", "41 -- 60", 703, 65, 66, 15, song14Bold},
    {"透明标签7", "数据录入情况显示与查询区 ↑ ", 40, 482, 168, 24, {}},
    {"透明标签20", " 问卷数据录入区 →", 239, 487, 106, 16, song12},
    {"透明标签2", "Tabulon", 42, 2, 130, 56, {QStringLiteral("华文彩云"), 29, true, true}},
    {"透明标签3", "2.4", 177, 19, 32, 24, {QStringLiteral("宋体"), 14, true, true}},
};

struct ButtonSpec {
    const char* name;
    const char* caption;
    int left;
};
// The first entry's name and caption differ by one character (撤消, 撤销). Lookups go by the name, so
// changing it to match the caption would leave connectHandlers without its button.
const ButtonSpec buttonSpecs[] = {
    {"撤消", "撤销", 553}, {"清空", "清空", 598}, {"明细", "明细", 642},
    {"取消", "取消", 686}, {"加入", "加入", 731},
};

// Row-number labels beside column 1: rows 1 … 12 are 标签1 … 标签12, rows 13 … 20 are
// 标签15 … 标签22.
QString rowLabelName(int row) {
    // Skips two numbers from row 13 on, since 标签13 is already the 编号 caption: row 12 gives 标签12,
    // row 13 gives 标签15.
    return QStringLiteral("标签%1").arg(row <= 12 ? row : row + 2);
}

// Does not look at the sound setting; the decisions that ask for a beep were given soundIsOn()
// beforehand.
void beepIf(bool beep) {
    if (beep)
        shell::beep();
}

// Giving the focus to the control that holds it raises no focus event.
void giveFocus(QWidget* target) {
    if (target && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace

// Question 59 has a lower-case name, and object names are matched with regard to case, so a lookup
// by name has to come through here.
QString answerBoxName(int q) {
    return q == 59 ? QStringLiteral("f59") : QStringLiteral("F%1").arg(q);
}

DataEntryWindow::DataEntryWindow(const shell::RunState& run) : run_(run) {
    setObjectName(QStringLiteral("DataEntryWindow"));
    setWindowTitle(QStringLiteral("Tabulon2.4 -- 数据录入"));
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(808, 568);
    setCentralWidget(client);
    buildMenu();
    buildLeftPanel(client);
    buildEntryArea(client);
    buildWarnings(client);
    move(0, 0);
    adjustSize();
    // Comes last: the connections look up buttons by name and need the boxes and the timer to
    // exist. It also means that setting up the widgets runs none of the handlers.
    connectHandlers();
}

DataEntryWindow::~DataEntryWindow() = default;

bool DataEntryWindow::soundIsOn() const {
    return run_.soundPromptSetting == shell::soundOn;
}

void DataEntryWindow::buildMenu() {
    // The caption doubles as the object name, which is what menuAction searches by; rewording a
    // caption changes the key for its callers.
    auto add = [this](QMenu* menu, const char* caption) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromUtf8(caption));
        return a;
    };
    QMenu* app = menuBar()->addMenu(QStringLiteral("应用"));
    app->setObjectName(QStringLiteral("应用"));
    add(app, "汇总计算");
    app->addSeparator();
    add(app, "交叉分析");
    app->addSeparator();
    add(app, "退出");
    QMenu* basic = menuBar()->addMenu(QStringLiteral("基本设置"));
    basic->setObjectName(QStringLiteral("基本设置"));
    add(basic, "设各题答案数和最多可选数");
    add(basic, "设统计方式");
    QMenu* sound = basic->addMenu(QStringLiteral("设声音提示"));
    sound->setObjectName(QStringLiteral("设声音提示"));
    add(sound, "开启");
    add(sound, "关闭");
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助"));
    help->setObjectName(QStringLiteral("帮助"));
    add(help, "操作说明");
    help->addSeparator();
    add(help, "关于...");
}

void DataEntryWindow::buildLeftPanel(QWidget* client) {
    auto* frame = new QGroupBox(client);
    shell::place(frame, QStringLiteral("分组框3"), 0, 58, 378, 496);

    provider_ = new store::RecordTableModel(this);
    provider_->setObjectName(QStringLiteral("数据库提供者4"));
    recordGrid_ = new QTableView(client);
    shell::place(recordGrid_, QStringLiteral("表格2"), 8, 67, 362, 416);
    recordGrid_->setModel(provider_);
    recordGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    recordGrid_->verticalHeader()->setDefaultSectionSize(20);
    recordGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    recordGrid_->horizontalHeader()->setDefaultSectionSize(48);
    // The grid only displays records; with editing off, a double click or a key in a cell cannot
    // change one.
    recordGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    recordGrid_->setAccessibleName(QStringLiteral("数据录入情况显示与查询区"));

    for (const LabelSpec& s : captionSpecs)
        shell::addTransparentLabel(client, s);
}

void DataEntryWindow::buildEntryArea(QWidget* client) {
    for (int c = 0; c < 2; ++c) {
        auto* header = new QGroupBox(client);
        shell::place(header, QStringLiteral("分组框%1").arg(c + 1), c == 0 ? 535 : 660, 57, 125,
                     26);
        auto* ti = new QLabel(QStringLiteral("题"), header);
        ti->setObjectName(QStringLiteral("题%1").arg(c + 2));
        ti->setFont(shell::uiFont(song12));
        ti->setGeometry(8, 8, 16, 14);
        // The headers are made after the captions and would cover them: 标签51 at 583, 64 lies
        // inside the first header, which spans 535 to 660. Lowering puts the header behind its
        // siblings.
        header->lower();
    }

    for (int r = 1; r <= 20; ++r) {
        auto* row = new QLabel(QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')), client);
        shell::place(row, rowLabelName(r), r % 2 ? 387 : 388, 84 + 20 * (r - 1) + 1, 20, 16);
        row->setFont(shell::uiFont(song14Bold));
    }

    numberBox_ = new QLineEdit(client);
    shell::place(numberBox_, QStringLiteral("编号"), 445, 64, 87, 18);
    numberBox_->setAlignment(Qt::AlignRight);
    numberBox_->setFont(shell::uiFont(song14Bold));
    numberBox_->setAccessibleName(QStringLiteral("编号"));
    shell::setBoxColor(numberBox_, shell::paleYellow);
    // The limit is in GBK bytes, which a plain maximum length could not express, as that counts
    // UTF-16 units.
    numberBox_->setValidator(new GbkLimitValidator(numberBoxBytes, numberBox_));

    const int columnLeft[3] = {408, 534, 660};
    for (int q = 1; q <= questionCount; ++q) {
        auto* box = new QLineEdit(client);
        // Questions run down the columns, twenty to each. Question 45 gives column 2 and row 4, so
        // its box stands at left 660 and top 84 + 80 = 164.
        const int column = (q - 1) / 20, row = (q - 1) % 20;
        shell::place(box, answerBoxName(q), columnLeft[column], 84 + 20 * row, 124, 18);
        // Only a coarse bound in UTF-16 units: eight Chinese characters fit it but take 16 GBK
        // bytes, which is the validator's concern.
        box->setMaxLength(answerBoxLimit);
        box->setValidator(new GbkLimitValidator(answerBoxLimit, box));
        box->setFont(shell::uiFont(song14Bold));
        // Without an input method, keys arrive as plain key presses, which the key check in
        // eventFilter depends on; composed text would reach the box without one.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setAccessibleName(QStringLiteral("第%1题").arg(q));
        shell::setBoxColor(box, shell::white);
        answerBoxes_[size_t(q - 1)] = box;
    }

    echoBoard_ = new shell::DrawingBoard(client);
    shell::place(echoBoard_, QStringLiteral("画板1"), 408, 487, 124, 18);
    echoBoard_->setFont(shell::uiFont(song14Bold));

    for (const ButtonSpec& b : buttonSpecs) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), client);
        shell::place(button, QString::fromUtf8(b.name), b.left, 486, 36, 20);
        button->setFont(shell::uiFont(song12));
    }

    warningTimer_ = new QTimer(this);
    warningTimer_->setObjectName(QStringLiteral("时钟1"));
    // Repeats from construction on and is not restarted by showWarning, so a warning stays for at
    // most about 4 seconds: one shown 3 seconds after a tick is gone 1 second later.
    warningTimer_->setInterval(4000);
    warningTimer_->start();
}

void DataEntryWindow::buildWarnings(QWidget* client) {
    // Every warning label is created now and kept hidden; showing or ending a warning only
    // switches visibility.
    for (const WarningLabel& w : warningLabels())
        shell::addTransparentLabel(client, w.label)->setVisible(false);
}

// Searches all descendants by object name and gives nullptr when no label has it.
QLabel* DataEntryWindow::label(const QString& name) const {
    return findChild<QLabel*>(name);
}

QPushButton* DataEntryWindow::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

QAction* DataEntryWindow::menuAction(const QString& caption) const {
    return findChild<QAction*>(caption);
}

// Returns 0 for a widget that is no answer box. As questions start at 1, eventFilter can use the
// result directly as a condition.
int DataEntryWindow::questionOf(const QObject* widget) const {
    for (int q = 1; q <= questionCount; ++q)
        if (answerBoxes_[size_t(q - 1)] == widget)
            return q;
    return 0;
}

void DataEntryWindow::connectHandlers() {
    auto route = [this](QPushButton* b, void (DataEntryWindow::*handler)()) {
        shell::routeSignal(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    route(button(QStringLiteral("加入")), &DataEntryWindow::addEntryRecord);
    route(button(QStringLiteral("取消")), &DataEntryWindow::cancelEntry);
    route(button(QStringLiteral("撤消")), &DataEntryWindow::undoLastEntry);
    route(button(QStringLiteral("清空")), &DataEntryWindow::clearAllEntries);
    // Besides its click, 加入 is watched for keys, because Enter on it takes a separate path,
    // addEntryRecordOnEnter.
    button(QStringLiteral("加入"))->installEventFilter(this);

    numberBox_->installEventFilter(this);
    shell::routeSignal(numberBox_, &QLineEdit::textChanged, this, [this] { onNumberBoxChanged(); });
    shell::routeSignal(warningTimer_, &QTimer::timeout, this, [this] { hideEntryWarnings(); });

    for (int q = 1; q <= questionCount; ++q) {
        QLineEdit* box = answerBox(q);
        box->installEventFilter(this);
        // textChanged also fires for writes made by the program, so the write-back of the stored
        // form and the clearing of a box come through the check as well. The number q is captured
        // by value, giving each connection its own question.
        shell::routeSignal(box, &QLineEdit::textChanged, this,
                           [this, q] { onAnswerBoxChanged(q); });
    }
}

// Key-down, focus-gained and focus-lost reach the handlers here; no event is swallowed but a
// key whose handler was stopped.
bool DataEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        // A key whose handler was stopped by a field of the wrong type is not taken: it would
        // go into the box unchecked.
        const KeyDown k = toKeyDown(*static_cast<QKeyEvent*>(event));
        // Stays true for a widget without a key handler, so its keys pass on untouched.
        bool ranThrough = true;
        if (const int q = questionOf(watched))
            ranThrough = shell::runHandler([&] { onAnswerBoxKey(q, k.keyCode, k.shiftState); });
        else if (watched == numberBox_)
            ranThrough = shell::runHandler([&] { onNumberBoxKey(k.keyCode, k.shiftState); });
        else if (watched == button(QStringLiteral("加入")))
            ranThrough = shell::runHandler([&] { addEntryRecordOnEnter(k.keyCode, k.shiftState); });
        if (!ranThrough)
            return true;
    } else if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // A menu, opened with the mouse (its popup) or the keyboard (the menu bar), holds the
        // focus only while it is open: no visit begins or ends.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Other reasons count as a visit, so switching to another window and back ends one visit
        // and begins a new one, with its own beep.
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) {
            if (const int q = questionOf(watched)) {
                if (type == QEvent::FocusIn)
                    shell::runHandler([&] { onAnswerBoxFocus(q); });
                else
                    shell::runHandler([&] { onFieldLeaveReset(q); });
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- the record grid -----------------------------------------------------------------------------

void DataEntryWindow::moveGridTo(int row) {
    // Rows count from 1 and model indexes from 0. Row 0, or a row the model does not hold, leaves
    // the grid where it is.
    if (row < 1)
        return;
    const QModelIndex cell = recordGrid_->model()->index(row - 1, 0);
    if (!cell.isValid())
        return;
    recordGrid_->setCurrentIndex(cell);
    recordGrid_->scrollTo(cell);
}

void DataEntryWindow::moveGridToLastRecord() {
    moveGridTo(lastRecordRow());
}

void DataEntryWindow::refreshRecordGrid() {
    // The model is set before the move, because a last row it does not yet hold would give an
    // invalid cell and no move.
    provider_->setDatabaseName(store::dataFileName);
    moveGridToLastRecord();
}

// --- appending, cancelling, undoing, clearing ----------------------------------------------------

// 编号, then F1 … F60, as the boxes hold them.
QStringList DataEntryWindow::typedQuestionnaire() const {
    // Holds 61 texts with 编号 at index 0, so the answer to question q stands at index q. Empty
    // boxes keep their place as empty texts.
    QStringList values;
    values.reserve(questionCount + 1);
    values << numberBox_->text();
    for (int q = 1; q <= questionCount; ++q)
        values << answerBox(q)->text();
    return values;
}

// 编号, F1, …, F60, in this order. Each write runs the box's content-changed handler.
void DataEntryWindow::emptyAllBoxes() {
    numberBox_->clear();
    for (int q = 1; q <= questionCount; ++q)
        answerBox(q)->clear();
}

void DataEntryWindow::paintAnswerBoxesWhite() {
    for (int q = 1; q <= questionCount; ++q)
        shell::setBoxColor(answerBox(q), shell::white);
}

void DataEntryWindow::addEntryRecord() {
    const store::LockWaitLimit wait;
    moveGridTo(openDataFileAtLastRecord());
    // When nothing is appended, the texts and colours stay as typed, ready to be corrected and
    // added again.
    if (appendAfterSettingsCheck(typedQuestionnaire())) {
        refreshRecordGrid();
        numberBox_->clear();
        for (int q = 1; q < questionCount; ++q)
            answerBox(q)->clear();
        paintAnswerBoxesWhite();
        answerBox(questionCount)->clear();
        numberBox_->setFocus();
    }
    // Outside the condition: the hint comes back whether or not a record was added, and stays
    // until an answer box is entered.
    label(QStringLiteral("透明标签6"))->setVisible(true);
}

// Runs for every key pressed on 加入. Only Enter appends, and without the settings check of the
// click, but any key, Tab included, turns the boxes white.
void DataEntryWindow::addEntryRecordOnEnter(int keyCode, int) {
    if (keyCode == vk::enter) {
        const store::LockWaitLimit wait;
        if (appendWithoutSettingsCheck(typedQuestionnaire())) {
            refreshRecordGrid();
            emptyAllBoxes();
            numberBox_->setFocus();
        }
    }
    paintAnswerBoxesWhite();
}

// Drops only what is typed: the data file is not touched and the boxes keep their colours.
void DataEntryWindow::cancelEntry() {
    emptyAllBoxes();
    numberBox_->setFocus();
}

void DataEntryWindow::undoLastEntry() {
    const store::LockWaitLimit wait;
    if (deleteLastRecord())
        refreshRecordGrid();
    // The focus goes to 编号 even when no record was deleted. Texts already typed in the boxes are
    // kept.
    numberBox_->setFocus();
}

void DataEntryWindow::clearAllEntries() {
    if (!confirmClearAll())
        return;
    const store::LockWaitLimit wait;
    const ClearOutcome outcome = clearDataFileAndResultTable();
    // After a failure the typed texts are left alone, as they are when the user declines.
    if (outcome == ClearOutcome::Failed)
        return;
    // Sets the model without refreshRecordGrid, as a cleared file leaves no last record to move
    // to.
    provider_->setDatabaseName(store::dataFileName);
    emptyAllBoxes();
    numberBox_->setFocus();
    // Reported last, when the grid and the boxes already show the cleared state.
    if (outcome == ClearOutcome::ResultTableKept)
        reportResultTableKept();
}

// --- the number box and the warnings -------------------------------------------------------------

void DataEntryWindow::onNumberBoxChanged() {
    const store::LockWaitLimit wait(keystrokeLockWait);
    if (numberIsComplete(numberBox_->text()))
        answerBox(1)->setFocus();
    // Comes after the focus move: entering F1 runs onAnswerBoxFocus nested, and reading its
    // setting leaves the data file open.
    closeDataFile();
}

void DataEntryWindow::onNumberBoxKey(int keyCode, int) {
    if (keyCode == vk::down)
        answerBox(1)->setFocus();
}

// Run by the timer at each tick, warning or not. It relies on buildWarnings having made a label
// for every name in the list.
void DataEntryWindow::hideEntryWarnings() {
    for (const char* name : warningLabelNames())
        label(QString::fromUtf8(name))->setVisible(false);
}

// A warning shows its own captions, then every cross.
void DataEntryWindow::showWarning(WarningGroup warning) {
    for (WarningGroup group : {warning, WarningGroup::Cross})
        for (const char* name : warningLabelNames(group))
            if (QLabel* l = label(QString::fromUtf8(name)))
                l->setVisible(true);
}

// --- the answer boxes ----------------------------------------------------------------------------
// The focus moves a decision asks for run the focus handlers of the boxes concerned, nested;
// focus handlers raised by a keystroke handler wait for locks within its limit.

QWidget* DataEntryWindow::widgetOf(const FocusTarget& target) const {
    // None, and with it a decision that moves nothing, yields nullptr, which giveFocus takes as
    // "leave the focus alone".
    switch (target.kind) {
    case FocusTarget::AnswerBox:
        return answerBox(target.question);
    case FocusTarget::NumberBox:
        return numberBox_;
    case FocusTarget::NumberCaption:
        return label(QStringLiteral("标签13"));
    case FocusTarget::None:
        break;
    }
    return nullptr;
}

void DataEntryWindow::onAnswerBoxFocus(int q) {
    const store::LockWaitLimit wait(keystrokeLockWait);
    // Hidden before the setting is read, so the hint goes away even when the data file holds no
    // record.
    if (QLabel* hint = label(QStringLiteral("透明标签6")))
        hint->setVisible(false);
    const FocusDecision d = answerBoxEntered(q, readQuestionSetting(q), soundIsOn());
    QLineEdit* box = answerBox(q);
    if (d.focusAgain)
        giveFocus(box);
    // An absent background means no change, so a colour from an earlier visit stays, such as the
    // pink of F60.
    if (d.background)
        shell::setBoxColor(box, *d.background);
    beepIf(d.beep);
}

void DataEntryWindow::onFieldLeaveReset(int) {
    answerBoxLeft(answerBoxState_);
}

void DataEntryWindow::onAnswerBoxKey(int q, int keyCode, int) {
    const store::LockWaitLimit wait(keystrokeLockWait);
    // A missing settings row is treated as an empty setting, so the key is still judged.
    const QString setting = readQuestionSetting(q).value_or(QString());
    QLineEdit* box = answerBox(q);
    // The decision is complete, and the visit beep recorded in the state, before any focus moves.
    // Moving to another box runs onFieldLeaveReset nested, which clears that record so that the
    // next box starts a new visit.
    const KeyDecision d =
        answerBoxKey(q, keyCode, box->text(), setting, soundIsOn(), answerBoxState_);
    beepIf(d.visitBeep);
    giveFocus(widgetOf(d.moveTo));
    if (d.wrongKey) {
        showWarning(WarningGroup::WrongKey);
        giveFocus(box);
    }
    beepIf(d.wrongKeyBeep);
    // One painting is enough for one or two cues, while each beep is sounded separately: two cues
    // with the sound on give one pink box and two beeps.
    if (d.endOfFormCues > 0)
        shell::setBoxColor(box, shell::pink);
    for (int i = 0; i < d.endOfFormBeeps; ++i)
        shell::beep();
}

void DataEntryWindow::onAnswerBoxChanged(int q) {
    QLineEdit* box = answerBox(q);
    // Clearing a box ends here at once, so emptying all sixty reads no settings and leaves the
    // board's last line in place.
    const QString text = box->text();
    if (text.isEmpty())
        return;

    // Without a settings row the field reads as the empty text: an empty question setting.
    const store::LockWaitLimit wait(keystrokeLockWait);
    const bool sound = soundIsOn();
    const TypedAnswerDecision typed =
        checkTypedAnswer(q, text, readQuestionSettingField(q), sound, answerBoxState_);
    if (typed.tooLarge) {
        showWarning(WarningGroup::TooLarge);
        giveFocus(box);
    }
    beepIf(typed.tooLargeBeep);
    // Carried out after the too-large refocusing, so the advance wins when both apply. With
    // setting "EE" the highest answer is 5 and the length 2: the text "17" brings the warning, yet
    // the focus ends in the next box.
    giveFocus(widgetOf(typed.advanceTo));
    // Closed only after the advance, whose nested focus handler opens the file again, and before
    // the write-back, whose nested check closes it for itself.
    closeDataFile();

    // The write-back raises this check once more, nested, on the stored form; an equal text
    // raises nothing.
    if (typed.storedText != box->text())
        box->setText(typed.storedText);
    // Reads the box again, because the write-back may have changed its text. The nested check has
    // then been through this part already and has updated the same shared state; this pass repeats
    // it on an equal text.
    const StoredAnswerDecision stored = checkStoredAnswer(box->text(), sound, answerBoxState_);
    echoBoard_->writeLine(stored.boardLine);
    // The checks judge the last character, so the caret goes to the end, where the next key
    // appends.
    box->setCursorPosition(int(box->text().size()));
    if (stored.duplicate)
        showWarning(WarningGroup::Duplicate);
    beepIf(stored.duplicateBeep);
}

} // namespace tabulon::entry
