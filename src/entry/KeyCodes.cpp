/*
 * Translates a Qt key event into the numeric key code and modifier bits the key handlers compare
 * against. toKeyDown() reads the modifiers once, passes the keypad flag to virtualKey() for the
 * code, and packs Shift, Ctrl and Alt itself.
 */
#include "entry/KeyCodes.h"

#include <QKeyEvent>

namespace tabulon::entry {

namespace {

int virtualKey(int key, bool keypad) {
    // Must come before the plain digit test, which would also match: keypad 5 gives 0x65, the 5 of
    // the main row 0x35.
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x60 + (key - Qt::Key_0);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x41 + (key - Qt::Key_A);
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    // With Shift held Qt reports the question mark instead of the slash, so both map to one code.
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    // Keys not covered above end here, so handlers see 0.
    return 0;
}

} // namespace

KeyDown toKeyDown(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    KeyDown k;
    k.keyCode = virtualKey(event.key(), m.testFlag(Qt::KeypadModifier));
    // The bits add up: Ctrl with Shift gives 3.
    k.shiftState = (m.testFlag(Qt::ShiftModifier) ? 1 : 0) |
                   (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
                   (m.testFlag(Qt::AltModifier) ? 4 : 0);
    return k;
}

} // namespace tabulon::entry
