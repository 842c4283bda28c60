// Skins: the record's layout, its checked reader and its writer, the built-in skin, and the skin
// table built from "Skins\*.skn".
#include "assets/skins/skins.h"

#include <gtest/gtest.h>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a skin that differs from ClassicSkin in name, colours, delay and music folder. The twelve
// colours run 0x1111, 0x2222 … 0xCCCC, all different, so two swapped entries would show in a
// comparison.
assets::SkinRecord sample_skin(const std::string& name, const std::string& folder) {
  assets::SkinRecord s;
  s.name = name;
  s.image_folder = folder;
  for (int i = 0; i < 12; ++i) s.font_colours[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(0x1111 * (i + 1));
  s.celebration_delay = 420;
  s.music_folder = "Skins\\" + name + "\\";
  return s;
}

// The result packs 5 bits of red, 6 of green and 5 of blue. For 90 percent, 27.9 of 31 becomes 27
// and 56.7 of 63 becomes 56, so 27 << 11 | 56 << 5 | 27 = 0xDF1B; rounding would give 28 and 57.
TEST(PercentColour, TruncatesEachChannel) {
  EXPECT_EQ(assets::PercentColour(90, 90, 90), 0xDF1B);
  EXPECT_EQ(assets::PercentColour(10, 10, 10), 0x18C3);
  EXPECT_EQ(assets::PercentColour(100, 100, 100), 0xFFFF);
  EXPECT_EQ(assets::PercentColour(0, 0, 0), 0x0000);
  EXPECT_EQ(assets::PercentColour(100, 0, 0), 0xF800);
  EXPECT_EQ(assets::PercentColour(0, 100, 0), 0x07E0);
  EXPECT_EQ(assets::PercentColour(0, 0, 50), 15);  // 15.5 truncates
}

TEST(ClassicSkin, HasItsExactValues) {
  const assets::SkinRecord c = assets::ClassicSkin();
  EXPECT_EQ(c.name, "Classic");
  EXPECT_EQ(c.image_folder, "main\\");
  EXPECT_EQ(c.music_folder, "Main\\");
  EXPECT_EQ(c.celebration_delay, 806);
  // Entries 1 and 2, counted from 0, are the 90 and 10 percent greys that the PercentColour test
  // works out.
  const std::array<std::uint16_t, 12> colours{0x03E0, 0xDF1B, 0x18C3, 0x7B23, 0x1B23, 0x526E,
                                              0x67EC, 0x9180, 0xFFF2, 0xFE46, 0x3646, 0xFCAC};
  EXPECT_EQ(c.font_colours, colours);
  // Font image 8 is pair 2: colours 2 and 8.
  EXPECT_EQ(c.bright_colour(2), 0xDF1B);
  // Pairs count from 1: pair n has its bright colour at index n - 1 and its dark one at n + 5.
  // Pair 6 therefore uses indexes 5 and 11, the last of the array.
  EXPECT_EQ(c.dark_colour(2), 0x9180);
  EXPECT_EQ(c.bright_colour(6), 0x526E);
  EXPECT_EQ(c.dark_colour(6), 0xFCAC);
}

// Each string is a length byte followed by a fixed field: the name at 0 with room for 10
// characters, the image folder at 12 and the music folder at 140 with room for 100 each. The
// colours fill bytes 114 to 137, two bytes each, and the delay follows at 138.
TEST(SkinRecord, LaysOutItsFieldsWhereTheFileHasThem) {
  const Bytes r = assets::WriteSkinRecord(assets::ClassicSkin());
  ASSERT_EQ(r.size(), 242u);
  EXPECT_EQ(r[0], 7);
  EXPECT_EQ(std::string(r.begin() + 1, r.begin() + 8), "Classic");
  EXPECT_EQ(r[8], 0);  // padding
  EXPECT_EQ(r[11], 0);  // filler
  EXPECT_EQ(r[12], 5);
  EXPECT_EQ(std::string(r.begin() + 13, r.begin() + 18), "main\\");
  EXPECT_EQ(r[114], 0xE0);  // colour 1, little-endian
  EXPECT_EQ(r[115], 0x03);
  EXPECT_EQ(r[136], 0xAC);  // colour 12
  EXPECT_EQ(r[137], 0xFC);
  // 806 is 0x0326, stored as 26 03. The shift binds tighter than the bar, so the high byte is
  // moved before the two are joined.
  EXPECT_EQ(r[138] | r[139] << 8, 806);
  EXPECT_EQ(r[140], 5);
  EXPECT_EQ(std::string(r.begin() + 141, r.begin() + 146), "Main\\");
  EXPECT_EQ(assets::ReadSkinRecord(r, "x.skn"), assets::ClassicSkin());
}

// The lengths 10, 100 and 100 are the largest the fields hold, so this is the accepting side of
// the limits that RefusesStringsLongerThanTheirFields checks from above.
TEST(SkinRecord, ReadsFullLengthStringsAndIgnoresFillers) {
  assets::SkinRecord s = sample_skin("ABCDEFGHIJ", std::string(99, 'f') + "\\");
  s.music_folder = std::string(100, 'm');
  Bytes r = assets::WriteSkinRecord(s);
  // Offsets 11, 113 and 241 are the bytes right behind the three string fields. A reader that ran
  // one byte too far would pick up 0x5A here.
  r[11] = r[113] = r[241] = 0x5A;  // fillers carry nothing
  EXPECT_EQ(assets::ReadSkinRecord(r, "x.skn"), s);
}

TEST(SkinRecord, AShortContentFillsOnlyItsPart) {
  const Bytes full = assets::WriteSkinRecord(assets::ClassicSkin());
  // The cut at 120 leaves 120 - 114 = 6 bytes of colours, which is three whole entries. Everything
  // behind it must read as zero, and a zero length byte gives the empty music folder.
  const assets::SkinRecord s = assets::ReadSkinRecord(Bytes(full.begin(), full.begin() + 120), "x.skn");
  EXPECT_EQ(s.name, "Classic");
  EXPECT_EQ(s.image_folder, "main\\");
  EXPECT_EQ(s.font_colours[0], 0x03E0);
  EXPECT_EQ(s.font_colours[2], 0x18C3);  // bytes 118..119
  EXPECT_EQ(s.font_colours[3], 0);       // from byte 120 on
  EXPECT_EQ(s.celebration_delay, 0);
  EXPECT_EQ(s.music_folder, "");
  // Longer content: only the record's 242 bytes count.
  Bytes longer = full;
  // The added bytes are not zero, so a reader that let them into the record would return something
  // other than the classic skin.
  longer.resize(400, 0xEE);
  EXPECT_EQ(assets::ReadSkinRecord(longer, "x.skn"), assets::ClassicSkin());
}

TEST(SkinRecord, RefusesStringsLongerThanTheirFields) {
  const Bytes good = assets::WriteSkinRecord(assets::ClassicSkin());
  struct Case {
    std::size_t at;
    std::uint8_t length;
    const char* field;
  };
  // Each case overwrites only a length byte: one more than the field holds, or 255, the largest a
  // byte can say. The text itself stays valid, so the length alone must cause the refusal.
  for (const Case& c : {Case{0, 11, "name"}, Case{0, 255, "name"}, Case{12, 101, "image folder"},
                        Case{140, 101, "music folder"}, Case{140, 255, "music folder"}}) {
    Bytes bad = good;
    bad[c.at] = c.length;
    try {
      assets::ReadSkinRecord(bad, "Skins\\bad.skn");
      ADD_FAILURE() << c.field << " of " << int(c.length) << " accepted";
    } catch (const assets::CorruptDataError& e) {
      // The error must carry the file name just as the caller passed it, and its detail must name
      // the field at fault.
      EXPECT_EQ(e.file, "Skins\\bad.skn");
      EXPECT_NE(e.detail.find(c.field), std::string::npos) << e.detail;
    }
  }
  // The writer has the same limit but reports it as a wrong argument, not as corrupt data, since
  // no file is involved. The name has 11 characters, one too many.
  assets::SkinRecord s = assets::ClassicSkin();
  s.name = "Elevenchars";
  EXPECT_THROW(assets::WriteSkinRecord(s), std::invalid_argument);
}

TEST(SkinRecord, RefusesFoldersLeavingTheGameFolder) {
  // These are a plain step up, a path that goes down one folder and up two, an absolute path and a
  // drive path. Both separators occur.
  for (const char* folder : {"..\\", "main\\..\\..\\", "/etc/", "C:\\skins\\"}) {
    assets::SkinRecord s = assets::ClassicSkin();
    s.image_folder = folder;
    EXPECT_THROW(assets::ReadSkinRecord(assets::WriteSkinRecord(s), "x.skn"), assets::CorruptDataError) << folder;
    // Starting again from the classic skin restores a good image folder, so the second refusal can
    // only come from the music folder.
    s = assets::ClassicSkin();
    s.music_folder = folder;
    EXPECT_THROW(assets::ReadSkinRecord(assets::WriteSkinRecord(s), "x.skn"), assets::CorruptDataError) << folder;
  }
}

class SkinTable : public ::testing::Test {
 protected:
  // The current skin is a global that outlives a test, and LoadSkins keeps a value that is still
  // in range. Without the reset, one test's choice would leak into the next.
  void SetUp() override { assets::current_skin = 0; }
  testing_support::TempGameFolder folder;
};

TEST_F(SkinTable, WithoutSkinFilesHoldsOnlyClassic) {
  assets::LoadSkins();
  EXPECT_EQ(assets::skin_count, 1);
  EXPECT_EQ(assets::CurrentSkin(), assets::ClassicSkin());
  folder.write("Skins/readme.txt", std::string("not a skin"));
  assets::LoadSkins();
  EXPECT_EQ(assets::skin_count, 1);
}

TEST_F(SkinTable, TwoSkinFilesGiveThreeSkinsClassicFirstInNameOrder) {
  // Zebra is written first, so the expected order cannot come from the order of creation. The
  // second file's upper-case extension must match the pattern too.
  folder.write("Skins/zebra.skn", assets::PackBytes(assets::WriteSkinRecord(sample_skin("Zebra", "Skins\\zebra\\"))));
  folder.write("Skins/Amber.SKN", assets::PackBytes(assets::WriteSkinRecord(sample_skin("Amber", "main\\"))));
  assets::LoadSkins();
  ASSERT_EQ(assets::skin_count, 3);
  EXPECT_EQ(assets::skins[0].name, "Classic");
  EXPECT_EQ(assets::skins[1].name, "Amber");  // shares Classic's image folder: only the record decides
  EXPECT_EQ(assets::skins[1].image_folder, "main\\");
  EXPECT_EQ(assets::skins[2], sample_skin("Zebra", "Skins\\zebra\\"));
  assets::current_skin = 2;
  EXPECT_EQ(assets::CurrentSkin().name, "Zebra");
}

// With one file found, the valid indexes are 0 and 1: a stored 5 becomes 0, while a stored 1
// survives loading.
TEST_F(SkinTable, AStoredSkinBeyondTheSkinsFoundFallsBackToClassic) {
  folder.write("Skins/one.skn", assets::PackBytes(assets::WriteSkinRecord(sample_skin("One", "main\\"))));
  assets::current_skin = 5;
  assets::LoadSkins();
  EXPECT_EQ(assets::skin_count, 2);
  EXPECT_EQ(assets::current_skin, 0);
  assets::current_skin = 1;
  assets::LoadSkins();
  EXPECT_EQ(assets::current_skin, 1);
}

TEST_F(SkinTable, KeepsAtMostAHundredSkinFiles) {
  // All files hold the same record, so the count also shows that skins of equal name are not
  // merged.
  const Bytes packed = assets::PackBytes(assets::WriteSkinRecord(sample_skin("S", "main\\")));
  for (int i = 0; i < 102; ++i) folder.write("Skins/s" + std::to_string(1000 + i) + ".skn", packed);
  assets::LoadSkins();
  // 100 of the 102 files, plus the built-in skin.
  EXPECT_EQ(assets::skin_count, 101);
}

TEST_F(SkinTable, ADamagedSkinFileIsTheFileError) {
  folder.write("Skins/bad.skn", std::string("\x01\x02garbage"));
  EXPECT_THROW(assets::LoadSkins(), assets::CorruptDataError);
  Bytes r = assets::WriteSkinRecord(assets::ClassicSkin());
  // This file unpacks properly, unlike the first, but its name claims 40 characters where 10 fit.
  // Damage in the packing and damage in the record must both surface as the same error type from
  // LoadSkins.
  r[0] = 40;
  folder.write("Skins/bad.skn", assets::PackBytes(r));
  EXPECT_THROW(assets::LoadSkins(), assets::CorruptDataError);
}

TEST_F(SkinTable, SaveSkinFileWritesWhatLoadSkinFileReads) {
  assets::make_game_folder("Skins");
  const assets::SkinRecord s = sample_skin("Night", "Skins\\night\\");
  assets::SaveSkinFile("Skins\\night.skn", s);
  // The file is asked for in another letter case than it was saved in, so the lookup must ignore
  // case.
  EXPECT_EQ(assets::LoadSkinFile("skins\\NIGHT.skn"), s);
}

}  // namespace
