// Our software DirectSound: the sound buffers the sound layer creates (the primary buffer, whose
// format is the device's, the looping stream buffer with its position notifications, the static
// effect buffers), and the mixer that plays them into the audio device. Every buffer plays at its
// own rate and format, converted to the device's (8-bit to 16-bit, stereo to mono or back, the
// rate by exact integer stepping with linear interpolation, so a buffer at the device's own rate
// arrives sample for sample). Volumes are attenuations in hundredths of a decibel applied as
// fixed-point gains; a stop or restart of a sounding buffer fades the old sound out over a few
// milliseconds instead of cutting it, so restarts never click.
//
// Buffer calls come from the game thread and the stream thread, the mixing from the device's
// thread (the SDL callback) or the test driving the headless device; one mutex guards the buffers.
// A lock hands out a private copy of the locked bytes that the unlock writes back, so the device
// never reads bytes while they are being written.
#pragma once

#include <cstdint>

#include "platform/host/audio_events.h"

namespace dxsystem::host {

// DirectSound's result codes, as the boot log shows them.
inline constexpr std::uint32_t DS_OK = 0;
inline constexpr std::uint32_t DSERR_ALLOCATED = 0x8878000A;
inline constexpr std::uint32_t DSERR_INVALIDCALL = 0x88780032;
inline constexpr std::uint32_t DSERR_BADFORMAT = 0x88780064;
inline constexpr std::uint32_t DSERR_NODRIVER = 0x88780078;
inline constexpr std::uint32_t DSERR_UNINITIALIZED = 0x887800AA;
inline constexpr std::uint32_t DSERR_INVALIDPARAM = 0x80070057;
inline constexpr std::uint32_t DSERR_OUTOFMEMORY = 0x8007000E;
inline constexpr std::uint32_t DSERR_GENERIC = 0x80004005;

// Buffer description flags, with DirectSound's values.
inline constexpr std::uint32_t BUFFER_PRIMARY = 0x1;
inline constexpr std::uint32_t BUFFER_STATIC = 0x2;
inline constexpr std::uint32_t BUFFER_SOFTWARE = 0x8;
inline constexpr std::uint32_t BUFFER_CTRL_VOLUME = 0x80;
inline constexpr std::uint32_t BUFFER_CTRL_POSITION_NOTIFY = 0x100;

inline constexpr std::int32_t VOLUME_MIN = -10000;  // hundredths of a decibel: silence
inline constexpr std::int32_t VOLUME_MAX = 0;
inline constexpr std::uint32_t MIN_RATE = 100;
inline constexpr std::uint32_t MAX_RATE = 200000;
inline constexpr std::uint32_t MIN_BUFFER_BYTES = 4;
inline constexpr std::uint32_t MAX_BUFFER_BYTES = 0x0FFFFFFF;

struct PcmFormat {
  std::uint16_t channels = 1;
  std::uint32_t rate = 11025;
  std::uint16_t bits = 16;
  std::uint32_t block_align() const { return std::uint32_t{channels} * bits / 8; }
  std::uint32_t bytes_per_second() const { return rate * block_align(); }
  bool operator==(const PcmFormat&) const = default;
};
// A format a buffer can have: PCM, 1 or 2 channels, 8 or 16 bits, 100 .. 200000 Hz.
bool format_is_possible(const PcmFormat& format);

using SoundBuffer = std::uint32_t;  // 0: none

struct NotifyPosition {
  std::uint32_t offset;  // bytes
  AudioEvent* event;
};

// The DirectSound object: made by the device's open, dropped by its close.
void open_mixer();
void close_mixer();
bool mixer_is_open();
// Whether a stopped sound is still fading out (the device waits for it before it closes).
bool tails_pending();

std::uint32_t create_sound_buffer(std::uint32_t flags, std::uint32_t bytes, const PcmFormat& format,
                                  SoundBuffer* buffer);
// Returns the references left, 0 when released (DirectSound's Release).
std::uint32_t release_sound_buffer(SoundBuffer buffer);
// The primary buffer's format is the device's: the device is reopened at it.
std::uint32_t set_buffer_format(SoundBuffer primary, const PcmFormat& format);
// Locks `bytes` from `offset`, or the whole buffer when `entire`; the bytes must not wrap.
std::uint32_t lock_sound_buffer(SoundBuffer buffer, std::uint32_t offset, std::uint32_t bytes,
                                bool entire, std::uint8_t** data, std::uint32_t* locked);
std::uint32_t unlock_sound_buffer(SoundBuffer buffer, std::uint8_t* data, std::uint32_t bytes);
std::uint32_t play_sound_buffer(SoundBuffer buffer, bool looping);
std::uint32_t stop_sound_buffer(SoundBuffer buffer);
std::uint32_t set_current_position(SoundBuffer buffer, std::uint32_t offset);
std::uint32_t get_current_position(SoundBuffer buffer, std::uint32_t* offset);
std::uint32_t get_buffer_status(SoundBuffer buffer, bool* playing);
std::uint32_t set_sound_volume(SoundBuffer buffer, std::int32_t volume);
std::uint32_t get_sound_volume(SoundBuffer buffer, std::int32_t* volume);
std::uint32_t set_notification_positions(SoundBuffer buffer, const NotifyPosition* positions,
                                         std::uint32_t count);

// The fixed-point gain (1.0 = 65536) of a volume: 10^(volume / 2000); VOLUME_MIN is silence.
std::uint32_t volume_gain(std::int32_t volume);

// The device side: mixes `frames` frames of interleaved 16-bit samples in the device's format
// into `out` and signals the notifications that playing reached. Returns how many it signalled.
int mix_device(std::int16_t* out, std::uint32_t frames, const PcmFormat& device);

}  // namespace dxsystem::host
