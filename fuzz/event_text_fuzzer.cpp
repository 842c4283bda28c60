// Fuzz target for the plain-text event list (the simulator's --events input): any bytes must be
// refused with a reason or give events that write back to a list read as the same events.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/puzzle/event_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace puzzle;
  std::string why;
  const auto events = ParseEventText(std::string_view(reinterpret_cast<const char*>(data), size), &why);
  if (!events) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (events->size() > DEMO_EVENTS) std::abort();
  const auto again = ParseEventText(FormatEventText(*events));
  if (!again || *again != *events) std::abort();
  return 0;
}
