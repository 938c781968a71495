#pragma once
// A drawing board one text line high: each line written replaces the shown one. It is
// announced by its caption (accessible name) with the line it shows (accessible description).

#include <QLabel>
#include <QStringList>

namespace tabulon::shell {

class DrawingBoard : public QLabel {
    Q_OBJECT
public:
    explicit DrawingBoard(QWidget* parent = nullptr);
    void writeLine(const QString& text);
    // Every line written since creation, in order (for tests and the progress log).
    const QStringList& history() const { return history_; }
    void clearHistory() { history_.clear(); }

signals:
    void pressed(); // the board's own event: a mouse press

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStringList history_;
};

} // namespace tabulon::shell
