// Fuzz target for the level text decoder: any bytes as an uploaded level text must be refused or
// give a send record within its bounds (the pack record whole, sender lines of at most 110
// characters, at most 200 levels), and what it gives must encode and decode again to the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/exchange/level_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace server;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto up = DecodeLevelText(text);
  if (!up) return 0;
  if (up->record.size() != puzzle::PACK_RECORD_SIZE || up->sender1.size() > SENDER_LINE_MAX ||
      up->sender2.size() > SENDER_LINE_MAX || up->pack.level_count > puzzle::PACK_LEVELS)
    std::abort();
  std::string record = up->record;
  record.resize(LEVEL_SEND_RECORD_SIZE, '\0');
  const std::string* lines[2] = {&up->sender1, &up->sender2};
  for (int i = 0; i < 2; ++i) {
    record[SENDER_LINE_OFFSET[i]] = static_cast<char>(lines[i]->size());
    record.replace(SENDER_LINE_OFFSET[i] + 1, lines[i]->size(), *lines[i]);
  }
  const auto again = DecodeLevelText(EncodeLevelText(record));
  if (!again || again->record != up->record || again->sender1 != up->sender1 || again->sender2 != up->sender2)
    std::abort();
  return 0;
}
