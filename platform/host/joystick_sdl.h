// The SDL host's joysticks: SDL's joysticks in SDL's device order behind DirectInput's calls.
#pragma once

#include "platform/host/host.h"

namespace dxsystem::host {

JoystickTable sdl_joystick_table();

}  // namespace dxsystem::host
