// The SDL host's sound device: an SDL audio device at the stream's format whose callback runs
// our mixer.
#pragma once

#include "platform/host/audio_device.h"

namespace dxsystem::host {

AudioTable sdl_audio_table();

namespace sdl_host {
// The format the device was opened at (16-bit samples of the stream's rate and channels).
PcmFormat audio_format();
bool audio_is_open();
}  // namespace sdl_host

}  // namespace dxsystem::host
