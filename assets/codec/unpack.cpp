// Unpacking: header, class descriptors, code table, then the tokens. Every field is checked against
// what the rest of the stream allows, so a damaged or hostile stream is refused with CodecError
// and nothing is read or written outside the buffers.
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

  // Builds [lo, hi] from the split list in the order the packer wrote it: a node, then the tree of
  // its "1" half, then the tree of its "0" half. Returns the child reference of the range.
  std::int16_t build(const std::vector<std::uint8_t>& splits, int lo, int hi, int depth) {
    if (lo == hi) return static_cast<std::int16_t>(~lo);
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

// First-level lookup: the next TABLE_BITS stream bits give the code position directly when its
// code is that short, else the node where the walk continues.
constexpr int TABLE_BITS = 10;
struct TableEntry {
  std::int16_t ref;     // leaf (~position) or node to continue from
  std::uint8_t length;  // bits consumed
};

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
  struct Shape {
    std::uint8_t length_bits;    // k: the length's BitLength
    std::uint8_t distance_bits;  // d for matches, 0 for literal runs
    bool match;
    bool valid;
  };
  std::vector<Shape> shapes(n);
  for (std::uint32_t k = 0; k < n; ++k) {
    const std::uint8_t h = heads[order[k]], d = dists[order[k]];
    const int len_bits = h & 0x7F;
    const bool match = (h & 0x80) != 0;
    shapes[k] = Shape{static_cast<std::uint8_t>(len_bits), static_cast<std::uint8_t>(match ? d : 0), match,
                      len_bits >= 1 && len_bits <= 32 && (!match || (d >= 1 && d <= 32))};
  }

  std::vector<TableEntry> table(std::size_t(1) << TABLE_BITS);
  if (root >= 0) {
    for (std::uint32_t bits = 0; bits < table.size(); ++bits) {
      std::int16_t ref = root;
      std::uint8_t used = 0;
      while (ref >= 0 && used < TABLE_BITS) ref = tree.nodes[static_cast<std::size_t>(ref)].child[(bits >> used++) & 1];
      table[bits] = TableEntry{ref, used};
    }
  }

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

  std::vector<std::uint8_t> out(size);
  std::uint8_t* const base = out.data();
  std::size_t produced = 0;
  for (std::uint32_t t = 0; t < token_count; ++t) {
    std::int16_t ref = root;
    if (ref >= 0) {
      const TableEntry& e = table[in.peek() & ((1u << TABLE_BITS) - 1)];
      in.skip(e.length);
      ref = e.ref;
      while (ref >= 0) ref = tree.nodes[static_cast<std::size_t>(ref)].child[in.get(1)];
    }
    const std::size_t position = static_cast<std::size_t>(~ref);
    const Shape& shape = shapes[position];
    if (!shape.valid) throw CodecError("corrupt stream: a token of an impossible class");
    const std::uint32_t length = (std::uint32_t(1) << (shape.length_bits - 1)) | in.get(shape.length_bits - 1);
    if (length > size - produced) throw CodecError("corrupt stream: a token runs past the unpacked size");
    if (shape.match) {
      const std::uint32_t distance =
          (std::uint32_t(1) << (shape.distance_bits - 1)) | in.get(shape.distance_bits - 1);
      if (distance > produced) throw CodecError("corrupt stream: a copy reaches before the start");
      std::uint8_t* dst = base + produced;
      const std::uint8_t* src = dst - distance;
      if (distance >= length) {
        std::memcpy(dst, src, length);
      } else if (distance == 1) {
        std::memset(dst, *src, length);
      } else {
        for (std::uint32_t i = 0; i < length; ++i) dst[i] = src[i];  // overlapping: repeats its own output
      }
      if (info) info->tokens.push_back(Token{true, length, distance, order[position]});
    } else {
      if (std::uint64_t(length) * 8 > in.bits_left()) throw CodecError("truncated stream: literal bytes missing");
      std::uint8_t* dst = base + produced;
      std::uint32_t i = 0;
      for (; i + 7 <= length; i += 7) {
        const std::uint64_t v = in.peek();
        for (int b = 0; b < 7; ++b) dst[i + static_cast<std::uint32_t>(b)] = static_cast<std::uint8_t>(v >> (8 * b));
        in.skip(56);
      }
      for (; i < length; ++i) dst[i] = static_cast<std::uint8_t>(in.get(8));
      if (info) info->tokens.push_back(Token{false, length, 0, order[position]});
    }
    produced += length;
    if (in.overrun()) throw CodecError("truncated stream: it ends inside a token");
  }
  if (produced != size) throw CodecError("corrupt stream: the tokens produce fewer bytes than its size says");
  return out;
}

}  // namespace assets
