// The shipped level packs ("data\lev.dat" and the bonus boards "data\board1.dat") made from the
// level files, and the reference demo of every level: its solution played through the rules, as
// "demo/d<pack>_<level>.log" by the player "TUMBLIX", so that "View demo" and the attract mode have
// something to show on the first start. A solution that does not finish its level stops the build.
#pragma once

#include <filesystem>
#include <vector>

#include "game/puzzle/demo.h"
#include "game/puzzle/pack_record.h"
#include "tools/databuild/levels/level_file.h"

namespace databuild {

inline constexpr const char* REFERENCE_PLAYER = "TUMBLIX";

puzzle::PackRecord level_pack(const LevelPack& pack, const std::vector<LevelSource>& levels);

// The reference demo of level `level` of `record`, from its solution: the record filled (player,
// score with the time bonus, level, pack id, events). Throws std::runtime_error when the solution
// does not read or does not finish the level.
void reference_demo(const puzzle::PackRecord& record, int level, const LevelSource& source, puzzle::DemoRecord& demo);

void build_level_packs(const std::filesystem::path& source_dir);

// For the designer's eye: every level of both packs drawn as the game screen draws its board, in
// one sheet per pack ("levels_<pack id>.png", eight boards a row at half size), in a skin's
// pictures.
struct SkinPictures;
void review_levels(const SkinPictures& pictures, const std::filesystem::path& source_dir,
                   const std::filesystem::path& review_dir);

}  // namespace databuild
