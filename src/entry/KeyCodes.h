#pragma once
// Qt key events to the virtual-key codes and shift state the key handlers take, and the codes
// the handlers look at.

class QKeyEvent;

namespace tabulon::entry {

// Virtual-key codes the handlers look at.
namespace vk {
inline constexpr int backspace = 0x08, enter = 0x0D, shift = 0x10, capsLock = 0x14;
inline constexpr int left = 0x25, up = 0x26, right = 0x27, down = 0x28, del = 0x2E;
inline constexpr int digit0 = 0x30, slash = 0xBF;
} // namespace vk

struct KeyDown {
    int keyCode = 0;    // virtual-key code; 0 for a key without one
    int shiftState = 0; // 1 Shift, 2 Ctrl, 4 Alt
};

KeyDown toKeyDown(const QKeyEvent& event);

} // namespace tabulon::entry
