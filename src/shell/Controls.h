#pragma once
// Builders for a window's controls from one row of a table each, the routing of a control's
// signal through the handler guard, and the one way a window runs modally.

#include "shell/DrawingBoard.h"
#include "shell/Handler.h"
#include "shell/Ui.h"

#include <QDialog>
#include <QObject>

#include <functional>

class QLabel;
class QPushButton;

namespace tabulon::shell {

// A place and an optional font; an empty family keeps the window's default font.
struct ControlSpec {
    const char* name;
    const char* text; // caption of a label or button; a board's caption (its accessible name)
    int left, top, width, height;
    FontSpec font = {};
};

QLabel* addLabel(QWidget* parent, const ControlSpec& spec);
QLabel* addTransparentLabel(QWidget* parent, const ControlSpec& spec);
// Buttons never become the default button: Enter in a box presses nothing.
QPushButton* addButton(QWidget* parent, const ControlSpec& spec);
DrawingBoard* addBoard(QWidget* parent, const ControlSpec& spec);

// Runs `handler` through runHandler whenever `sender` emits `signal`; the signal's arguments
// are not passed on. The connection lives as long as `context`.
template <class Sender, class Signal>
QMetaObject::Connection routeSignal(Sender* sender, Signal signal, QObject* context,
                                    std::function<void()> handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)] { runHandler(handler); });
}

// A dialog of the program: Escape does nothing (the windows close by their buttons and their
// frame); every other key as in QDialog.
class ProgramDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Runs the window modally until it is closed.
void runModal(QDialog& window);

} // namespace tabulon::shell
