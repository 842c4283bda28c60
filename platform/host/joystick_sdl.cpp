// DirectInput's joystick calls on SDL's joystick subsystem. Axes are read as SDL reports them
// (-32768 to 32767) and scaled to the range set on each axis; the reading holds the first three
// axes and the first two buttons, as the layer's data format asks.
#include "platform/host/joystick_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/host/dx_result.h"
#include "platform/host/joystick_scale.h"

namespace dxsystem::host {

namespace {

// Serves the same table of calls as the headless joysticks from real devices. create_input starts
// SDL's joystick subsystem, create_device opens a stick and appends it to devices, and later calls
// find it again through its handle. Acquiring is only a flag kept here, which poll and get_state
// insist on. poll makes SDL refresh its values and get_state reads and scales them, so a reading
// is as fresh as the last update.
struct Device {
  SDL_Joystick* joystick = nullptr;
  bool acquired = false;
  std::array<std::int32_t, 3> min{0, 0, 0};
  std::array<std::int32_t, 3> max{65535, 65535, 65535};  // DirectInput's range until one is set
};

std::vector<Device> devices;
bool input_up = false;

// Handles are index plus one, so 0 is never a device. Entries are not removed one by one, which
// keeps the handles given out earlier valid until close_devices empties the list.
Device* device(JoystickDevice handle) {
  if (handle == 0 || handle > devices.size() || devices[handle - 1].joystick == nullptr) return nullptr;
  return &devices[handle - 1];
}

// SDL answers a negative count on error, which the clamp turns into no axes. The upper limit of 3
// keeps indices inside min, max and the three fields of a reading.
std::uint32_t axes_in_format(SDL_Joystick* j) {
  return static_cast<std::uint32_t>(std::clamp(SDL_JoystickNumAxes(j), 0, 3));
}

void close_devices() {
  for (Device& d : devices)
    if (d.joystick != nullptr) SDL_JoystickClose(d.joystick);
  devices.clear();
}

std::uint32_t create_input(std::uint32_t& interface_address) {
  interface_address = 0;
  // Acquisition follows the game window's activation; SDL must not drop input on its own.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // SDL counts subsystem starts, so starting it once per input_up lets the single quit in
  // release_input balance it.
  if (!input_up) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return DIERR_NOTINITIALIZED;
    input_up = true;
  }
  // A repeated create_input begins with no open devices, so handles from before it are no longer
  // valid.
  close_devices();
  interface_address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&devices));
  return DI_OK;
}

void release_input() {
  // Sticks are closed while the subsystem that owns them is still running.
  close_devices();
  if (input_up) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  input_up = false;
}

std::uint32_t enumerate(std::vector<std::uint32_t>& list) {
  list.clear();
  if (!input_up) return DIERR_NOTINITIALIZED;
  // Updating first lets SDL notice sticks plugged in or removed since the last call before they
  // are counted.
  SDL_JoystickUpdate();
  const int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) list.push_back(static_cast<std::uint32_t>(i));
  return DI_OK;
}

std::uint32_t create_device(std::uint32_t number, JoystickDevice& handle) {
  handle = 0;
  if (!input_up) return DIERR_NOTINITIALIZED;
  // The generic joystick is SDL's device 0. A number too large for int turns negative in the cast,
  // which the check for index < 0 catches.
  const int index = number == GENERIC_JOYSTICK ? 0 : static_cast<int>(number);
  if (index < 0 || index >= SDL_NumJoysticks()) return DIERR_DEVICENOTREG;
  SDL_Joystick* j = SDL_JoystickOpen(index);
  if (j == nullptr) return DIERR_DEVICENOTREG;
  devices.push_back(Device{j});
  handle = static_cast<JoystickDevice>(devices.size());
  return DI_OK;
}

std::uint32_t set_data_format(JoystickDevice handle) { return device(handle) ? DI_OK : DIERR_INVALIDPARAM; }

std::uint32_t set_cooperative_level(JoystickDevice handle, WindowHandle, std::uint32_t) {
  return device(handle) ? DI_OK : DIERR_INVALIDPARAM;
}

// Gives the device's full counts, not those of the data format: a stick with six axes reports 6
// here, while enum_axes lists three.
std::uint32_t get_capabilities(JoystickDevice handle, JoystickCaps& caps) {
  Device* d = device(handle);
  if (d == nullptr) return DIERR_INVALIDPARAM;
  caps.axes = static_cast<std::uint32_t>(std::max(SDL_JoystickNumAxes(d->joystick), 0));
  caps.buttons = static_cast<std::uint32_t>(std::max(SDL_JoystickNumButtons(d->joystick), 0));
  return DI_OK;
}

std::uint32_t enum_axes(JoystickDevice handle, std::vector<std::uint32_t>& offsets) {
  offsets.clear();
  Device* d = device(handle);
  if (d == nullptr) return DIERR_INVALIDPARAM;
  for (std::uint32_t a = 0; a < axes_in_format(d->joystick); ++a) offsets.push_back(a * 4);
  return DI_OK;
}

std::uint32_t set_axis_range(JoystickDevice handle, std::uint32_t offset, std::int32_t min, std::int32_t max) {
  Device* d = device(handle);
  // An empty or reversed range is refused because scale_axis would answer min for every position,
  // leaving the axis stuck.
  if (d == nullptr || min >= max) return DIERR_INVALIDPARAM;
  if (offset % 4 != 0 || offset / 4 >= axes_in_format(d->joystick)) return DIERR_OBJECTNOTFOUND;
  d->min[offset / 4] = min;
  d->max[offset / 4] = max;
  return DI_OK;
}

std::uint32_t acquire(JoystickDevice handle) {
  Device* d = device(handle);
  if (d == nullptr) return DIERR_INVALIDPARAM;
  if (d->acquired) return DI_NOEFFECT;
  d->acquired = true;
  return DI_OK;
}

std::uint32_t unacquire(JoystickDevice handle) {
  Device* d = device(handle);
  if (d == nullptr) return DIERR_INVALIDPARAM;
  if (!d->acquired) return DI_NOEFFECT;
  d->acquired = false;
  return DI_OK;
}

std::uint32_t poll(JoystickDevice handle) {
  Device* d = device(handle);
  if (d == nullptr) return DIERR_INVALIDPARAM;
  if (!d->acquired) return DIERR_NOTACQUIRED;
  SDL_JoystickUpdate();
  // An unplugged stick stays in devices with its handle, and reports DIERR_INPUTLOST from here and
  // from get_state.
  return SDL_JoystickGetAttached(d->joystick) ? DI_OK : DIERR_INPUTLOST;
}

std::uint32_t get_state(JoystickDevice handle, JoystickReading& reading) {
  Device* d = device(handle);
  if (d == nullptr) return DIERR_INVALIDPARAM;
  if (!d->acquired) return DIERR_NOTACQUIRED;
  if (!SDL_JoystickGetAttached(d->joystick)) return DIERR_INPUTLOST;
  // Lets the loop fill the fields by axis number. Axes the stick lacks are not written, so the
  // caller's values stay in them.
  std::int32_t* axis[3] = {&reading.x, &reading.y, &reading.z};
  // With the default range the raw value just moves up by 32768, so the centre 0 reads 32768. With
  // -1000 to 1000 set, raw -32768, 0 and 32767 read -1000, 0 and 1000.
  for (std::uint32_t a = 0; a < axes_in_format(d->joystick); ++a)
    *axis[a] = scale_axis(SDL_JoystickGetAxis(d->joystick, static_cast<int>(a)), -32768, 32767, d->min[a], d->max[a]);
  const int buttons = SDL_JoystickNumButtons(d->joystick);
  // DirectInput marks a pressed button by the high bit of its byte, hence 0x80 and not 1.
  if (buttons > 0) reading.button1 = SDL_JoystickGetButton(d->joystick, 0) ? 0x80 : 0;
  if (buttons > 1) reading.button2 = SDL_JoystickGetButton(d->joystick, 1) ? 0x80 : 0;
  return DI_OK;
}

}  // namespace

JoystickTable sdl_joystick_table() {
  // Order matters here: set_data_format, acquire, unacquire and poll share one signature, so the
  // compiler would not notice an exchange.
  return JoystickTable{create_input, release_input,  enumerate,      create_device, set_data_format,
                       set_cooperative_level, get_capabilities, enum_axes, set_axis_range, acquire,
                       unacquire,    poll,           get_state};
}

}  // namespace dxsystem::host
