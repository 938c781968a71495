/*
 * Passes message boxes and beeps to an installed replacement or, without one, to Qt. The built-in
 * box splits the style number into an icon part and a button part, waits for the operator, and
 * gives 0 for 确定 and 1 otherwise.
 */
#include "shell/Prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tabulon::shell {

namespace {

class ModalPrompts : public Prompts {
public:
    int messageBox(const QString& text, int style, const QString& title) override {
        QMessageBox box;
        box.setWindowTitle(title);
        box.setText(text);
        // For 0x21 the icon part is 0x20, a question, and the button part is 1, which adds 取消.
        switch (style & style::iconMask) {
        case style::error:
            box.setIcon(QMessageBox::Critical);
            break;
        case style::question:
            box.setIcon(QMessageBox::Question);
            break;
        case style::warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case style::information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
        }
        QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        QPushButton* cancel = nullptr;
        if ((style & style::buttonsMask) == style::withCancel)
            cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(ok);
        // Escape or closing the box counts as 取消 where there is one, otherwise as 确定, so a box
        // with 确定 alone gives 0 however it is closed.
        box.setEscapeButton(cancel ? cancel : ok);
        box.exec();
        return box.clickedButton() == ok ? 0 : 1;
    }
    void beep() override { QApplication::beep(); }
};

ModalPrompts& modalPrompts() {
    static ModalPrompts p;
    return p;
}

// Not owned, so a replacement must be uninstalled before it is destroyed.
Prompts* installed = nullptr;

} // namespace

Prompts& prompts() {
    return installed ? *installed : modalPrompts();
}

void setPrompts(Prompts* replacement) {
    installed = replacement;
}

} // namespace tabulon::shell
