// Fuzz target for the configuration reader: any bytes as the packed file and as its unpacked
// content, then everything that reads the record afterwards (the ranking, the player rows, the
// writer). Nothing may read outside the record, and what was read must write back unchanged.
#include <cstdint>
#include <cstdlib>

#include "assets/codec/codec.h"
#include "assets/config/configuration.h"

namespace {

void exercise(std::span<const std::uint8_t> content) {
  assets::configuration = assets::DefaultConfiguration();
  assets::current_player = static_cast<std::uint8_t>(content.empty() ? 0 : content[0] % 8);
  assets::ApplyConfigurationBytes(content);
  const auto bytes = assets::EncodeConfiguration(assets::configuration);
  assets::ConfigurationRecord again = assets::DefaultConfiguration();
  assets::OverlayConfiguration(again, bytes);
  if (!(again == assets::configuration)) std::abort();
  if (assets::configuration.player_count > assets::MAX_PLAYERS) std::abort();
  assets::RecomputeRanking();
  if (assets::current_player >= assets::PLAYER_ROWS) std::abort();
  assets::DeletePlayer(0);
  assets::AddPlayer(assets::PlayerName(assets::configuration.entry(1, 1)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  exercise(input);
  try {
    exercise(assets::UnpackBuffer(input, 1u << 20));
  } catch (const assets::CodecError&) {
  }
  return 0;
}
