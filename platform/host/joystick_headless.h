// The headless host's joysticks: devices a test attaches and moves, positions given in the range
// the layer sets on the axes, and failures of any DirectInput call on demand.
#pragma once

#include <cstdint>

#include "platform/host/host.h"

namespace dxsystem::host {

JoystickTable headless_joystick_table();

namespace headless {

// The DirectInput calls a test can make fail.
enum class JoystickCall : std::uint8_t {
  create_input, enumerate, create_device, generic_device, set_data_format, set_cooperative_level,
  get_capabilities, enum_axes, set_axis_range, acquire, poll, get_state
};

// Attaches a device (in enumeration order); returns its number, from 0.
std::uint32_t attach_joystick(std::uint32_t axes = 2, std::uint32_t buttons = 2);
// The device's position: axes in the range set on them, buttons pressed or not.
void set_joystick(std::uint32_t number, std::int32_t x, std::int32_t y, bool button1 = false, bool button2 = false);
// Every later call of that kind returns the result (DI_OK again clears it).
void fail_joystick_call(JoystickCall call, std::uint32_t result);
bool joystick_acquired(std::uint32_t number);
// The range set on an axis of a device (offset 0, 4 or 8), min and max.
std::pair<std::int32_t, std::int32_t> joystick_range(std::uint32_t number, std::uint32_t offset);
// No devices, no failures.
void reset_joysticks();

}  // namespace headless
}  // namespace dxsystem::host
