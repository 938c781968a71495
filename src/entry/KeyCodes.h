#pragma once
// Qt key events to the virtual-key codes and shift state the key handlers take.

class QKeyEvent;

namespace tabulon::entry {

struct KeyDown {
    int keyCode = 0;    // virtual-key code; 0 for a key without one
    int shiftState = 0; // 1 Shift, 2 Ctrl, 4 Alt
};

KeyDown toKeyDown(const QKeyEvent& event);

} // namespace tabulon::entry
