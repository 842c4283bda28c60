// tumblix-sim: replays a demo file, or a list of key events, on a level of a pack (or on a text
// board) through the game's own rules, headless and as fast as the machine goes, and prints what
// happened one fact per line. Level designers check their levels with it, the data builder
// replays the reference demos, and tests compare its facts.
//
//   tumblix-sim --pack FILE --level N (--demo FILE | --events FILE)
//               [--board TEXTFILE] [--frames N] [--dump FRAME]
//
// --events names a text file of "FRAME KEY UP" lines (decimal; '#' starts a comment), replayed
// like a demo: each event at the start of the frame whose counter reads FRAME. --board plays a
// text board instead of the pack's level (then --pack and --level may be left out). The run
// stops when the level is done, else after --frames frames, else 24000 frames after the last
// event (at most 10000000 frames). --dump prints the board as text when the frame counter first
// reads FRAME (0: the board at the start).
//
// Output: "level done: yes|no", "level score: N", "frames: N" (the frame counter when the level
// was done or the run stopped), then one "removal: frame F count C points P" line per removal.
// Every input is read with a size limit, checked before it is read: a demo file 102400
// characters, an event list and a pack 1 MiB, a text board 64 KiB.
// Exit codes: 0 ran, 1 a damaged, unsuitable or oversized input, 64 a usage error, 74 the output
// could not be written, any other value the operating system's error number for a file that
// cannot be read.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "assets/files/tool_output.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/event_text.h"
#include "game/puzzle/replay.h"

namespace {

using namespace puzzle;

// The most bytes each input may have; more cannot be what the option names.
constexpr std::size_t PACK_FILE_LIMIT = 1u << 20;    // a packed level pack is some 30 KB at most
constexpr std::size_t EVENTS_FILE_LIMIT = 1u << 20;  // 10001 events with room for comments
constexpr std::size_t BOARD_FILE_LIMIT = 64u << 10;  // 12 lines and comments

int usage(const char* why) {
  if (why) std::fprintf(stderr, "tumblix-sim: %s\n", why);
  std::fprintf(stderr,
               "usage: tumblix-sim --pack FILE --level N (--demo FILE | --events FILE)\n"
               "                   [--board TEXTFILE] [--frames N] [--dump FRAME]\n");
  return 64;
}

int bad_input(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "tumblix-sim: %s: %s\n", file.c_str(), why.c_str());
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
  std::string pack, demo, events, board_file;
  std::optional<int> level;
  std::optional<std::uint32_t> frames, dump;
};

std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// An input too large for what it should be: refused with `why`.
struct TooLarge {
  std::string file, why;
};

std::vector<std::uint8_t> read_input(const std::string& file, std::size_t limit, const std::string& why) {
  try {
    return assets::read_os_file(file, limit);
  } catch (const assets::FileTooLargeError&) {
    throw TooLarge{file, why};
  }
}

std::string more_than(std::size_t limit, const char* what) {
  return "more than " + std::to_string(limit) + " bytes, too large for " + what;
}

int simulate(const Options& o) {
  std::optional<PackRecord> pack;
  if (!o.pack.empty()) {
    try {
      pack = ReadPackRecord(assets::UnpackBuffer(read_input(o.pack, PACK_FILE_LIMIT, more_than(PACK_FILE_LIMIT, "a level pack"))));
    } catch (const assets::CodecError& e) {
      return bad_input(o.pack, std::string("not a level pack: ") + e.what());
    }
    if (*o.level > pack->level_count)
      return bad_input(o.pack, "level " + std::to_string(*o.level) + " is beyond the pack's " +
                                   std::to_string(pack->level_count) + " levels");
  }

  std::optional<TextBoard> text;
  if (!o.board_file.empty()) {
    std::string why;
    text = ParseBoardText(text_of(read_input(o.board_file, BOARD_FILE_LIMIT, more_than(BOARD_FILE_LIMIT, "a text board"))), &why);
    if (!text) return bad_input(o.board_file, why);
  }

  std::vector<DemoEvent> events;
  if (!o.demo.empty()) {
    std::string why;
    auto demo = std::make_unique<DemoRecord>();
    const auto text = read_input(o.demo, DEMO_FILE_LIMIT, "not a demo: longer than 102400 characters");
    if (!DecodeDemoFile(text, *demo, &why)) return bad_input(o.demo, "not a demo: " + why);
    const bool wrong_level = o.level && demo->level != static_cast<std::uint32_t>(*o.level);
    const bool wrong_pack = pack && demo->pack_id != pack->pack_id;
    if (wrong_level || wrong_pack)
      return bad_input(o.demo, "the demo is for level " + std::to_string(demo->level) + " of pack " +
                                   std::to_string(demo->pack_id));
    events.assign(demo->events.begin(), demo->events.begin() + demo->event_count);
  } else {
    std::string why;
    const auto text = read_input(o.events, EVENTS_FILE_LIMIT, more_than(EVENTS_FILE_LIMIT, "a list of 10001 events"));
    auto parsed = ParseEventText(text_of(text), &why);
    if (!parsed) return bad_input(o.events, why);
    events = std::move(*parsed);
  }

  if (text) StartReplay(*text, events);
  else StartReplay(*pack, *o.level, events);
  std::string out;
  bool dumped = false;
  auto dump = [&] {
    if (!o.dump || dumped || frame_counter != *o.dump) return;
    dumped = true;
    out += "board at frame " + std::to_string(frame_counter) + ":\n" + FormatBoardText(TextOfBoard());
  };
  dump();
  const ReplayResult r = RunReplay(o.frames ? *o.frames : DefaultFrameLimit(events), dump);

  out += std::string("level done: ") + (r.done ? "yes" : "no") + "\n";
  out += "level score: " + std::to_string(r.score) + "\n";
  out += "frames: " + std::to_string(r.frames) + "\n";
  for (const Removal& removal : r.removals)
    out += "removal: frame " + std::to_string(removal.frame) + " count " + std::to_string(removal.count) + " points " +
           std::to_string(removal.points()) + "\n";
  return assets::write_tool_output("tumblix-sim", out);
}

int run(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) return usage(("missing value after " + std::string(flag)).c_str());
    const std::string value = argv[i + 1];
    if (flag == "--pack") o.pack = value;
    else if (flag == "--demo") o.demo = value;
    else if (flag == "--events") o.events = value;
    else if (flag == "--board") o.board_file = value;
    else if (flag == "--level") {
      o.level = number<int>(value);
      if (!o.level || *o.level < 1 || *o.level > PACK_LEVELS) return usage("--level takes a level 1 … 200");
    } else if (flag == "--frames") {
      o.frames = number<std::uint32_t>(value);
      if (!o.frames) return usage("--frames takes a frame count");
    } else if (flag == "--dump") {
      o.dump = number<std::uint32_t>(value);
      if (!o.dump) return usage("--dump takes a frame number");
    } else {
      return usage(("unknown option " + std::string(flag)).c_str());
    }
  }
  if (o.demo.empty() == o.events.empty()) return usage("give one of --demo and --events");
  if (o.board_file.empty() && (o.pack.empty() || !o.level)) return usage("give --pack and --level (or --board)");
  if (!o.pack.empty() && !o.level) return usage("--pack needs --level");
  try {
    return simulate(o);
  } catch (const TooLarge& e) {
    return bad_input(e.file, e.why);
  }
}

}  // namespace

int main(int argc, char** argv) { return assets::run_guarded_main(argc, argv, run); }
