// SA-IS (Nong, Zhang and Chan): classify suffixes as S or L, sort the LMS substrings by induced
// sorting, name them, recurse on the reduced string when names repeat, then induce the full order.
#include "assets/codec/suffix_array.h"

#include <algorithm>

namespace assets::codec_detail {
namespace {

using Index = std::int32_t;

std::vector<Index> sa_is(const std::vector<Index>& s, Index upper) {
  const Index n = static_cast<Index>(s.size());
  if (n == 0) return {};
  if (n == 1) return {0};
  if (n == 2) return s[0] < s[1] ? std::vector<Index>{0, 1} : std::vector<Index>{1, 0};

  std::vector<Index> sa(static_cast<std::size_t>(n));
  std::vector<char> is_s(static_cast<std::size_t>(n), 0);  // suffix type: S (1) or L (0)
  for (Index i = n - 2; i >= 0; --i)
    is_s[i] = (s[i] == s[i + 1]) ? is_s[i + 1] : (s[i] < s[i + 1]);

  // Bucket starts: L part of symbol c starts at l_start[c], S part at s_start[c].
  std::vector<Index> l_start(static_cast<std::size_t>(upper) + 2, 0), s_start(static_cast<std::size_t>(upper) + 2, 0);
  for (Index i = 0; i < n; ++i) {
    if (!is_s[i]) ++s_start[s[i]];
    else ++l_start[s[i] + 1];
  }
  for (Index c = 0; c <= upper; ++c) {
    s_start[c] += l_start[c];
    if (c < upper) l_start[c + 1] += s_start[c];
  }

  std::vector<Index> bucket(static_cast<std::size_t>(upper) + 2);
  auto induce = [&](const std::vector<Index>& lms) {
    std::fill(sa.begin(), sa.end(), -1);
    std::copy(s_start.begin(), s_start.end(), bucket.begin());
    for (Index d : lms)
      if (d != n) sa[bucket[s[d]]++] = d;
    std::copy(l_start.begin(), l_start.end(), bucket.begin());
    sa[bucket[s[n - 1]]++] = n - 1;
    for (Index i = 0; i < n; ++i) {
      const Index v = sa[i];
      if (v >= 1 && !is_s[v - 1]) sa[bucket[s[v - 1]]++] = v - 1;
    }
    std::copy(l_start.begin(), l_start.end(), bucket.begin());
    for (Index i = n - 1; i >= 0; --i) {
      const Index v = sa[i];
      if (v >= 1 && is_s[v - 1]) sa[--bucket[s[v - 1] + 1]] = v - 1;
    }
  };

  std::vector<Index> lms_index(static_cast<std::size_t>(n) + 1, -1);
  std::vector<Index> lms;
  for (Index i = 1; i < n; ++i)
    if (!is_s[i - 1] && is_s[i]) {
      lms_index[i] = static_cast<Index>(lms.size());
      lms.push_back(i);
    }
  const Index m = static_cast<Index>(lms.size());
  induce(lms);
  if (m == 0) return sa;

  std::vector<Index> sorted_lms;
  sorted_lms.reserve(static_cast<std::size_t>(m));
  for (Index v : sa)
    if (lms_index[v] != -1) sorted_lms.push_back(v);

  // Name the LMS substrings: equal substrings get equal names.
  std::vector<Index> reduced(static_cast<std::size_t>(m));
  Index name = 0;
  reduced[lms_index[sorted_lms[0]]] = 0;
  for (Index i = 1; i < m; ++i) {
    Index l = sorted_lms[i - 1], r = sorted_lms[i];
    const Index end_l = (lms_index[l] + 1 < m) ? lms[lms_index[l] + 1] : n;
    const Index end_r = (lms_index[r] + 1 < m) ? lms[lms_index[r] + 1] : n;
    bool same = true;
    if (end_l - l != end_r - r) {
      same = false;
    } else {
      while (l < end_l && s[l] == s[r]) ++l, ++r;
      if (l == n || s[l] != s[r]) same = false;
    }
    if (!same) ++name;
    reduced[lms_index[sorted_lms[i]]] = name;
  }
  const std::vector<Index> reduced_sa = sa_is(reduced, name);
  for (Index i = 0; i < m; ++i) sorted_lms[i] = lms[reduced_sa[i]];
  induce(sorted_lms);
  return sa;
}

}  // namespace

std::vector<std::int32_t> suffix_array(std::span<const std::uint8_t> data) {
  std::vector<Index> s(data.begin(), data.end());
  return sa_is(s, 255);
}

std::vector<std::int32_t> lcp_array(std::span<const std::uint8_t> data, std::span<const std::int32_t> sa,
                                    std::vector<std::int32_t>& rank) {
  const std::size_t n = data.size();
  rank.assign(n, 0);
  for (std::size_t r = 0; r < n; ++r) rank[static_cast<std::size_t>(sa[r])] = static_cast<Index>(r);
  std::vector<Index> lcp(n, 0);
  std::size_t h = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (h > 0) --h;
    const std::size_t r = static_cast<std::size_t>(rank[i]);
    if (r == 0) {
      h = 0;
      continue;
    }
    const std::size_t j = static_cast<std::size_t>(sa[r - 1]);
    while (i + h < n && j + h < n && data[i + h] == data[j + h]) ++h;
    lcp[r] = static_cast<Index>(h);
  }
  return lcp;
}

}  // namespace assets::codec_detail
