// The packed-stream codec every data file of the system uses: an LZ77 parse whose tokens are
// grouped into classes, the classes coded with a Shannon-Fano code whose split list travels in the
// stream, all written least significant bit first. Packing is deterministic (the same input gives
// the same bytes); unpacking checks every field it reads, because packed data also arrives from
// the network and from other people's skins, and refuses a damaged stream with CodecError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

struct CodecError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The packer's working limits: the token list's capacity (the first token included) and the size
// of the write buffer. They belong to the programs, not to the format.
struct PackLimits {
  std::uint32_t max_tokens;
  std::uint32_t buffer_size;
};
inline constexpr PackLimits GAME_PACK_LIMITS{7001, 100000};
inline constexpr PackLimits EDITOR_PACK_LIMITS{20001, 100000};
inline constexpr PackLimits TOOL_PACK_LIMITS{0xFFFFFFFFu, 0xFFFFFFFFu};  // data builder, pack tool

// The largest unpacked size a reader accepts unless it names its own.
inline constexpr std::size_t DEFAULT_UNPACK_LIMIT = 32u << 20;

// The write cursor `PackBuffer` returns: the buffer and the position reached. The configuration
// writer stores `byte_index + 2` bytes (`PackedStream`); the demo writer takes its length from
// `byte_index` too.
struct PackCursor {
  std::vector<std::uint8_t> buffer;
  std::uint32_t byte_index = 0;
  std::uint8_t bit_index = 0;
  std::uint32_t tokens = 0;  // the stream's token count, for a caller that weighs it against a limit
};

// One token of the parse.
struct Token {
  bool match = false;          // false: a run of literal bytes
  std::uint32_t length = 0;    // literal bytes, or bytes copied
  std::uint32_t distance = 0;  // matches only: how far back the copy starts
  std::uint8_t cls = 0;        // class index
};

// Packs `data` (at least one byte). Throws CodecError when the stream would need more than 255
// classes, more tokens than the limits allow, or more bytes than the write buffer holds.
PackCursor PackBuffer(std::span<const std::uint8_t> data, const PackLimits& limits = GAME_PACK_LIMITS);

// The bytes a writer stores: from the buffer's start, the byte index plus 2.
std::span<const std::uint8_t> PackedStream(const PackCursor& cursor);

// Releases the write buffer and resets the cursor.
void FreePackBuffer(PackCursor& cursor);

// PackBuffer followed by PackedStream, for callers that only want the bytes.
std::vector<std::uint8_t> PackBytes(std::span<const std::uint8_t> data,
                                    const PackLimits& limits = GAME_PACK_LIMITS);

// The parse (the token list of packing step 2, classes not yet assigned).
std::vector<Token> ParseTokens(std::span<const std::uint8_t> data, std::uint32_t max_tokens);

// The number of significant bits of a value: 0 for 0, 1 for 1, 2 for 2..3, ...
constexpr int BitLength(std::uint32_t v) {
  int n = 0;
  while (v != 0) {
    ++n;
    v >>= 1;
  }
  return n;
}

// Everything a stream says about itself, for inspection and tests.
struct StreamInfo {
  std::uint32_t unpacked_size = 0;
  std::uint8_t reserved = 0;
  std::uint16_t class_count_field = 0;
  std::uint32_t token_count = 0;
  std::uint8_t class_count_width = 0;
  std::vector<std::uint8_t> heads, distances;  // class descriptors
  std::vector<std::uint8_t> order;             // class index of each code position
  std::vector<std::uint8_t> splits;            // in tree-building order
  std::vector<std::string> codes;              // code of each position as "0"/"1" text
  std::vector<Token> tokens;
};

// Unpacks a whole stream. Refuses (CodecError) a stream whose unpacked size exceeds `max_size`,
// that is truncated, whose fields contradict each other, whose copies reach before the output's
// start, or whose tokens do not produce exactly the unpacked size. Bytes after the last token are
// ignored. With `info`, also describes the stream.
std::vector<std::uint8_t> UnpackBuffer(std::span<const std::uint8_t> packed,
                                       std::size_t max_size = DEFAULT_UNPACK_LIMIT,
                                       StreamInfo* info = nullptr);

// Reads a packed file of the game folder whole and unpacks it. Forces the boot log to disk first.
// A file that cannot be read throws IoError; one that does not unpack throws CorruptDataError.
std::vector<std::uint8_t> LoadPackedFile(std::string_view name, std::size_t max_size = DEFAULT_UNPACK_LIMIT);

}  // namespace assets
