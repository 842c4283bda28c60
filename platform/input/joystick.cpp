// Joystick set-up, polling and activation, logged as the layer logs DirectInput.
#include "platform/input/joystick.h"

#include <vector>

#include "platform/bootlog/boot_log.h"
#include "platform/host/dx_result.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

// Turns the first joystick's readings into key presses and releases passed to KeyHandler. Set-up
// fills the shared joystick_state, readies device 0 and starts the timer last; joystick_poll then
// compares each reading with the one before it, and axis and button decide what to send. Polling
// needs both joystick_present and polling_on, so acquiring and unacquiring pause it without a new
// set-up.
JoystickState joystick_state;
bool joystick_present = false;
bool polling_on = false;

namespace {

host::JoystickTable& js() { return host::window.joystick; }

// "label low16 full": the low 16 bits, a space and the full code.
void log_low_then_full(std::string_view label, std::uint32_t result) {
  log_text(label);
  log_result(result, DxForm::low16);
  log_char(' ');
  log_result(result, DxForm::full);
  log_end_line();
}

void no_joystick() { log_line("no joystick - keyboard only"); }

// Widened to 64 bits before negating, because the lowest 32-bit value has no positive 32-bit
// counterpart.
std::int64_t magnitude(std::int32_t v) { return v < 0 ? -std::int64_t{v} : std::int64_t{v}; }

// An up of 0 is a press and 1 a release; the mask wraps codes past a byte, so 256 becomes 0.
void send(std::uint32_t code, std::uint8_t up) { KeyHandler(code & 0xFF, up); }

// The first poll past the threshold sends a press and zeroes repeat, the next five only count it
// back to 5, and from the seventh on every poll sends a press. A value equal to the threshold
// still counts as centred.
void axis(std::int32_t v, std::int32_t before, std::int32_t threshold, JoystickControl& c, std::uint32_t negative,
          std::uint32_t positive) {
  if (magnitude(v) > threshold) {
    if (c.repeat < 5) {
      ++c.repeat;
      return;
    }
    send(v < 0 ? negative : positive, 0);
    if (c.first_press) {
      c.repeat = 0;
      c.first_press = false;
    }
  } else if (before != v && magnitude(before) > threshold) {
    // The stick just came back into the dead zone.
    c.first_press = true;
    // Back at 5, so that the next push is sent at once instead of waiting out the count.
    c.repeat = 5;
    send(before < 0 ? negative : positive, 1);
  }
}

// Keeps the same press, pause and repeat rhythm as axis, with zero as the released state.
void button(std::uint8_t v, std::uint8_t before, JoystickControl& c, std::uint32_t code) {
  if (v == 0) {
    if (before != 0) {
      c.first_press = true;
      c.repeat = 5;
      send(code, 1);
    }
    return;
  }
  if (c.repeat < 5) {
    ++c.repeat;
    return;
  }
  send(code, 0);
  if (c.first_press) {
    c.repeat = 0;
    c.first_press = false;
  }
}

void set_up_first_device() {
  const host::JoystickDevice d = joystick_state.devices[0];
  log_low_then_full("setdataformat - res ", js().set_data_format(d));
  log_low_then_full("setcooperativelevel - res ",
                    js().set_cooperative_level(d, app_window, DISCL_EXCLUSIVE | DISCL_FOREGROUND));
  host::JoystickCaps caps;
  log_low_then_full("getcapabilities - res ", js().get_capabilities(d, caps));
  std::vector<std::uint32_t> axes;
  // The result is kept and logged only after the range lines of the axes.
  const std::uint32_t enumerated = js().enum_axes(d, axes);
  for (std::uint32_t offset : axes) {
    const std::uint32_t r = js().set_axis_range(d, offset, -joystick_state.range, joystick_state.range);
    log_value_result("setproperty - ", r, DxForm::both);
    if (host::succeeded(r)) log_separator('1', 36);
  }
  log_value_result("enumobjects - res ", enumerated, DxForm::low16);
  log_value_result("acquire - res ", js().acquire(d), DxForm::low16);
}

}  // namespace

void init_joystick(std::int32_t range, std::uint8_t key_base) {
  joystick_state = JoystickState{};
  joystick_state.range = range;
  joystick_state.key_base = key_base;
  // A quarter of the range is dead zone: 1000 gives 250, so 251 is the first value that presses.
  joystick_state.threshold_x = joystick_state.threshold_y = range / 4;
  joystick_present = false;
  polling_on = false;

  std::uint32_t address = 0;
  std::uint32_t result = js().create_input(address);
  log_text("directinput - res pointer ");
  log_signed(static_cast<std::int16_t>(result & 0xFFFF));
  log_char(' ');
  log_unsigned(address);
  log_end_line();
  if (!host::succeeded(result)) {
    no_joystick();
    return;
  }

  std::vector<std::uint32_t> found;
  result = js().enumerate(found);
  for (std::uint32_t number : found) {
    // Stops before the fixed devices array would overflow; further joysticks are ignored.
    if (joystick_state.count == MAX_JOYSTICKS) break;
    log_separator('!', 36);
    host::JoystickDevice handle = 0;
    // The count grows only on success, so the handles stay packed from index 0.
    if (js().create_device(number, handle) == host::DI_OK) joystick_state.devices[joystick_state.count++] = handle;
  }
  log_value_result("enumeration - res ", result, DxForm::low16);
  if (!host::succeeded(result)) {
    js().release_input();
    no_joystick();
    return;
  }
  if (joystick_state.count == 0) {
    // Manual Detect: the generic joystick, which some drivers offer without enumerating it.
    host::JoystickDevice handle = 0;
    const std::uint32_t manual = js().create_device(host::GENERIC_JOYSTICK, handle);
    if (manual != host::DI_OK) {
      js().release_input();
      no_joystick();
      return;
    }
    joystick_state.devices[joystick_state.count++] = handle;
    log_value_result("Manual Detect - ", manual, DxForm::low16);
  }

  set_up_first_device();
  joystick_present = true;
  polling_on = true;
  host::window.set_timer(app_window, JOYSTICK_TIMER, JOYSTICK_PERIOD);
}

void joystick_poll() {
  if (!polling_on || !joystick_present) return;
  JoystickState& s = joystick_state;
  // Must come before the new read: releases are found by comparison, so a failed read also
  // releases what was held.
  s.previous = s.current;
  s.current = host::JoystickReading{};
  const host::JoystickDevice d = s.devices[0];
  js().poll(d);
  // A failed read is a centred stick with the buttons up.
  if (!host::succeeded(js().get_state(d, s.current))) s.current = host::JoystickReading{};
  const std::uint32_t b = s.key_base;
  // With a base of 200, x gives 200 and 202, y 201 and 203, and the buttons 204 and 205.
  axis(s.current.x, s.previous.x, s.threshold_x, s.x, b + 0, b + 2);
  axis(s.current.y, s.previous.y, s.threshold_y, s.y, b + 1, b + 3);
  button(s.current.button1, s.previous.button1, s.button1, b + 4);
  button(s.current.button2, s.previous.button2, s.button2, b + 5);
}

void acquire_joysticks() {
  for (std::uint32_t i = 0; i < joystick_state.count; ++i) js().acquire(joystick_state.devices[i]);
  // Set even with no devices; joystick_present still holds joystick_poll back then.
  polling_on = true;
}

void unacquire_joysticks() {
  for (std::uint32_t i = 0; i < joystick_state.count; ++i) js().unacquire(joystick_state.devices[i]);
  polling_on = false;
}

}  // namespace dxsystem
