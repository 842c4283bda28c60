// The buffers and the mixer. Positions are kept in source frames with an exact fractional part
// (a remainder of the device rate), so a buffer at another rate never drifts.
#include "platform/host/audio_mixer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/host/audio_device.h"

namespace dxsystem::host {
namespace {

// Holds the sound buffers in a map by handle and sums the playing ones into the device's samples.
// mix_device starts from the pending tails, lets render add each playing buffer, signals the
// notification positions that were passed and clips the sum to 16 bits. Stopping, releasing or
// repositioning first calls start_tail, which renders the whole fade into pending ahead of time,
// so the buffer itself can change or vanish at once. Public functions take mixer_mutex before
// touching this shared state; the helpers that use it expect it to be held. Buffers can be created
// only between open_mixer and close_mixer.
constexpr std::int32_t UNITY_GAIN = 65536;

struct Playback {
  bool playing = false;
  bool looping = false;
  std::uint32_t position = 0;  // frame
  std::uint64_t fraction = 0;  // in units of 1 / device rate of a frame
  std::int32_t gain = UNITY_GAIN;
  std::int32_t target = UNITY_GAIN;
  std::uint32_t ramp = 0;  // frames left to reach the target gain
};

struct Buffer {
  std::uint32_t flags = 0;
  PcmFormat format;
  std::vector<std::uint8_t> data;
  std::int32_t volume = VOLUME_MAX;
  Playback play;
  std::vector<NotifyPosition> notify;
  bool locked = false;
  std::uint32_t lock_offset = 0;
  std::vector<std::uint8_t> staging;

  std::uint32_t frames() const {
    // An incomplete last frame is not counted: 5 bytes of 16-bit mono make 2 frames.
    return static_cast<std::uint32_t>(data.size() / format.block_align());
  }
};

std::mutex mixer_mutex;
bool open = false;
std::map<SoundBuffer, std::unique_ptr<Buffer>> buffers;
// Starts at 1 because 0 means no buffer. Reopening the mixer does not reset it, so a handle kept
// from before a close does not name a newly made buffer.
SoundBuffer next_handle = 1;
PcmFormat device{1, 22050, 16};   // the format the device last mixed at
std::vector<std::int32_t> pending; // faded tails of stopped sounds, in the device's format
std::vector<std::int32_t> scratch;

Buffer* find(SoundBuffer handle) {
  const auto it = buffers.find(handle);
  return it == buffers.end() ? nullptr : it->second.get();
}

std::uint32_t fade_frames(const PcmFormat& dev) {
  // 22050 Hz gives 110 frames. The lower bound matters at rates below 200, where the division
  // yields 0 and a volume change would get no ramp to carry it to its target.
  return std::clamp<std::uint32_t>(dev.rate / 200, 16, 1024);  // 5 ms
}

std::int32_t sample_at(const Buffer& b, std::uint32_t frame, std::uint32_t channel) {
  const std::size_t at = std::size_t{frame} * b.format.block_align() + channel * (b.format.bits / 8);
  // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
  // 32512. 16-bit samples are signed, low byte first.
  if (b.format.bits == 8) return (static_cast<std::int32_t>(b.data[at]) - 128) * 256;
  return static_cast<std::int16_t>(b.data[at] | (b.data[at + 1] << 8));
}

// Adds up to `count` frames of the buffer into `acc` (the device's channels), moving `p` on.
// With `fade` the gain falls linearly to 0 over the frames (a tail). Returns the source frames
// the position advanced by.
std::uint64_t render(const Buffer& b, Playback& p, std::int32_t* acc, std::uint32_t count,
                     const PcmFormat& dev, bool fade) {
  const std::uint32_t total = b.frames();
  // Leaves before the loop, since wrapping a position modulo 0 frames would divide by zero.
  if (total == 0) {
    p.playing = false;
    return 0;
  }
  const std::uint32_t src_channels = b.format.channels;
  const std::uint32_t dev_channels = dev.channels;
  std::uint64_t advanced = 0;
  for (std::uint32_t j = 0; j < count && p.playing; ++j) {
    // The frame to interpolate towards: at the end a looping buffer blends into frame 0, so the
    // seam is smooth, while a one-shot buffer holds its last frame.
    const std::uint32_t next = p.position + 1 < total ? p.position + 1 : p.looping ? 0 : p.position;
    std::int32_t v[2];
    for (std::uint32_t c = 0; c < src_channels; ++c) {
      const std::int32_t a = sample_at(b, p.position, c);
      v[c] = a;
      if (p.fraction != 0) {
        // The product needs 64 bits: a difference of 65535 times a fraction near 200000 is about
        // 13 billion.
        const std::int64_t d = sample_at(b, next, c) - a;
        v[c] = a + static_cast<std::int32_t>(d * static_cast<std::int64_t>(p.fraction) / dev.rate);
      }
    }
    if (src_channels == 2 && dev_channels == 1) v[0] = (v[0] + v[1]) >> 1;
    if (src_channels == 1 && dev_channels == 2) v[1] = v[0];
    if (p.ramp != 0) {
      // Dividing by the frames left makes the final step add the whole remainder, so rounding
      // never leaves the gain short of its target. From 65536 to 0 in 4 frames it goes 49152,
      // 32768, 16384, 0.
      p.gain += (p.target - p.gain) / static_cast<std::int32_t>(p.ramp);
      --p.ramp;
    }
    std::int64_t g = p.gain;
    // The first frame keeps the full gain and the last gets 1/count of it; the frame after the
    // tail would be 0.
    if (fade) g = g * (count - j) / count;
    for (std::uint32_t c = 0; c < dev_channels; ++c)
      acc[j * dev_channels + c] += static_cast<std::int32_t>((v[c] * g + 32768) >> 16);
    // With an 11025 Hz buffer on a 22050 Hz device, the first frame leaves fraction 11025 and step
    // 0, so the next sample is interpolated halfway; the second reaches 22050, giving step 1 and
    // fraction 0.
    p.fraction += b.format.rate;
    const std::uint64_t step = p.fraction / dev.rate;
    p.fraction %= dev.rate;
    advanced += step;
    const std::uint64_t position = p.position + step;
    if (position >= total) {
      if (p.looping) {
        // The modulo keeps the overshoot: with 100 frames, position 99 and step 2 continue at
        // frame 1. A plain reset to 0 would lose a frame on such a pass and shift the loop's
        // timing.
        p.position = static_cast<std::uint32_t>(position % total);
      } else {
        p.playing = false;
        p.position = 0;
        p.fraction = 0;
      }
    } else {
      p.position = static_cast<std::uint32_t>(position);
    }
  }
  return advanced;
}

// A sounding buffer that stops or jumps fades out over a few milliseconds instead of cutting off.
void start_tail(const Buffer& b) {
  if (!b.play.playing) return;
  const std::uint32_t frames = fade_frames(device);
  const std::size_t size = std::size_t{frames} * device.channels;
  // Only grows, because a longer or equal tail may already be waiting there; render adds the new
  // tail on top of it.
  if (pending.size() < size) pending.resize(size, 0);
  // Rendering moves a copy, so the buffer's own position stays where the sound was stopped.
  Playback copy = b.play;
  render(b, copy, pending.data(), frames, device, true);
}

// Tells whether playing passed a position in the half-open range from start over `advanced`
// frames. A position exactly at the end is left for the next period, so it is not signalled twice.
bool reached(std::uint32_t offset_frame, std::uint32_t start, std::uint64_t advanced,
             std::uint32_t total, bool looping) {
  if (advanced == 0) return false;
  if (!looping) return offset_frame >= start && offset_frame - start < advanced;
  if (advanced >= total) return true;
  // Distance ahead of start, counted across the wrap: with 100 frames, start 90 and 20 advanced,
  // offset 5 lies 15 ahead and is reached, while offset 15 lies 25 ahead and is not.
  const std::uint32_t distance = (offset_frame + total - start) % total;
  return distance < advanced;
}

}  // namespace

bool format_is_possible(const PcmFormat& f) {
  return (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) && f.rate >= MIN_RATE &&
         f.rate <= MAX_RATE;
}

void open_mixer() {
  const std::lock_guard lock(mixer_mutex);
  buffers.clear();
  pending.clear();
  open = true;
}

void close_mixer() {
  const std::lock_guard lock(mixer_mutex);
  buffers.clear();
  pending.clear();
  open = false;
}

bool tails_pending() {
  const std::lock_guard lock(mixer_mutex);
  return !pending.empty();
}

bool mixer_is_open() {
  const std::lock_guard lock(mixer_mutex);
  return open;
}

std::uint32_t create_sound_buffer(std::uint32_t flags, std::uint32_t bytes, const PcmFormat& format,
                                  SoundBuffer* handle) {
  *handle = 0;
  const std::lock_guard lock(mixer_mutex);
  if (!open) return DSERR_UNINITIALIZED;
  auto b = std::make_unique<Buffer>();
  b->flags = flags;
  // The primary buffer holds no samples; the size and format passed in are ignored and it takes
  // the device's format.
  if (flags & BUFFER_PRIMARY) {
    b->format = device;
  } else {
    if (!format_is_possible(format)) return DSERR_BADFORMAT;
    if (bytes < MIN_BUFFER_BYTES || bytes > MAX_BUFFER_BYTES) return DSERR_INVALIDPARAM;
    b->format = format;
    try {
      b->data.assign(bytes, format.bits == 8 ? 0x80 : 0);  // silence in either format
    } catch (const std::bad_alloc&) {
      return DSERR_OUTOFMEMORY;
    }
  }
  *handle = next_handle++;
  buffers.emplace(*handle, std::move(b));
  return DS_OK;
}

std::uint32_t release_sound_buffer(SoundBuffer handle) {
  const std::lock_guard lock(mixer_mutex);
  const auto it = buffers.find(handle);
  if (it == buffers.end()) return 0;
  // Must come before the erase, as the tail is rendered from the buffer's own samples.
  start_tail(*it->second);
  buffers.erase(it);
  return 0;
}

std::uint32_t set_buffer_format(SoundBuffer primary, const PcmFormat& format) {
  {
    const std::lock_guard lock(mixer_mutex);
    Buffer* b = find(primary);
    if (b == nullptr || !(b->flags & BUFFER_PRIMARY)) return DSERR_INVALIDCALL;
    if (!format_is_possible(format)) return DSERR_BADFORMAT;
  }
  // The device thread takes the mixer's mutex: the device is reopened without holding it.
  const std::uint32_t result = audio.set_format(format);
  if (result == DS_OK) {
    const std::lock_guard lock(mixer_mutex);
    // Looked up again because the buffer may have been released while the mutex was free.
    if (Buffer* b = find(primary)) b->format = format;
  }
  return result;
}

std::uint32_t lock_sound_buffer(SoundBuffer handle, std::uint32_t offset, std::uint32_t bytes,
                                bool entire, std::uint8_t** data, std::uint32_t* locked) {
  *data = nullptr;
  *locked = 0;
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  if (b == nullptr || (b->flags & BUFFER_PRIMARY)) return DSERR_INVALIDCALL;
  if (b->locked) return DSERR_INVALIDCALL;
  const auto size = static_cast<std::uint32_t>(b->data.size());
  if (entire) {
    offset = 0;
    bytes = size;
  }
  // Comparing with size - offset instead of adding offset and bytes avoids a 32-bit overflow; the
  // first test ensures the subtraction cannot go below zero.
  if (offset >= size || bytes == 0 || bytes > size - offset) return DSERR_INVALIDPARAM;
  // The copy starts with the current contents, so bytes the caller leaves alone are written back
  // unchanged.
  b->staging.assign(b->data.begin() + offset, b->data.begin() + offset + bytes);
  b->locked = true;
  b->lock_offset = offset;
  *data = b->staging.data();
  *locked = bytes;
  return DS_OK;
}

std::uint32_t unlock_sound_buffer(SoundBuffer handle, std::uint8_t* data, std::uint32_t bytes) {
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  // Fewer bytes than were locked may be given; then only that many from the start are written
  // back. A rejected unlock leaves the buffer locked.
  if (b == nullptr || !b->locked || data != b->staging.data() || bytes > b->staging.size())
    return DSERR_INVALIDPARAM;
  std::memcpy(b->data.data() + b->lock_offset, b->staging.data(), bytes);
  b->locked = false;
  return DS_OK;
}

std::uint32_t play_sound_buffer(SoundBuffer handle, bool looping) {
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  if (b == nullptr) return DSERR_INVALIDCALL;
  if (b->flags & BUFFER_PRIMARY) return looping ? DS_OK : DSERR_INVALIDPARAM;
  // The position is left alone: a stopped buffer resumes where it stood, and one already playing
  // merely takes the new looping flag. Restarting from the top needs set_current_position.
  b->play.playing = true;
  b->play.looping = looping;
  return DS_OK;
}

std::uint32_t stop_sound_buffer(SoundBuffer handle) {
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  if (b == nullptr) return DSERR_INVALIDCALL;
  // Has to run while the buffer still counts as playing, since start_tail does nothing for a
  // silent one.
  start_tail(*b);
  b->play.playing = false;
  return DS_OK;
}

std::uint32_t set_current_position(SoundBuffer handle, std::uint32_t offset) {
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  if (b == nullptr || (b->flags & BUFFER_PRIMARY)) return DSERR_INVALIDCALL;
  if (offset >= b->data.size()) return DSERR_INVALIDPARAM;
  start_tail(*b);
  // Rounds down to a whole frame: offset 5 in 16-bit stereo selects frame 1. A playing buffer goes
  // on from there while its old sound fades.
  b->play.position = offset / b->format.block_align();
  b->play.fraction = 0;
  return DS_OK;
}

std::uint32_t get_current_position(SoundBuffer handle, std::uint32_t* offset) {
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  if (b == nullptr) return DSERR_INVALIDCALL;
  *offset = b->play.position * b->format.block_align();
  return DS_OK;
}

std::uint32_t get_buffer_status(SoundBuffer handle, bool* playing) {
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  if (b == nullptr) return DSERR_INVALIDCALL;
  *playing = b->play.playing;
  return DS_OK;
}

std::uint32_t set_sound_volume(SoundBuffer handle, std::int32_t volume) {
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  if (b == nullptr) return DSERR_INVALIDCALL;
  if (!(b->flags & BUFFER_CTRL_VOLUME)) return DSERR_INVALIDCALL;
  if (volume < VOLUME_MIN || volume > VOLUME_MAX) return DSERR_INVALIDPARAM;
  b->volume = volume;
  b->play.target = static_cast<std::int32_t>(volume_gain(volume));
  if (b->play.playing) {
    b->play.ramp = fade_frames(device);  // a sounding buffer glides to its new level
  } else {
    // A silent buffer takes the gain at once, so its next start does not begin with an audible
    // glide.
    b->play.gain = b->play.target;
    b->play.ramp = 0;
  }
  return DS_OK;
}

std::uint32_t get_sound_volume(SoundBuffer handle, std::int32_t* volume) {
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  if (b == nullptr) return DSERR_INVALIDCALL;
  if (!(b->flags & BUFFER_CTRL_VOLUME)) return DSERR_INVALIDCALL;
  *volume = b->volume;
  return DS_OK;
}

std::uint32_t set_notification_positions(SoundBuffer handle, const NotifyPosition* positions,
                                         std::uint32_t count) {
  const std::lock_guard lock(mixer_mutex);
  Buffer* b = find(handle);
  if (b == nullptr || !(b->flags & BUFFER_CTRL_POSITION_NOTIFY)) return DSERR_INVALIDCALL;
  if (b->play.playing) return DSERR_INVALIDCALL;
  // Every entry is checked before the list is replaced, so a rejected call keeps the old
  // positions. A count of 0 clears them.
  for (std::uint32_t i = 0; i < count; ++i)
    if (positions[i].offset >= b->data.size() || positions[i].event == nullptr)
      return DSERR_INVALIDPARAM;
  b->notify.assign(positions, positions + count);
  return DS_OK;
}

std::uint32_t volume_gain(std::int32_t volume) {
  if (volume <= VOLUME_MIN) return 0;
  if (volume >= VOLUME_MAX) return UNITY_GAIN;
  // 10^(-1/2000) in Q62, raised to the attenuation in hundredths of a decibel by squaring.
  constexpr std::uint64_t STEP_Q62 = 4606379673851186484ull;
  constexpr std::uint64_t ONE_Q62 = std::uint64_t{1} << 62;
  std::uint64_t result = ONE_Q62;
  std::uint64_t base = STEP_Q62;
  // Each set bit of e multiplies in the matching power of the step. For -600 these are bits 512,
  // 64, 16 and 8, giving about 0.50119, which is returned as 32846.
  for (std::uint32_t e = static_cast<std::uint32_t>(-volume); e != 0; e >>= 1) {
    if (e & 1) result = static_cast<std::uint64_t>((static_cast<unsigned __int128>(result) * base) >> 62);
    base = static_cast<std::uint64_t>((static_cast<unsigned __int128>(base) * base) >> 62);
  }
  // From 62 fraction bits to 16 is a shift by 46; adding half of the last kept unit first rounds
  // to nearest.
  return static_cast<std::uint32_t>((result + (std::uint64_t{1} << 45)) >> 46);
}

int mix_device(std::int16_t* out, std::uint32_t frames, const PcmFormat& dev) {
  const std::lock_guard lock(mixer_mutex);
  if (!(dev == device)) {
    // A tail still fading keeps fading at the new format (a few milliseconds longer or shorter).
    if (dev.channels != device.channels) {
      std::vector<std::int32_t> converted;
      const std::size_t frames_left = pending.size() / device.channels;
      for (std::size_t f = 0; f < frames_left; ++f) {
        // Stereo tails are averaged to mono and mono tails doubled to stereo; without this the
        // interleaved values would be read as the wrong channels.
        const std::int32_t v = device.channels == 2 ? (pending[2 * f] + pending[2 * f + 1]) >> 1
                                                    : pending[f];
        for (std::uint32_t c = 0; c < dev.channels; ++c) converted.push_back(v);
      }
      pending = std::move(converted);
    }
    device = dev;
  }
  const std::size_t values = std::size_t{frames} * dev.channels;
  scratch.assign(values, 0);
  // A tail longer than the period is split: of 110 frames, a 64-frame period takes 64 and leaves
  // 46 for the next call.
  const std::size_t from_pending = std::min(values, pending.size());
  for (std::size_t i = 0; i < from_pending; ++i) scratch[i] = pending[i];
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(from_pending));
  int signalled = 0;
  for (auto& [handle, b] : buffers) {
    if ((b->flags & BUFFER_PRIMARY) || !b->play.playing) continue;
    // Taken before render, which moves the position that the notification test measures from.
    const std::uint32_t start = b->play.position;
    const bool looping = b->play.looping;
    const std::uint64_t advanced = render(*b, b->play, scratch.data(), frames, dev, false);
    for (const NotifyPosition& n : b->notify) {
      if (reached(n.offset / b->format.block_align(), start, advanced, b->frames(), looping)) {
        // Signalled with mixer_mutex held, so a woken thread that calls a buffer function waits
        // until this period is fully mixed.
        set_event(n.event);
        ++signalled;
      }
    }
  }
  // Clipping waits until everything is summed, so opposite signs can still cancel: 30000 + 10000 -
  // 8000 gives 32000, where clipping after each buffer would give 24767.
  for (std::size_t i = 0; i < values; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(scratch[i], -32768, 32767));
  return signalled;
}

}  // namespace dxsystem::host
