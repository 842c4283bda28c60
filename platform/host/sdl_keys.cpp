// The table from SDL keys to Windows virtual-key codes.
#include "platform/host/sdl_keys.h"

namespace dxsystem::host::sdl_host {

namespace {

// Punctuation by the symbol the layout gives the key (the US symbols, unshifted).
std::uint32_t oem_of_symbol(SDL_Keycode key) {
  // Tests the symbol, not the place, so a key keeps its meaning when a layout moves it. 0 means no
  // match and sends virtual_key_of on to oem_of_position.
  switch (key) {
    case SDLK_SEMICOLON: return 186;   // VK_OEM_1
    case SDLK_EQUALS: return 187;      // VK_OEM_PLUS
    case SDLK_COMMA: return 188;       // VK_OEM_COMMA
    case SDLK_MINUS: return 189;       // VK_OEM_MINUS
    case SDLK_PERIOD: return 190;      // VK_OEM_PERIOD
    case SDLK_SLASH: return 191;       // VK_OEM_2
    case SDLK_BACKQUOTE: return 192;   // VK_OEM_3
    case SDLK_LEFTBRACKET: return 219;   // VK_OEM_4
    case SDLK_BACKSLASH: return 220;     // VK_OEM_5
    case SDLK_RIGHTBRACKET: return 221;  // VK_OEM_6
    case SDLK_QUOTE: return 222;         // VK_OEM_7
    default: return 0;
  }
}

// Punctuation by the key's position on a US keyboard, for layouts with other symbols there.
std::uint32_t oem_of_position(SDL_Scancode scan) {
  // Reached only when the symbol is unknown: the key for o-umlaut on a German keyboard sits where
  // the US semicolon is, and so gives 186.
  switch (scan) {
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;  // VK_OEM_102
    // Shares 220 with the backslash position, so the two keys cannot be told apart by code.
    case SDL_SCANCODE_NONUSHASH: return 220;
    default: return 0;
  }
}

// Works from the scancode, which separates keypad keys from their twins on the main keyboard. 0
// means the key is not on the keypad.
std::uint32_t keypad(SDL_Scancode scan, bool num_lock) {
  // With Num Lock the digits and the point; without it the keys' navigation meanings.
  struct Pad {
    SDL_Scancode scan;
    std::uint32_t digit;
    std::uint32_t navigation;
  };
  // The digit codes run on from 0x60, but the navigation codes follow no order and have to be
  // listed. They equal the codes virtual_key_of gives the separate keys: keypad 7 without Num Lock
  // is 0x24, the same as Home.
  static const Pad pads[] = {
      {SDL_SCANCODE_KP_0, 0x60, 0x2D}, {SDL_SCANCODE_KP_1, 0x61, 0x23}, {SDL_SCANCODE_KP_2, 0x62, 0x28},
      {SDL_SCANCODE_KP_3, 0x63, 0x22}, {SDL_SCANCODE_KP_4, 0x64, 0x25}, {SDL_SCANCODE_KP_5, 0x65, 0x0C},
      {SDL_SCANCODE_KP_6, 0x66, 0x27}, {SDL_SCANCODE_KP_7, 0x67, 0x24}, {SDL_SCANCODE_KP_8, 0x68, 0x26},
      {SDL_SCANCODE_KP_9, 0x69, 0x21}, {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E},
  };
  for (const Pad& p : pads)
    if (p.scan == scan) return num_lock ? p.digit : p.navigation;
  // These keys give the same code whether Num Lock is on or off.
  switch (scan) {
    case SDL_SCANCODE_KP_MULTIPLY: return 0x6A;
    case SDL_SCANCODE_KP_PLUS: return 0x6B;   // VK_ADD, 107
    case SDL_SCANCODE_KP_MINUS: return 0x6D;  // VK_SUBTRACT, 109
    case SDL_SCANCODE_KP_DIVIDE: return 0x6F;
    case SDL_SCANCODE_KP_ENTER: return 0x0D;
    case SDL_SCANCODE_KP_EQUALS: return 0xBB;
    default: return 0;
  }
}

}  // namespace

// Goes from the most specific test to the loosest: keypad, ranges of keys, single keys, then
// punctuation. A result of 0 means the key has no code here.
std::uint32_t virtual_key_of(SDL_Keycode key, SDL_Scancode scan, std::uint16_t modifiers) {
  if (std::uint32_t pad = keypad(scan, (modifiers & KMOD_NUM) != 0)) return pad;
  // SDL's letter keycodes are lowercase while Windows uses the capitals: SDLK_c is two after
  // SDLK_a and gives 'A' + 2, or 67. The letter follows the layout, not the position.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint32_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint32_t>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + static_cast<std::uint32_t>(key - SDLK_F1);
  // A separate range because SDL's codes for F13 onwards do not follow F12 directly, though the
  // Windows ones do: F12 is 0x7B and F13 is 0x7C.
  if (key >= SDLK_F13 && key <= SDLK_F24) return 0x7C + static_cast<std::uint32_t>(key - SDLK_F13);
  switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_CLEAR: return 0x0C;
    case SDLK_RETURN: return 0x0D;
    // Left and right share one code for Shift, Ctrl and Alt. For Ctrl and Alt is_extended_key
    // still tells the sides apart; for Shift it does not.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_HELP: return 0x2F;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    default: break;
  }
  // Symbol before position matters on layouts that move punctuation: the German minus lies on the
  // US slash key and must give 189, not 191.
  if (std::uint32_t oem = oem_of_symbol(key)) return oem;
  return oem_of_position(scan);
}

// Separates keys that share a virtual-key code. The left arrow and keypad 4 without Num Lock both
// give 0x25, but only the arrow is extended; of the two Enter keys, only the keypad's is.
bool is_extended_key(SDL_Scancode scan) {
  switch (scan) {
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_KP_DIVIDE:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_PRINTSCREEN:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_APPLICATION: return true;
    default: return false;
  }
}

}  // namespace dxsystem::host::sdl_host
