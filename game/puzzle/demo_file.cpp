// Demo files: their layout of 6-bit values with its check sums, reading, storing and the demo
// list.
#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

#include "assets/codec/codec.h"
#include "assets/codec/six_bit.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "game/puzzle/demo.h"

namespace puzzle {

std::vector<DemoListEntry> demo_list;

namespace {

// A demo of a long game (thousands of key repeats) needs more tokens than the game's 7001-token
// list holds; no parse has more tokens than bytes, so this list always suffices, and the stream
// format is the same whatever the packer's list.
constexpr assets::PackLimits DEMO_PACK_LIMITS{static_cast<std::uint32_t>(DEMO_RECORD_SIZE + 11),
                                              assets::GAME_PACK_LIMITS.buffer_size};

bool refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

std::string DemoFileName(std::uint32_t pack_id, std::uint32_t level) {
  return "demo/d" + std::to_string(pack_id) + "_" + std::to_string(level) + ".log";
}

std::string EncodeDemoFile(const DemoRecord& r) {
  // The header, the events and the 11 bytes that follow them, never past the record.
  const std::size_t events = std::min<std::size_t>(r.event_count, DEMO_EVENTS);
  const std::size_t size = std::min(DEMO_HEADER_SIZE + 11 + 6 * events, DEMO_RECORD_SIZE);
  return EncodeDemoData(DemoRecordBytes(r, size), r.score, r.level, r.pack_id, r.player_name.text());
}

std::string EncodeDemoData(std::span<const std::uint8_t> data, std::uint32_t score, std::uint32_t level,
                           std::uint32_t pack_id, std::string_view player_name) {
  assets::PackCursor cursor;
  try {
    cursor = assets::PackBuffer(data, DEMO_PACK_LIMITS);
  } catch (const assets::CodecError&) {
    return {};  // beyond the packer's limits: no demo rather than a broken one
  }
  const std::size_t n = cursor.byte_index + 1;
  const std::size_t m = n + n % 3;
  auto block = [&](std::size_t i) -> std::uint8_t {
    return i < m && i < cursor.buffer.size() ? cursor.buffer[i] : 0;
  };
  std::uint32_t block_sum = 0;
  for (std::size_t i = 0; i < m; ++i) block_sum += block(i);
  block_sum &= assets::SIX_BIT_SUM_MASK;

  std::vector<std::uint8_t> v;
  const std::size_t groups = (m + 2) / 3;
  v.reserve(11 + 4 * groups + 32 + 3);
  // Values 2, 5 and 6 are kept to 6 bits so that every value is an alphabet character.
  v.push_back(static_cast<std::uint8_t>((score >> 6) & 63));
  v.push_back(static_cast<std::uint8_t>(score & 63));
  v.push_back(static_cast<std::uint8_t>((score >> 12) & 63));
  v.push_back(static_cast<std::uint8_t>((v[0] + v[1] + v[2]) % 64));
  v.push_back(static_cast<std::uint8_t>(level & 63));
  v.push_back(static_cast<std::uint8_t>((level >> 6) & 63));
  v.push_back(static_cast<std::uint8_t>(pack_id & 63));
  v.push_back(static_cast<std::uint8_t>((v[4] + v[5] + v[6]) % 64));
  assets::PutSixBitSum(v, block_sum);
  for (std::size_t g = 0; g < groups; ++g) assets::PutSixBitGroup(v, block(3 * g), block(3 * g + 1), block(3 * g + 2));
  std::string name(player_name.substr(0, 24));
  name.resize(24, ' ');
  for (std::size_t g = 0; g < 8; ++g)
    assets::PutSixBitGroup(v, static_cast<std::uint8_t>(name[3 * g]), static_cast<std::uint8_t>(name[3 * g + 1]),
                           static_cast<std::uint8_t>(name[3 * g + 2]));
  std::uint32_t file_sum = 0;
  for (std::uint8_t value : v) file_sum += value;
  assets::PutSixBitSum(v, file_sum & assets::SIX_BIT_SUM_MASK);
  assets::FreePackBuffer(cursor);
  return assets::SixBitText(v);
}

bool DecodeDemoFile(std::span<const std::uint8_t> text, DemoRecord& record, std::string* why) {
  const std::size_t s = text.size();
  if (s > DEMO_FILE_LIMIT) return refuse(why, "longer than 102400 characters");
  if (s < DEMO_FILE_MINIMUM) return refuse(why, "shorter than 50 characters");
  const std::vector<std::uint8_t> v = assets::SixBitValues(text);
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 3 < s; ++i) sum += v[i];
  if ((sum & assets::SIX_BIT_SUM_MASK) != assets::SixBitSum(v[s - 3], v[s - 2], v[s - 1]))
    return refuse(why, "the file sum does not match");
  // Everything from position 11 on is turned into bytes; the unpacker reads what its stream
  // needs. Values past the end of the file read as 0.
  auto at = [&](std::size_t i) -> std::uint32_t { return i < s ? v[i] : 0; };
  const std::size_t groups = (s - 11) / 4 + 1;
  std::vector<std::uint8_t> packed;
  packed.reserve(3 * groups);
  for (std::size_t g = 0; g < groups; ++g) {
    const std::size_t p = 11 + 4 * g;
    for (const std::uint8_t byte : assets::SixBitGroupBytes(at(p), at(p + 1), at(p + 2), at(p + 3)))
      packed.push_back(byte);
  }
  std::vector<std::uint8_t> data;
  try {
    data = assets::UnpackBuffer(packed, DEMO_RECORD_SIZE);
  } catch (const assets::CodecError&) {
    return refuse(why, "the packed record is damaged or larger than a demo record");
  }
  ReadDemoRecord(data, record);
  if (record.event_count > DEMO_EVENTS) return refuse(why, "more events than a demo record holds");
  return true;
}

bool LoadDemo(std::uint32_t level, std::uint32_t pack_id, DemoRecord& destination) {
  const std::string name = DemoFileName(pack_id, level);
  static std::unique_ptr<DemoRecord> scratch = std::make_unique<DemoRecord>();
  try {
    // A file this long cannot be a demo: refused before it is read.
    const std::vector<std::uint8_t> text = assets::read_game_file(name, DEMO_FILE_LIMIT);
    if (!DecodeDemoFile(text, *scratch)) return false;
  } catch (const assets::IoError&) {
    return false;
  }
  if (scratch->level != level || scratch->pack_id != pack_id) return false;
  destination = *scratch;
  return true;
}

bool SaveDemo(DemoRecord& record, std::string_view player_name, std::uint32_t score, std::uint32_t level,
              std::uint32_t pack_id) {
  record.player_name.assign(player_name, ' ');
  record.score = score;
  record.level = level;
  record.pack_id = pack_id;
  if (pack_id == USER_PACK_ID) return false;  // user levels get no demos
  auto stored = std::make_unique<DemoRecord>();
  if (LoadDemo(level, pack_id, *stored) && stored->score >= record.score) return false;
  const std::string text = EncodeDemoFile(record);
  if (text.empty()) return false;
  // A missing folder is made: ending the program here would lose the player's progress.
  assets::make_game_folder("demo");
  assets::write_game_file(DemoFileName(pack_id, level),
                          std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  return true;
}

void BuildDemoList() {
  demo_list.clear();
  // One listing instead of 2613 failed opens; the names are matched without regard to case, as
  // the game folder's names are.
  std::set<std::string> present;
  for (std::string name : assets::find_files("demo\\d*.log")) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    present.insert(std::move(name));
  }
  auto scratch = std::make_unique<DemoRecord>();
  for (std::uint32_t id = 0; id <= 12; ++id)
    for (std::uint32_t level = 0; level <= 200; ++level) {
      const std::string file = "d" + std::to_string(id) + "_" + std::to_string(level) + ".log";
      if (present.count(file) && LoadDemo(level, id, *scratch)) demo_list.push_back({id, level});
    }
}

}  // namespace puzzle
