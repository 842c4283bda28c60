// SDL's keys as Windows virtual-key codes, so that the screens see the codes they were written
// for on any keyboard layout.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace dxsystem::host::sdl_host {

// The virtual-key code of a key (0 when Windows has none for it). Letters, digits and punctuation
// follow the layout's symbols as Windows does; punctuation the layout does not put where a US
// keyboard has it falls back to the key's position. Without Num Lock the keypad's digits are the
// navigation keys, as on Windows.
std::uint32_t virtual_key_of(SDL_Keycode key, SDL_Scancode scan, std::uint16_t modifiers);

// Whether the key is one of Windows' extended keys (bit 24 of a key message's lParam).
bool is_extended_key(SDL_Scancode scan);

}  // namespace dxsystem::host::sdl_host
