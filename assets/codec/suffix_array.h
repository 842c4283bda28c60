// Suffix array (SA-IS, linear time) and the LCP array of a byte string, the index behind the
// packer's exact longest-match search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace assets::codec_detail {

// The starting positions of all suffixes of `data` in lexicographic order (a suffix that is a
// prefix of another sorts first), followed by `padding` zeros.
std::vector<std::int32_t> suffix_array(std::span<const std::uint8_t> data, std::size_t padding = 0);

// lcp[r] = length of the common prefix of the suffixes at ranks r - 1 and r; lcp[0] = 0; then
// `padding` entries of `pad`. Fills `rank` (rank[sa[r]] = r) on the way.
std::vector<std::int32_t> lcp_array(std::span<const std::uint8_t> data, std::span<const std::int32_t> sa,
                                    std::vector<std::int32_t>& rank, std::size_t padding = 0,
                                    std::int32_t pad = 0);

}  // namespace assets::codec_detail
