// Packing: the parse, the classes, the exchange sort, the Shannon-Fano split and the writer.
#include <algorithm>
#include <array>
#include <deque>
#include <optional>

#include "assets/codec/bit_stream.h"
#include "assets/codec/codec.h"
#include "assets/codec/match_finder.h"
#include "assets/codec/pack_detail.h"

namespace assets {
namespace {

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

ClassBuilder::ClassBuilder() {
  for (auto& row : index_) row.fill(-1);
}

std::uint8_t ClassBuilder::class_of(std::uint32_t length, std::uint32_t distance) const {
  const int head = distance != 0 ? 128 + BitLength(length) : BitLength(length);
  return static_cast<std::uint8_t>(index_[static_cast<std::size_t>(head)][static_cast<std::size_t>(BitLength(distance))]);
}

std::uint8_t ClassBuilder::add(const Token& token) {
  const int head = token.match ? 128 + BitLength(token.length) : BitLength(token.length);
  const int dist = token.match ? BitLength(token.distance) : 0;
  std::int16_t& slot = index_[static_cast<std::size_t>(head)][static_cast<std::size_t>(dist)];
  if (slot < 0) {
    if (table.heads.size() == MAX_CLASSES) throw CodecError("the stream would need more than 255 classes");
    slot = static_cast<std::int16_t>(table.heads.size());
    table.heads.push_back(static_cast<std::uint8_t>(head));
    table.distances.push_back(static_cast<std::uint8_t>(dist));
    table.counts.push_back(0);
  }
  ++table.counts[static_cast<std::size_t>(slot)];
  return static_cast<std::uint8_t>(slot);
}

ClassTable AssignClasses(std::vector<Token>& tokens) {
  ClassBuilder classes;
  for (Token& token : tokens) token.cls = classes.add(token);
  return std::move(classes.table);
}

}  // namespace codec_detail

namespace {

// Packing step 2. Tokens go to `emit` once final (a literal run grows until the next token
// starts), so that the packer can refuse an input the moment it outgrows a limit.
template <class Emit>
void parse(std::span<const std::uint8_t> data, std::uint32_t max_tokens, Emit&& emit) {
  if (data.empty()) throw CodecError("nothing to pack: the input is empty");
  if (data.size() > 0xFFFFFFFFu) throw CodecError("input too large to pack");
  if (max_tokens == 0) throw CodecError("token list full");
  const std::uint32_t n = static_cast<std::uint32_t>(data.size());
  Token last{false, 1, 0, 0};
  std::uint32_t count = 1;
  auto append = [&](const Token& t) {
    if (count >= max_tokens) throw CodecError("token list full (" + std::to_string(max_tokens) + " tokens)");
    emit(last);
    last = t;
    ++count;
  };
  // Matches need three bytes at p, so inputs under four bytes are all literals.
  std::optional<codec_detail::MatchFinder> finder;
  if (n >= 4) finder.emplace(data);
  std::uint32_t p = 1;
  while (p < n) {
    if (finder && n - p >= MIN_MATCH) {
      const auto m = finder->longest(p, MIN_MATCH);
      if (m.length >= MIN_MATCH) {
        append(Token{true, m.length, p - m.position, 0});
        p += m.length;
        continue;
      }
    }
    if (!last.match) ++last.length;
    else append(Token{false, 1, 0, 0});
    ++p;
  }
  emit(last);
}

std::string buffer_exceeded(const PackLimits& limits) {
  return "the packed stream would exceed the " + std::to_string(limits.buffer_size) + "-byte write buffer";
}

// The packer's own token list: 8 bytes a token (a literal run has distance 0; the class follows
// from the two), in blocks, so that a long list is never copied to grow.
struct ListedToken {
  std::uint32_t length;
  std::uint32_t distance;
};

}  // namespace

std::vector<Token> ParseTokens(std::span<const std::uint8_t> data, std::uint32_t max_tokens) {
  std::vector<Token> tokens;
  parse(data, max_tokens, [&](const Token& t) { tokens.push_back(t); });
  return tokens;
}

PackCursor PackBuffer(std::span<const std::uint8_t> data, const PackLimits& limits) {
  // Classes are counted and the stream's size bounded from below while the parse runs, so an
  // input the format or the buffer cannot hold is refused as soon as that shows.
  codec_detail::ClassBuilder builder;
  std::deque<ListedToken> tokens;
  std::uint64_t least_bits = 32 + 8 + 16 + 32 + 8 + 32;
  std::uint64_t parsed = 0;
  parse(data, limits.max_tokens, [&](const Token& t) {
    try {
      builder.add(t);
    } catch (const CodecError& e) {
      throw CodecError(std::string(e.what()) + " (the first " + std::to_string(parsed + t.length) + " of " +
                       std::to_string(data.size()) + " bytes already do)");
    }
    parsed += t.length;
    tokens.push_back(ListedToken{t.length, t.match ? t.distance : 0});
    least_bits += static_cast<std::uint64_t>(BitLength(t.length) - 1) +
                  (t.match ? static_cast<std::uint64_t>(BitLength(t.distance) - 1) : 8ull * t.length);
    if (least_bits / 8 + 2 > limits.buffer_size) throw CodecError(buffer_exceeded(limits));
  });
  const codec_detail::ClassTable& classes = builder.table;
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
  const auto code_of = [&](const ListedToken& t) -> const Code& {
    return table.codes[position_of[builder.class_of(t.length, t.distance)]];
  };

  // Size the stream before writing it, so that the limits are checked before any byte is written.
  const int w = BitLength(static_cast<std::uint32_t>(n));
  std::uint64_t bits = 32 + 8 + 16 + 32 + 8 + 14ull * static_cast<std::uint64_t>(n) + 32 +
                       static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(2 * n);
  for (const ListedToken& t : tokens) {
    bits += static_cast<std::uint64_t>(code_of(t).length) + static_cast<std::uint64_t>(BitLength(t.length) - 1);
    if (t.distance != 0) bits += static_cast<std::uint64_t>(BitLength(t.distance) - 1);
    else bits += 8ull * t.length;
  }
  const std::uint64_t byte_index = bits / 8;
  if (byte_index + 2 > limits.buffer_size) throw CodecError(buffer_exceeded(limits));

  // Step 6: write.
  PackCursor cursor;
  cursor.buffer.assign(static_cast<std::size_t>(byte_index) + 2, 0);
  cursor.byte_index = static_cast<std::uint32_t>(byte_index);
  cursor.bit_index = static_cast<std::uint8_t>(bits % 8);
  cursor.tokens = static_cast<std::uint32_t>(tokens.size());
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
  for (const ListedToken& t : tokens) {
    const Code& code = code_of(t);
    for (int b = 0; b < code.length; b += 32) {
      const int width = std::min(32, code.length - b);
      out.put(static_cast<std::uint32_t>(code.bits[static_cast<std::size_t>(b >> 6)] >> (b & 63)), width);
    }
    out.put(t.length, BitLength(t.length) - 1);
    if (t.distance != 0) out.put(t.distance, BitLength(t.distance) - 1);
    else out.put_bytes(data.data() + source, t.length);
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
