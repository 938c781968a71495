/*
 * Converts colours and font descriptions to Qt's types, sets the program's fonts, and places and
 * colours widgets. Colours are passed as numbers with red in the lowest byte. useProgramFonts
 * registers substitutes for the Chinese faces before it sets the default font, and needs the
 * application object to exist because it reads the installed families and the screen.
 */
#include "shell/Ui.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>

namespace tabulon::shell {

// 0xFF8000 gives red 0, green 128 and blue 255; bits above the low 24 are ignored.
QColor winColor(std::uint32_t bbggrr) {
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

std::uint32_t toWinColor(const QColor& color) {
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}

QFont uiFont(const FontSpec& spec) {
    QFont font(spec.family.isEmpty() ? QStringLiteral("宋体") : spec.family);
    font.setPixelSize(spec.pixels);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

void registerFontSubstitutions() {
    const QStringList families = QFontDatabase::families();
    // The result follows the order of wanted, so the preferred face comes first, and leaves out
    // faces that are not installed. Case is ignored in the match, but the installed spelling is
    // what is passed on.
    auto pick = [&](std::initializer_list<const char*> wanted) {
        QStringList found;
        for (const char* w : wanted)
            for (const QString& f : families)
                if (f.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
                    found << f;
        return found;
    };
    const QStringList serif = pick({"Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC"});
    const QStringList sans = pick({"Noto Sans CJK SC", "AR PL UMing CN"});
    const QStringList kai = pick({"AR PL UKai CN", "Noto Serif CJK SC", "Noto Sans CJK SC"});
    const QStringList round = pick({"Noto Sans CJK SC", "AR PL UMing CN"});
    QFont::insertSubstitutions(QStringLiteral("宋体"), serif);
    QFont::insertSubstitutions(QStringLiteral("黑体"), sans);
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), kai);
    QFont::insertSubstitutions(QStringLiteral("华文彩云"), round);
    QFont::insertSubstitutions(QStringLiteral("幼圆"), round);
}

void useProgramFonts() {
    registerFontSubstitutions();
    // In points for the screen's resolution, which fonts resolve against: a font set in pixels
    // has no point size, and Qt's own dialogs scale the default font's point size.
    QFont font = uiFont(fonts::song12);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    // A 12 px face comes to 9 pt at 96 dpi and 6 pt at 144 dpi; no screen, or a dpi of 0, counts
    // as 96, which keeps the divisor above zero.
    font.setPointSizeF(fonts::song12.pixels * 72.0 / (dpi > 0 ? dpi : 96));
    QApplication::setFont(font);
}

void place(QWidget* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
}

void setBoxColor(QLineEdit* box, std::uint32_t bbggrr) {
    // Changes a copy of the box's own palette, so its other colours stay as they were.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, winColor(bbggrr));
    box->setPalette(p);
}

std::uint32_t boxColor(const QLineEdit* box) {
    return toWinColor(box->palette().color(QPalette::Base));
}

QLabel* transparentLabel(QWidget* parent, const QString& name, const QString& text, int left,
                         int top, int width, int height, const FontSpec& font) {
    auto* label = new QLabel(text, parent);
    place(label, name, left, top, width, height);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // An empty family keeps the label's inherited font here, whereas uiFont would turn it into 宋体.
    if (!font.family.isEmpty())
        label->setFont(uiFont(font));
    return label;
}

QString questionLabel(int q) {
    // 7 gives 题07 and 12 gives 题12; the width of 2 pads but does not cut a longer number.
    return QStringLiteral("题%1").arg(q, 2, 10, QLatin1Char('0'));
}

} // namespace tabulon::shell
