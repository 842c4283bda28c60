// The packer's match search. For a position p it finds, among all earlier positions c < p, the
// greatest match length L (bytes equal from c and from p, up to the end of the data) and, among the
// positions reaching L, the nearest one. This is exactly what walking the two-byte-key chain over
// every earlier candidate gives, but in logarithmic time per query: the suffix array orders the
// suffixes, the LCP array gives match lengths between neighbours, and a tree over the ranks knows
// which positions are already behind p.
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

  // Queries must come with non-decreasing p; every position below p counts as a candidate.
  Match longest(std::uint32_t p);

 private:
  void insert_up_to(std::uint32_t p);

  // A bottom-up segment tree over the ranks with descents (for "nearest rank with ...").
  struct Tree {
    int n = 0, size = 1;
    std::vector<std::int32_t> d;
    bool is_min = false;  // min tree (LCP values) or max tree (inserted positions, -1 = none)
    std::int32_t identity() const { return is_min ? INT32_MAX : -1; }
    std::int32_t op(std::int32_t a, std::int32_t b) const { return is_min ? (a < b ? a : b) : (a > b ? a : b); }
    void init(const std::vector<std::int32_t>& values, bool min_tree);
    std::int32_t prod(int l, int r) const;
    template <class F> int max_right(int l, F f) const;
    template <class F> int min_left(int r, F f) const;
  };

  std::vector<std::int32_t> rank_;
  Tree lcp_;       // lcp[r] between ranks r - 1 and r
  Tree behind_;    // at rank r: the position sa[r] once it lies before the query, else -1
  std::uint32_t inserted_ = 0;
  std::uint32_t size_;
  std::vector<std::int32_t> sa_;
};

}  // namespace assets::codec_detail
