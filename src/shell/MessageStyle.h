#pragma once
// The styles of a message box: its icon, and 取消 beside 确定 where the style adds 1.
// Header-only and free of Qt, so pure decisions can name the box they ask for.

namespace tabulon::shell::style {

inline constexpr int plain = 0;          // 确定, no icon
inline constexpr int error = 0x10;       // 确定, error icon
inline constexpr int question = 0x20;    // 确定, question icon
inline constexpr int warning = 0x30;     // 确定, warning icon
inline constexpr int information = 0x40; // 确定, information icon
inline constexpr int withCancel = 1;     // adds 取消 to 确定
inline constexpr int iconMask = 0xF0;
inline constexpr int buttonsMask = 0x0F;
inline constexpr int questionOkCancel = question | withCancel;       // 0x21
inline constexpr int informationOkCancel = information | withCancel; // 0x41

} // namespace tabulon::shell::style
