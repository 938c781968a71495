#pragma once
// Small helpers over Qt Widgets for the windows' controls: colours given as 0x00BBGGRR, fonts by
// the family names of the window definitions, placement in pixels, one-line drawing boards.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <cstdint>

class QLineEdit;
class QWidget;

namespace tabulon::shell {

inline constexpr std::uint32_t white = 0xFFFFFF;
inline constexpr std::uint32_t paleYellow = 0xD7FFFF;
inline constexpr std::uint32_t yellow = 0xFFFF;
inline constexpr std::uint32_t pink = 0xFFA8FF;

// 0x00BBGGRR to a QColor.
QColor winColor(std::uint32_t bbggrr);
// The colour of a QColor as 0x00BBGGRR.
std::uint32_t toWinColor(const QColor& color);

struct FontSpec {
    QString family;
    int pixels = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
QFont uiFont(const FontSpec& spec);

// Maps 宋体, 黑体, 楷体_GB2312, 华文彩云, 幼圆 to the installed CJK faces. Call once after the
// QApplication exists.
void registerFontSubstitutions();
// The substitutions, and 宋体 12 px as the default font of every control.
void useProgramFonts();

// Sets objectName, geometry (left, top, width, height) and, when given, the font.
void place(QWidget* widget, const QString& name, int left, int top, int width, int height);

// Background colour of an edit box, read and written as 0x00BBGGRR.
void setBoxColor(QLineEdit* box, std::uint32_t bbggrr);
std::uint32_t boxColor(const QLineEdit* box);

// A transparent label: its text drawn over the window's background.
QLabel* transparentLabel(QWidget* parent, const QString& name, const QString& text, int left,
                         int top, int width, int height, const FontSpec& font = {});

// A drawing board one text line high: each line written replaces the shown one.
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
