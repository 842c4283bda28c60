// Demos: the key events of one game with the frame numbers at which they arrived. The recording
// record fills during every live game (inside the game's key routine); the playback record is
// read from a demo file and replayed into the key routine frame by frame. Demo files ("demo/d" +
// pack id + "_" + level + ".log") carry the packed record in 6-bit text with check sums; they
// also travel to and from the server unchanged, so the reader trusts nothing in them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/codec/six_bit.h"
#include "game/puzzle/pack_record.h"

namespace puzzle {

inline constexpr std::size_t DEMO_EVENTS = 10001;
inline constexpr std::size_t DEMO_HEADER_SIZE = 42;
inline constexpr std::size_t DEMO_RECORD_SIZE = DEMO_HEADER_SIZE + 6 * DEMO_EVENTS;  // 60048
inline constexpr std::size_t DEMO_FILE_LIMIT = 102400;  // characters
inline constexpr std::size_t DEMO_FILE_MINIMUM = 50;
inline constexpr std::size_t DEMO_LIST_SIZE = 2613;

// The 64 characters of 6-bit text: values 0 … 63.
using assets::SIX_BIT_ALPHABET;

struct DemoEvent {
  std::uint32_t frame = 0;  // the frame counter when the key arrived
  std::uint8_t key = 0;
  std::uint8_t up = 0;      // 0 pressed, 1 released
  bool operator==(const DemoEvent&) const = default;
};

struct DemoRecord {
  ShortString<24> player_name;
  std::uint8_t unused = 0;
  std::uint32_t score = 0;  // the player's best score for the level when stored
  std::uint32_t level = 0;
  std::uint32_t pack_id = 0;
  std::uint32_t event_count = 0;
  std::array<DemoEvent, DEMO_EVENTS> events{};
  bool operator==(const DemoRecord&) const = default;
};

// The record's stored bytes from its start: `size` bytes, zero beyond the record.
std::vector<std::uint8_t> DemoRecordBytes(const DemoRecord& record, std::size_t size);
// Reads a record from bytes (at most the record's size), missing bytes taken as zero.
void ReadDemoRecord(std::span<const std::uint8_t> bytes, DemoRecord& record);

// The frame counter: raised at the start of every game frame outside the removal phase.
extern std::uint32_t frame_counter;
extern DemoRecord recording_demo;
extern DemoRecord playback_demo;
extern std::uint32_t event_index;  // the next playback event

// Keys recorded: Ctrl, Space, the arrows and the joystick's directions and button 1.
bool IsRecordedKey(std::uint8_t key);
// Appends a recorded key to the recording demo. The record holds 10001 events; later events of a
// longer game are dropped.
void RecordKey(std::uint8_t key, std::uint8_t up);

// Starts playback of the playback record at its first event.
void StartPlayback();
// Passes every event of the playback record due at the current frame counter to the key routine.
void PlaybackStep(void (*key_routine)(std::uint8_t key, std::uint8_t up));
// The same for any list of events and its next index. An event whose frame has passed is never
// due, so it stops the hand-over there.
void PlaybackStep(std::span<const DemoEvent> events, std::uint32_t& index,
                  void (*key_routine)(std::uint8_t key, std::uint8_t up));

// "demo/d1_5.log"
std::string DemoFileName(std::uint32_t pack_id, std::uint32_t level);

// The demo file's text for a record (its first 53 + 6·N bytes packed, at most the record). Empty
// when the record cannot be packed.
std::string EncodeDemoFile(const DemoRecord& record);
// The same for any block of record bytes (the header values and the name are written as given).
std::string EncodeDemoData(std::span<const std::uint8_t> data, std::uint32_t score, std::uint32_t level,
                           std::uint32_t pack_id, std::string_view player_name);
// Reads a demo file's text into `record` (checks the size, the file sum and the packed stream;
// the level and pack id are the caller's to check). False, with a reason in `why` when given,
// for anything that is not a demo; the record is then unspecified.
bool DecodeDemoFile(std::span<const std::uint8_t> text, DemoRecord& record, std::string* why = nullptr);

// Reads and checks the demo file of a level: false when it is missing, unreadable, damaged or
// for another level or pack. Never throws for a bad file.
bool LoadDemo(std::uint32_t level, std::uint32_t pack_id, DemoRecord& destination);

// Stores the record as the demo of the level when it beats the stored one: fills in the player,
// score, level and pack id, skips the user pack, keeps a stored demo whose score is at least as
// high, creates the folder "demo" when missing. True when a file was written. Failures to write
// throw IoError (the run-time input/output error).
bool SaveDemo(DemoRecord& record, std::string_view player_name, std::uint32_t score, std::uint32_t level,
              std::uint32_t pack_id);

struct DemoListEntry {
  std::uint32_t pack_id = 0;
  std::uint32_t level = 0;
  bool operator==(const DemoListEntry&) const = default;
};
extern std::vector<DemoListEntry> demo_list;
// Lists the valid demos of pack ids 0 … 12 and levels 0 … 200 (pack id outermost).
void BuildDemoList();

}  // namespace puzzle
