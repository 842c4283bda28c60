// The reference demos the game folder ships, replayed through the rules: each finishes its level
// of the staged pack with the score it records, so a change to the rules that would make any of
// them show another game fails here. They are also what the attract mode finds on a first start.
#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "tools/databuild/levels/level_file.h"
#include "tools/databuild/levels/levels.h"
#include "tools/solve/steps.h"

namespace {

using namespace puzzle;

TEST(ReferenceDemos, EveryShippedDemoFinishesItsLevelWithItsScore) {
  assets::set_game_folder(TUMBLIX_GAME_DIR);
  std::size_t demos = 0;
  for (const databuild::LevelPack& pack : databuild::LEVEL_PACKS) {
    const PackRecord record = ReadPackRecord(assets::LoadPackedFile(pack.file));
    ASSERT_EQ(record.pack_id, pack.pack_id);
    ASSERT_GT(record.level_count, 0);
    for (int level = 1; level <= record.level_count; ++level) {
      SCOPED_TRACE(DemoFileName(record.pack_id, static_cast<std::uint32_t>(level)));
      auto demo = std::make_unique<DemoRecord>();
      ASSERT_TRUE(LoadDemo(static_cast<std::uint32_t>(level), record.pack_id, *demo));
      EXPECT_EQ(demo->player_name.text(), databuild::REFERENCE_PLAYER);
      ClearHooks();
      const std::span<const DemoEvent> events(demo->events.data(), demo->event_count);
      StartReplay(record, level, events);
      const ReplayResult r = RunReplay(DefaultFrameLimit(events));
      EXPECT_TRUE(r.done);
      EXPECT_EQ(solve::ReferenceScore(r.score, r.frames), demo->score) << r.score << " points in " << r.frames << " frames";
      ++demos;
    }
  }
  BuildDemoList();
  EXPECT_EQ(demo_list.size(), demos) << "the attract mode picks from every shipped demo";
}

}  // namespace
