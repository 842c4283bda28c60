// The user pack: the user's levels, held in one pack record for the whole editor run, and its
// file "data\userpack.dat", which the game lists as "User boards". Loaded once at start-up,
// saved on "S" and at the end of every run; saving replaces the file atomically, so an
// interrupted save never loses the levels that were there.
#pragma once

#include <string_view>

#include "editor/user_pack_record.h"
#include "game/puzzle/pack_record.h"

namespace editor {

// The editor reads the file by this name and writes it by the other; both name the same file.
inline constexpr std::string_view USER_PACK_READ_NAME = "data/userpack.dat";
inline constexpr std::string_view USER_PACK_FILE = "data\\userpack.dat";
inline constexpr std::string_view USER_PACK_BAD_FILE = "data\\userpack.dat.bad";

extern puzzle::PackRecord user_pack;

// Reads the file into user_pack. A missing file is created as a new pack first. A file that does
// not unpack is kept as "data\userpack.dat.bad" (the user is told) and a new pack is created in
// its place. Only the record's bytes are read; a short file fills only its part of a new pack.
void LoadUserPack();

// Pack id 2, then the record packed into "data\userpack.dat".
void SaveUserPack();

}  // namespace editor
