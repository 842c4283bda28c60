// The virtual sound device of the headless host.
#include "platform/host/audio_headless.h"

#include <mutex>

namespace dxsystem::host {
namespace {

// Simulates a sound output that consumes samples only when play_audio is called. The functions
// handed out in the table switch the device state under device_mutex; play_audio copies the format
// for each period, has the mixer fill it and appends the result to output. The device must be open
// first, or play_audio returns at once without output.
constexpr std::uint32_t PERIOD_FRAMES = 256;

// The device may be played from another thread than the one that opens and reformats it (the
// concurrency tests play it the way SDL's own thread does).
std::mutex device_mutex;
bool present = true;
bool is_open = false;
PcmFormat format{1, 22050, 16};
std::vector<std::int16_t> output;

std::uint32_t open_device() {
  const std::lock_guard lock(device_mutex);
  if (!present) return DSERR_NODRIVER;
  if (is_open) return DSERR_ALLOCATED;
  open_mixer();
  is_open = true;
  format = PcmFormat{1, 22050, 16};
  return DS_OK;
}

std::uint32_t cooperative_level(std::uint32_t) {
  const std::lock_guard lock(device_mutex);
  return is_open ? DS_OK : DSERR_UNINITIALIZED;
}

std::uint32_t set_format(const PcmFormat& f) {
  const std::lock_guard lock(device_mutex);
  if (!is_open) return DSERR_UNINITIALIZED;
  format = f;
  return DS_OK;
}

void close_device() {
  const std::lock_guard lock(device_mutex);
  if (!is_open) return;
  close_mixer();
  is_open = false;
}

}  // namespace

AudioTable headless_audio_table() {
  return AudioTable{open_device, cooperative_level, set_format, close_device};
}

namespace headless {

void set_audio_present(bool p) {
  const std::lock_guard lock(device_mutex);
  present = p;
}

void play_audio(std::uint32_t frames) {
  std::int16_t period[PERIOD_FRAMES * 2];
  while (frames > 0) {
    // The last period may be short: 600 frames are played as 256, 256 and 88.
    const std::uint32_t n = frames < PERIOD_FRAMES ? frames : PERIOD_FRAMES;
    PcmFormat f;
    {
      // The lock ends before mixing and waiting. A stream thread that then calls into the device
      // would otherwise block on device_mutex, still count as busy, and the idle wait would never
      // end.
      const std::lock_guard lock(device_mutex);
      if (!is_open) return;
      f = format;
    }
    if (mix_device(period, n, f) != 0) wait_until_threads_idle();
    {
      const std::lock_guard lock(device_mutex);
      output.insert(output.end(), period, period + n * f.channels);
    }
    frames -= n;
  }
}

const std::vector<std::int16_t>& audio_output() { return output; }
void clear_audio_output() {
  const std::lock_guard lock(device_mutex);
  output.clear();
}
PcmFormat audio_format() {
  const std::lock_guard lock(device_mutex);
  return format;
}
bool audio_is_open() {
  const std::lock_guard lock(device_mutex);
  return is_open;
}

}  // namespace headless
}  // namespace dxsystem::host
