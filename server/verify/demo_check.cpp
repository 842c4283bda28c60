// Demo checks: the file's own check values, the pack and level, the replay and the score bound;
// and the queue that keeps them on one thread.
#include "server/verify/demo_check.h"

#include <memory>
#include <vector>

#include "assets/codec/six_bit.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/hooks.h"
#include "game/puzzle/replay.h"

namespace server {
namespace {

constexpr std::uint32_t SUM_MASK = assets::SIX_BIT_SUM_MASK;
constexpr std::size_t HEADER_VALUES = 11, NAME_VALUES = 32, SUM_VALUES = 3;

DemoVerdict refuse(DemoVerdict v, std::string reason) {
  v.valid = false;
  v.reason = std::move(reason);
  return v;
}

// The values the reader of demo files skips: the header's score, level and pack values with their
// sums, the block sum over the packed data, and the name copy after the data. The game's writer
// makes them all agree with the record; a file where they do not was not written by it.
bool header_agrees(std::string_view file, const puzzle::DemoRecord& r, std::string& why) {
  const std::size_t s = file.size();
  if (s < HEADER_VALUES + NAME_VALUES + SUM_VALUES || (s - HEADER_VALUES - NAME_VALUES - SUM_VALUES) % 4 != 0) {
    why = "its length does not fit the layout";
    return false;
  }
  // The reader has checked that every character is of the alphabet.
  const std::vector<std::uint8_t> v =
      assets::SixBitValues(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  if (v[3] != (v[0] + v[1] + v[2]) % 64 || v[7] != (v[4] + v[5] + v[6]) % 64) {
    why = "a header sum does not match";
    return false;
  }
  if (assets::SixBitSum(v[2], v[0], v[1]) != (r.score & SUM_MASK) || static_cast<std::uint32_t>(v[5] << 6 | v[4]) != (r.level & 0xFFF) ||
      v[6] != (r.pack_id & 63u)) {
    why = "the header's score, level or pack differs from the record's";
    return false;
  }
  const std::size_t groups = (s - HEADER_VALUES - NAME_VALUES - SUM_VALUES) / 4;
  auto group_bytes = [&](std::size_t first) {
    return assets::SixBitGroupBytes(v[first], v[first + 1], v[first + 2], v[first + 3]);
  };
  std::uint32_t block_sum = 0;
  for (std::size_t g = 0; g < groups; ++g)
    for (std::uint8_t b : group_bytes(HEADER_VALUES + 4 * g)) block_sum += b;
  if ((block_sum & SUM_MASK) != assets::SixBitSum(v[8], v[9], v[10])) {
    why = "the block sum does not match";
    return false;
  }
  std::string name = r.player_name.text();
  name.resize(24, ' ');
  std::string copy;
  for (std::size_t g = 0; g < 8; ++g)
    for (std::uint8_t b : group_bytes(HEADER_VALUES + 4 * groups + 4 * g)) copy.push_back(static_cast<char>(b));
  if (copy != name) {
    why = "the name copy differs from the record's name";
    return false;
  }
  return true;
}

}  // namespace

std::uint32_t LargestTimeBonus(std::uint32_t frames) {
  const std::uint32_t seconds = frames / 200;
  return seconds < 120 ? (119 - seconds) * 20 : 0;
}

DemoVerdict CheckDemo(std::string_view file, const PackShelf& packs) {
  DemoVerdict v;
  if (file.size() > DEMO_UPLOAD_LIMIT) return refuse(v, "larger than 50,001 bytes");
  auto record = std::make_unique<puzzle::DemoRecord>();
  std::string why;
  if (!puzzle::DecodeDemoFile(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), *record,
                              &why))
    return refuse(v, "not a demo file: " + why);
  v.pack_id = record->pack_id;
  v.level = record->level;
  v.player = record->player_name.text();
  v.score = record->score;
  if (!header_agrees(file, *record, why)) return refuse(v, "not a demo file: " + why);
  const auto pack = packs.find(record->pack_id);
  if (pack == packs.end()) return refuse(v, "a pack this server does not have");
  if (record->level < 1 || record->level > pack->second.record.level_count)
    return refuse(v, "a level the pack does not have");

  // Headless, as the game's rules play it: no hooks plugged.
  const std::span<const puzzle::DemoEvent> events(record->events.data(), record->event_count);
  puzzle::ClearHooks();
  puzzle::StartReplay(pack->second.record, static_cast<int>(record->level), events);
  const puzzle::ReplayResult r = puzzle::RunReplay(std::min(puzzle::DefaultFrameLimit(events), MAX_REPLAY_FRAMES));
  v.removal_points = r.score;
  v.frames = r.frames;
  if (!r.done) return refuse(v, "the replay does not finish the level");
  v.score_limit = r.score + LargestTimeBonus(r.frames);
  if (v.score > v.score_limit)
    return refuse(v, "the score " + std::to_string(v.score) + " is above the replay's " + std::to_string(v.score_limit));
  v.valid = true;
  return v;
}

struct DemoCheckQueue::Job {
  std::string file;
  DemoVerdict verdict;
  bool done = false;
};

DemoCheckQueue::DemoCheckQueue(const PackShelf& packs, std::size_t max_waiting)
    : packs_(packs), max_waiting_(max_waiting), worker_([this] { run(); }) {}

DemoCheckQueue::~DemoCheckQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

std::optional<DemoVerdict> DemoCheckQueue::Check(std::string file) {
  Job job{std::move(file), {}, false};
  std::unique_lock lock(mutex_);
  if (jobs_.size() >= max_waiting_ || stopping_) return std::nullopt;
  jobs_.push_back(&job);
  wake_.notify_all();
  wake_.wait(lock, [&] { return job.done; });
  return std::move(job.verdict);
}

void DemoCheckQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nobody waits
    Job* job = jobs_.front();
    jobs_.pop_front();
    lock.unlock();
    DemoVerdict verdict;
    try {
      verdict = CheckDemo(job->file, packs_);
    } catch (const std::exception& e) {
      verdict = refuse(DemoVerdict{}, std::string("the check failed: ") + e.what());
    }
    lock.lock();
    job->verdict = std::move(verdict);
    job->done = true;
    wake_.notify_all();
  }
}

}  // namespace server
