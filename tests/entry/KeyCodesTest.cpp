// Qt key events to the virtual-key codes the answer box handlers take, and whether answer entry
// accepts them.

#include "entry/KeyCodes.h"
#include "entry/AnswerBoxRules.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace tabulon::entry;

namespace {

// One row of the table: key, modifiers and text build the Qt event, the last three fields are what
// must come out of it. The first field only labels a failure.
struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    // UTF-8, since the test decodes it with fromUtf8; the last row passes a character outside
    // ASCII.
    const char* text;
    // Zero stands for no virtual key, as expected for Qt::Key_unknown even though that event
    // carries text.
    int code;
    // A sum of bits: 1 with Shift, 2 with Ctrl, 4 with Alt. The keypad modifier adds nothing, so
    // keypad rows expect 0.
    int shift;
    // Acceptance is asked of the code alone, so rows that share a code must agree here: 5 and
    // Shift+5 are both 0x35 and both accepted, Home and keypad 7 without Num Lock are both 0x24
    // and both refused.
    bool accepted;
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
// Qt gives a keypad digit the same key value as the main one. This modifier alone separates Key_0
// as 0x30 from Key_0 as 0x60.
constexpr Qt::KeyboardModifiers keypad = Qt::KeypadModifier;

// Qt names the shifted symbol, not the physical key, so the mapping has to go back to the key:
// Key_Exclam becomes 0x31, the code of 1. One Qt key can therefore need two codes: Key_Asterisk is
// 0x38 with Shift and 0x6A on the keypad, Key_Plus is 0xBB with Shift and 0x6B on the keypad.
const Case cases[] = {
    // Main-keyboard digits, and the same keys with Shift (US layout symbols).
    {"0", Qt::Key_0, none, "0", 0x30, 0, true},
    {"5", Qt::Key_5, none, "5", 0x35, 0, true},
    {"9", Qt::Key_9, none, "9", 0x39, 0, true},
    {"Shift+1", Qt::Key_Exclam, shift, "!", 0x31, 1, true},
    {"Shift+2", Qt::Key_At, shift, "@", 0x32, 1, true},
    {"Shift+3", Qt::Key_NumberSign, shift, "#", 0x33, 1, true},
    {"Shift+4", Qt::Key_Dollar, shift, "$", 0x34, 1, true},
    {"Shift+5", Qt::Key_Percent, shift, "%", 0x35, 1, true},
    {"Shift+6", Qt::Key_AsciiCircum, shift, "^", 0x36, 1, true},
    {"Shift+7", Qt::Key_Ampersand, shift, "&", 0x37, 1, true},
    {"Shift+8", Qt::Key_Asterisk, shift, "*", 0x38, 1, true},
    {"Shift+9", Qt::Key_ParenLeft, shift, "(", 0x39, 1, true},
    {"Shift+0", Qt::Key_ParenRight, shift, ")", 0x30, 1, true},
    // Keypad: digits with Num Lock on are their own codes; operators too.
    {"keypad 0", Qt::Key_0, keypad, "0", 0x60, 0, false},
    {"keypad 1", Qt::Key_1, keypad, "1", 0x61, 0, false},
    {"keypad 9", Qt::Key_9, keypad, "9", 0x69, 0, false},
    {"keypad *", Qt::Key_Asterisk, keypad, "*", 0x6A, 0, false},
    {"keypad +", Qt::Key_Plus, keypad, "+", 0x6B, 0, false},
    {"keypad -", Qt::Key_Minus, keypad, "-", 0x6D, 0, false},
    {"keypad .", Qt::Key_Period, keypad, ".", 0x6E, 0, false},
    {"keypad /", Qt::Key_Slash, keypad, "/", 0x6F, 0, false},
    {"keypad Enter", Qt::Key_Enter, keypad, "\r", 0x0D, 0, true},
    {"keypad 2 without Num Lock", Qt::Key_Down, keypad, "", 0x28, 0, true},
    {"keypad 7 without Num Lock", Qt::Key_Home, keypad, "", 0x24, 0, false},
    // Letters: one code for both cases.
    {"a", Qt::Key_A, none, "a", 0x41, 0, true},
    {"A", Qt::Key_A, shift, "A", 0x41, 1, true},
    {"i", Qt::Key_I, none, "i", 0x49, 0, true},
    {"J", Qt::Key_J, none, "j", 0x4A, 0, false},
    {"T", Qt::Key_T, shift, "T", 0x54, 1, false},
    {"u", Qt::Key_U, none, "u", 0x55, 0, true},
    {"Z", Qt::Key_Z, shift, "Z", 0x5A, 1, true},
    // Navigation and editing.
    {"Left", Qt::Key_Left, none, "", 0x25, 0, true},
    {"Up", Qt::Key_Up, none, "", 0x26, 0, true},
    {"Right", Qt::Key_Right, none, "", 0x27, 0, true},
    {"Down", Qt::Key_Down, none, "", 0x28, 0, true},
    {"Backspace", Qt::Key_Backspace, none, "\b", 0x08, 0, true},
    {"Delete", Qt::Key_Delete, none, "", 0x2E, 0, true},
    {"Enter", Qt::Key_Return, none, "\r", 0x0D, 0, true},
    {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, "\r", 0x0D, 2, true},
    // A modifier key's own press reports the state after it; the event carries the state before,
    // as the platforms deliver it.
    {"Shift", Qt::Key_Shift, none, "", 0x10, 1, true},
    {"Caps Lock", Qt::Key_CapsLock, none, "", 0x14, 0, true},
    {"/", Qt::Key_Slash, none, "/", 0xBF, 0, true},
    {"?", Qt::Key_Question, shift, "?", 0xBF, 1, true},
    // Wrong keys.
    {"Space", Qt::Key_Space, none, " ", 0x20, 0, false},
    {"Tab", Qt::Key_Tab, none, "\t", 0x09, 0, false},
    {"Escape", Qt::Key_Escape, none, "", 0x1B, 0, false},
    {"Ctrl", Qt::Key_Control, none, "", 0x11, 2, false},
    {"Alt", Qt::Key_Alt, none, "", 0x12, 4, false},
    {"Insert", Qt::Key_Insert, none, "", 0x2D, 0, false},
    {"Home", Qt::Key_Home, none, "", 0x24, 0, false},
    {"End", Qt::Key_End, none, "", 0x23, 0, false},
    {"Page Up", Qt::Key_PageUp, none, "", 0x21, 0, false},
    {"Page Down", Qt::Key_PageDown, none, "", 0x22, 0, false},
    {"F1", Qt::Key_F1, none, "", 0x70, 0, false},
    {"F12", Qt::Key_F12, none, "", 0x7B, 0, false},
    {"-", Qt::Key_Minus, none, "-", 0xBD, 0, false},
    {"=", Qt::Key_Equal, none, "=", 0xBB, 0, false},
    {"Shift+=", Qt::Key_Plus, shift, "+", 0xBB, 1, false},
    {".", Qt::Key_Period, none, ".", 0xBE, 0, false},
    {";", Qt::Key_Semicolon, none, ";", 0xBA, 0, false},
    {"'", Qt::Key_Apostrophe, none, "'", 0xDE, 0, false},
    {"`", Qt::Key_QuoteLeft, none, "`", 0xC0, 0, false},
    {"[", Qt::Key_BracketLeft, none, "[", 0xDB, 0, false},
    {"\\", Qt::Key_Backslash, none, "\\", 0xDC, 0, false},
    {"a character without a key", Qt::Key_unknown, none, "设", 0, 0, false},
};

} // namespace

// EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports all failing
// rows, each by its label.
TEST(KeyCodes, QtKeysToVirtualKeys) {
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
        const KeyDown k = toKeyDown(event);
        EXPECT_EQ(k.keyCode, c.code) << c.what;
        EXPECT_EQ(k.shiftState, c.shift) << c.what;
        // Takes the code just computed, not the expected one, so a wrong mapping can fail this
        // check as well as the first.
        EXPECT_EQ(isAnswerEntryKey(k.keyCode), c.accepted) << c.what;
    }
}
