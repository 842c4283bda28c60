// What the server's tests, its load tool and its benchmarks stand on: a small pack of test
// levels, demos recorded by playing them through the game's own key routine and demo writer,
// level texts as the editor sends them, a running site with a clock the test moves, and the
// client's side of the session transfer, spoken against the site or against a real socket.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/puzzle/demo.h"
#include "game/puzzle/pack_record.h"
#include "server/site.h"

namespace server_fixture {

// Pack 1, "Test boards": level 1 is done by pushing the block under the cursor's start one cell
// to the right (it falls next to its partner); level 2 needs a push to the left, so level 1's
// keys do not finish it; level 3 finishes by itself (a pair falls together), with no keys.
inline constexpr std::uint32_t PACK_ID = 1;
puzzle::PackRecord TestPack();
// The packed pack file, as "data/lev.dat" holds it.
std::vector<std::uint8_t> TestPackFile();
// Writes it into GAMEFOLDER/data/lev.dat.
void WriteTestGameFolder(const std::filesystem::path& folder);

struct KeyEvent {
  std::uint32_t frame;
  std::uint8_t key, up;
};
// The keys that finish level 1, the first arriving at `start` (the player waits before moving).
std::vector<KeyEvent> Level1Keys(std::uint32_t start = 10);

struct Recorded {
  std::string file;  // the demo file's text
  std::uint32_t removal_points = 0, frames = 0;
  bool done = false;
  // The score the game would store: removal points plus the bonus of a game played at full
  // pace (frames / 200 seconds).
  std::uint32_t honest_score = 0;
};
// Plays the keys on a level through the game's key routine, recording as the game records, and
// writes the demo file as the game writes it, with `score` (honest_score when negative).
Recorded RecordDemo(const puzzle::PackRecord& pack, int level, const std::vector<KeyEvent>& keys,
                    const std::string& player, std::int64_t score = -1);
// The demo record of a file (for tests that forge one).
puzzle::DemoRecord DemoOf(const std::string& file);

// The editor's level send record: a pack of `levels` levels (random cells from `seed`) with the
// two sender lines.
std::string SendRecord(int levels, std::uint32_t seed, const std::string& sender1, const std::string& sender2);

// Whether `body` is the answer that opens an upload session: the markers around "###" and 22
// characters of 0-9, a-z and A-Z.
bool IsSessionAnswer(std::string_view body);

// Whether a text has the shape of `pattern`, where "9" stands for one digit, "9+" for one or
// more, and every other character for itself (log lines, answers with numbers in them).
bool HasShape(std::string_view text, std::string_view pattern);

// A temporary folder, removed with its contents at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A whole site on a fresh SQLite store with the test pack, a clock the test sets, and the
// client's requests spoken straight to Site::Handle.
class SiteFixture {
 public:
  SiteFixture();
  ~SiteFixture();
  server::Answer Get(const std::string& target);
  server::Answer Post(const std::string& target, const std::string& form);
  // The status string of an answer (between the markers), or "" when it has none.
  static std::string StatusOf(const server::Answer& a);

  // The client's upload session: "?ID", the parts, "&END=1". The session ID, or "" when a step
  // did not answer as the client expects.
  std::string Upload(const std::string& bytes);
  // The client's download session: the file's bytes, or nullopt when a step failed.
  std::optional<std::string> Download(const std::string& file_id);
  // Upload, then "putdemo.cgi": the status string.
  std::string SendDemo(const std::string& file);

  server::Seconds now = 1'700'000'000;
  TempFolder folder;
  std::unique_ptr<server::Store> store;
  server::PackShelf packs;
  std::unique_ptr<server::DemoCheckQueue> checks;
  std::unique_ptr<server::Services> services;
  std::unique_ptr<server::Site> site;
};

}  // namespace server_fixture
