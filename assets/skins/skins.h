// The skin table of the running game: the built-in skin "Classic" at index 0, then the skins found
// in "Skins\" at start-up, and the current skin, the index every skin-dependent file name is built
// from (images, effect sounds, music) and that the configuration stores.
#pragma once

#include <array>
#include <cstdint>

#include "assets/skins/skin_record.h"

namespace assets {

inline constexpr int MAX_SKINS = 101;  // the built-in skin and up to 100 skin files
inline constexpr std::string_view SKIN_SEARCH = "Skins\\*.skn";

extern std::array<SkinRecord, MAX_SKINS> skins;
extern std::uint16_t skin_count;    // valid records of `skins`, at least 1 after LoadSkins
extern std::uint16_t current_skin;  // index into `skins`; set from the configuration

// Builds the table: "Classic", then every "Skins\*.skn" in name order (case-insensitive, so every
// machine lists the same skins under the same indices), at most 100 of them. A file that cannot
// be read or is not a skin ends the program with the run-time input/output error (IoError). A
// current skin beyond the skins found (a skin file removed since it was chosen) falls back to the
// built-in skin, with a line in the boot log.
void LoadSkins();

// The record of the current skin. Before LoadSkins, or with an index beyond the table, the
// built-in skin: no caller can read a record that was never filled.
const SkinRecord& CurrentSkin();

}  // namespace assets
