// The packer's match search. For a position p it finds, among all earlier positions c < p, the
// greatest match length L (bytes equal from c and from p, up to the end of the data) and, among the
// positions reaching L, the nearest one. This is exactly what walking the two-byte-key chain over
// every earlier candidate gives, but in logarithmic time per query: the suffix array orders the
// suffixes, the LCP array gives match lengths between neighbours, and a tree over the ranks knows
// which positions are already behind p.
//
// The tree has sixteen children per node, so that a node's children fill one cache line, and its
// bottom level is the suffix array and the LCP array themselves: above them it keeps, per block of
// sixteen, the least LCP and the greatest position already behind p. With the ranks that is
// about 12.5 bytes per input byte.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace assets::codec_detail {

class MatchFinder {
 public:
  explicit MatchFinder(std::span<const std::uint8_t> data);

  struct Match {
    std::uint32_t length = 0;    // 0 when no earlier position shares even one byte
    std::uint32_t position = 0;  // the nearest earlier position with that length
  };

  // Queries must come with non-decreasing p; every position below p counts as a candidate. A
  // match shorter than `at_least` bytes is not looked for: the answer is then length 0.
  Match longest(std::uint32_t p, std::uint32_t at_least = 1);

 private:
  // One level above the bottom: entry k sums up entries 16 k .. 16 k + 15 of the level below.
  struct Level {
    std::vector<std::int32_t> behind;   // greatest position below p, -1 for none
    std::vector<std::int32_t> lcp_min;  // least LCP
  };

  void insert_up_to(std::int32_t p);
  std::int32_t nearest_left(std::int32_t r, std::int32_t p, std::int32_t least, std::int32_t& lcp) const;
  std::int32_t nearest_right(std::int32_t r, std::int32_t p, std::int32_t least, std::int32_t& lcp) const;
  std::int32_t nearest_in_left(std::int32_t r, std::int32_t p, std::int32_t best) const;
  std::int32_t nearest_in_right(std::int32_t r, std::int32_t p, std::int32_t best) const;

  std::int32_t size_;
  std::int32_t inserted_ = 0;
  std::vector<std::int32_t> sa_;    // then padding that is never behind
  std::vector<std::int32_t> lcp_;   // lcp_[r] between ranks r - 1 and r, then padding of -1
  std::vector<std::int32_t> rank_;
  std::vector<Level> levels_;       // levels_[0] sums up the bottom
};

}  // namespace assets::codec_detail
