// Scripted joysticks behind DirectInput's calls.
#include "platform/host/joystick_headless.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/host/dx_result.h"

namespace dxsystem::host {

namespace {

// Answers DirectInput-style calls from memory, so a test can play joystick hardware. The test
// controls at the end fill js.attached and js.failures, and the functions handed out through
// headless_joystick_table read them back. A caller runs create_input, then create_device for a
// handle, then acquire, and only then do poll and get_state succeed. Attached entries describe the
// hardware and outlive release_input, while created entries are one caller's open devices and are
// dropped with the input.
struct Attached {
  std::uint32_t axes = 2;
  std::uint32_t buttons = 2;
  JoystickReading position;
};

// One opened device, tied to an attached one by its index. Two opens of the same joystick give two
// entries, each with its own acquired flag and ranges.
struct Created {
  std::uint32_t number = 0;
  bool acquired = false;
  // One min and max pair per axis, indexed by offset / 4; a pair stays {0, 0} until set_axis_range
  // fills it.
  std::array<std::pair<std::int32_t, std::int32_t>, 3> range{};
};

struct Joysticks {
  std::vector<Attached> attached;
  std::vector<Created> created;
  // Holds only the calls that are to fail. A call with no entry succeeds.
  std::map<headless::JoystickCall, std::uint32_t> failures;
  bool input_up = false;
};

Joysticks js;

// DI_OK is zero, so callers can write "if (r = failure(...)) return r" and go on only when nothing
// is scripted.
std::uint32_t failure(headless::JoystickCall call) {
  auto it = js.failures.find(call);
  return it == js.failures.end() ? DI_OK : it->second;
}

// A handle is the index plus one, which leaves 0 to mean no device: with two created, 1 and 2 are
// valid and 3 gives null. The pointer is good only until created grows or is cleared.
Created* device(JoystickDevice handle) {
  if (handle == 0 || handle > js.created.size()) return nullptr;
  return &js.created[handle - 1];
}

std::uint32_t create_input(std::uint32_t& address) {
  address = 0;
  // A scripted failure returns before anything is cleared, so devices from an earlier success keep
  // working.
  if (std::uint32_t r = failure(headless::JoystickCall::create_input)) return r;
  js.input_up = true;
  js.created.clear();
  address = 0x00DE0500;  // a fixed value keeps headless boot logs comparable
  return DI_OK;
}

void release_input() {
  js.input_up = false;
  js.created.clear();
}

std::uint32_t enumerate(std::vector<std::uint32_t>& list) {
  list.clear();
  if (std::uint32_t r = failure(headless::JoystickCall::enumerate)) return r;
  for (std::uint32_t i = 0; i < js.attached.size(); ++i) list.push_back(i);
  return DI_OK;
}

// The generic device has its own failure kind, so a test can make numbered devices fail while the
// generic one still opens, or the reverse. It stands for attached joystick 0, and with none
// attached the range check refuses it.
std::uint32_t create_device(std::uint32_t number, JoystickDevice& handle) {
  handle = 0;
  const bool generic = number == GENERIC_JOYSTICK;
  if (std::uint32_t r = failure(generic ? headless::JoystickCall::generic_device : headless::JoystickCall::create_device))
    return r;
  if (generic) number = 0;
  if (!js.input_up || number >= js.attached.size()) return DIERR_DEVICENOTREG;
  js.created.push_back(Created{number});
  handle = static_cast<JoystickDevice>(js.created.size());
  return DI_OK;
}

// The handle is tested before the script, so a bad handle gives DIERR_INVALIDPARAM even when that
// call is set to fail.
std::uint32_t checked(JoystickDevice handle, headless::JoystickCall call) {
  if (device(handle) == nullptr) return DIERR_INVALIDPARAM;
  return failure(call);
}

std::uint32_t set_data_format(JoystickDevice h) { return checked(h, headless::JoystickCall::set_data_format); }
std::uint32_t set_cooperative_level(JoystickDevice h, WindowHandle, std::uint32_t) {
  return checked(h, headless::JoystickCall::set_cooperative_level);
}

std::uint32_t get_capabilities(JoystickDevice h, JoystickCaps& caps) {
  if (std::uint32_t r = checked(h, headless::JoystickCall::get_capabilities)) return r;
  const Attached& a = js.attached[device(h)->number];
  caps.axes = a.axes;
  caps.buttons = a.buttons;
  return DI_OK;
}

// Offsets are four bytes apart, one 32-bit value per axis: two axes give 0 and 4, and five still
// give only 0, 4 and 8.
std::uint32_t enum_axes(JoystickDevice h, std::vector<std::uint32_t>& offsets) {
  offsets.clear();
  if (std::uint32_t r = checked(h, headless::JoystickCall::enum_axes)) return r;
  for (std::uint32_t a = 0; a < std::min<std::uint32_t>(js.attached[device(h)->number].axes, 3); ++a)
    offsets.push_back(a * 4);
  return DI_OK;
}

std::uint32_t set_axis_range(JoystickDevice h, std::uint32_t offset, std::int32_t min, std::int32_t max) {
  if (std::uint32_t r = checked(h, headless::JoystickCall::set_axis_range)) return r;
  // Accepts exactly 0, 4 and 8, whatever number of axes the device has.
  if (offset % 4 != 0 || offset / 4 >= 3 || min >= max) return DIERR_OBJECTNOTFOUND;
  device(h)->range[offset / 4] = {min, max};
  return DI_OK;
}

std::uint32_t acquire(JoystickDevice h) {
  if (std::uint32_t r = checked(h, headless::JoystickCall::acquire)) return r;
  // DI_NOEFFECT is a nonzero success code, so a caller that compares only with DI_OK would take a
  // repeated acquire for a failure.
  if (device(h)->acquired) return DI_NOEFFECT;
  device(h)->acquired = true;
  return DI_OK;
}

std::uint32_t unacquire(JoystickDevice h) {
  Created* d = device(h);
  if (d == nullptr) return DIERR_INVALIDPARAM;
  if (!d->acquired) return DI_NOEFFECT;
  d->acquired = false;
  return DI_OK;
}

std::uint32_t poll(JoystickDevice h) {
  if (std::uint32_t r = checked(h, headless::JoystickCall::poll)) return r;
  return device(h)->acquired ? DI_OK : DIERR_NOTACQUIRED;
}

// Hands over the scripted position unscaled; the range set on an axis is only recorded. Fields for
// axes and buttons the device lacks keep whatever the caller had in them.
std::uint32_t get_state(JoystickDevice h, JoystickReading& reading) {
  if (std::uint32_t r = checked(h, headless::JoystickCall::get_state)) return r;
  const Created& d = *device(h);
  if (!d.acquired) return DIERR_NOTACQUIRED;
  const Attached& a = js.attached[d.number];
  if (a.axes > 0) reading.x = a.position.x;
  if (a.axes > 1) reading.y = a.position.y;
  if (a.axes > 2) reading.z = a.position.z;
  if (a.buttons > 0) reading.button1 = a.position.button1;
  if (a.buttons > 1) reading.button2 = a.position.button2;
  return DI_OK;
}

}  // namespace

JoystickTable headless_joystick_table() {
  // The order must follow JoystickTable. Functions such as acquire, unacquire and poll have the
  // same signature, so swapping them would still compile.
  return JoystickTable{create_input, release_input,  enumerate,      create_device, set_data_format,
                       set_cooperative_level, get_capabilities, enum_axes, set_axis_range, acquire,
                       unacquire,    poll,           get_state};
}

namespace headless {

std::uint32_t attach_joystick(std::uint32_t axes, std::uint32_t buttons) {
  js.attached.push_back(Attached{axes, buttons, {}});
  return static_cast<std::uint32_t>(js.attached.size() - 1);
}

// x and y must already lie in the range the caller set. z is left alone, and an unknown number is
// ignored.
void set_joystick(std::uint32_t number, std::int32_t x, std::int32_t y, bool button1, bool button2) {
  if (number >= js.attached.size()) return;
  JoystickReading& p = js.attached[number].position;
  p.x = x;
  p.y = y;
  p.button1 = button1 ? 0x80 : 0;
  p.button2 = button2 ? 0x80 : 0;
}

void fail_joystick_call(JoystickCall call, std::uint32_t result) {
  if (result == DI_OK) {
    js.failures.erase(call);
  } else {
    js.failures[call] = result;
  }
}

bool joystick_acquired(std::uint32_t number) {
  for (const Created& c : js.created)
    if (c.number == number && c.acquired) return true;
  return false;
}

// Reports the first created entry for that number; {0, 0} means no such open device, an offset of
// 12 or more, or a range not yet set.
std::pair<std::int32_t, std::int32_t> joystick_range(std::uint32_t number, std::uint32_t offset) {
  for (const Created& c : js.created)
    if (c.number == number && offset / 4 < 3) return c.range[offset / 4];
  return {0, 0};
}

// Also drops the open devices and the input itself, so old handles stop working and create_input
// must run again before create_device.
void reset_joysticks() { js = Joysticks{}; }

}  // namespace headless
}  // namespace dxsystem::host
