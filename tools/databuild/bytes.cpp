// Short strings in fixed fields.
#include "tools/databuild/bytes.h"

#include <stdexcept>
#include <string>

namespace databuild {

// Throws before adding a byte if the text exceeds max or max exceeds 255; "abc" with max 5 gives
// 3, a, b, c, 0, 0.
void Bytes::short_string(std::string_view s, std::size_t max) {
  if (s.size() > max || max > 255)
    throw std::logic_error("text \"" + std::string(s) + "\" does not fit a field of " + std::to_string(max));
  u8(static_cast<std::uint32_t>(s.size()));
  text(s);
  zeros(max - s.size());
}

}  // namespace databuild
