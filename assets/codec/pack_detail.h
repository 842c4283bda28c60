// Packing step 3, apart so that its limit can be checked on a token list directly: a stream of
// more than 255 classes needs megabytes of input to arise.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/codec/codec.h"

namespace assets::codec_detail {

struct ClassTable {
  std::vector<std::uint8_t> heads, distances;
  std::vector<std::uint32_t> counts;
};

// Numbers the classes in order of first occurrence and records each token's class. A literal
// run's class is its length's BitLength; a match's is 128 + that, with its distance's BitLength.
// Throws CodecError past 255 classes.
ClassTable AssignClasses(std::vector<Token>& tokens);

}  // namespace assets::codec_detail
