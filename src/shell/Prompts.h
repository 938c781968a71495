#pragma once
// Message boxes and the beep, behind one seam that tests replace and count.
//
// Styles are those of shell/MessageStyle.h. messageBox returns the index of the button pressed,
// 0 for the first (OK); closing the box counts as the last button.

#include "shell/MessageStyle.h"

#include <QString>

namespace tabulon::shell {

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual int messageBox(const QString& text, int style, const QString& title) = 0;
    virtual void beep() = 0;
};

// The seam in use; by default real modal message boxes and QApplication::beep().
Prompts& prompts();
// Installs another seam (not owned); nullptr restores the default.
void setPrompts(Prompts* replacement);

inline int messageBox(const QString& text, int style, const QString& title) {
    return prompts().messageBox(text, style, title);
}
inline void beep() {
    prompts().beep();
}

} // namespace tabulon::shell
