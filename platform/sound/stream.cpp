// DirectSound set-up, the stream buffer, its thread and the shutdown.
#include <chrono>
#include <ctime>
#include <mutex>

#include "platform/bootlog/boot_log.h"
#include "platform/host/audio_device.h"
#include "platform/host/audio_events.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_detail.h"
#include "platform/system/dx_state.h"

namespace dxsystem {

StreamFillProc stream_fill_handler = silent_fill;
std::atomic<bool> sound_ok{false};
std::atomic<bool> streaming{false};

namespace {

constexpr std::uint32_t STREAM_FLAGS =
    host::BUFFER_CTRL_POSITION_NOTIFY | host::BUFFER_SOFTWARE | host::BUFFER_CTRL_VOLUME;

std::mutex stream_lock;             // see sound.h
StreamFormat format;                // S and the stream's format, written under the stream lock
host::SoundBuffer stream = 0;       // the stream buffer
bool notify_interface = false;      // the notification interface was obtained
host::AudioEvent* half_events[3] = {nullptr, nullptr, nullptr};  // E0, E1 and the thread's wake
host::AudioThread* stream_thread = nullptr;

void log_ds(std::string_view label, std::uint32_t result) { log_value_result(label, result, DxForm::both); }

bool ok(std::uint32_t result) { return result == host::DS_OK; }

// The thread waits on its wake event whenever a flag it tests changes.
void wake_stream_thread() {
  if (half_events[2] != nullptr) host::set_event(half_events[2]);
}

void set_streaming(bool on) {
  streaming = on;
  wake_stream_thread();
}

host::PcmFormat pcm(const StreamFormat& f) {
  return host::PcmFormat{static_cast<std::uint16_t>(f.channels), f.rate, static_cast<std::uint16_t>(f.bits)};
}

std::uint32_t set_half_notifications(std::uint32_t bytes) {
  const host::NotifyPosition positions[2] = {{0, half_events[0]}, {bytes / 2 - 2, half_events[1]}};
  return host::set_notification_positions(stream, positions, 2);
}

// Refills the half at `offset`; a failed lock skips it.
void refill(bool second_half) {
  const std::lock_guard lock(stream_lock);
  if (stream == 0) return;
  const std::uint32_t half = format.size / 2;
  std::uint8_t* data = nullptr;
  std::uint32_t locked = 0;
  if (!ok(host::lock_sound_buffer(stream, second_half ? half : 0, half, false, &data, &locked))) return;
  stream_fill_handler(reinterpret_cast<std::int16_t*>(data));
  host::unlock_sound_buffer(stream, data, locked);
}

// The stream thread: while the program runs and sound is on, refills the half that just played.
void stream_thread_body(void*) {
  while (running && sound_ok) {
    if (!streaming) {
      host::wait_for_events(&half_events[2], 1);  // nothing held while the stream stands still
      continue;
    }
    const int signalled = host::wait_for_events(half_events, 3);
    if (signalled == 0) refill(true);    // the first half is playing: refill the second
    if (signalled == 1) refill(false);   // the second half is playing: refill the first
  }
}

void log_time(std::string_view label) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  log_text(label);
  log_signed(local.tm_hour);
  log_text(" : ");
  log_signed(local.tm_min);
  log_text(" : ");
  log_signed(local.tm_sec);
  log_text(" : ");
  log_signed(hundredths);
  log_end_line();
}

}  // namespace

StreamFormat stream_format() {
  const std::lock_guard lock(stream_lock);
  return format;
}

std::uint32_t stream_size() { return format.size; }

void silent_fill(std::int16_t* destination) {
  const std::uint32_t count = stream_size() / 4;
  for (std::uint32_t i = 0; i < count; ++i) destination[i] = 0;
}

bool init_directsound(StreamFillProc fill) {
  {
    const std::lock_guard lock(stream_lock);
    format = StreamFormat{};
  }
  sound_ok = false;
  streaming = false;
  sound_detail::empty_effect_table();

  std::uint32_t r = host::audio.open();
  log_ds("directsoundcreate - ", r);
  if (!ok(r)) return false;

  r = host::audio.set_cooperative_level(host::DSSCL_PRIORITY);
  log_ds("setcooperativelevel (s) - ", r);
  if (!ok(r)) return false;

  host::SoundBuffer primary = 0;
  r = host::create_sound_buffer(host::BUFFER_PRIMARY, 0, host::PcmFormat{}, &primary);
  log_ds("createsoundbuffer - ", r);
  if (!ok(r)) return false;
  r = host::set_buffer_format(primary, pcm(format));
  log_ds("setformat - ", r);
  if (!ok(r)) {
    host::release_sound_buffer(primary);
    return false;
  }
  r = host::play_sound_buffer(primary, true);
  log_ds("play - ", r);
  host::release_sound_buffer(primary);
  if (!ok(r)) return false;

  const std::uint32_t bytes = format.size * format.channels;
  {
    const std::lock_guard lock(stream_lock);
    r = host::create_sound_buffer(STREAM_FLAGS, bytes, pcm(format), &stream);
    format.size = bytes;
  }
  log_ds("createsoundbuffer (bb1) - ", r);
  if (!ok(r)) return false;

  notify_interface = true;  // every buffer made with the notify flag has the interface
  log_ds("queryinterface (notify1) - ", host::DS_OK);
  for (auto*& event : half_events)
    if (event == nullptr) event = host::create_event();
  r = set_half_notifications(bytes);
  log_ds("setnotificationpositions (bb1) - ", r);
  if (!ok(r)) return false;

  stream_fill_handler = fill;
  std::int64_t id = 0;
  sound_ok = true;  // before the thread starts, which runs only while it is set
  stream_thread = host::start_thread(stream_thread_body, nullptr, &id);
  log_value("CreateThread - ", stream_thread != nullptr ? id : 0);
  if (stream_thread == nullptr) {
    sound_ok = false;
    return false;
  }
  return true;
}

void init_sound() {
  log_time("My init_sound - Start : ");
  if (!sound_ok) return;
  bool done = false;
  {
    const std::lock_guard lock(stream_lock);
    std::uint8_t* data = nullptr;
    std::uint32_t locked = 0;
    std::uint32_t r = host::lock_sound_buffer(stream, 0, format.size / 2, true, &data, &locked);
    log_ds("lock - ", r);
    if (ok(r)) {
      stream_fill_handler(reinterpret_cast<std::int16_t*>(data));
      r = host::unlock_sound_buffer(stream, data, locked);
      log_ds("unlock - ", r);
      if (ok(r)) {
        r = host::play_sound_buffer(stream, true);
        log_ds("play (bb1) - ", r);
        done = ok(r);
      }
    }
  }
  if (!done) return;
  log_time("My init_sound - End : ");
  log_checkpoint();
  set_streaming(true);
}

void stop_stream() {
  if (!sound_ok) return;
  const std::lock_guard lock(stream_lock);
  set_streaming(false);
  host::stop_sound_buffer(stream);
}

void reformat(std::uint32_t n, std::uint32_t rate, std::uint32_t channels, std::uint32_t bits) {
  if (!sound_ok) return;
  const std::lock_guard lock(stream_lock);
  set_streaming(false);
  std::int32_t volume = host::VOLUME_MAX;
  if (!ok(host::stop_sound_buffer(stream)) || !ok(host::get_sound_volume(stream, &volume))) {
    sound_ok = false;
    wake_stream_thread();
    return;
  }
  host::release_sound_buffer(stream);
  stream = 0;
  notify_interface = false;

  StreamFormat next;
  next.channels = channels;
  next.rate = rate;
  next.bits = bits;
  const std::uint64_t block_align = std::uint64_t{channels} * bits / 8;
  const std::uint64_t size = std::uint64_t{n} * block_align * 2;
  next.size = size > host::MAX_BUFFER_BYTES ? 0 : static_cast<std::uint32_t>(size);
  std::uint32_t r = host::create_sound_buffer(STREAM_FLAGS, next.size, pcm(next), &stream);
  log_ds("reformat (bb1) - ", r);
  if (!ok(r)) {
    sound_ok = false;
    wake_stream_thread();
    return;
  }
  format = next;
  // The device follows the stream, so the piece plays at its own rate without conversion.
  host::audio.set_format(pcm(next));
  notify_interface = true;
  log_ds("reformat - queryinterface (notify1) - ", host::DS_OK);
  r = host::set_sound_volume(stream, volume);
  if (ok(r)) {
    r = set_half_notifications(format.size);
    log_ds("reformat setnotificationpositions (bb1) - ", r);
  }
  if (!ok(r)) {
    sound_ok = false;
    wake_stream_thread();
  }
}

void done_sound() {
  sound_ok = false;
  set_streaming(false);
  // The thread may be waiting for a half that will never play again: its wake ends the wait, and
  // it leaves its loop because sound is off.
  const bool ended = host::join_thread(stream_thread);
  stream_thread = nullptr;
  log_value_bool("terminatethread - ", ended);
  {
    const std::lock_guard lock(stream_lock);
    notify_interface = false;
    if (stream != 0) {
      host::stop_sound_buffer(stream);
      host::release_sound_buffer(stream);
      stream = 0;
    }
  }
  sound_detail::empty_effect_table();
  host::audio.close();
  for (auto*& event : half_events) {
    if (event != nullptr) host::close_event(event);
    event = nullptr;
  }
}

void set_music_volume(int v) {
  if (!sound_ok) return;
  const std::lock_guard lock(stream_lock);
  host::set_sound_volume(stream, attenuation(v));
}

std::int32_t attenuation(int v) {
  if (v >= SILENT_VOLUME) return host::VOLUME_MIN;
  if (v <= 0) return host::VOLUME_MAX;
  return -30 * v;
}

host::SoundBuffer stream_buffer() { return stream; }
bool stream_thread_running() { return stream_thread != nullptr; }

}  // namespace dxsystem
