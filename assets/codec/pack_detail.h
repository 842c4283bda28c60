// Packing step 3, the classes: counted while the parse runs, so that an input needing more than
// 255 of them is refused at once, and apart so that the limit can be checked on a token list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/codec/codec.h"

namespace assets::codec_detail {

struct ClassTable {
  std::vector<std::uint8_t> heads, distances;
  std::vector<std::uint32_t> counts;
};

inline constexpr std::size_t MAX_CLASSES = 255;

// Numbers classes in order of first occurrence as tokens come; throws CodecError for the 256th.
class ClassBuilder {
 public:
  ClassBuilder();
  std::uint8_t add(const Token& token);  // the token's class
  // The class of a token already added (a literal run has distance 0).
  std::uint8_t class_of(std::uint32_t length, std::uint32_t distance) const;
  ClassTable table;

 private:
  std::array<std::array<std::int16_t, 64>, 256> index_;  // class of (head byte, distance byte)
};

// Numbers the classes in order of first occurrence and records each token's class. A literal
// run's class is its length's BitLength; a match's is 128 + that, with its distance's BitLength.
// Throws CodecError past 255 classes.
ClassTable AssignClasses(std::vector<Token>& tokens);

}  // namespace assets::codec_detail
