// The sound layer: effects and the sound stream, on our software DirectSound (host/audio_*).
// Effects are static buffers restarted from their beginning each time they play. The stream is
// one buffer played in a loop and split into halves; the stream thread refills the half that has
// just played whenever playing crosses into the other one, calling `stream_fill_handler` (the
// music mixer in the game; silence before a piece and in the editor).
//
// Threads: set-up, effects, volumes, `init_sound`, `stop_stream`, `reformat` and shutdown run on
// the game thread; the stream thread only refills. The stream lock keeps them apart: a refill
// (lock a half, fill it, unlock) holds it, and so does every game-thread step that replaces,
// stops or starts the stream buffer or changes S, so a refill never meets a buffer being released.
// Every boot-log line is written on the game thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "platform/host/audio_mixer.h"

namespace dxsystem {

inline constexpr int MAX_EFFECTS = 50;
inline constexpr int SILENT_VOLUME = 99;

// Writes exactly S div 2 bytes (S div 4 samples) of 16-bit samples at the address.
using StreamFillProc = void (*)(std::int16_t* destination);
extern StreamFillProc stream_fill_handler;

// Set-up succeeded; every operation does nothing while it is false.
extern std::atomic<bool> sound_ok;
// The stream buffer is playing and the thread must refill it.
extern std::atomic<bool> streaming;

struct StreamFormat {
  std::uint32_t channels = 1;
  std::uint32_t rate = 11025;
  std::uint32_t bits = 16;
  std::uint32_t size = 10000;  // S, bytes of the stream buffer
};
StreamFormat stream_format();
// S: the stream buffer's size in bytes (the fill procedure writes half of it).
std::uint32_t stream_size();

bool init_directsound(StreamFillProc fill);
void init_sound();
void stop_stream();
void reformat(std::uint32_t n, std::uint32_t rate, std::uint32_t channels, std::uint32_t bits);
void done_sound();

int load_sfx(std::string_view path);  // effect place 1 .. 50, or 0
void play_sfx(int place);
void set_sfx_volume(int v);
void set_music_volume(int v);
void reload_sfx();

// The attenuation of a volume setting 0 .. 99 in hundredths of a decibel: 0.3 dB a step, 99
// silent (-100 dB).
std::int32_t attenuation(int v);

// The fill procedure of a stream without music: S div 4 zero samples.
void silent_fill(std::int16_t* destination);

// State, for reading on the game thread (tests, diagnostics).
int loaded_effects();
host::SoundBuffer effect_buffer(int place);  // 0 for an empty place
host::SoundBuffer stream_buffer();
bool stream_thread_running();

}  // namespace dxsystem
