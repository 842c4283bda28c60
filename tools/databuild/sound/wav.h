// PCM WAV files with the canonical 44-byte header, the only layout the game's effect reader takes.
#pragma once

#include <cstdint>
#include <vector>

namespace databuild {

std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int rate);

}  // namespace databuild
