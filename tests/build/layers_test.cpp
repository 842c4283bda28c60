// The layers hold on the real tree; and the check sees each kind of breach on a small tree, so a
// clean result on the real tree means something.
#include "tests/build/layer_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using layers::CheckLayers;
using layers::ParseRules;
using layers::SourceTree;

// A file that cannot be opened gives an empty string and no error here, so the caller has to check
// that rules came out of it.
std::string read_rules_file() {
  std::ifstream in(TUMBLIX_LAYERS_FILE);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Layers, EveryFileOfTheTreeKeepsToThem) {
  const auto rules = ParseRules(read_rules_file());
  // Having no rules would also mean having no breaches, so the test stops here rather than pass on
  // an empty rules file.
  ASSERT_FALSE(rules.tiers.empty());
  const auto tree = layers::ReadSourceTree(TUMBLIX_SOURCE_DIR);
  // One known source must be present and one path under the build folder absent: a wrong root
  // would give a tree with nothing to report, and generated files would be checked as if they were
  // sources.
  ASSERT_TRUE(tree.contains("game/puzzle/rules.cpp"));
  ASSERT_FALSE(tree.contains("build/dev/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp"));
  const auto broken = CheckLayers(tree, rules);
  // The breaches are joined into one text so that a failure shows them all at once.
  std::string all;
  for (const auto& b : broken) all += b + "\n";
  EXPECT_TRUE(broken.empty()) << all;
}

// The tier "boot log" lies inside the folder of the higher tier "platform", so the more specific
// folder has to decide a file's tier: assets/codec may include platform/bootlog/log.h, but not the
// rest of platform. The never rule on platform still covers platform/bootlog. Puzzle stands above
// platform, so only that never rule forbids the way down.
const char* const FIXTURE_RULES =
    "tier files: assets/files\n"
    "tier boot log: platform/bootlog\n"
    "tier codec: assets/codec\n"
    "tier platform: platform\n"
    "tier puzzle: game/puzzle\n"
    "tier session: game/session game/menu\n"
    "never game/puzzle: platform\n"
    "sdl: platform/host tests\n";

// An empty broken list means that the tree must pass without any message.
struct Case {
  const char* name;
  SourceTree tree;
  std::vector<std::string> broken;
};

TEST(Layers, TheCheckSeesEachKindOfBreach) {
  const auto rules = ParseRules(FIXTURE_RULES);
  // Each tree holds just the files its case needs. Where a header carries the breach, each file
  // that reaches it gets its own line, as with a.cpp and a.h. The last case also needs the search
  // to end when a.h and b.h include each other.
  const Case cases[] = {
      {"includes downwards and within a tier are kept",
       {{"game/session/run.cpp", "#include \"game/menu/menu.h\"\n#include \"assets/files/io.h\"\n"},
        {"game/menu/menu.h", "#include \"game/session/run.h\"\n"},
        {"game/session/run.h", ""},
        {"assets/files/io.h", "#include <vector>\n"}},
       {}},
      {"an include of a higher tier",
       {{"platform/display/draw.cpp", "  #  include \"game/puzzle/board.h\"\n"}, {"game/puzzle/board.h", ""}},
       {"platform/display/draw.cpp (platform) includes game/puzzle/board.h of the higher tier puzzle"}},
      {"an include of a file beside the tiers",
       {{"assets/codec/pack.cpp", "#include \"tools/x.h\"\n"}, {"tools/x.h", ""}},
       {"assets/codec/pack.cpp (codec) includes tools/x.h, which belongs to no tier"}},
      {"the puzzle reaching the platform through a lower tier's header",
       {{"game/puzzle/pack.cpp", "#include \"assets/codec/codec.h\"\n"},
        {"assets/codec/codec.h", "#include \"../../platform/bootlog/log.h\"\n"},
        {"platform/bootlog/log.h", ""}},
       {"game/puzzle/pack.cpp reaches platform: game/puzzle/pack.cpp -> assets/codec/codec.h -> "
        "platform/bootlog/log.h"}},
      {"a header found beside the including file",
       {{"game/puzzle/a.cpp", "#include \"a.h\"\n"}, {"game/puzzle/a.h", "#include \"platform/x.h\"\n"},
        {"platform/x.h", ""}},
       {"game/puzzle/a.cpp reaches platform: game/puzzle/a.cpp -> game/puzzle/a.h -> platform/x.h",
        "game/puzzle/a.h reaches platform: game/puzzle/a.h -> platform/x.h"}},
      {"SDL in the host and the tests",
       {{"platform/host/window_sdl.h", "#include <SDL.h>\n"},
        {"tests/platform/t.cpp", "#include \"platform/host/window_sdl.h\"\n#include <SDL_syswm.h>\n"}},
       {}},
      {"SDL outside them, directly and through a host header",
       {{"platform/host/window_sdl.h", "#include <SDL.h>\n"},
        {"platform/system/pump.cpp", "#include \"platform/host/window_sdl.h\"\n"},
        {"game/session/run.cpp", "#include <SDL2/SDL_timer.h>\n"}},
       {"game/session/run.cpp reaches SDL outside platform/host tests: game/session/run.cpp -> <SDL2/SDL_timer.h>",
        "platform/system/pump.cpp reaches SDL outside platform/host tests: platform/system/pump.cpp -> "
        "platform/host/window_sdl.h -> <SDL.h>"}},
      {"names that only look like SDL's, and an include cycle",
       {{"game/session/a.h", "#include <SDLX.h>\n#include \"game/session/b.h\"\n"},
        {"game/session/b.h", "#include \"game/session/a.h\"\n"}},
       {}},
  };
  // The whole lists are compared, so an extra message, a missing one or a different order fails.
  // The expected lines stand in path order, game/session before platform/system, whatever order
  // the case lists its files in.
  for (const auto& c : cases) EXPECT_EQ(CheckLayers(c.tree, rules), c.broken) << c.name;
}

TEST(Layers, RulesFileErrorsNameTheirLine) {
  for (const char* text : {"tier files assets/files\n", "tier files:\n", "always x: y\n"}) {
    try {
      ParseRules(std::string("# rules\n") + text);
      // Reached only when ParseRules accepts the bad text.
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
