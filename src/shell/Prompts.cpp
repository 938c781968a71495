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
        switch (style & 0xF0) {
        case 0x10:
            box.setIcon(QMessageBox::Critical);
            break;
        case 0x20:
            box.setIcon(QMessageBox::Question);
            break;
        case 0x30:
            box.setIcon(QMessageBox::Warning);
            break;
        case 0x40:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
        }
        QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        QPushButton* cancel = nullptr;
        if ((style & 0x0F) == 1)
            cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(ok);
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

Prompts* installed = nullptr;

} // namespace

Prompts& prompts() {
    return installed ? *installed : modalPrompts();
}

void setPrompts(Prompts* replacement) {
    installed = replacement;
}

} // namespace tabulon::shell
