// Packing: the parse, the classes, the exchange sort, the Shannon-Fano split and the writer.
#include <algorithm>
#include <array>
#include <optional>

#include "assets/codec/bit_stream.h"
#include "assets/codec/codec.h"
#include "assets/codec/match_finder.h"
#include "assets/codec/pack_detail.h"

namespace assets {
namespace {

constexpr int MAX_CLASSES = 255;
constexpr int MIN_MATCH = 3;

// A code of at most 254 bits: bit i is the i-th character ("0" or "1").
struct Code {
  std::array<std::uint64_t, 4> bits{};
  int length = 0;
  void append(int bit) {
    if (bit) bits[static_cast<std::size_t>(length >> 6)] |= std::uint64_t(1) << (length & 63);
    ++length;
  }
};

struct CodeTable {
  std::vector<std::uint32_t> count;  // per code position, after sorting
  std::vector<std::uint8_t> order;   // class index per code position
  std::vector<std::uint8_t> splits;
  std::vector<Code> codes;
};

// Step 5: split [lo, hi] where the two halves' counts come closest, as the format's packer does.
void split_codes(CodeTable& t, int lo, int hi) {
  if (lo == hi) return;
  int i = lo, j = hi;
  std::uint64_t left = t.count[static_cast<std::size_t>(lo)], right = t.count[static_cast<std::size_t>(hi)];
  while (i + 1 != j) {
    if (right + t.count[static_cast<std::size_t>(j - 1)] > left + t.count[static_cast<std::size_t>(i + 1)]) {
      ++i;
      left += t.count[static_cast<std::size_t>(i)];
    } else {
      --j;
      right += t.count[static_cast<std::size_t>(j)];
    }
  }
  for (int k = lo; k <= hi; ++k) t.codes[static_cast<std::size_t>(k)].append(k >= j ? 1 : 0);
  t.splits.push_back(static_cast<std::uint8_t>(j));
  split_codes(t, j, hi);
  split_codes(t, lo, j - 1);
}

}  // namespace

namespace codec_detail {

ClassTable AssignClasses(std::vector<Token>& tokens) {
  ClassTable t;
  std::array<std::array<std::int16_t, 64>, 256> index;
  for (auto& row : index) row.fill(-1);
  for (Token& token : tokens) {
    const int head = token.match ? 128 + BitLength(token.length) : BitLength(token.length);
    const int dist = token.match ? BitLength(token.distance) : 0;
    std::int16_t& slot = index[static_cast<std::size_t>(head)][static_cast<std::size_t>(dist)];
    if (slot < 0) {
      if (t.heads.size() == MAX_CLASSES) throw CodecError("the stream would need more than 255 classes");
      slot = static_cast<std::int16_t>(t.heads.size());
      t.heads.push_back(static_cast<std::uint8_t>(head));
      t.distances.push_back(static_cast<std::uint8_t>(dist));
      t.counts.push_back(0);
    }
    ++t.counts[static_cast<std::size_t>(slot)];
    token.cls = static_cast<std::uint8_t>(slot);
  }
  return t;
}

}  // namespace codec_detail

std::vector<Token> ParseTokens(std::span<const std::uint8_t> data, std::uint32_t max_tokens) {
  if (data.empty()) throw CodecError("nothing to pack: the input is empty");
  if (data.size() > 0xFFFFFFFFu) throw CodecError("input too large to pack");
  if (max_tokens == 0) throw CodecError("token list full");
  const std::uint32_t n = static_cast<std::uint32_t>(data.size());
  std::vector<Token> tokens;
  tokens.push_back(Token{false, 1, 0, 0});
  auto append = [&](const Token& t) {
    if (tokens.size() >= max_tokens)
      throw CodecError("token list full (" + std::to_string(max_tokens) + " tokens)");
    tokens.push_back(t);
  };
  // Matches need three bytes at p, so inputs under four bytes are all literals.
  std::optional<codec_detail::MatchFinder> finder;
  if (n >= 4) finder.emplace(data);
  std::uint32_t p = 1;
  while (p < n) {
    if (finder && n - p >= MIN_MATCH) {
      const auto m = finder->longest(p);
      if (m.length >= MIN_MATCH) {
        append(Token{true, m.length, p - m.position, 0});
        p += m.length;
        continue;
      }
    }
    if (!tokens.back().match) ++tokens.back().length;
    else append(Token{false, 1, 0, 0});
    ++p;
  }
  return tokens;
}

PackCursor PackBuffer(std::span<const std::uint8_t> data, const PackLimits& limits) {
  std::vector<Token> tokens = ParseTokens(data, limits.max_tokens);

  const codec_detail::ClassTable classes = codec_detail::AssignClasses(tokens);
  const std::vector<std::uint8_t>& heads = classes.heads;
  const std::vector<std::uint8_t>& dists = classes.distances;
  const std::vector<std::uint32_t>& counts = classes.counts;
  const int n = static_cast<int>(heads.size());

  // Step 4: the exchange sort by descending count (not stable; the order list records it).
  CodeTable table;
  table.count = counts;
  table.order.resize(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) table.order[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (table.count[static_cast<std::size_t>(i)] < table.count[static_cast<std::size_t>(j)]) {
        std::swap(table.count[static_cast<std::size_t>(i)], table.count[static_cast<std::size_t>(j)]);
        std::swap(table.order[static_cast<std::size_t>(i)], table.order[static_cast<std::size_t>(j)]);
      }

  // Step 5: codes.
  table.codes.resize(static_cast<std::size_t>(n));
  split_codes(table, 0, n - 1);
  std::vector<std::size_t> position_of(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) position_of[table.order[static_cast<std::size_t>(k)]] = static_cast<std::size_t>(k);

  // Size the stream before writing it, so that the limits are checked before any byte is written.
  const int w = BitLength(static_cast<std::uint32_t>(n));
  std::uint64_t bits = 32 + 8 + 16 + 32 + 8 + 14ull * static_cast<std::uint64_t>(n) + 32 +
                       static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(2 * n);
  for (const Token& t : tokens) {
    bits += static_cast<std::uint64_t>(table.codes[position_of[t.cls]].length) +
            static_cast<std::uint64_t>(BitLength(t.length) - 1);
    if (t.match) bits += static_cast<std::uint64_t>(BitLength(t.distance) - 1);
    else bits += 8ull * t.length;
  }
  const std::uint64_t byte_index = bits / 8;
  if (byte_index + 2 > limits.buffer_size)
    throw CodecError("the packed stream would exceed the " + std::to_string(limits.buffer_size) +
                     "-byte write buffer");

  // Step 6: write.
  PackCursor cursor;
  cursor.buffer.assign(static_cast<std::size_t>(byte_index) + 2, 0);
  cursor.byte_index = static_cast<std::uint32_t>(byte_index);
  cursor.bit_index = static_cast<std::uint8_t>(bits % 8);
  codec_detail::BitWriter out(cursor.buffer.data());
  out.put(static_cast<std::uint32_t>(data.size()), 32);
  out.put(0, 8);
  out.put(static_cast<std::uint32_t>(n), 16);
  out.put(static_cast<std::uint32_t>(tokens.size()), 32);
  out.put(static_cast<std::uint32_t>(w), 8);
  for (int c = 0; c < n; ++c) {
    out.put(heads[static_cast<std::size_t>(c)], 8);
    out.put(dists[static_cast<std::size_t>(c)], 6);
  }
  out.put(static_cast<std::uint32_t>(n), 32);
  for (int k = 0; k < n; ++k) out.put(table.order[static_cast<std::size_t>(k)], w);
  out.put(static_cast<std::uint32_t>(n - 1), w);
  for (std::uint8_t s : table.splits) out.put(s, w);
  std::size_t source = 0;
  for (const Token& t : tokens) {
    const Code& code = table.codes[position_of[t.cls]];
    for (int b = 0; b < code.length; b += 32) {
      const int width = std::min(32, code.length - b);
      out.put(static_cast<std::uint32_t>(code.bits[static_cast<std::size_t>(b >> 6)] >> (b & 63)), width);
    }
    out.put(t.length, BitLength(t.length) - 1);
    if (t.match) {
      out.put(t.distance, BitLength(t.distance) - 1);
    } else {
      for (std::uint32_t i = 0; i < t.length; ++i) out.put(data[source + i], 8);
    }
    source += t.length;
  }
  out.finish();
  return cursor;
}

std::span<const std::uint8_t> PackedStream(const PackCursor& cursor) {
  return std::span<const std::uint8_t>(cursor.buffer).first(static_cast<std::size_t>(cursor.byte_index) + 2);
}

void FreePackBuffer(PackCursor& cursor) { cursor = PackCursor{}; }

std::vector<std::uint8_t> PackBytes(std::span<const std::uint8_t> data, const PackLimits& limits) {
  PackCursor cursor = PackBuffer(data, limits);
  std::vector<std::uint8_t> bytes(PackedStream(cursor).begin(), PackedStream(cursor).end());
  FreePackBuffer(cursor);
  return bytes;
}

}  // namespace assets
