// The host table's audio half: the output device our mixer plays into. The SDL host opens an SDL
// audio device at the stream's format whose callback runs the mixer (audio_sdl.h); the headless
// host has a virtual device whose consumption the caller drives (audio_headless.h).
#pragma once

#include <cstdint>

#include "platform/host/audio_mixer.h"

namespace dxsystem::host {

struct AudioTable {
  // Opens the default output device (what DirectSoundCreate does) and our mixer with it;
  // DSERR_NODRIVER when there is none.
  std::uint32_t (*open)();
  // The sound's cooperative level with the game window; the device must be open.
  std::uint32_t (*set_cooperative_level)(std::uint32_t level);
  // Reopens the device at a new format (the primary buffer's format, a piece's rate). On failure
  // the device keeps its old format and the mixer converts to it.
  std::uint32_t (*set_format)(const PcmFormat& format);
  // Closes the device and the mixer.
  void (*close)();
};

inline constexpr std::uint32_t DSSCL_PRIORITY = 2;

extern AudioTable audio;  // filled by select_host (host.h)

}  // namespace dxsystem::host
