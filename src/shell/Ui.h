#pragma once
// Small helpers over Qt Widgets for the windows' controls: colours given as 0x00BBGGRR, fonts by
// their Chinese family names, placement in pixels.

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

// The faces the windows use most.
namespace fonts {
inline const FontSpec song12{QStringLiteral("宋体"), 12};
inline const FontSpec song12Bold{QStringLiteral("宋体"), 12, true};
inline const FontSpec song14{QStringLiteral("宋体"), 14};
inline const FontSpec song14Bold{QStringLiteral("宋体"), 14, true};
inline const FontSpec song16{QStringLiteral("宋体"), 16};
inline const FontSpec round16{QStringLiteral("幼圆"), 16};
} // namespace fonts

// The caption of question q beside its box: "题01" … "题60".
QString questionLabel(int q);

// Maps 宋体, 黑体, 楷体_GB2312, 华文彩云, 幼圆 to the installed CJK faces. Call once after the
// QApplication exists.
void registerFontSubstitutions();
// The substitutions, and 宋体 12 px (given in points) as the default font of every control.
void useProgramFonts();

// Sets objectName, geometry (left, top, width, height) and, when given, the font.
void place(QWidget* widget, const QString& name, int left, int top, int width, int height);

// Background colour of an edit box, read and written as 0x00BBGGRR.
void setBoxColor(QLineEdit* box, std::uint32_t bbggrr);
std::uint32_t boxColor(const QLineEdit* box);

// A transparent label: its text drawn over the window's background.
QLabel* transparentLabel(QWidget* parent, const QString& name, const QString& text, int left,
                         int top, int width, int height, const FontSpec& font = {});

} // namespace tabulon::shell
