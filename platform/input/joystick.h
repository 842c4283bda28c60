// The joystick as six extra keys: the first DirectInput joystick, polled every 50 ms on window
// timer 1, its two axes and two buttons turned into key events 200..205 (with the base the game
// gives) with dead zones and an auto-repeat of their own.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/host.h"

namespace dxsystem {

inline constexpr std::uint32_t MAX_JOYSTICKS = 4;
inline constexpr std::uint32_t JOYSTICK_TIMER = 1;
inline constexpr std::uint32_t JOYSTICK_PERIOD = 50;  // ms

// One control (an axis or a button): a repeat counter that starts at 5 and a first-press flag.
struct JoystickControl {
  std::uint8_t repeat = 5;
  bool first_press = true;
};

struct JoystickState {
  std::int32_t range = 0;
  std::uint8_t key_base = 0;
  std::int32_t threshold_x = 0;
  std::int32_t threshold_y = 0;
  std::array<host::JoystickDevice, MAX_JOYSTICKS> devices{};
  std::uint32_t count = 0;
  host::JoystickReading current;
  host::JoystickReading previous;
  JoystickControl x, y, button1, button2;
};

extern JoystickState joystick_state;
extern bool joystick_present;  // a device was set up
extern bool polling_on;        // timer 1 polls it

// Set-up with the axis range and the key base (1000 and 200 in the game and the editor).
void init_joystick(std::int32_t range, std::uint8_t key_base);
// One poll: reads the first device and sends the key events of what changed.
void joystick_poll();
// Activation: every device acquired and polling on, or unacquired and polling off.
void acquire_joysticks();
void unacquire_joysticks();

}  // namespace dxsystem
