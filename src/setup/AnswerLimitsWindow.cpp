#include "setup/AnswerLimitsWindow.h"

#include "setup/SettingsActions.h"
#include "shell/Handler.h"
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
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        QTextLayout layout(text(), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const qreal step = height() / 2.0;
        qreal baseline = step - 1;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width());
            line.setPosition(QPointF(0, baseline - line.ascent()));
            baseline += step;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, 0));
    }
};

QString questionLabel(int q) {
    return QStringLiteral("题%1").arg(q, 2, 10, QLatin1Char('0'));
}

} // namespace

AnswerLimitsWindow::AnswerLimitsWindow(QWidget* parent) : QDialog(parent) {
    shell::place(this, QStringLiteral("AnswerLimitsWindow"), 50, 50, 589, 375);
    setFixedSize(size());
    setWindowTitle(QStringLiteral("Tabulon2.4 -- 设置各题答案数和最多可选数"));

    auto* note = new NoteLabel(
        QStringLiteral(
            "  说明：1、在各题的左框内填上该题的答案数，右框内填最多可选数。2、设置前必须"
            "清空数据库中已有记录。如有记录不能进行设置，只能进行修改。"),
        this);
    shell::place(note, QStringLiteral("标签1"), 32, 19, 520, 24);
    note->setFont(shell::uiFont({QStringLiteral("宋体"), 12}));
    note->setWordWrap(true);

    auto* digitsLabel = new QLabel(QStringLiteral("编号位数"), this);
    shell::place(digitsLabel, QStringLiteral("S61"), 35, 56, 53, 16);

    const QFont boxFont = shell::uiFont({QStringLiteral("宋体"), 14});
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
    connect(idBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!clearing_)
            shell::runHandler([&] { onIdDigitsChanged(text); });
    });

    // One family per box kind, parameterised by the question number.
    for (int q = 1; q <= questionCount; ++q) {
        const int column = (q - 1) / 10 + 1;
        const int row = (q - 1) % 10 + 1;
        const Column& left = columns[column - 1];

        auto* label = new QLabel(questionLabel(q), this);
        shell::place(label, QStringLiteral("S%1").arg(q), left.label, labelTop(column, row), 32,
                     16);

        QLineEdit* y = makeBox(QStringLiteral("y%1").arg(q), left.answerCount, boxTop(column, row));
        QLineEdit* k = makeBox(QStringLiteral("k%1").arg(q), left.maxChoices, boxTop(column, row));
        answerCountBoxes_[q] = y;
        maxChoicesBoxes_[q] = k;
        connect(y, &QLineEdit::textChanged, this, [this, q](const QString& text) {
            if (!clearing_)
                shell::runHandler([&] { onAnswerCountChanged(q, text); });
        });
        connect(k, &QLineEdit::textChanged, this, [this, q](const QString& text) {
            if (!clearing_)
                shell::runHandler([&] { onMaxChoicesChanged(q, text); });
        });
    }

    auto makeButton = [&](const QString& name, const QString& caption, int left, int width) {
        auto* button = new QPushButton(caption, this);
        shell::place(button, name, left, 49, width, 22);
        // Enter in a box must not press a button.
        button->setAutoDefault(false);
        return button;
    };
    QPushButton* confirm = makeButton(QStringLiteral("按钮1"), QStringLiteral("确定设置"), 316, 64);
    QPushButton* modify = makeButton(QStringLiteral("按钮2"), QStringLiteral("修改设置"), 387, 64);
    QPushButton* cancel = makeButton(QStringLiteral("按钮4"), QStringLiteral("取消"), 458, 40);
    QPushButton* back = makeButton(QStringLiteral("按钮3"), QStringLiteral("返回"), 504, 40);

    connect(confirm, &QPushButton::clicked, this,
            [this] { shell::runHandler([this] { confirmAnswerLimits(boxTexts()); }); });
    connect(modify, &QPushButton::clicked, this,
            [this] { shell::runHandler([this] { modifyAnswerLimits(boxTexts()); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { shell::runHandler([this] { clearBoxes(); }); });
    connect(back, &QPushButton::clicked, this, [this] { shell::runHandler([this] { close(); }); });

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
    clearing_ = true;
    idBox_->clear();
    for (int q = 1; q <= questionCount; ++q)
        answerCountBoxes_[q]->clear();
    for (int q = 1; q <= questionCount; ++q)
        maxChoicesBoxes_[q]->clear();
    clearing_ = false;
}

void openAnswerLimitsWindow() {
    auto* window = new AnswerLimitsWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->exec();
}

} // namespace tabulon::setup
