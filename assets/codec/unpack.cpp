// Unpacking: header, class descriptors, code table, then the tokens. Every field is checked against
// what the rest of the stream allows, so a damaged or hostile stream is refused with CodecError
// and nothing is read or written outside the buffers.
#include <algorithm>
#include <cstring>

#include "assets/codec/bit_stream.h"
#include "assets/codec/codec.h"

namespace assets {
namespace {

// The split tree: node k has two children; a child below 0 is the leaf of code position ~child.
struct DecodeTree {
  struct Node {
    std::int16_t child[2];
  };
  std::vector<Node> nodes;
  std::size_t next_split = 0;
  int longest = 0;  // the longest code's length

  // Builds [lo, hi] from the split list in the order the packer wrote it: a node, then the tree of
  // its "1" half, then the tree of its "0" half. Returns the child reference of the range.
  std::int16_t build(const std::vector<std::uint8_t>& splits, int lo, int hi, int depth) {
    if (lo == hi) {
      longest = std::max(longest, depth);
      return static_cast<std::int16_t>(~lo);
    }
    if (next_split >= splits.size()) throw CodecError("corrupt stream: split list too short");
    const int s = splits[next_split++];
    if (s <= lo || s > hi) throw CodecError("corrupt stream: split value outside its range");
    if (depth > 255) throw CodecError("corrupt stream: code longer than 255 bits");
    const std::size_t k = nodes.size();
    nodes.push_back({});
    const std::int16_t one = build(splits, s, hi, depth + 1);
    const std::int16_t zero = build(splits, lo, s - 1, depth + 1);
    nodes[k].child[0] = zero;
    nodes[k].child[1] = one;
    return static_cast<std::int16_t>(k);
  }
};

// First-level lookup: the next TABLE_BITS stream bits (fewer when no code is that long, so that
// a small stream does not build a large table) give the code position directly when its code is
// that short, else the node where the walk continues. A leaf also carries its class's shape, so
// that a short token is read from one look at the stream.
constexpr int TABLE_BITS = 10;
// Room past the output's end for copies that move whole groups of bytes.
constexpr std::size_t OUTPUT_ROOM = 64;
#if defined(__SSE2__)
static_assert(codec_detail::COPY_SLACK <= OUTPUT_ROOM);
#endif
struct Shape {
  std::uint8_t length_bits = 0;    // k: the length's BitLength
  std::uint8_t distance_bits = 0;  // d for matches, 0 for literal runs
  bool match = false;
  bool valid = false;
};
struct TableEntry {
  std::int16_t ref = 0;     // leaf (~position) or node to continue from
  std::uint8_t length = 0;  // bits consumed
  // A leaf whose code, length and distance fit one peek: all its bits, where its distance field
  // starts, and each field as (peek >> start) & mask | top bit (0 and 0 for a literal run's
  // distance). token_bits is 0 for every other entry.
  std::uint8_t token_bits = 0;
  std::uint8_t distance_at = 0;
  std::uint32_t length_mask = 0, length_top = 0;
  std::uint32_t distance_mask = 0, distance_top = 0;
};

// Fills the table's entries for every run of stream bits that starts with `prefix` (its first
// `depth` bits, the first one in bit 0) and so leads to `ref`: one entry for each leaf, or node at
// the table's depth, copied to all of them.
void fill_table(const DecodeTree& tree, const std::vector<Shape>& shapes, std::vector<TableEntry>& table, int table_bits,
                std::int16_t ref, int depth, std::uint32_t prefix) {
  if (ref >= 0 && depth < table_bits) {
    for (std::uint32_t b = 0; b < 2; ++b)
      fill_table(tree, shapes, table, table_bits, tree.nodes[static_cast<std::size_t>(ref)].child[b], depth + 1,
                 prefix | (b << depth));
    return;
  }
  TableEntry e;
  e.ref = ref;
  e.length = static_cast<std::uint8_t>(depth);
  if (ref < 0) {
    const Shape& shape = shapes[static_cast<std::size_t>(~ref)];
    const int k = shape.length_bits - 1, d = shape.match ? shape.distance_bits - 1 : 0;
    if (shape.valid && depth + k + d <= 56) {
      e.token_bits = static_cast<std::uint8_t>(depth + k + d);
      e.distance_at = static_cast<std::uint8_t>(depth + k);
      e.length_mask = (std::uint32_t(1) << k) - 1;
      e.length_top = std::uint32_t(1) << k;
      if (shape.match) {
        e.distance_mask = (std::uint32_t(1) << d) - 1;
        e.distance_top = std::uint32_t(1) << d;
      }
    }
  }
  for (std::uint32_t high = 0; high < (std::uint32_t(1) << (table_bits - depth)); ++high) table[prefix | (high << depth)] = e;
}

void collect_codes(const DecodeTree& tree, std::int16_t ref, std::string& prefix, std::vector<std::string>& codes) {
  if (ref < 0) {
    codes[static_cast<std::size_t>(~ref)] = prefix;
    return;
  }
  for (int b = 0; b < 2; ++b) {
    prefix.push_back(static_cast<char>('0' + b));
    collect_codes(tree, tree.nodes[static_cast<std::size_t>(ref)].child[b], prefix, codes);
    prefix.pop_back();
  }
}

// What the token loop reads besides the stream.
struct TokenTables {
  const TableEntry* table;
  std::uint64_t table_mask;  // the stream bits that index it
  const DecodeTree* tree;
  const Shape* shapes;
  const std::uint8_t* order;  // code position -> class
};

// The tokens, from stream bit `bit` on, into `out` (size bytes and OUTPUT_ROOM more); with kInfo,
// each is also listed in `info`. Kept apart from the set-up, whose many tables would otherwise
// push the loop's own state (the bit buffer, the output's place) out of registers.
template <bool kInfo>
[[gnu::noinline]] void read_tokens(std::span<const std::uint8_t> packed, std::uint64_t bit, const TokenTables& t,
                                   std::uint32_t token_count, std::uint8_t* const out, const std::size_t size,
                                   StreamInfo* info) {
  codec_detail::BitBuffer bits(packed, bit);
  const TableEntry* const table = t.table;
  const std::uint64_t table_mask = t.table_mask;
  std::uint8_t* dst = out;
  std::size_t room = size;  // bytes the tokens may still produce
  for (std::uint32_t n = token_count; n != 0; --n) {
    // One look at the stream holds a short token's code, length and distance.
    const std::uint64_t ahead = bits.peek();
    const TableEntry& e = table[ahead & table_mask];
    std::size_t position;
    std::uint32_t length, distance;
    if (e.token_bits != 0) [[likely]] {
      position = static_cast<std::size_t>(~e.ref);
      length = (static_cast<std::uint32_t>(ahead >> e.length) & e.length_mask) | e.length_top;
      distance = (static_cast<std::uint32_t>(ahead >> e.distance_at) & e.distance_mask) | e.distance_top;
      bits.skip(e.token_bits);
    } else {
      bits.skip(e.length);
      std::int16_t ref = e.ref;
      while (ref >= 0) ref = t.tree->nodes[static_cast<std::size_t>(ref)].child[bits.get(1)];
      position = static_cast<std::size_t>(~ref);
      const Shape& shape = t.shapes[position];
      if (!shape.valid) throw CodecError("corrupt stream: a token of an impossible class");
      length = (std::uint32_t(1) << (shape.length_bits - 1)) | bits.get(shape.length_bits - 1u);
      distance = shape.match ? (std::uint32_t(1) << (shape.distance_bits - 1)) | bits.get(shape.distance_bits - 1u) : 0;
    }
    if (length > room) throw CodecError("corrupt stream: a token runs past the unpacked size");
    room -= length;
    if (distance != 0) {  // a match: its distance is at least 1
      if (distance > static_cast<std::size_t>(dst - out)) throw CodecError("corrupt stream: a copy reaches before the start");
      const std::uint8_t* src = dst - distance;
      if (distance >= 8 && length <= 8) [[likely]] {
        // Most copies are short: one move of 8 bytes, the bytes past the copy rewritten later or
        // cut off.
        std::uint64_t v;
        std::memcpy(&v, src, 8);
        std::memcpy(dst, &v, 8);
      } else if (distance >= length) {
        std::memcpy(dst, src, length);
      } else if (distance == 1) {
        std::memset(dst, *src, length);
      } else {
        for (std::uint32_t i = 0; i < length; ++i) dst[i] = src[i];  // overlapping: repeats its own output
      }
    } else {
      const std::uint64_t at = bits.position();
      if (!bits.holds(std::uint64_t(length) * 8)) throw CodecError("truncated stream: literal bytes missing");
      bits.skip_bytes(length);
#if defined(__SSE2__)
      if ((at >> 3) + length + codec_detail::COPY_SLACK + 1 <= packed.size()) [[likely]]
        codec_detail::copy_bit_bytes_over(packed.data(), at, dst, length);
      else
#endif
        codec_detail::copy_bit_bytes(packed.data(), at, dst, length);
    }
    if constexpr (kInfo) info->tokens.push_back(Token{distance != 0, length, distance, t.order[position]});
    dst += length;
  }
  // Bits past the input's end read as 0 and every token was held to the output, so a stream that
  // ends early is refused here, after the tokens it does not hold.
  if (bits.overrun()) throw CodecError("truncated stream: it ends inside a token");
  if (room != 0) throw CodecError("corrupt stream: the tokens produce fewer bytes than its size says");
}

}  // namespace

std::vector<std::uint8_t> UnpackBuffer(std::span<const std::uint8_t> packed, std::size_t max_size, StreamInfo* info) {
  codec_detail::BitReader in(packed);
  const std::uint32_t size = in.get(32);
  const std::uint8_t reserved = static_cast<std::uint8_t>(in.get(8));
  const std::uint16_t class_field = static_cast<std::uint16_t>(in.get(16));
  const std::uint32_t token_count = in.get(32);
  const std::uint8_t class_width = static_cast<std::uint8_t>(in.get(8));
  if (in.overrun()) throw CodecError("truncated stream: the header is incomplete");
  if (size > max_size)
    throw CodecError("unpacked size " + std::to_string(size) + " exceeds the limit of " + std::to_string(max_size));
  const int classes = class_field & 0xFF;
  if (classes == 0) throw CodecError("corrupt stream: no classes");
  if (token_count > size) throw CodecError("corrupt stream: more tokens than unpacked bytes");

  std::vector<std::uint8_t> heads(static_cast<std::size_t>(classes)), dists(static_cast<std::size_t>(classes));
  for (int c = 0; c < classes; ++c) {
    heads[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(in.get(8));
    dists[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(in.get(6));
  }
  const std::uint32_t n = in.get(32);
  if (n != static_cast<std::uint32_t>(classes)) throw CodecError("corrupt stream: code table size differs from the class count");
  const int w = BitLength(n);
  std::vector<std::uint8_t> order(n);
  for (std::uint32_t k = 0; k < n; ++k) {
    const std::uint32_t c = in.get(w);
    if (c >= n) throw CodecError("corrupt stream: code table names a missing class");
    order[k] = static_cast<std::uint8_t>(c);
  }
  const std::uint32_t split_count = in.get(w);
  if (split_count != n - 1) throw CodecError("corrupt stream: wrong split count");
  std::vector<std::uint8_t> splits(split_count);
  for (std::uint32_t k = 0; k < split_count; ++k) splits[k] = static_cast<std::uint8_t>(in.get(w));
  if (in.overrun()) throw CodecError("truncated stream: the code table is incomplete");

  DecodeTree tree;
  tree.nodes.reserve(n);
  const std::int16_t root = tree.build(splits, 0, static_cast<int>(n) - 1, 0);

  // Per code position: the class's length and distance widths, or invalid.
  std::vector<Shape> shapes(n);
  for (std::uint32_t k = 0; k < n; ++k) {
    const std::uint8_t h = heads[order[k]], d = dists[order[k]];
    const int len_bits = h & 0x7F;
    const bool match = (h & 0x80) != 0;
    shapes[k] = Shape{static_cast<std::uint8_t>(len_bits), static_cast<std::uint8_t>(match ? d : 0), match,
                      len_bits >= 1 && len_bits <= 32 && (!match || (d >= 1 && d <= 32))};
  }

  const int table_bits = std::min(TABLE_BITS, tree.longest);
  std::vector<TableEntry> table(std::size_t(1) << table_bits);
  fill_table(tree, shapes, table, table_bits, root, 0, 0);

  if (info) {
    *info = StreamInfo{};
    info->unpacked_size = size;
    info->reserved = reserved;
    info->class_count_field = class_field;
    info->token_count = token_count;
    info->class_count_width = class_width;
    info->heads = heads;
    info->distances = dists;
    info->order = order;
    info->splits = splits;
    info->codes.assign(n, std::string());
    std::string prefix;
    collect_codes(tree, root, prefix, info->codes);
  }

  std::vector<std::uint8_t> out(size + OUTPUT_ROOM);  // cut to size before returning
  const TokenTables tables{table.data(), table.size() - 1, &tree, shapes.data(), order.data()};
  if (info) read_tokens<true>(packed, in.position(), tables, token_count, out.data(), size, info);
  else read_tokens<false>(packed, in.position(), tables, token_count, out.data(), size, nullptr);
  out.resize(size);
  return out;
}

}  // namespace assets
