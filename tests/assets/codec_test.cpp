// The packed-stream codec: exact streams for the documented cases and as earlier packers wrote
// them, the parse against a direct implementation of the chain walk, round trips, damaged streams
// and the packer's limits.
#include "assets/codec/codec.h"
#include "assets/codec/pack_detail.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "assets/files/io_error.h"
#include "tests/support/samples.h"
#include "tests/support/temp_folder.h"

namespace {

using assets::Token;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The parse exactly as the format describes it: a chain per two-byte key holding its positions
// in ascending order, every earlier candidate on it walked, a later one with an equal length
// replacing the earlier.
std::vector<Token> reference_parse(const Bytes& d) {
  std::vector<Token> tokens{{false, 1, 0, 0}};
  const std::size_t n = d.size();
  std::vector<std::vector<std::size_t>> chains(65536);
  for (std::size_t i = 0; i + 1 < n; ++i) chains[d[i] * 256u + d[i + 1]].push_back(i);
  std::size_t p = 1;
  while (p < n) {
    std::size_t best = 0, at = 0;
    if (p != n - 1) {
      for (std::size_t c : chains[d[p] * 256u + d[p + 1]]) {
        if (c >= p) break;
        std::size_t l = 0;
        while (l < n - p && d[c + l] == d[p + l]) ++l;
        if (l >= best) best = l, at = c;
      }
    }
    if (best < 3) {
      if (!tokens.back().match) ++tokens.back().length;
      else tokens.push_back({false, 1, 0, 0});
      ++p;
    } else {
      tokens.push_back({true, static_cast<std::uint32_t>(best), static_cast<std::uint32_t>(p - at), 0});
      p += best;
    }
  }
  return tokens;
}

void expect_same_parse(const Bytes& d) {
  const auto fast = assets::ParseTokens(d, 0xFFFFFFFFu);
  const auto slow = reference_parse(d);
  ASSERT_EQ(fast.size(), slow.size());
  for (std::size_t i = 0; i < fast.size(); ++i) {
    ASSERT_EQ(fast[i].match, slow[i].match) << "token " << i;
    ASSERT_EQ(fast[i].length, slow[i].length) << "token " << i;
    ASSERT_EQ(fast[i].distance, slow[i].distance) << "token " << i;
  }
}

Bytes random_bytes(std::size_t n, std::uint32_t alphabet, std::uint32_t seed) {
  samples::Rng rng(seed);
  Bytes d(n);
  for (auto& b : d) b = static_cast<std::uint8_t>(rng.below(alphabet));
  return d;
}

// Random bytes with pieces copied from earlier at every scale of distance (and sometimes copied
// again with a changed byte), and runs of one byte.
Bytes pieced_bytes(std::size_t n, std::uint32_t seed) {
  samples::Rng rng(seed);
  Bytes d = random_bytes(2000, 256, seed);
  while (d.size() < n) {
    const std::uint32_t kind = rng.below(8);
    if (kind == 0) {
      d.insert(d.end(), 3 + rng.below(40), static_cast<std::uint8_t>(rng.below(4)));
    } else if (kind < 5) {
      const std::size_t distance = 1 + rng.below(static_cast<std::uint32_t>(std::min<std::size_t>(d.size(), 1u << rng.below(19))));
      const std::size_t length = 3 + rng.below(1u << rng.below(10));
      const std::size_t from = d.size() - distance;
      for (std::size_t i = 0; i < length; ++i) d.push_back(d[from + i]);
      if (rng.below(2) == 0) d.back() ^= 1;
    } else {
      for (std::uint32_t i = 1 + rng.below(30); i > 0; --i) d.push_back(static_cast<std::uint8_t>(rng.next()));
    }
  }
  d.resize(n);
  return d;
}

Bytes round_trip(const Bytes& d, const assets::PackLimits& limits = assets::TOOL_PACK_LIMITS) {
  return assets::UnpackBuffer(assets::PackBytes(d, limits), d.size());
}

TEST(CodecStream, AbcIsTheDocumentedTwentyThreeBytes) {
  auto cursor = assets::PackBuffer(bytes_of("abc"));
  EXPECT_EQ(cursor.byte_index, 21u);
  const auto stream = assets::PackedStream(cursor);
  const Bytes expected{0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                       0x02, 0x40, 0x00, 0x00, 0x00, 0x00, 0xC3, 0xC4, 0xC6, 0x00, 0x00};
  EXPECT_EQ(Bytes(stream.begin(), stream.end()), expected);
  assets::FreePackBuffer(cursor);
  EXPECT_TRUE(cursor.buffer.empty());
  EXPECT_EQ(cursor.byte_index, 0u);
}

TEST(CodecStream, OneByteIsOneLiteralOneClassAndAnEmptyCode) {
  assets::StreamInfo info;
  const auto out = assets::UnpackBuffer(assets::PackBytes(Bytes{0x5A}), 16, &info);
  EXPECT_EQ(out, Bytes{0x5A});
  ASSERT_EQ(info.heads.size(), 1u);
  EXPECT_EQ(info.heads[0], 1);
  EXPECT_TRUE(info.splits.empty());
  EXPECT_EQ(info.codes, std::vector<std::string>{""});
  ASSERT_EQ(info.tokens.size(), 1u);
  EXPECT_EQ(info.tokens[0].length, 1u);
}

// An independent writer of the layout table, fed with the tokens the stream must hold.
struct OracleWriter {
  Bytes out = Bytes(64, 0);
  std::size_t bit = 0;
  void put(std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i, ++bit)
      if ((v >> i) & 1) out[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
  }
  void code(const std::string& c) {
    for (char ch : c) put(ch == '1', 1);
  }
};

TEST(CodecStream, PowersOfTwoCarryOnlyZeroBitsBelowTheirTopBit) {
  // "abcdabcd": a literal run of 4, then a match of length 4 at distance 4.
  const auto packed = assets::PackBytes(bytes_of("abcdabcd"));
  OracleWriter w;
  w.put(8, 32), w.put(0, 8), w.put(2, 16), w.put(2, 32), w.put(2, 8);
  w.put(3, 8), w.put(0, 6), w.put(131, 8), w.put(3, 6);        // classes: literal 4, match 4 @ 4
  w.put(2, 32), w.put(0, 2), w.put(1, 2), w.put(1, 2), w.put(1, 2);  // order 0 1, one split at 1
  w.code("0"), w.put(0, 2);
  for (char c : std::string("abcd")) w.put(static_cast<std::uint8_t>(c), 8);
  w.code("1"), w.put(0, 2), w.put(0, 2);
  w.out.resize(w.bit / 8 + 2);
  EXPECT_EQ(packed, w.out);
}

TEST(CodecStream, WriterLengthIsByteIndexPlusTwoEvenOnAFullLastByte) {
  bool seen_full = false, seen_partial = false;
  for (std::uint32_t seed = 1; seed < 200 && !(seen_full && seen_partial); ++seed) {
    const Bytes d = random_bytes(10 + seed % 50, 3, seed);
    auto cursor = assets::PackBuffer(d);
    const auto stream = assets::PackedStream(cursor);
    ASSERT_EQ(stream.size(), cursor.byte_index + 2u);
    EXPECT_EQ(stream[stream.size() - 1], 0);
    if (cursor.bit_index == 0) {
      seen_full = true;
      EXPECT_EQ(stream[stream.size() - 2], 0);
    } else {
      seen_partial = true;
    }
    EXPECT_EQ(assets::UnpackBuffer(stream), d);
  }
  EXPECT_TRUE(seen_full);
  EXPECT_TRUE(seen_partial);
}

// Packed files are exchanged between versions of the game and its tools, so the packer's output
// must never change by a byte. The digests were taken of streams an earlier packer wrote (before
// its match search and class counting were reworked); the inputs cover short and long literal
// runs, near and far copies, long runs of one byte, many classes and long codes.
std::uint64_t digest(const Bytes& d) {
  std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  for (std::uint8_t b : d) h = (h ^ b) * 0x100000001B3ull;
  return h;
}

struct StreamCase {
  const char* name;
  Bytes input;
  std::size_t packed_size;
  std::uint64_t packed_digest;
};

TEST(CodecStream, PackedStreamsStayTheSameByteForByte) {
  const StreamCase cases[] = {
      {"configuration", samples::configuration_record(), 543, 0xB37AF26D238FAA57ull},
      {"level_pack", samples::level_pack(), 1856, 0x05822651A18AD307ull},
      {"picture", samples::background_container(), 75738, 0x2560672F6C441EDEull},
      {"pieced", pieced_bytes(150000, 21), 34507, 0x696D03A4F2614BB8ull},
      {"four_symbols", random_bytes(60000, 4, 12), 19385, 0xEB135F4A9F545803ull},
      {"noise", random_bytes(5000, 256, 11), 5026, 0xE82394DA3EFA3E43ull},
      {"one_byte_run", Bytes(70000, 0x5A), 25, 0x568A2B2298FA7E6Dull},
  };
  for (const StreamCase& c : cases) {
    const Bytes packed = assets::PackBytes(c.input, assets::TOOL_PACK_LIMITS);
    EXPECT_EQ(packed.size(), c.packed_size) << c.name;
    EXPECT_EQ(digest(packed), c.packed_digest) << c.name << std::hex << " 0x" << digest(packed);
  }
}

struct ParseCase {
  const char* name;
  Bytes input;
  std::vector<Token> tokens;  // match, length, distance
};

class CodecParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CodecParse, GivesTheDocumentedTokens) {
  const auto& c = GetParam();
  const auto tokens = assets::ParseTokens(c.input, 7001);
  ASSERT_EQ(tokens.size(), c.tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].match, c.tokens[i].match) << i;
    EXPECT_EQ(tokens[i].length, c.tokens[i].length) << i;
    EXPECT_EQ(tokens[i].distance, c.tokens[i].distance) << i;
  }
  EXPECT_EQ(round_trip(c.input), c.input);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodecParse,
    ::testing::Values(
        ParseCase{"HundredEqualBytes", Bytes(100, 7), {{false, 1, 0, 0}, {true, 99, 1, 0}}},
        ParseCase{"NoRepetition", bytes_of("abcdefghij"), {{false, 10, 0, 0}}},
        ParseCase{"TwoEqualBytesStayLiterals", bytes_of("abxab"), {{false, 5, 0, 0}}},
        ParseCase{"NearerOfTwoEqualMatches", bytes_of("abcXYabcZabc"),
                  {{false, 5, 0, 0}, {true, 3, 5, 0}, {false, 1, 0, 0}, {true, 3, 4, 0}}},
        ParseCase{"LongerFartherMatchWins", bytes_of("abcdXabcYabcd"),
                  {{false, 5, 0, 0}, {true, 3, 5, 0}, {false, 1, 0, 0}, {true, 4, 9, 0}}},
        ParseCase{"LastByteIsAlwaysLiteral", bytes_of("aaaab"), {{false, 1, 0, 0}, {true, 3, 1, 0}, {false, 1, 0, 0}}}),
    [](const auto& info) { return info.param.name; });

TEST(CodecParse, MatchesTheChainWalkOnVariedInputs) {
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    const std::size_t n = 1 + (seed * 37) % 1500;
    expect_same_parse(random_bytes(n, 1 + seed % 6, seed));
  }
  // Periodic data and runs, where many candidates tie.
  for (std::size_t period : {1, 2, 3, 5, 8, 13}) {
    Bytes d(1200);
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>((i % period) * 7);
    d[600] ^= 1;
    expect_same_parse(d);
  }
  // Records like the game's: blocks of templates with scattered differences.
  Bytes cfg = samples::configuration_record();
  cfg.resize(4000);
  expect_same_parse(cfg);
  Bytes pack = samples::level_pack();
  expect_same_parse(Bytes(pack.begin() + 24000, pack.end()));
  // Long enough for every level of the search's tree: copies of earlier pieces from near and far,
  // copies of copies, and runs.
  expect_same_parse(pieced_bytes(150000, 21));
}

TEST(CodecLimits, AnInputNeedingMoreThan255ClassesIsRefusedWhenItsParseShowsIt) {
  // Copies of every length class of 2..14 bits from every distance class of 1..21 bits (a run for
  // distance 1), then plain bytes: the parse needs its 256th class long before the input's end.
  samples::Rng rng(8);
  Bytes d = random_bytes(std::size_t{1} << 20, 256, 9);
  for (std::uint32_t db = 1; db <= 21; ++db)
    for (std::uint32_t lb = 2; lb <= 14; ++lb) {
      const std::size_t least = std::size_t{1} << (db - 1);
      const std::size_t spread = std::min<std::size_t>(db > 1 ? least / 2 : 1, d.size() - least + 1);
      const std::size_t distance = least + rng.below(static_cast<std::uint32_t>(spread));
      const std::size_t length = std::max<std::size_t>(3, (std::size_t{1} << (lb - 1)) + rng.below(1u << (lb - 2)));
      const std::size_t from = d.size() - distance;
      for (std::size_t i = 0; i < length; ++i) d.push_back(d[from + i]);
      // Fresh bytes, so that the next short copy does not repeat this one.
      for (int i = 0; i < 300; ++i) d.push_back(static_cast<std::uint8_t>(rng.next()));
    }
  const std::size_t copies_end = d.size();
  const Bytes tail = random_bytes(100000, 256, 10);
  d.insert(d.end(), tail.begin(), tail.end());
  try {
    const Bytes packed = assets::PackBytes(d, assets::TOOL_PACK_LIMITS);
    assets::StreamInfo info;
    assets::UnpackBuffer(packed, d.size(), &info);
    std::string list;
    for (std::size_t c = 0; c < info.heads.size(); ++c) list += std::to_string(info.heads[c]) + "/" + std::to_string(info.distances[c]) + " ";
    FAIL() << "packed although the stream needs more than 255 classes: " << info.heads.size() << " " << list;
  } catch (const assets::CodecError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("more than 255 classes"), std::string::npos) << what;
    const std::size_t at = what.find("the first ");
    ASSERT_NE(at, std::string::npos) << what;
    EXPECT_LE(std::stoul(what.substr(at + 10)), copies_end) << what;
  }
}

TEST(CodecRoundTrip, RandomAndStructuredInputsOfManySizes) {
  for (std::size_t n : {1u, 2u, 3u, 4u, 7u, 8u, 9u, 255u, 256u, 1000u, 4096u, 65537u}) {
    for (std::uint32_t alphabet : {1u, 2u, 16u, 256u}) {
      const Bytes d = random_bytes(n, alphabet, static_cast<std::uint32_t>(n * 31 + alphabet));
      ASSERT_EQ(round_trip(d), d) << n << " bytes over " << alphabet << " symbols";
    }
  }
  for (const Bytes& d : {samples::configuration_record(), samples::level_pack(), samples::background_container()})
    ASSERT_EQ(round_trip(d), d);
}

TEST(CodecRoundTrip, GameRecordsFitTheGameLimits) {
  EXPECT_EQ(round_trip(samples::configuration_record(), assets::GAME_PACK_LIMITS), samples::configuration_record());
  EXPECT_EQ(round_trip(samples::level_pack(), assets::GAME_PACK_LIMITS), samples::level_pack());
}

TEST(CodecDamage, TruncatedStreamsAreRefusedOrStillExact) {
  const Bytes d = random_bytes(3000, 4, 5);
  const Bytes packed = assets::PackBytes(d);
  for (std::size_t cut = 0; cut < packed.size(); ++cut) {
    const Bytes part(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut));
    try {
      EXPECT_EQ(assets::UnpackBuffer(part), d) << "cut at " << cut;
    } catch (const assets::CodecError&) {
    }
  }
  // Cutting into the tokens always fails: only the two trailing bytes are padding.
  EXPECT_THROW(assets::UnpackBuffer(std::span(packed).first(packed.size() - 3)), assets::CodecError);
}

TEST(CodecDamage, FlippedBitsNeverReadOrWriteOutsideTheBuffers) {
  const Bytes d = samples::configuration_record();
  const Bytes packed = assets::PackBytes(d);
  samples::Rng rng(3);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes bad = packed;
    const int flips = 1 + static_cast<int>(rng.below(3));
    for (int f = 0; f < flips; ++f) bad[rng.below(static_cast<std::uint32_t>(bad.size()))] ^= static_cast<std::uint8_t>(1u << rng.below(8));
    try {
      const Bytes out = assets::UnpackBuffer(bad, d.size());
      EXPECT_LE(out.size(), d.size());
    } catch (const assets::CodecError&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(CodecDamage, HostileHeadersAreRefused) {
  Bytes packed = assets::PackBytes(bytes_of("hello hello hello"));
  EXPECT_THROW(assets::UnpackBuffer(packed, 5), assets::CodecError);  // larger than the caller allows
  Bytes huge = packed;
  huge[3] = 0x7F;  // a size of two gigabytes is refused before anything is allocated
  EXPECT_THROW(assets::UnpackBuffer(huge), assets::CodecError);
  Bytes no_classes = packed;
  no_classes[5] = 0;
  EXPECT_THROW(assets::UnpackBuffer(no_classes), assets::CodecError);
  EXPECT_THROW(assets::UnpackBuffer(Bytes{}), assets::CodecError);
  Bytes too_many_tokens = packed;
  too_many_tokens[10] = 0x40;
  EXPECT_THROW(assets::UnpackBuffer(too_many_tokens), assets::CodecError);
}

TEST(CodecLimits, PackingPastTheLimitsIsAClearError) {
  EXPECT_THROW(assets::PackBytes(Bytes{}), assets::CodecError);
  // Incompressible data larger than the write buffer.
  const Bytes noise = random_bytes(100000, 256, 11);
  EXPECT_THROW(assets::PackBytes(noise, assets::GAME_PACK_LIMITS), assets::CodecError);
  EXPECT_EQ(round_trip(noise), noise);
  // Many short matches: more tokens than the game's list holds, fewer than the editor's.
  const Bytes choppy = random_bytes(60000, 4, 12);
  EXPECT_THROW(assets::PackBytes(choppy, assets::GAME_PACK_LIMITS), assets::CodecError);
  EXPECT_EQ(round_trip(choppy, assets::EDITOR_PACK_LIMITS), choppy);
}

TEST(CodecLimits, MoreThan255ClassesIsAClearError) {
  // Every length class of 2..14 bits at every distance class of 2..21 bits, and a literal run.
  std::vector<Token> tokens{{false, 5, 0, 0}};
  for (std::uint32_t db = 2; db <= 21; ++db)
    for (std::uint32_t lb = 2; lb <= 14; ++lb) tokens.push_back({true, 1u << (lb - 1), 1u << (db - 1), 0});
  ASSERT_EQ(tokens.size(), 261u);
  std::vector<Token> fits(tokens.begin(), tokens.begin() + 255);
  const auto classes = assets::codec_detail::AssignClasses(fits);
  EXPECT_EQ(classes.heads.size(), 255u);
  EXPECT_EQ(fits[254].cls, 254);
  EXPECT_THROW(assets::codec_detail::AssignClasses(tokens), assets::CodecError);
}

TEST(PackedFile, LoadsAndNamesDamagedOrMissingFiles) {
  testing_support::TempGameFolder folder;
  const Bytes data = samples::level_pack();
  folder.write("data/lev.dat", assets::PackBytes(data));
  EXPECT_EQ(assets::LoadPackedFile("DATA\\LEV.DAT"), data);

  Bytes broken = assets::PackBytes(data);
  broken.resize(broken.size() / 2);
  folder.write("data/board1.dat", broken);
  try {
    assets::LoadPackedFile("data\\board1.dat");
    FAIL() << "a truncated file was accepted";
  } catch (const assets::CorruptDataError& e) {
    EXPECT_EQ(e.file, "data\\board1.dat");
    EXPECT_EQ(e.operation, "unpack");
  }
  try {
    assets::LoadPackedFile("data\\missing.dat");
    FAIL() << "a missing file was accepted";
  } catch (const assets::IoError& e) {
    EXPECT_EQ(e.code, ENOENT);
    EXPECT_EQ(e.file, "data\\missing.dat");
  }
}

}  // namespace
