// The effect sounds' WAV files as the game reads them: the canonical 44-byte header only (channel
// count at byte 22, sample rate at 24, bits per sample at 34, data length at 40) with the samples
// directly after it. Nothing else of the file is looked at, so any PCM WAV written the canonical
// way plays; a file shorter than its header says is refused and never read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/host/audio_mixer.h"

namespace dxsystem {

inline constexpr std::size_t WAV_HEADER_SIZE = 44;

struct WavHeader {
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
  std::uint32_t data_length = 0;  // bytes of samples from byte 44

  host::PcmFormat format() const { return host::PcmFormat{channels, rate, bits}; }
  std::uint32_t block_align() const { return std::uint32_t{channels} * bits / 8; }
  std::uint32_t bytes_per_second() const { return rate * block_align(); }
};

// The header of a WAV file, or nullopt when the file is shorter than the header or than the header
// and the data length it declares. Whether the format can be played is the buffer's decision.
std::optional<WavHeader> read_wav_header(std::span<const std::uint8_t> file);

// The samples of a file whose header was read.
inline std::span<const std::uint8_t> wav_data(std::span<const std::uint8_t> file, const WavHeader& h) {
  return file.subspan(WAV_HEADER_SIZE, h.data_length);
}

}  // namespace dxsystem
