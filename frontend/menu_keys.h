// The key codes the menu screens understand and the pairs that mean the same thing: a joystick
// direction or button stands for an arrow, Enter or Esc. Every menu key handler reads its keys
// through these, so the editor's screens and the transfer screens take the joystick exactly like
// the game's menus.
#pragma once

#include <cstdint>

namespace frontend {

inline constexpr std::uint32_t KEY_BACKSPACE = 8;
inline constexpr std::uint32_t KEY_ENTER = 13;
inline constexpr std::uint32_t KEY_ESC = 27;
inline constexpr std::uint32_t KEY_SPACE = 32;
inline constexpr std::uint32_t KEY_LEFT = 37;
inline constexpr std::uint32_t KEY_UP = 38;
inline constexpr std::uint32_t KEY_RIGHT = 39;
inline constexpr std::uint32_t KEY_DOWN = 40;
inline constexpr std::uint32_t KEY_DELETE = 46;
inline constexpr std::uint32_t KEY_KEYPAD_PLUS = 107;
inline constexpr std::uint32_t KEY_KEYPAD_MINUS = 109;
inline constexpr std::uint32_t JOY_LEFT = 200;
inline constexpr std::uint32_t JOY_UP = 201;
inline constexpr std::uint32_t JOY_RIGHT = 202;
inline constexpr std::uint32_t JOY_DOWN = 203;
inline constexpr std::uint32_t JOY_BUTTON_1 = 204;  // acts as Enter
inline constexpr std::uint32_t JOY_BUTTON_2 = 205;  // acts as Esc

// The up flag of a key event: 0 pressed, anything else released.
constexpr bool IsRelease(std::uint8_t up) { return up != 0; }

constexpr bool IsEnter(std::uint32_t key) { return key == KEY_ENTER || key == JOY_BUTTON_1; }
constexpr bool IsEsc(std::uint32_t key) { return key == KEY_ESC || key == JOY_BUTTON_2; }
constexpr bool IsLeft(std::uint32_t key) { return key == KEY_LEFT || key == JOY_LEFT; }
constexpr bool IsRight(std::uint32_t key) { return key == KEY_RIGHT || key == JOY_RIGHT; }
constexpr bool IsUp(std::uint32_t key) { return key == KEY_UP || key == JOY_UP; }
constexpr bool IsDown(std::uint32_t key) { return key == KEY_DOWN || key == JOY_DOWN; }
// The screens that step a value (volumes, skins, levels) also take the keypad's minus and plus.
constexpr bool IsMinus(std::uint32_t key) { return IsLeft(key) || key == KEY_KEYPAD_MINUS; }
constexpr bool IsPlus(std::uint32_t key) { return IsRight(key) || key == KEY_KEYPAD_PLUS; }

// The keys a name is typed with: space, the digits and the capital letters, whose key codes are
// the characters themselves.
constexpr bool IsNameKey(std::uint32_t key) {
  return key == KEY_SPACE || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

}  // namespace frontend
