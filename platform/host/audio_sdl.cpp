// The SDL host's sound device. It is opened at 16-bit samples of the stream's rate and channels
// (SDL converts to whatever the hardware takes) with a period of about 23 ms, short enough for
// effects to start on time. Before it closes (to reopen at a piece's rate, or at the end) it lets
// the fading tails of stopped sounds play out, so the last thing the hardware plays is silence.
#include "platform/host/audio_sdl.h"

#include <SDL.h>

namespace dxsystem::host {
namespace {

SDL_AudioDeviceID device_id = 0;
PcmFormat device_format{1, 22050, 16};  // read by the callback; changed only while closed

void callback(void*, Uint8* stream, int length) {
  const auto frames = static_cast<std::uint32_t>(length) / (2u * device_format.channels);
  mix_device(reinterpret_cast<std::int16_t*>(stream), frames, device_format);
}

Uint16 period_for(std::uint32_t rate) {
  Uint16 samples = 64;
  while (samples < rate / 64 && samples < 8192) samples = static_cast<Uint16>(samples * 2);
  return samples;
}

bool open_device(const PcmFormat& format) {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(format.rate);
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = period_for(format.rate);
  want.callback = callback;
  device_format = format;
  device_id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_id == 0) return false;
  SDL_PauseAudioDevice(device_id, 0);
  return true;
}

void close_device() {
  if (device_id == 0) return;
  // At most 100 ms: a tail is 5 ms; a device that stopped calling back must not hang the game.
  for (int i = 0; i < 50 && tails_pending(); ++i) SDL_Delay(2);
  SDL_CloseAudioDevice(device_id);
  device_id = 0;
}

std::uint32_t sdl_open() {
  if (device_id != 0) return DSERR_ALLOCATED;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return DSERR_NODRIVER;
  open_mixer();
  if (!open_device(PcmFormat{1, 22050, 16})) {
    close_mixer();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return DSERR_NODRIVER;
  }
  return DS_OK;
}

std::uint32_t sdl_cooperative_level(std::uint32_t) {
  return device_id != 0 ? DS_OK : DSERR_UNINITIALIZED;
}

std::uint32_t sdl_set_format(const PcmFormat& format) {
  if (device_id == 0) return DSERR_UNINITIALIZED;
  if (format == device_format) return DS_OK;
  const PcmFormat previous = device_format;
  close_device();
  if (open_device(format)) return DS_OK;
  open_device(previous);  // keep playing at the old rate; the mixer converts
  return DSERR_BADFORMAT;
}

void sdl_close() {
  if (device_id == 0) return;
  close_device();
  close_mixer();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

AudioTable sdl_audio_table() {
  return AudioTable{sdl_open, sdl_cooperative_level, sdl_set_format, sdl_close};
}

namespace sdl_host {
PcmFormat audio_format() { return device_format; }
bool audio_is_open() { return device_id != 0; }
}  // namespace sdl_host

}  // namespace dxsystem::host
