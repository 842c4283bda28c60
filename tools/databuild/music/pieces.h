// The three pieces of each skin: 0 the menus, 1 a board completed, 2 in the game.
#pragma once

#include <filesystem>

#include "tools/databuild/music/piece.h"
#include "tools/databuild/skins.h"

namespace databuild {

Piece make_piece(Theme theme, int index);
// Writes piece `index` of a skin and its samples; with `review`, also the piece mixed twice round
// its loop as a WAV file to listen to.
void build_music(const SkinPlan& skin, int index, const std::filesystem::path& review = {});

}  // namespace databuild
