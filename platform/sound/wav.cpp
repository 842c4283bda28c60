// Reading the canonical 44-byte WAV header; the declared data length is checked against the file
// so that no sample is read past its end.
#include "platform/sound/wav.h"

#include "assets/files/byte_order.h"

namespace dxsystem {

std::optional<WavHeader> read_wav_header(std::span<const std::uint8_t> file) {
  if (file.size() < WAV_HEADER_SIZE) return std::nullopt;
  WavHeader h;
  h.channels = assets::get_u16(file, 22);
  h.rate = assets::get_u32(file, 24);
  h.bits = assets::get_u16(file, 34);
  h.data_length = assets::get_u32(file, 40);
  if (file.size() - WAV_HEADER_SIZE < h.data_length) return std::nullopt;
  return h;
}

}  // namespace dxsystem
