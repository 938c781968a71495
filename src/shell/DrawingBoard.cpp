/*
 * Shows the newest line, adds it to a history and turns mouse presses into a signal.
 */
#include "shell/DrawingBoard.h"

#include <QMouseEvent>

namespace tabulon::shell {

DrawingBoard::DrawingBoard(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
}

void DrawingBoard::writeLine(const QString& text) {
    setText(text);
    setAccessibleDescription(text);
    // Tested before the append: past 200000 lines the history is emptied and restarts with this
    // line.
    if (history_.size() > 200000)
        history_.clear();
    history_ << text;
}

void DrawingBoard::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit pressed();
}

} // namespace tabulon::shell
