/*
 * Builds the settings window from fixed pixel positions and connects its boxes and buttons to the
 * settings actions. Typing in a box updates the shared setting values at once, while the two store
 * buttons also hand over a snapshot of all box texts. The box arrays are indexed by question
 * number from 1, and the constructor fills them before any handler can read them. A flag silences
 * the text handlers while the window itself empties the boxes.
 */
#include "setup/AnswerLimitsWindow.h"

#include "setup/SettingsActions.h"
#include "shell/Controls.h"
#include "shell/Ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextLayout>

#include <array>

namespace tabulon::setup {

namespace {

constexpr std::uint32_t boxColour = 0xBBFFFF;

// Left edges of one column of ten questions: the label Sq, the boxes yq and kq.
struct Column {
    int label, answerCount, maxChoices;
};
constexpr std::array<Column, 6> columns{{{33, 64, 82},
                                         {121, 152, 171},
                                         {209, 240, 259},
                                         {305, 336, 355},
                                         {393, 424, 443},
                                         {481, 512, 531}}};

// Rows are 24 pixels apart; column 1 stands one pixel higher, and two boxes of column 4 are
// off the grid.
int boxTop(int column, int row) {
    if (column == 4 && row == 8)
        return 246;
    if (column == 4 && row == 9)
        return 271;
    return 80 + 24 * (row - 1) - (column == 1 ? 1 : 0);
}
int labelTop(int column, int row) {
    return 81 + 24 * (row - 1) - (column == 1 ? 1 : 0);
}

// A label whose wrapped lines are set half its height apart: the note has two lines in 24
// pixels, less than the font's own line spacing would need to show the second one.
class NoteLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's painting entirely, so pen, font and wrapping are taken from the label's
    // properties by hand.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        QTextLayout layout(text(), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const qreal step = height() / 2.0;
        // For a height of 24 the step is 12, which puts the baselines at 11 and 23, the second
        // just inside the lower edge.
        qreal baseline = step - 1;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width());
            // A line is positioned by its top, so the ascent is subtracted to land on the
            // baseline. The ascent is known only once setLineWidth() has laid the line out.
            line.setPosition(QPointF(0, baseline - line.ascent()));
            baseline += step;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, 0));
    }
};

} // namespace

AnswerLimitsWindow::AnswerLimitsWindow(SettingValues& values, QWidget* parent)
    : shell::ProgramDialog(parent), values_(values) {
    shell::place(this, QStringLiteral("AnswerLimitsWindow"), 50, 50, 589, 375);
    // Freezes the size just given by place(), so it has to follow that call.
    setFixedSize(size());
    setWindowTitle(QStringLiteral("Tabulon2.4 -- 设置各题答案数和最多可选数"));

    auto* note = new NoteLabel(
        QStringLiteral(
            "  说明：1、在各题的左框内填上该题的答案数，右框内填最多可选数。2、设置前必须"
            "清空数据库中已有记录。如有记录不能进行设置，只能进行修改。"),
        this);
    shell::place(note, QStringLiteral("标签1"), 32, 19, 520, 24);
    note->setFont(shell::uiFont(shell::fonts::song12));
    note->setWordWrap(true);

    auto* digitsLabel = new QLabel(QStringLiteral("编号位数"), this);
    shell::place(digitsLabel, QStringLiteral("S61"), 35, 56, 53, 16);

    const QFont boxFont = shell::uiFont(shell::fonts::song14);
    // One validator serves all the boxes. It admits digits only, so with the length limit of 2
    // texts such as "0", "07" or "99" can still be typed; the settings rules deal with those.
    auto* digitsOnly =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto makeBox = [&](const QString& name, int left, int top) {
        auto* box = new QLineEdit(this);
        shell::place(box, name, left, top, 20, 19);
        box->setMaxLength(2);
        box->setValidator(digitsOnly);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(boxFont);
        shell::setBoxColor(box, boxColour);
        return box;
    };

    idBox_ = makeBox(QStringLiteral("编号"), 88, 55);
    // textChanged also fires for changes made by code, unlike textEdited, which is why the handler
    // looks at clearing_.
    shell::routeSignal(idBox_, &QLineEdit::textChanged, this, [this] {
        if (!clearing_)
            onIdDigitsChanged(values_, idBox_->text());
    });

    // One family per box kind, parameterised by the question number.
    for (int q = 1; q <= questionCount; ++q) {
        // Question 37 gives column 4, row 7; question 40 still belongs to column 4, as row 10.
        const int column = (q - 1) / 10 + 1;
        const int row = (q - 1) % 10 + 1;
        const Column& left = columns[column - 1];

        auto* label = new QLabel(shell::questionLabel(q), this);
        shell::place(label, QStringLiteral("S%1").arg(q), left.label, labelTop(column, row), 32,
                     16);

        QLineEdit* y = makeBox(QStringLiteral("y%1").arg(q), left.answerCount, boxTop(column, row));
        QLineEdit* k = makeBox(QStringLiteral("k%1").arg(q), left.maxChoices, boxTop(column, row));
        answerCountBoxes_[q] = y;
        maxChoicesBoxes_[q] = k;
        // q and y are captured by value because both end with this pass of the loop, while the
        // handler runs later.
        shell::routeSignal(y, &QLineEdit::textChanged, this, [this, q, y] {
            if (!clearing_)
                onAnswerCountChanged(values_, q, y->text());
        });
        shell::routeSignal(k, &QLineEdit::textChanged, this, [this, q, k] {
            if (!clearing_)
                onMaxChoicesChanged(values_, q, k->text());
        });
    }

    // Enter in a box presses no button: none is a default button.
    const struct {
        shell::ControlSpec spec;
        std::function<void()> handler;
    } buttons[] = {
        {{"按钮1", "确定设置", 316, 49, 64, 22},
         [this] { confirmAnswerLimits(values_, boxTexts()); }},
        {{"按钮2", "修改设置", 387, 49, 64, 22},
         [this] { modifyAnswerLimits(values_, boxTexts()); }},
        {{"按钮4", "取消", 458, 49, 40, 22}, [this] { clearBoxes(); }},
        {{"按钮3", "返回", 504, 49, 40, 22}, [this] { close(); }},
    };
    // routeSignal() keeps its own copy of the handler, so the table may end with the constructor.
    for (const auto& b : buttons)
        shell::routeSignal(shell::addButton(this, b.spec), &QPushButton::clicked, this, b.handler);

    // Creation complete: the data file open and current, the focus in 编号.
    shell::runHandler([] { openDataFile(); });
    idBox_->setFocus();
}

BoxTexts AnswerLimitsWindow::boxTexts() const {
    BoxTexts texts;
    texts.id = idBox_->text();
    for (int q = 1; q <= questionCount; ++q) {
        texts.answerCounts[q] = answerCountBoxes_[q]->text();
        texts.maxChoices[q] = maxChoicesBoxes_[q]->text();
    }
    return texts;
}

void AnswerLimitsWindow::clearBoxes() {
    // clear() emits textChanged before it returns, so the flag has to be set around all the
    // clearing. Without it the emptied digits box would raise the message about too few digits.
    clearing_ = true;
    idBox_->clear();
    for (int q = 1; q <= questionCount; ++q)
        answerCountBoxes_[q]->clear();
    for (int q = 1; q <= questionCount; ++q)
        maxChoicesBoxes_[q]->clear();
    clearing_ = false;
}

void openAnswerLimitsWindow(SettingValues& values) {
    // The window lives on the stack, so runModal() has to block until it closes. Each opening
    // starts with empty boxes, while the values carry over.
    AnswerLimitsWindow window(values);
    shell::runModal(window);
}

} // namespace tabulon::setup
