// The 6-bit text: the alphabet, groups and sums as demo files write them, and the level text of a
// packed stream, which must carry every bit the packer wrote.
#include <gtest/gtest.h>

#include "assets/codec/six_bit.h"
#include "tests/support/samples.h"

namespace {

using namespace assets;

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(SixBit, TheAlphabetAndWhatLiesOutsideIt) {
  for (std::uint8_t v = 0; v < 64; ++v) EXPECT_EQ(SixBitValue(static_cast<std::uint8_t>(SIX_BIT_ALPHABET[v])), v);
  const std::pair<char, std::uint8_t> known[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'z', 35}, {'A', 36}, {'Z', 61},
                                                 {'.', 62}, {',', 63}};
  for (auto [ch, v] : known) EXPECT_EQ(SixBitValue(static_cast<std::uint8_t>(ch)), v) << ch;
  for (const char ch : std::string_view("$ -/:@[`{+\x7f\0", 13))
    EXPECT_EQ(SixBitValue(static_cast<std::uint8_t>(ch)), NOT_SIX_BIT) << int(ch);
  EXPECT_EQ(SixBitValue(0xC4), NOT_SIX_BIT);
  EXPECT_EQ(SixBitValues(bytes_of("0aZ,!")), (std::vector<std::uint8_t>{0, 10, 61, 63, NOT_SIX_BIT}));
  EXPECT_EQ(SixBitText(std::vector<std::uint8_t>{0, 10, 61, 63}), "0aZ,");
}

TEST(SixBit, GroupsAndSumsAsWorkedOutByHand) {
  // 4D 61 6E = 010011 010110 000101 101110 = 19 22 5 46.
  std::vector<std::uint8_t> v;
  PutSixBitGroup(v, 0x4D, 0x61, 0x6E);
  EXPECT_EQ(v, (std::vector<std::uint8_t>{19, 22, 5, 46}));
  EXPECT_EQ(SixBitGroupBytes(19, 22, 5, 46), (std::array<std::uint8_t, 3>{0x4D, 0x61, 0x6E}));
  v.clear();
  PutSixBitGroup(v, 0xFF, 0x00, 0xFF);  // 111111 110000 000011 111111
  EXPECT_EQ(v, (std::vector<std::uint8_t>{63, 48, 3, 63}));
  // A character outside the alphabet (255) still gives three bytes, by the reader's masks.
  EXPECT_EQ(SixBitGroupBytes(255, 255, 255, 255), (std::array<std::uint8_t, 3>{0xFF, 0xFF, 0xFF}));
  // 70000 = 17·4096 + 5·64 + 48; the sum keeps 18 bits.
  v.clear();
  PutSixBitSum(v, 70000);
  PutSixBitSum(v, (1u << 18) + 1);
  EXPECT_EQ(v, (std::vector<std::uint8_t>{17, 5, 48, 0, 0, 1}));
  EXPECT_EQ(SixBitSum(17, 5, 48), 70000u);
}

TEST(LevelText, TakesTheStreamSixBitsAtATimeLeastSignificantFirst) {
  // FF 01, nine bits: 111111 then 111 (bits 6 and 7 of FF, bit 0 of 01) = 63, 7.
  const std::uint8_t stream[] = {0xFF, 0x01, 0xAA};
  EXPECT_EQ(LevelText(stream, 9), "$,7$");
  EXPECT_EQ(LevelText(stream, 12), "$,7$");
  // A thirteenth bit starts a third group: bits 12 … 17 are 01's bits 4 … 7 (0) and AA's bits 0
  // and 1 (0, 1), so 100000 = 32, "w".
  EXPECT_EQ(LevelText(stream, 13), "$,7w$");
  EXPECT_EQ(LevelText(stream, 0), "$$");
  EXPECT_EQ(LevelTextStream("$,7$"), (std::vector<std::uint8_t>{0xFF, 0x01}));
  EXPECT_EQ(LevelTextStream("$$"), std::vector<std::uint8_t>{});
}

TEST(LevelText, RefusesWhatIsNoLevelText) {
  std::string why;
  for (const char* bad : {"", "$", "abc", "$abc", "abc$", "$a c$", "$a$b$", "$\xC4$"}) {
    EXPECT_FALSE(LevelTextStream(bad, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }
}

// A level send record: a pack with levels, two sender lines and their zero bytes.
std::vector<std::uint8_t> level_send_record(samples::Rng& rng) {
  std::vector<std::uint8_t> r(27652, 12);
  const std::uint32_t cells = rng.below(3000);
  for (std::uint32_t i = 0; i < cells; ++i) r[rng.below(27428)] = static_cast<std::uint8_t>(rng.below(14));
  const std::uint32_t line = rng.below(101);
  r[27428] = static_cast<std::uint8_t>(line);
  for (std::uint32_t i = 0; i < line; ++i) r[27429 + i] = static_cast<std::uint8_t>('a' + rng.below(26));
  r[27539] = 0;
  r[27540] = 0;
  r[27651] = 0;
  return r;
}

TEST(LevelText, CarriesEveryBitOfThePackedStream) {
  // Stopping at the byte index of the packer's last, partly filled byte would lose its bits; the
  // stream would then fail to unpack or unpack to other levels.
  samples::Rng rng(5);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const auto record = level_send_record(rng);
    const PackCursor packed = PackBuffer(record, EDITOR_PACK_LIMITS);
    const std::string text = LevelText(packed);
    EXPECT_EQ(text.size(), (8ull * packed.byte_index + packed.bit_index + 5) / 6 + 2);
    EXPECT_EQ(text.find_first_not_of(SIX_BIT_ALPHABET, 1), text.size() - 1);
    const auto stream = LevelTextStream(text);
    ASSERT_TRUE(stream);
    EXPECT_EQ(UnpackBuffer(*stream, 27652), record);
  }
}

}  // namespace
