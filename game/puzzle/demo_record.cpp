// The demo record's stored form, recording and playback.
#include "game/puzzle/demo.h"

#include <algorithm>

#include "game/puzzle/record_fields.h"

namespace puzzle {

std::uint32_t frame_counter = 0;
DemoRecord recording_demo;
DemoRecord playback_demo;
std::uint32_t event_index = 0;

// The whole record is laid out first and then cut or zero-extended to `size`, so the fixed offsets
// hold for a short size too.
std::vector<std::uint8_t> DemoRecordBytes(const DemoRecord& r, std::size_t size) {
  std::vector<std::uint8_t> b(DEMO_RECORD_SIZE, 0);
  const std::span<std::uint8_t> s(b);
  put_string(s, 0, r.player_name);
  b[25] = r.unused;
  assets::put_u32(s, 26, r.score);
  assets::put_u32(s, 30, r.level);
  assets::put_u32(s, 34, r.pack_id);
  assets::put_u32(s, 38, r.event_count);
  // Slots past event_count are written as well: with 2 events EncodeDemoFile asks for 65 bytes,
  // which take in event 2 and five bytes of event 3.
  for (std::size_t i = 0; i < DEMO_EVENTS; ++i) {
    const std::size_t at = DEMO_HEADER_SIZE + 6 * i;
    assets::put_u32(s, at, r.events[i].frame);
    b[at + 4] = r.events[i].key;
    b[at + 5] = r.events[i].up;
  }
  b.resize(size, 0);
  return b;
}

// Copying into a zeroed full-size buffer keeps each offset readable for short input and overwrites
// every old event. event_count is taken as stored; DecodeDemoFile checks its range afterwards.
void ReadDemoRecord(std::span<const std::uint8_t> bytes, DemoRecord& r) {
  std::vector<std::uint8_t> b(DEMO_RECORD_SIZE, 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), DEMO_RECORD_SIZE), b.begin());
  const std::span<const std::uint8_t> s(b);
  get_string(s, 0, r.player_name);
  r.unused = b[25];
  r.score = assets::get_u32(s, 26);
  r.level = assets::get_u32(s, 30);
  r.pack_id = assets::get_u32(s, 34);
  r.event_count = assets::get_u32(s, 38);
  for (std::size_t i = 0; i < DEMO_EVENTS; ++i) {
    const std::size_t at = DEMO_HEADER_SIZE + 6 * i;
    r.events[i] = DemoEvent{assets::get_u32(s, at), b[at + 4], b[at + 5]};
  }
}

bool IsRecordedKey(std::uint8_t key) {
  return key == 17 || key == 32 || (key >= 37 && key <= 40) || (key >= 200 && key <= 204);
}

void RecordKey(std::uint8_t key, std::uint8_t up) {
  if (!IsRecordedKey(key)) return;
  if (recording_demo.event_count >= DEMO_EVENTS) return;  // the record is full
  // Keys arriving in one frame share a frame number and keep their order of arrival.
  recording_demo.events[recording_demo.event_count++] = DemoEvent{frame_counter, key, up};
}

// frame_counter is left alone; if it is already past the first event's frame, nothing plays.
void StartPlayback() { event_index = 0; }

void PlaybackStep(void (*key_routine)(std::uint8_t, std::uint8_t)) {
  // The clamp keeps the span inside the array whatever count the record carries.
  const std::uint32_t count = std::min<std::uint32_t>(playback_demo.event_count, DEMO_EVENTS);
  PlaybackStep(std::span(playback_demo.events.data(), count), event_index, key_routine);
}

void PlaybackStep(std::span<const DemoEvent> events, std::uint32_t& index,
                  void (*key_routine)(std::uint8_t, std::uint8_t)) {
  // With the counter at 120 and events at 120, 120 and 125, two are passed and the index waits at
  // the third.
  while (index < events.size() && events[index].frame == frame_counter) {
    const DemoEvent e = events[index++];
    key_routine(e.key, e.up);
  }
}

}  // namespace puzzle
