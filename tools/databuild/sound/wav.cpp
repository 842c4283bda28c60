// The canonical header: RIFF, a 16-byte fmt chunk of PCM, then the data chunk at byte 36.
#include "tools/databuild/sound/wav.h"

#include "tools/databuild/bytes.h"

namespace databuild {

std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int rate) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  Bytes b;
  b.reserve(44 + data_bytes);
  b.text("RIFF");
  b.u32(36 + data_bytes);
  b.text("WAVE");
  b.text("fmt ");
  b.u32(16);
  b.u16(1);                                    // PCM
  b.u16(1);                                    // channels
  b.u32(static_cast<std::uint32_t>(rate));
  b.u32(static_cast<std::uint32_t>(rate) * 2); // bytes per second
  b.u16(2);                                    // block alignment
  b.u16(16);                                   // bits per sample
  b.text("data");
  b.u32(data_bytes);
  for (std::int16_t s : samples) b.u16(static_cast<std::uint16_t>(s));
  return std::move(b.data);
}

}  // namespace databuild
