// The platform layer's window, input and mode-change operations, for the libraries' entries and
// main loops: one header to include.
#pragma once

#include "platform/input/joystick.h"
#include "platform/input/mouse.h"
#include "platform/system/cpu_check.h"
#include "platform/system/dx_messages.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"
#include "platform/system/game_timer.h"
#include "platform/system/library_variant.h"
#include "platform/system/main_loop.h"
#include "platform/system/message_pump.h"
#include "platform/system/mode_change.h"
#include "platform/system/startup.h"
#include "platform/system/text_lines.h"
#include "platform/system/tray_icon.h"
#include "platform/system/window_proc.h"
