// The headless host's virtual sound device: no real time passes. The caller decides how much is
// played, one device period at a time; after each period that signalled a notification the
// device waits until the stream thread has done its work, as on a fast machine, and everything
// played is kept for inspection.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/audio_device.h"

namespace dxsystem::host {

AudioTable headless_audio_table();

namespace headless {
// Whether the virtual machine has a sound device at all (it has, until told otherwise).
void set_audio_present(bool present);
// Plays `frames` frames of the device's format.
void play_audio(std::uint32_t frames);
// Everything the device played since the last clear, interleaved 16-bit samples.
const std::vector<std::int16_t>& audio_output();
void clear_audio_output();
PcmFormat audio_format();
bool audio_is_open();
}  // namespace headless

}  // namespace dxsystem::host
