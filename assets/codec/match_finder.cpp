// Exact longest-nearest match search on the suffix array (see match_finder.h).
#include "assets/codec/match_finder.h"

#include "assets/codec/suffix_array.h"

namespace assets::codec_detail {

void MatchFinder::Tree::init(const std::vector<std::int32_t>& values, bool min_tree) {
  is_min = min_tree;
  n = static_cast<int>(values.size());
  size = 1;
  while (size < n) size <<= 1;
  d.assign(2 * static_cast<std::size_t>(size), identity());
  for (int i = 0; i < n; ++i) d[static_cast<std::size_t>(size + i)] = values[static_cast<std::size_t>(i)];
  for (int i = size - 1; i >= 1; --i) d[static_cast<std::size_t>(i)] = op(d[2 * static_cast<std::size_t>(i)], d[2 * static_cast<std::size_t>(i) + 1]);
}

std::int32_t MatchFinder::Tree::prod(int l, int r) const {
  std::int32_t left = identity(), right = identity();
  l += size;
  r += size;
  while (l < r) {
    if (l & 1) left = op(left, d[static_cast<std::size_t>(l++)]);
    if (r & 1) right = op(d[static_cast<std::size_t>(--r)], right);
    l >>= 1;
    r >>= 1;
  }
  return op(left, right);
}

// The largest r such that f(prod(l, r)) holds (f must hold for the identity and be monotone).
template <class F>
int MatchFinder::Tree::max_right(int l, F f) const {
  if (l == n) return n;
  l += size;
  std::int32_t acc = identity();
  do {
    while (l % 2 == 0) l >>= 1;
    if (!f(op(acc, d[static_cast<std::size_t>(l)]))) {
      while (l < size) {
        l = 2 * l;
        if (f(op(acc, d[static_cast<std::size_t>(l)]))) {
          acc = op(acc, d[static_cast<std::size_t>(l)]);
          ++l;
        }
      }
      return l - size;
    }
    acc = op(acc, d[static_cast<std::size_t>(l)]);
    ++l;
  } while ((l & -l) != l);
  return n;
}

// The smallest l such that f(prod(l, r)) holds.
template <class F>
int MatchFinder::Tree::min_left(int r, F f) const {
  if (r == 0) return 0;
  r += size;
  std::int32_t acc = identity();
  do {
    --r;
    while (r > 1 && (r % 2)) r >>= 1;
    if (!f(op(d[static_cast<std::size_t>(r)], acc))) {
      while (r < size) {
        r = 2 * r + 1;
        if (f(op(d[static_cast<std::size_t>(r)], acc))) {
          acc = op(d[static_cast<std::size_t>(r)], acc);
          --r;
        }
      }
      return r + 1 - size;
    }
    acc = op(d[static_cast<std::size_t>(r)], acc);
  } while ((r & -r) != r);
  return 0;
}

MatchFinder::MatchFinder(std::span<const std::uint8_t> data) : size_(static_cast<std::uint32_t>(data.size())) {
  sa_ = suffix_array(data);
  lcp_.init(lcp_array(data, sa_, rank_), true);
  behind_.init(std::vector<std::int32_t>(data.size(), -1), false);
}

void MatchFinder::insert_up_to(std::uint32_t p) {
  // Positions are inserted in ascending order, so each new one is the maximum on its path.
  for (; inserted_ < p; ++inserted_) {
    std::size_t i = static_cast<std::size_t>(rank_[inserted_]) + static_cast<std::size_t>(behind_.size);
    const std::int32_t v = static_cast<std::int32_t>(inserted_);
    for (; i >= 1; i >>= 1) behind_.d[i] = v;
  }
}

MatchFinder::Match MatchFinder::longest(std::uint32_t p) {
  insert_up_to(p);
  if (p == 0 || p >= size_) return {};
  const int r = rank_[p];
  const auto none_behind = [](std::int32_t m) { return m < 0; };

  // The nearest ranks on either side whose positions lie behind p bound the best length.
  std::int32_t best = 0;
  const int left = behind_.min_left(r, none_behind) - 1;
  if (left >= 0) best = lcp_.prod(left + 1, r + 1);
  const int right = behind_.max_right(r + 1, none_behind);
  if (right < behind_.n) {
    const std::int32_t l = lcp_.prod(r + 1, right + 1);
    if (l > best) best = l;
  }
  if (best == 0) return {};

  // Every position matching `best` bytes lies in the rank interval around r where the LCP stays at
  // least `best`; the nearest one is the greatest position behind p in that interval.
  const auto reaches = [best](std::int32_t m) { return m >= best; };
  const int lo = lcp_.min_left(r + 1, reaches) - 1;
  const int hi = lcp_.max_right(r + 1, reaches) - 1;
  const std::int32_t nearest = behind_.prod(lo < 0 ? 0 : lo, hi + 1);
  return {static_cast<std::uint32_t>(best), static_cast<std::uint32_t>(nearest)};
}

}  // namespace assets::codec_detail
