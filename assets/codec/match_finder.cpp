// Exact longest-nearest match search on the suffix array (see match_finder.h).
//
// For the query position p at rank r: the nearest ranks on either side whose positions lie
// behind p bound the best length (the LCP between two ranks is the least LCP between them); every
// position matching that many bytes lies in the rank interval around r where the LCP stays at
// least that long, and the nearest of them is the greatest position behind p in that interval.
// Each of the four walks climbs from r until a node answers, then descends into it.
#include "assets/codec/match_finder.h"

#include <algorithm>
#include <climits>

#include "assets/codec/suffix_array.h"

namespace assets::codec_detail {
namespace {

constexpr int SHIFT = 4;
constexpr std::int32_t FAN = 1 << SHIFT;  // children per node
constexpr std::int32_t NEVER_BEHIND = INT32_MAX;

std::size_t round_up(std::size_t n) { return (n + FAN - 1) & ~std::size_t(FAN - 1); }

inline std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

}  // namespace

MatchFinder::MatchFinder(std::span<const std::uint8_t> data) : size_(static_cast<std::int32_t>(data.size())) {
  // The bottom always has an entry past the last rank (LCP -1), so the walks to the right stop.
  const std::size_t bottom = round_up(data.size() + 1);
  sa_ = suffix_array(data, bottom - data.size());
  std::fill(sa_.begin() + size_, sa_.end(), NEVER_BEHIND);
  lcp_ = lcp_array(data, std::span(sa_).first(data.size()), rank_, bottom - data.size(), -1);

  // Levels up to a single block. Entries past the level's end are neutral: never behind, never
  // below any length.
  const std::vector<std::int32_t>* below = &lcp_;
  std::size_t count = bottom / FAN;
  while (true) {
    Level level;
    level.behind.assign(round_up(count), -1);
    level.lcp_min.assign(round_up(count), INT32_MAX);
    for (std::size_t k = 0; k < count; ++k)
      level.lcp_min[k] = *std::min_element(below->begin() + static_cast<std::ptrdiff_t>(k * FAN),
                                           below->begin() + static_cast<std::ptrdiff_t>(k * FAN + FAN));
    levels_.push_back(std::move(level));
    below = &levels_.back().lcp_min;
    if (count <= FAN) break;
    count = round_up(count) / FAN;
  }
}

void MatchFinder::insert_up_to(std::int32_t p) {
  // Positions go in ascending order, so each new one is the greatest on its way up.
  for (; inserted_ < p; ++inserted_) {
    std::int32_t node = rank_[at(inserted_)];
    for (Level& level : levels_) {
      node >>= SHIFT;
      level.behind[at(node)] = inserted_;
    }
  }
}

// The nearest rank below r whose position is behind p, and the least LCP from it to r; -1 when
// there is none or that LCP would fall below `least`.
std::int32_t MatchFinder::nearest_left(std::int32_t r, std::int32_t p, std::int32_t least, std::int32_t& lcp) const {
  lcp = lcp_[at(r)];
  for (std::int32_t j = r - 1; j >= (r & ~(FAN - 1)); --j) {
    if (lcp < least) return -1;
    if (sa_[at(j)] < p) return j;
    lcp = std::min(lcp, lcp_[at(j)]);
  }
  std::int32_t node = r >> SHIFT;
  for (std::size_t k = 0; k < levels_.size(); ++k, node >>= SHIFT) {
    const Level& level = levels_[k];
    for (std::int32_t c = node - 1; c >= (node & ~(FAN - 1)); --c) {
      if (lcp < least) return -1;
      if (level.behind[at(c)] < 0) {
        lcp = std::min(lcp, level.lcp_min[at(c)]);
        continue;
      }
      // Down through the last child holding a position behind p.
      for (; k > 0; --k) {
        const Level& lower = levels_[k - 1];
        c = c * FAN + FAN - 1;
        for (; lower.behind[at(c)] < 0; --c) lcp = std::min(lcp, lower.lcp_min[at(c)]);
      }
      for (std::int32_t j = c * FAN + FAN - 1;; --j) {
        if (sa_[at(j)] < p) return j;
        lcp = std::min(lcp, lcp_[at(j)]);
      }
    }
  }
  return -1;
}

// The nearest rank above r whose position is behind p, and the least LCP from r to it; -1 when
// there is none or that LCP would fall below `least`.
std::int32_t MatchFinder::nearest_right(std::int32_t r, std::int32_t p, std::int32_t least, std::int32_t& lcp) const {
  lcp = INT32_MAX;
  for (std::int32_t j = r + 1; j <= (r | (FAN - 1)); ++j) {
    lcp = std::min(lcp, lcp_[at(j)]);
    if (lcp < least) return -1;
    if (sa_[at(j)] < p) return j;
  }
  std::int32_t node = r >> SHIFT;
  for (std::size_t k = 0; k < levels_.size(); ++k, node >>= SHIFT) {
    const Level& level = levels_[k];
    for (std::int32_t c = node + 1; c <= (node | (FAN - 1)); ++c) {
      if (level.behind[at(c)] < 0) {
        lcp = std::min(lcp, level.lcp_min[at(c)]);
        if (lcp < least) return -1;
        continue;
      }
      for (; k > 0; --k) {
        const Level& lower = levels_[k - 1];
        c = c * FAN;
        for (; lower.behind[at(c)] < 0; ++c) lcp = std::min(lcp, lower.lcp_min[at(c)]);
      }
      for (std::int32_t j = c * FAN;; ++j) {
        lcp = std::min(lcp, lcp_[at(j)]);
        if (sa_[at(j)] < p) return j;
      }
    }
  }
  return -1;
}

// The greatest position behind p among r and the ranks below it down to where the LCP falls
// under `best` (that rank included).
std::int32_t MatchFinder::nearest_in_left(std::int32_t r, std::int32_t p, std::int32_t best) const {
  std::int32_t nearest = -1;
  const auto behind = [&](std::int32_t j) { return sa_[at(j)] < p ? sa_[at(j)] : -1; };
  for (std::int32_t j = r; j >= (r & ~(FAN - 1)); --j) {
    nearest = std::max(nearest, behind(j));
    if (lcp_[at(j)] < best) return nearest;
  }
  std::int32_t node = r >> SHIFT;
  for (std::size_t k = 0; k < levels_.size(); ++k, node >>= SHIFT) {
    const Level& level = levels_[k];
    for (std::int32_t c = node - 1; c >= (node & ~(FAN - 1)); --c) {
      if (level.lcp_min[at(c)] >= best) {
        nearest = std::max(nearest, level.behind[at(c)]);
        continue;
      }
      for (; k > 0; --k) {
        const Level& lower = levels_[k - 1];
        c = c * FAN + FAN - 1;
        for (; lower.lcp_min[at(c)] >= best; --c) nearest = std::max(nearest, lower.behind[at(c)]);
      }
      for (std::int32_t j = c * FAN + FAN - 1;; --j) {
        nearest = std::max(nearest, behind(j));
        if (lcp_[at(j)] < best) return nearest;
      }
    }
  }
  return nearest;
}

// The greatest position behind p among the ranks above r up to where the LCP falls under `best`
// (that rank excluded).
std::int32_t MatchFinder::nearest_in_right(std::int32_t r, std::int32_t p, std::int32_t best) const {
  std::int32_t nearest = -1;
  const auto behind = [&](std::int32_t j) { return sa_[at(j)] < p ? sa_[at(j)] : -1; };
  for (std::int32_t j = r + 1; j <= (r | (FAN - 1)); ++j) {
    if (lcp_[at(j)] < best) return nearest;
    nearest = std::max(nearest, behind(j));
  }
  std::int32_t node = r >> SHIFT;
  for (std::size_t k = 0; k < levels_.size(); ++k, node >>= SHIFT) {
    const Level& level = levels_[k];
    for (std::int32_t c = node + 1; c <= (node | (FAN - 1)); ++c) {
      if (level.lcp_min[at(c)] >= best) {
        nearest = std::max(nearest, level.behind[at(c)]);
        continue;
      }
      for (; k > 0; --k) {
        const Level& lower = levels_[k - 1];
        c = c * FAN;
        for (; lower.lcp_min[at(c)] >= best; ++c) nearest = std::max(nearest, lower.behind[at(c)]);
      }
      for (std::int32_t j = c * FAN;; ++j) {
        if (lcp_[at(j)] < best) return nearest;
        nearest = std::max(nearest, behind(j));
      }
    }
  }
  return nearest;
}

MatchFinder::Match MatchFinder::longest(std::uint32_t position, std::uint32_t at_least) {
  const std::int32_t p = static_cast<std::int32_t>(position);
  insert_up_to(p);
  if (p == 0 || p >= size_) return {};
  const std::int32_t r = rank_[at(p)];
  const std::int32_t least = static_cast<std::int32_t>(std::max<std::uint32_t>(at_least, 1));
  // No other suffix shares more with this one than its two neighbours in sorted order.
  if (std::max(lcp_[at(r)], lcp_[at(r) + 1]) < least) return {};
  std::int32_t best = 0, lcp = 0;
  if (nearest_left(r, p, least, lcp) >= 0) best = lcp;
  if (nearest_right(r, p, least, lcp) >= 0) best = std::max(best, lcp);
  if (best < least) return {};
  const std::int32_t nearest = std::max(nearest_in_left(r, p, best), nearest_in_right(r, p, best));
  return {static_cast<std::uint32_t>(best), static_cast<std::uint32_t>(nearest)};
}

}  // namespace assets::codec_detail
