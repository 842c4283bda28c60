// The server's test fixtures.
#include "tests/server/server_fixture.h"

#include <unistd.h>

#include <random>
#include <stdexcept>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "game/puzzle/board_frame.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/rules.h"
#include "server/exchange/file_transfer.h"
#include "server/exchange/level_text.h"
#include "server/exchange/random_id.h"
#include "server/http/answer.h"
#include "server/verify/demo_check.h"

namespace server_fixture {
namespace {

// Makes the inputs of the server's tests and speaks the client's side to a site in the same
// process. These boards become a pack, the pack a file in a game folder, and SiteFixture loads
// that folder beside a fresh store. RecordDemo plays a level on the game's global state, so two
// recordings must not run at the same time. A demo or level text then goes through Upload, whose
// session ID the later request names. Failures of the transfer come back as empty values, while
// failures to build a fixture throw.
constexpr const char* LEVELS[] = {
    // 1: push right
    "##########\n#........#\n#...2....#\n#...#....#\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#........#\n#.....2..#\n##########\n",
    // 2: push left
    "##########\n#........#\n#...2....#\n#...#....#\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#........#\n#.2......#\n##########\n",
    // 3: a pair that vanishes by itself
    "##########\n#........#\n#........#\n#........#\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#........#\n#...33...#\n##########\n",
};

}  // namespace

puzzle::PackRecord TestPack() {
  puzzle::PackRecord pack;
  pack.pack_id = PACK_ID;
  pack.name.assign("Test boards", '\0');
  pack.level_count = 3;
  // Clears the whole pack first, since only three levels are stored below.
  pack.cells.fill(puzzle::CODE_EMPTY);
  for (int i = 0; i < 3; ++i) {
    std::string error;
    // Levels are numbered from 1 here, while the authors below are indexed from 0.
    if (!puzzle::StoreLevelText(*puzzle::ParseBoardText(LEVELS[i]), pack, i + 1, &error))
      throw std::runtime_error(error);
    pack.authors[static_cast<std::size_t>(i)].assign("Tester", '\0');
  }
  return pack;
}

std::vector<std::uint8_t> TestPackFile() { return assets::PackBytes(puzzle::WritePackRecord(TestPack())); }

void WriteTestGameFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "data");
  assets::write_os_file_atomic(folder / "data" / "lev.dat", TestPackFile());
}

// The last field is 0 for a press and 1 for a release. With the default start of 10, Space goes
// down at frame 10, Right is held from 20 to 22, and Space is released at 60. The frames must
// ascend, as RecordDemo requires.
std::vector<KeyEvent> Level1Keys(std::uint32_t start) {
  return {{start, puzzle::KEY_SPACE, 0},
          {start + 10, puzzle::KEY_RIGHT, 0},
          {start + 12, puzzle::KEY_RIGHT, 1},
          {start + 50, puzzle::KEY_SPACE, 1}};
}

Recorded RecordDemo(const puzzle::PackRecord& pack, int level, const std::vector<KeyEvent>& keys,
                    const std::string& player, std::int64_t score) {
  using namespace puzzle;
  ClearHooks();
  BuildLevelBoard(pack, level, PlayVariant::game);
  BeginLevelPlay(PlayVariant::game);
  // An empty demo, so that nothing from an earlier playback presses keys during this one.
  playback_demo = DemoRecord{};
  StartPlayback();
  std::size_t next = 0;
  const std::uint32_t last = keys.empty() ? 0 : keys.back().frame;
  // The keys arrive between frames, as the window delivers them, and the game's key routine
  // records each with the frame counter it finds.
  while (!LevelFinished() && frame_counter < last + 24000) {
    // A loop, so that several keys of one frame all arrive, in their order. A key whose frame has
    // already passed would never match and would hold back all keys after it.
    while (next < keys.size() && keys[next].frame == frame_counter) {
      GameKeyPlay(keys[next].key, keys[next].up);
      ++next;
    }
    BoardFrame();
  }
  Recorded r;
  r.done = LevelFinished();
  r.removal_points = play.level_score;
  r.frames = frame_counter;
  r.honest_score = r.removal_points + server::LargestTimeBonus(r.frames);
  DemoRecord demo = recording_demo;
  demo.player_name.assign(player, ' ');
  // Only a negative score means the honest one; 0 is stored as 0.
  demo.score = score < 0 ? r.honest_score : static_cast<std::uint32_t>(score);
  demo.level = static_cast<std::uint32_t>(level);
  demo.pack_id = pack.pack_id;
  r.file = EncodeDemoFile(demo);
  return r;
}

// Gives the caller a copy to alter and encode again; throws when the text does not decode.
puzzle::DemoRecord DemoOf(const std::string& file) {
  auto record = std::make_unique<puzzle::DemoRecord>();
  if (!puzzle::DecodeDemoFile(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), *record))
    throw std::runtime_error("not a demo");
  return *record;
}

std::string SendRecord(int levels, std::uint32_t seed, const std::string& sender1, const std::string& sender2) {
  puzzle::PackRecord pack;
  pack.pack_id = puzzle::USER_PACK_ID;
  pack.level_count = static_cast<std::uint16_t>(levels);
  pack.cells.fill(puzzle::CODE_EMPTY);
  // The standard fixes the numbers of mt19937, and the plain remainder below keeps them, so a seed
  // gives the same levels with every library.
  std::mt19937 rng(seed);
  for (int level = 1; level <= levels; ++level)
    for (int y = 1; y <= puzzle::BOARD_ROWS; ++y)
      for (int x = 1; x <= puzzle::BOARD_COLUMNS; ++x) {
        // The outer ring is wall in every level; only the inner cells draw a random code, from 0
        // to 12.
        const bool ring = x == 1 || y == 1 || x == puzzle::BOARD_COLUMNS || y == puzzle::BOARD_ROWS;
        pack.set_code(x, y, level, ring ? std::uint8_t{puzzle::CODE_WALL} : static_cast<std::uint8_t>(rng() % 13));
      }
  const std::vector<std::uint8_t> bytes = puzzle::WritePackRecord(pack);
  std::string record(bytes.begin(), bytes.end());
  // Pads with zeros to the fixed record size before the sender lines are written at their offsets.
  record.resize(server::LEVEL_SEND_RECORD_SIZE, '\0');
  const std::string* lines[2] = {&sender1, &sender2};
  for (int i = 0; i < 2; ++i) {
    const std::size_t at = server::SENDER_LINE_OFFSET[i];
    // A sender line is a length byte and then the text: "Across" is stored as 6 and six
    // characters. The byte limits a line to 255.
    record[at] = static_cast<char>(lines[i]->size());
    record.replace(at + 1, lines[i]->size(), *lines[i]);
  }
  return record;
}

bool IsSessionAnswer(std::string_view body) {
  constexpr std::string_view head = "[[=-=]]###", tail = "[[-=-]]";
  // With the exact size checked first, the ID is precisely what lies between head and tail: 10 +
  // 22 + 7 = 39 characters.
  if (body.size() != head.size() + server::RANDOM_ID_LENGTH + tail.size() || !body.starts_with(head) ||
      !body.ends_with(tail))
    return false;
  return server::IsIdText(body.substr(head.size(), server::RANDOM_ID_LENGTH));
}

bool HasShape(std::string_view text, std::string_view pattern) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t t = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '9') {
      if (t >= text.size() || !digit(text[t++])) return false;
      // "9+" takes every digit it finds and gives none back: "9+ ms" fits "120 ms", but "9+9" fits
      // nothing.
      if (p + 1 < pattern.size() && pattern[p + 1] == '+') {
        ++p;
        while (t < text.size() && digit(text[t])) ++t;
      }
    } else if (t >= text.size() || text[t++] != pattern[p]) {
      return false;
    }
  }
  // The text must be used up too: "12" does not fit "9".
  return t == text.size();
}

TempFolder::TempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tumblix-server-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  // mkdtemp has replaced the X's in place, so the path is taken only now.
  path_ = tmpl;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// The order matters: the folders exist before the store opens and the shelf is loaded, and the
// services are complete, clock included, before the site is made from them.
SiteFixture::SiteFixture() {
  WriteTestGameFolder(folder.path() / "game");
  std::filesystem::create_directories(folder.path() / "data" / "skins");
  store = server::OpenSqliteStore((folder.path() / "data" / "tumblix.db").string());
  packs = server::LoadPackShelf(folder.path() / "game");
  checks = std::make_unique<server::DemoCheckQueue>(packs);
  services.reset(
      new server::Services{*store, *checks, packs, server::SiteSettings{folder.path() / "data" / "skins", "b138"}});
  // Reads `now` at each call, so a test moves the site's time by assigning to it.
  services->clock = [this] { return now; };
  site = std::make_unique<server::Site>(*services);
}

SiteFixture::~SiteFixture() = default;

server::Answer SiteFixture::Get(const std::string& target) { return site->Handle({"GET", target, "", ""}); }

server::Answer SiteFixture::Post(const std::string& target, const std::string& form) {
  return site->Handle({"POST", target, "application/x-www-form-urlencoded", form});
}

std::string SiteFixture::StatusOf(const server::Answer& a) {
  const std::size_t start = a.body.find(server::START_MARKER);
  const std::size_t end = a.body.find(server::END_MARKER);
  if (start == std::string::npos || end == std::string::npos || end < start) return "";
  // 7 is the length of the start marker: in "[[=-=]]####0[[-=-]]" the end marker is at 12, and 12
  // - 0 - 7 leaves the five characters "####0".
  return a.body.substr(start + 7, end - start - 7);
}

std::string SiteFixture::Upload(const std::string& bytes) {
  const std::string opened = StatusOf(Get("/work/putfile.cgi?ID"));
  if (opened.rfind("###", 0) != 0) return "";
  const std::string id = opened.substr(3);
  // A part shorter than PART_SIZE ends the file. A file of exactly two parts therefore sends a
  // third, empty one, and an empty file sends one empty part.
  for (std::size_t at = 0;; at += server::PART_SIZE) {
    const std::string part = bytes.substr(std::min(at, bytes.size()), server::PART_SIZE);
    if (StatusOf(Get("/work/putfile.cgi?ID=" + id + "&DATA=" + part)).rfind("####0", 0) != 0) return "";
    if (part.size() < server::PART_SIZE) break;
  }
  if (StatusOf(Get("/work/putfile.cgi?ID=" + id + "&END=1")).rfind("####", 0) != 0) return "";
  return id;
}

std::optional<std::string> SiteFixture::Download(const std::string& file_id) {
  const std::string opened = StatusOf(Get("/work/getfile.cgi?ID=" + file_id));
  if (opened.rfind("####", 0) != 0) return std::nullopt;
  const std::size_t size = std::stoul(opened.substr(4));
  std::string bytes;
  // Parts count from 1, and the last holds the remainder, which may be 0: a file of exactly two
  // full parts is asked for in three.
  for (std::size_t k = 1; k <= size / server::PART_SIZE + 1; ++k) {
    const server::Answer a = Get("/work/getfile.cgi?ID=" + file_id + "&PART=" + std::to_string(k));
    const std::size_t start = a.body.find(server::START_MARKER);
    if (start == std::string::npos) return std::nullopt;
    const std::size_t n = k <= size / server::PART_SIZE ? server::PART_SIZE : size % server::PART_SIZE;
    // Cut by the known length and not at the end marker, so file bytes that look like a marker do
    // not shorten the part.
    bytes += a.body.substr(start + 7, n);
  }
  if (StatusOf(Get("/work/getfile.cgi?ID=" + file_id + "&TERMINATE=1")).rfind("####0", 0) != 0) return std::nullopt;
  return bytes;
}

std::string SiteFixture::SendDemo(const std::string& file) {
  const std::string id = Upload(file);
  // Cannot be mistaken for a site's status, since those begin with "#".
  if (id.empty()) return "upload failed";
  return StatusOf(Get("/tumblix/demo/putdemo.cgi?DEMO=" + id));
}

}  // namespace server_fixture
