/*
 * Creates controls from table rows and gives dialogs their shared key and modal behaviour. The
 * label, button and board builders pass a new control through placed(), while transparent labels
 * are built by transparentLabel(); Qt's parent ownership deletes the controls with their window.
 */
#include "shell/Controls.h"

#include "shell/DrawingBoard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tabulon::shell {

namespace {

// Returns the control with its own type, so builders can go on setting it up.
template <class Control> Control* placed(Control* control, const ControlSpec& spec) {
    place(control, QString::fromUtf8(spec.name), spec.left, spec.top, spec.width, spec.height);
    if (!spec.font.family.isEmpty())
        control->setFont(uiFont(spec.font));
    return control;
}

} // namespace

QLabel* addLabel(QWidget* parent, const ControlSpec& spec) {
    return placed(new QLabel(QString::fromUtf8(spec.text), parent), spec);
}

QLabel* addTransparentLabel(QWidget* parent, const ControlSpec& spec) {
    return transparentLabel(parent, QString::fromUtf8(spec.name), QString::fromUtf8(spec.text),
                            spec.left, spec.top, spec.width, spec.height, spec.font);
}

QPushButton* addButton(QWidget* parent, const ControlSpec& spec) {
    auto* button = placed(new QPushButton(QString::fromUtf8(spec.text), parent), spec);
    // Inside a QDialog push buttons are auto-default unless told otherwise.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

DrawingBoard* addBoard(QWidget* parent, const ControlSpec& spec) {
    auto* board = placed(new DrawingBoard(parent), spec);
    board->setAccessibleName(QString::fromUtf8(spec.text));
    return board;
}

void ProgramDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject the dialog on Escape; accepting the event also stops it from
        // reaching a parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void runModal(QDialog& window) {
    // Blocks input to all other windows of the program, even for a dialog without a parent.
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
}

} // namespace tabulon::shell
