// tumblix-solve: finds a way to finish a level, headless, through the game's own rules, and
// prints it in the solution notation (tools/solve/steps.h) with the frames it takes and the score
// it reaches; writes it as a demo file on request. Level designers check their levels with it.
//
//   tumblix-solve (--pack FILE --level N | --board TEXTFILE) [--demo FILE] [--player NAME]
//                 [--max-pushes N] [--max-states N] [--max-frames N] [--grain N] [--first-moves]
//   tumblix-solve --pack FILE --all [--first-moves] [bounds]
//   tumblix-solve --levels LEVELFILE [--write] [--first-moves] [bounds]
//
// --pack takes a path, or a name of the game folder as the game writes it ("data\userpack.dat",
// looked up from the current folder). --all solves every level of the pack and prints one line
// per level. --levels solves every level of a level file of the data builder (the shipped packs'
// sources) and compares each with the solution the file gives; --write puts the solutions found
// into the file. --first-moves also tries every first push and counts those after which the level
// can no longer be finished within the bounds. A solution found when the state bound stopped the
// search is not proven the shortest: the tool says so ("shortest: not proven"; in the tables, a
// '+' after the states).
//
// Exit codes: 0 solved (with --all: every level), 3 no solution within the bounds (3, not 2: 2 is
// the error number of a missing file), 1 a damaged or unsuitable input, 64 a usage error, any
// other value the operating system's error number.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"
#include "tools/solve/search.h"
#include "tools/solve/snapshot.h"
#include "tools/databuild/levels/level_file.h"
#include "tools/solve/survey.h"

namespace {

using namespace puzzle;

constexpr int NO_SOLUTION = 3;

int usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "tumblix-solve: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: tumblix-solve (--pack FILE --level N | --board TEXTFILE) [--demo FILE] [--player NAME]\n"
               "                     [--max-pushes N] [--max-states N] [--max-frames N] [--grain N] [--first-moves]\n"
               "       tumblix-solve --pack FILE --all [--first-moves] [bounds]\n"
               "       tumblix-solve --levels LEVELFILE [--write] [--first-moves] [bounds]\n");
  return 64;
}

int bad_input(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "tumblix-solve: %s: %s\n", file.c_str(), why.c_str());
  return 1;
}

template <class T>
std::optional<T> number(std::string_view s) {
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

struct Options {
  std::string pack, board_file, demo, player = "TUMBLIX", levels;
  std::optional<int> level;
  bool all = false, first_moves = false, write = false;
  solve::SearchBounds bounds;
};

std::vector<std::uint8_t> read_input(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return assets::read_os_file(path);
  // A name of the game folder, as the game and the editor write it.
  assets::set_game_folder(std::filesystem::current_path());
  return assets::read_game_file(path);
}

std::string bounds_text(const solve::SearchBounds& b) {
  return "at most " + std::to_string(b.max_pushes) + " pushes, " + std::to_string(b.max_states) + " states, " +
         std::to_string(b.max_frames) + " frames, " +
         (b.grain == 0 ? std::string("pushes when a platform or lift arrives, leaves or turns")
                       : "a wait every " + std::to_string(b.grain) + " frames");
}

std::string why_stopped(const std::string& stopped) {
  if (stopped == "states") return "the search stopped at the state bound";
  if (stopped == "pushes") return "every way within the push bound tried";
  if (stopped == "frames") return "every way within the frame bound tried";
  if (stopped == "exhausted") return "every reachable state tried: the level cannot be finished";
  return "the solution found does not replay: " + stopped;
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

int write_demo(const Options& o, const solve::SearchResult& r, std::uint32_t pack_id, std::uint32_t level) {
  auto record = std::make_unique<DemoRecord>();
  record->player_name.assign(o.player, ' ');
  record->score = r.score;
  record->level = level;
  record->pack_id = pack_id;
  record->event_count = static_cast<std::uint32_t>(r.events.size());
  if (r.events.size() > DEMO_EVENTS) return bad_input(o.demo, "the solution needs more events than a demo holds");
  std::copy(r.events.begin(), r.events.end(), record->events.begin());
  const std::string text = EncodeDemoFile(*record);
  if (text.empty()) return bad_input(o.demo, "the demo cannot be packed");
  assets::write_os_file_atomic(o.demo, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  return 0;
}

int solve_one(const Options& o, const std::optional<PackRecord>& pack) {
  std::optional<TextBoard> text;
  if (!o.board_file.empty()) {
    const auto bytes = assets::read_os_file(o.board_file);
    std::string why;
    text = ParseBoardText(std::string(bytes.begin(), bytes.end()), &why);
    if (!text) return bad_input(o.board_file, why);
  }
  auto restart = [&] {
    ClearHooks();
    if (text) StartReplay(*text);
    else StartReplay(*pack, *o.level);
  };

  restart();
  const auto t0 = std::chrono::steady_clock::now();
  const solve::SearchResult r = solve::FindSolution(o.bounds);
  const double seconds = seconds_since(t0);
  if (!r.solved) {
    std::printf("no solution within the bounds: %s (%s; %zu states, %.2f s)\n", bounds_text(o.bounds).c_str(),
                why_stopped(r.stopped).c_str(), r.states, seconds);
    return NO_SOLUTION;
  }
  std::printf("solution: %s\n", solve::FormatSteps(r.steps).c_str());
  std::printf("pushes: %d\n", r.pushes);
  std::printf("frames: %u\n", r.frames);
  std::printf("level score: %u\n", r.level_score);
  std::printf("score: %u\n", r.score);
  std::printf("states: %zu\n", r.states);
  if (!r.shortest) std::printf("shortest: not proven (the state bound stopped the search; raise --max-states)\n");
  std::printf("seconds: %.3f\n", seconds);
  if (o.first_moves) {
    restart();
    const solve::FirstMoves f = solve::SurveyFirstMoves(o.bounds);
    std::printf("first moves: %d, losing: %d\n", f.moves, f.losing);
  }
  if (!o.demo.empty()) {
    const std::uint32_t pack_id = pack ? pack->pack_id : STANDARD_PACK_ID;
    const int rc = write_demo(o, r, pack_id, o.level ? static_cast<std::uint32_t>(*o.level) : 1u);
    if (rc != 0) return rc;
    std::printf("demo: %s\n", o.demo.c_str());
  }
  return 0;
}

int solve_all(const Options& o, const PackRecord& pack) {
  std::printf("level  author            pushes  frames   score   states  seconds%s\n",
              o.first_moves ? "  first moves  losing" : "");
  int unsolved = 0;
  for (int level = 1; level <= pack.level_count; ++level) {
    ClearHooks();
    StartReplay(pack, level);
    const auto t0 = std::chrono::steady_clock::now();
    const solve::SearchResult r = solve::Solve(o.bounds);
    const double seconds = seconds_since(t0);
    if (!r.solved) {
      ++unsolved;
      std::printf("%5d  %-16s  no solution within the bounds (%s; %zu states)\n", level,
                  pack.authors[static_cast<std::size_t>(level - 1)].text().c_str(), why_stopped(r.stopped).c_str(),
                  r.states);
      continue;
    }
    std::printf("%5d  %-16s  %6d  %6u  %6u  %7zu%c %7.3f", level,
                pack.authors[static_cast<std::size_t>(level - 1)].text().c_str(), r.pushes, r.frames, r.score,
                r.states, r.shortest ? ' ' : '+', seconds);
    if (o.first_moves) {
      ClearHooks();
      StartReplay(pack, level);
      const solve::FirstMoves f = solve::SurveyFirstMoves(o.bounds);
      std::printf("  %11d  %6d", f.moves, f.losing);
    }
    std::printf("\n");
  }
  if (unsolved > 0) std::printf("no solution within the bounds for %d levels: %s\n", unsolved, bounds_text(o.bounds).c_str());
  return unsolved > 0 ? NO_SOLUTION : 0;
}

// The levels of a level file, each solved and set beside the solution the file gives.
int solve_level_file(const Options& o) {
  std::vector<databuild::LevelSource> levels;
  try {
    levels = databuild::read_level_file(o.levels);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "tumblix-solve: %s\n", e.what());
    return 1;
  }
  std::printf("level  %-24s %-16s pushes  frames   score   states  seconds%s  given\n", "name", "author",
              o.first_moves ? "  first moves  losing" : "");
  int unsolved = 0;
  std::vector<std::string> solutions;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const databuild::LevelSource& level = levels[i];
    auto restart = [&] {
      ClearHooks();
      StartReplay(level.board);
    };
    restart();
    const auto t0 = std::chrono::steady_clock::now();
    const solve::SearchResult r = solve::FindSolution(o.bounds);
    const double seconds = seconds_since(t0);
    std::string given = "does not read";
    if (const auto steps = solve::ParseSteps(level.solution)) {
      restart();
      const solve::SearchResult g = solve::PlaySolution(*steps);
      given = g.solved ? std::to_string(g.pushes) + " pushes, " + std::to_string(g.frames) + " frames"
                       : "does not finish: " + g.stopped;
    }
    solutions.push_back(r.solved ? solve::FormatSteps(r.steps) : level.solution);
    if (!r.solved) {
      ++unsolved;
      std::printf("%5zu  %-24s %-16s no solution within the bounds (%s; %zu states)  %s\n", i + 1, level.name.c_str(),
                  level.author.c_str(), why_stopped(r.stopped).c_str(), r.states, given.c_str());
      continue;
    }
    std::printf("%5zu  %-24s %-16s %6d  %6u  %6u  %7zu%c %7.3f", i + 1, level.name.c_str(), level.author.c_str(), r.pushes,
                r.frames, r.score, r.states, r.shortest ? ' ' : '+', seconds);
    if (o.first_moves) {
      restart();
      const solve::FirstMoves f = solve::SurveyFirstMoves(o.bounds);
      std::printf("  %11d  %6d", f.moves, f.losing);
    }
    std::printf("  %s\n", given.c_str());
    std::fflush(stdout);
  }
  if (o.write) {
    const auto bytes = assets::read_os_file(o.levels);
    const std::string text = databuild::with_solutions({reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                                                       levels, solutions);
    assets::write_os_file_atomic(o.levels, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
  if (unsolved > 0) std::printf("no solution within the bounds for %d levels: %s\n", unsolved, bounds_text(o.bounds).c_str());
  return unsolved > 0 ? NO_SOLUTION : 0;
}

int run(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--all") {
      o.all = true;
      continue;
    }
    if (flag == "--first-moves") {
      o.first_moves = true;
      continue;
    }
    if (flag == "--write") {
      o.write = true;
      continue;
    }
    if (i + 1 >= argc) return usage("missing value after " + std::string(flag));
    const std::string value = argv[++i];
    auto count = [&](auto& field, auto low, auto high) {
      using T = std::remove_reference_t<decltype(field)>;
      const auto v = number<T>(value);
      if (!v || *v < static_cast<T>(low) || *v > static_cast<T>(high)) return false;
      field = *v;
      return true;
    };
    bool ok = true;
    if (flag == "--pack") o.pack = value;
    else if (flag == "--board") o.board_file = value;
    else if (flag == "--levels") o.levels = value;
    else if (flag == "--demo") o.demo = value;
    else if (flag == "--player") o.player = value;
    else if (flag == "--level") {
      int level = 0;
      ok = count(level, 1, PACK_LEVELS);
      o.level = level;
    } else if (flag == "--max-pushes") ok = count(o.bounds.max_pushes, 1, 200);
    else if (flag == "--max-states") ok = count(o.bounds.max_states, 1, 100000000);
    else if (flag == "--max-frames") ok = count(o.bounds.max_frames, 1, 10000000);
    else if (flag == "--grain") ok = count(o.bounds.grain, 0, 1000);
    else return usage("unknown option " + std::string(flag));
    if (!ok) return usage("bad value for " + std::string(flag) + ": " + value);
  }
  if (o.player.size() > 24) return usage("a player name has at most 24 characters");
  if (!o.levels.empty()) {
    if (o.all || o.level || !o.pack.empty() || !o.board_file.empty() || !o.demo.empty())
      return usage("--levels takes no --pack, --level, --board, --all or --demo");
    return solve_level_file(o);
  }
  if (o.write) return usage("--write goes with --levels");
  if (o.all && (o.pack.empty() || o.level || !o.board_file.empty() || !o.demo.empty()))
    return usage("--all takes --pack and no --level, --board or --demo");
  if (!o.all && o.board_file.empty() && (o.pack.empty() || !o.level)) return usage("give --pack and --level, or --board");
  if (!o.board_file.empty() && !o.pack.empty()) return usage("give --pack or --board, not both");

  std::optional<PackRecord> pack;
  if (!o.pack.empty()) {
    try {
      pack = ReadPackRecord(assets::UnpackBuffer(read_input(o.pack)));
    } catch (const assets::CodecError& e) {
      return bad_input(o.pack, std::string("not a level pack: ") + e.what());
    }
    if (o.level && *o.level > pack->level_count)
      return bad_input(o.pack, "level " + std::to_string(*o.level) + " is beyond the pack's " +
                                   std::to_string(pack->level_count) + " levels");
  }
  return o.all ? solve_all(o, *pack) : solve_one(o, pack);
}

}  // namespace

int main(int argc, char** argv) { return assets::run_guarded_main(argc, argv, run); }
