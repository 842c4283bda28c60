#include "platform/sound/wav.h"

#include "platform/sound/little_endian.h"

namespace dxsystem {

std::optional<WavHeader> read_wav_header(std::span<const std::uint8_t> file) {
  if (file.size() < WAV_HEADER_SIZE) return std::nullopt;
  WavHeader h;
  h.channels = le_u16(file, 22);
  h.rate = le_u32(file, 24);
  h.bits = le_u16(file, 34);
  h.data_length = le_u32(file, 40);
  if (file.size() - WAV_HEADER_SIZE < h.data_length) return std::nullopt;
  return h;
}

}  // namespace dxsystem
