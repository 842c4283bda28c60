// SA-IS (Nong, Zhang and Chan): classify suffixes as S or L, sort the LMS substrings by induced
// sorting, name them, recurse on the reduced string when names repeat, then induce the full order.
// The end of the string is a virtual sentinel smaller than every symbol. The reduced string and
// its suffix array live in the output array itself (the reduced string has at most n / 2
// symbols), so the memory beyond the output is one bit per symbol and the buckets.
#include "assets/codec/suffix_array.h"

#include <algorithm>

namespace assets::codec_detail {
namespace {

using Index = std::int32_t;
constexpr Index EMPTY = -1;

// One bit per position: set for S-type suffixes.
class Types {
 public:
  explicit Types(Index n) : words_((static_cast<std::size_t>(n) + 63) / 64, 0) {}
  bool s(Index i) const { return (words_[static_cast<std::size_t>(i) >> 6] >> (i & 63)) & 1; }
  void set_s(Index i) { words_[static_cast<std::size_t>(i) >> 6] |= std::uint64_t(1) << (i & 63); }
  bool lms(Index i) const { return i > 0 && s(i) && !s(i - 1); }

 private:
  std::vector<std::uint64_t> words_;
};

template <class Symbol>
void induce(const Symbol* text, Index* sa, Index n, const Types& t, const std::vector<Index>& start,
            std::vector<Index>& next) {
  // L-type suffixes from left to right, the one before the sentinel first.
  std::copy(start.begin(), start.end() - 1, next.begin());
  sa[next[static_cast<std::size_t>(text[n - 1])]++] = n - 1;
  for (Index i = 0; i < n; ++i) {
    const Index j = sa[i] - 1;
    if (j >= 0 && !t.s(j)) sa[next[static_cast<std::size_t>(text[j])]++] = j;
  }
  // S-type suffixes from right to left, from the bucket ends.
  std::copy(start.begin() + 1, start.end(), next.begin());
  for (Index i = n - 1; i >= 0; --i) {
    const Index j = sa[i] - 1;
    if (j >= 0 && t.s(j)) sa[--next[static_cast<std::size_t>(text[j])]] = j;
  }
}

// Sorts the suffixes of text[0, n) over the symbols 0 .. k - 1 into sa[0, n).
template <class Symbol>
void sa_is(const Symbol* text, Index* sa, Index n, Index k) {
  if (n == 1) {
    sa[0] = 0;
    return;
  }
  Types t(n);  // the last suffix is L-type: it is greater than the sentinel after it
  for (Index i = n - 2; i >= 0; --i)
    if (text[i] < text[i + 1] || (text[i] == text[i + 1] && t.s(i + 1))) t.set_s(i);

  // Bucket c holds the suffixes starting with c: [start[c], start[c + 1]).
  std::vector<Index> start(static_cast<std::size_t>(k) + 1, 0), next(static_cast<std::size_t>(k));
  for (Index i = 0; i < n; ++i) ++start[static_cast<std::size_t>(text[i]) + 1];
  for (Index c = 0; c < k; ++c) start[static_cast<std::size_t>(c) + 1] += start[static_cast<std::size_t>(c)];

  // Sort the LMS substrings: LMS positions at their bucket ends, then induce.
  std::fill(sa, sa + n, EMPTY);
  std::copy(start.begin() + 1, start.end(), next.begin());
  for (Index i = n - 1; i >= 1; --i)
    if (t.lms(i)) sa[--next[static_cast<std::size_t>(text[i])]] = i;
  induce(text, sa, n, t, start, next);

  Index m = 0;
  for (Index i = 0; i < n; ++i)
    if (t.lms(sa[i])) sa[m++] = sa[i];
  if (m == 0) return;  // no LMS position: every suffix is L-type and already in order

  // Name the LMS substrings in sorted order; equal substrings share a name. Positions are at
  // least two apart, so a name fits at m + position / 2.
  std::fill(sa + m, sa + n, EMPTY);
  Index names = 0, previous = EMPTY;
  for (Index i = 0; i < m; ++i) {
    const Index pos = sa[i];
    bool differs = previous == EMPTY;
    for (Index d = 0; !differs; ++d) {
      const Index a = previous + d, b = pos + d;
      if (a == n || b == n || text[a] != text[b] || t.s(a) != t.s(b)) {
        differs = true;
      } else if (d > 0 && (t.lms(a) || t.lms(b))) {
        differs = !(t.lms(a) && t.lms(b));
        break;
      }
    }
    if (differs) {
      ++names;
      previous = pos;
    }
    sa[m + pos / 2] = names - 1;
  }
  // The reduced string, in position order, to the end of the array.
  for (Index i = n - 1, j = n - 1; i >= m; --i)
    if (sa[i] != EMPTY) sa[j--] = sa[i];

  Index* const reduced = sa + n - m;
  if (names < m) {
    sa_is(reduced, sa, m, names);
  } else {
    for (Index i = 0; i < m; ++i) sa[reduced[i]] = i;
  }

  // The sorted reduced suffixes name LMS positions: map them back and induce the whole order.
  for (Index i = 1, j = 0; i < n; ++i)
    if (t.lms(i)) reduced[j++] = i;
  for (Index i = 0; i < m; ++i) sa[i] = reduced[sa[i]];
  std::fill(sa + m, sa + n, EMPTY);
  std::copy(start.begin() + 1, start.end(), next.begin());
  for (Index i = m - 1; i >= 0; --i) {
    const Index pos = sa[i];
    sa[i] = EMPTY;
    sa[--next[static_cast<std::size_t>(text[pos])]] = pos;
  }
  induce(text, sa, n, t, start, next);
}

}  // namespace

std::vector<std::int32_t> suffix_array(std::span<const std::uint8_t> data, std::size_t padding) {
  std::vector<Index> sa(data.size() + padding, 0);
  if (!data.empty()) sa_is(data.data(), sa.data(), static_cast<Index>(data.size()), 256);
  return sa;
}

std::vector<std::int32_t> lcp_array(std::span<const std::uint8_t> data, std::span<const std::int32_t> sa,
                                    std::vector<std::int32_t>& rank, std::size_t padding, std::int32_t pad) {
  const std::size_t n = data.size();
  // Kasai's method by text position (the permuted LCP array): plcp[i + 1] >= plcp[i] - 1. The
  // array first holds each suffix's predecessor in sorted order and then becomes the ranks.
  rank.assign(n, 0);
  std::vector<Index>& plcp = rank;
  if (n > 0) plcp[static_cast<std::size_t>(sa[0])] = EMPTY;
  for (std::size_t r = 1; r < n; ++r) plcp[static_cast<std::size_t>(sa[r])] = sa[r - 1];
  std::size_t h = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Index before = plcp[i];
    if (before == EMPTY) {
      plcp[i] = 0;
      h = 0;
      continue;
    }
    const std::size_t j = static_cast<std::size_t>(before);
    while (i + h < n && j + h < n && data[i + h] == data[j + h]) ++h;
    plcp[i] = static_cast<Index>(h);
    if (h > 0) --h;
  }
  std::vector<Index> lcp(n + padding, pad);
  for (std::size_t r = 0; r < n; ++r) lcp[r] = plcp[static_cast<std::size_t>(sa[r])];
  if (n > 0) lcp[0] = 0;
  for (std::size_t r = 0; r < n; ++r) rank[static_cast<std::size_t>(sa[r])] = static_cast<Index>(r);
  return lcp;
}

}  // namespace assets::codec_detail
