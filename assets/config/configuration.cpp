// Loading and saving the configuration file (see configuration.h).
#include "assets/config/configuration.h"

#include <algorithm>
#include <string>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "assets/skins/skins.h"
#include "platform/bootlog/boot_log.h"
#include "platform/system/dx_state.h"

namespace assets {

ConfigurationRecord configuration{};
std::array<std::uint32_t, MAX_PLAYERS> player_total{};
std::array<std::array<std::uint8_t, LEVEL_COUNT>, BOARD_COUNT> best_player{};
std::uint8_t current_player = 0;

namespace {

// Until a file has been read the record holds the defaults, so that a short first file fills
// only its part and the rest is what a first start would have given.
bool record_filled = false;

void write_record() {
  PackCursor packed = PackConfiguration(configuration);
  make_game_folder("Data");
  write_game_file(CONFIG_FILE, PackedStream(packed));
  FreePackBuffer(packed);
}

// Keeps a copy of an unusable file before the defaults replace it; the copy replaces an older one.
void keep_bad_file(const std::vector<std::uint8_t>& raw, const std::string& why) {
  write_game_file(CONFIG_BAD_FILE, raw);
  dxsystem::log_line("configuration file unusable (" + why + "), kept as config.dat.bad");
}

template <typename T>
void bring_into_range(T& value, T low, T high, std::string_view label) {
  if (value >= low && value <= high) return;
  dxsystem::log_value(label, value);
  value = std::clamp(value, low, high);
}

void bring_record_into_range(ConfigurationRecord& r) {
  bring_into_range<std::uint16_t>(r.player_count, 0, MAX_PLAYERS, "configuration: player count out of range - ");
  bring_into_range<std::uint16_t>(r.effects_volume, 0, MAX_VOLUME, "configuration: effects volume out of range - ");
  bring_into_range<std::uint16_t>(r.music_volume, 0, MAX_VOLUME, "configuration: music volume out of range - ");
  for (int p = 1; p <= r.player_count; ++p)
    for (int b = 1; b <= BOARD_COUNT; ++b)
      bring_into_range<std::uint16_t>(r.entry(p, b).level_reached, 1, LEVEL_COUNT + 1,
                                      "configuration: level reached out of range - ");
}

}  // namespace

PackCursor PackConfiguration(const ConfigurationRecord& record) {
  // A record full of scores can outgrow the game's packing limits. Those limits are the
  // program's, not the format's, so the record is packed without them rather than lost; the
  // limits do not change a byte of the stream, so one packing serves both cases.
  PackCursor packed = PackBuffer(EncodeConfiguration(record), TOOL_PACK_LIMITS);
  const std::size_t size = PackedStream(packed).size();
  if (packed.tokens > GAME_PACK_LIMITS.max_tokens || size > GAME_PACK_LIMITS.buffer_size)
    dxsystem::log_line("configuration packed beyond the game's limits: " + std::to_string(packed.tokens) +
                       " tokens, " + std::to_string(size) + " bytes");
  return packed;
}

void ApplyConfigurationBytes(std::span<const std::uint8_t> unpacked) {
  OverlayConfiguration(configuration, unpacked);
  bring_record_into_range(configuration);
}

void LoadConfiguration() {
  if (!record_filled) {
    configuration = DefaultConfiguration();
    record_filled = true;
  }
  if (!file_exists(CONFIG_FILE)) {
    configuration = DefaultConfiguration();
    configuration.current_skin = current_skin;
    write_record();
  } else {
    dxsystem::log_checkpoint();
    const std::vector<std::uint8_t> raw = read_game_file(CONFIG_FILE);
    std::vector<std::uint8_t> unpacked;
    bool usable = true;
    try {
      unpacked = UnpackBuffer(raw);
    } catch (const CodecError& e) {
      keep_bad_file(raw, e.what());
      usable = false;
    }
    if (!usable) {
      configuration = DefaultConfiguration();
      write_record();
    } else {
      if (unpacked.size() < CONFIG_RECORD_SIZE)
        keep_bad_file(raw, "short: " + std::to_string(unpacked.size()) + " of " +
                               std::to_string(CONFIG_RECORD_SIZE) + " bytes");
      ApplyConfigurationBytes(unpacked);
    }
  }
  current_skin = configuration.current_skin;
}

void SaveConfiguration() {
  configuration.windowed = dxsystem::win_fs ? 1 : 0;
  configuration.current_skin = current_skin;
  write_record();
  record_filled = true;
}

}  // namespace assets
