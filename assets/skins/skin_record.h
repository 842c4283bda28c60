// The skin record: what a skin is made of (its name, the folders its pictures, sounds and music
// come from, the colours of the six game fonts and the celebration delay), the 242-byte layout of
// a ".skn" file's unpacked content, its checked reader and the writer skin authors' tools (and
// the data builder) make the files with. Also the built-in skin "Classic".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/codec/codec.h"

namespace assets {

inline constexpr std::size_t SKIN_RECORD_SIZE = 242;
inline constexpr std::size_t SKIN_NAME_MAX = 10;
inline constexpr std::size_t SKIN_FOLDER_MAX = 100;
inline constexpr int FONT_COLOUR_COUNT = 12;  // six pairs: bright 1..6, dark 7..12

struct SkinRecord {
  std::string name;          // shown on the options screen
  std::string image_folder;  // prefix of the skin's containers and of "SFX\" (e.g. "main\")
  std::array<std::uint16_t, FONT_COLOUR_COUNT> font_colours{};  // RGB565, colours 1..12
  std::uint16_t celebration_delay = 0;  // frames before the board-complete effects start
  std::string music_folder;  // prefix of "Muzzon\" (e.g. "Main\")

  // The (bright, dark) pair of font image `pair` 1..6: colours pair and pair + 6.
  std::uint16_t bright_colour(int pair) const { return font_colours[static_cast<std::size_t>(pair - 1)]; }
  std::uint16_t dark_colour(int pair) const { return font_colours[static_cast<std::size_t>(pair + 5)]; }

  bool operator==(const SkinRecord&) const = default;
};

// RGB565 from percentages 0..100 of each channel, each division truncating.
constexpr std::uint16_t PercentColour(unsigned r, unsigned g, unsigned b) {
  return static_cast<std::uint16_t>(((r * 31) / 100) << 11 | ((g * 63) / 100) << 5 | (b * 31) / 100);
}

// The built-in skin, index 0 of the skin table.
SkinRecord ClassicSkin();

// Reads the unpacked content of a ".skn" file. At most the record's 242 bytes are used; a shorter
// content fills only the first part of the record and the rest reads as zero, as the game has
// always done. Refused with CorruptDataError naming `file`: a string whose length byte exceeds
// its field, or a folder that would lead out of the game folder.
SkinRecord ReadSkinRecord(std::span<const std::uint8_t> bytes, std::string_view file);

// The 242 bytes of a record, fillers and string padding 0. Throws std::invalid_argument for a
// string longer than its field.
std::vector<std::uint8_t> WriteSkinRecord(const SkinRecord& skin);

// A ".skn" file of the game folder: read, unpacked, checked (IoError, CorruptDataError).
SkinRecord LoadSkinFile(std::string_view name);
// Packs a record and replaces the game-folder file atomically.
void SaveSkinFile(std::string_view name, const SkinRecord& skin,
                  const PackLimits& limits = TOOL_PACK_LIMITS);

}  // namespace assets
