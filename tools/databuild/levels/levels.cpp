// The level packs and their reference demos.
#include "tools/databuild/levels/levels.h"

#include <memory>
#include <stdexcept>

#include "game/puzzle/board_text.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"
#include "tools/databuild/output.h"
#include "tools/databuild/pictures/mock.h"
#include "tools/databuild/raster/png.h"
#include "tools/solve/search.h"

namespace databuild {

// Builds the shipped pack files, a reference demo for each of their levels, and contact sheets of
// the boards. build_level_packs reads a level file, turns it into a pack record, writes that, and
// then plays each solution against the same record, so the demos match the boards that ship.
// Playing goes through the game's shared rules state, so levels are handled one after another,
// each starting its own replay. Array indexes count from 0 here, while level numbers count from 1.
puzzle::PackRecord level_pack(const LevelPack& pack, const std::vector<LevelSource>& levels) {
  puzzle::PackRecord record;
  record.pack_id = pack.pack_id;
  record.name.assign(pack.name, '\0');
  record.level_count = static_cast<std::uint16_t>(levels.size());
  // Slots beyond the level count hold empty levels, as the editor's packs do.
  record.cells.fill(puzzle::CODE_EMPTY);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::string error;
    if (!puzzle::StoreLevelText(levels[i].board, record, static_cast<int>(i) + 1, &error))
      throw std::runtime_error("level \"" + levels[i].name + "\": " + error);
    record.authors[i].assign(levels[i].author, '\0');
  }
  return record;
}

// Parses the solution, replays it on the packed level and copies the resulting events and score
// into the demo. Failures are thrown before the demo is touched.
void reference_demo(const puzzle::PackRecord& record, int level, const LevelSource& source, puzzle::DemoRecord& demo) {
  const std::string what = std::string("pack ") + std::to_string(record.pack_id) + " level " + std::to_string(level) +
                           " \"" + source.name + "\": ";
  std::string error;
  const auto steps = solve::ParseSteps(source.solution, &error);
  if (!steps) throw std::runtime_error(what + error);
  // PlaySolution is given no board: it works on the game that StartReplay has just set up, so
  // these calls must keep their order.
  puzzle::ClearHooks();
  puzzle::StartReplay(record, level);
  const solve::SearchResult r = solve::PlaySolution(*steps);
  if (!r.solved) throw std::runtime_error(what + "its solution does not finish it: " + r.stopped);
  // Checked ahead of the copy below, so that no more than DEMO_EVENTS entries are written.
  if (r.events.size() > puzzle::DEMO_EVENTS) throw std::runtime_error(what + "its solution needs more events than a demo holds");
  demo.player_name.assign(REFERENCE_PLAYER, ' ');
  demo.score = r.score;
  demo.level = static_cast<std::uint32_t>(level);
  demo.pack_id = record.pack_id;
  demo.event_count = static_cast<std::uint32_t>(r.events.size());
  // Entries after the last event keep what the caller had there, which is why build_level_packs
  // resets the demo for each level.
  std::copy(r.events.begin(), r.events.end(), demo.events.begin());
}

void build_level_packs(const std::filesystem::path& source_dir) {
  auto demo = std::make_unique<puzzle::DemoRecord>();
  for (const LevelPack& pack : LEVEL_PACKS) {
    const auto levels = read_level_file(source_dir / pack.source);
    const puzzle::PackRecord record = level_pack(pack, levels);
    write_packed(pack.file, puzzle::WritePackRecord(record));
    for (std::size_t i = 0; i < levels.size(); ++i) {
      *demo = puzzle::DemoRecord{};
      reference_demo(record, static_cast<int>(i) + 1, levels[i], *demo);
      write_text_file(puzzle::DemoFileName(record.pack_id, demo->level), puzzle::EncodeDemoFile(*demo));
    }
  }
}

void review_levels(const SkinPictures& pictures, const std::filesystem::path& source_dir,
                   const std::filesystem::path& review_dir) {
  constexpr int COLUMNS = 8, W = 200, H = 240, GAP = 8;
  for (const LevelPack& pack : LEVEL_PACKS) {
    const auto levels = read_level_file(source_dir / pack.source);
    // Rounds up, so 9 levels need (9 + 7) / 8 = 2 rows.
    const int rows = (static_cast<int>(levels.size()) + COLUMNS - 1) / COLUMNS;
    Frame sheet = make_frame(COLUMNS * (W + GAP) + GAP, rows * (H + GAP) + GAP, 0x2104);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      Board b{};
      std::array<std::uint8_t, puzzle::BOARD_COLUMNS * puzzle::BOARD_ROWS> codes{};
      // A level that cannot be converted leaves its place on the sheet blank.
      if (!puzzle::LevelCodesOfText(levels[i].board, codes)) continue;
      // The codes run row by row, while the board is indexed by column first.
      for (int x = 0; x < puzzle::BOARD_COLUMNS; ++x)
        for (int y = 0; y < puzzle::BOARD_ROWS; ++y)
          b[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = codes[static_cast<std::size_t>(y * puzzle::BOARD_COLUMNS + x)];
      const Frame screen = mock_game_screen(pictures, b, puzzle::CURSOR_START_X, puzzle::CURSOR_START_Y, false);
      // Index 9 falls in column 1 of row 1, so its picture starts at x 8 + 208 = 216 and y 8 + 248
      // = 256.
      const int ox = GAP + static_cast<int>(i % COLUMNS) * (W + GAP), oy = GAP + static_cast<int>(i / COLUMNS) * (H + GAP);
      // Takes every second pixel both ways, from (333, 55) up to (731, 533).
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) sheet.at(ox + x, oy + y) = screen.at(333 + 2 * x, 55 + 2 * y);
    }
    write_png(review_dir / ("levels_" + std::to_string(pack.pack_id) + ".png"), sheet);
  }
}

}  // namespace databuild
