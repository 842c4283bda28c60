// The staged default data set, checked as the game and the editor will read it: every file they
// open exists and parses with the game's own readers, every frame they draw has the size its
// coordinates need, every glyph fits its width, the erasers match what they erase, the sounds
// start and end in silence, the music loops without a seam, the launcher's buttons lie on their
// hot areas, and a second build gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/codec/codec.h"
#include "assets/config/config_record.h"
#include "assets/config/online_settings.h"
#include "assets/files/game_folder.h"
#include "assets/images/container.h"
#include "assets/images/font_recolour.h"
#include "assets/skins/skin_record.h"
#include "assets/skins/skins.h"
#include "assets/text/glyph_widths.h"
#include "assets/text/text_pages.h"
#include "game/puzzle/board_text.h"
#include "game/puzzle/pack_record.h"
#include "platform/host/audio_mixer.h"
#include "platform/music/music.h"
#include "platform/music/music_file.h"
#include "platform/sound/sound.h"
#include "platform/sound/wav.h"
#include "tests/support/temp_folder.h"
#include "tools/databuild/levels/level_file.h"
#include "tools/databuild/levels/levels.h"
#include "tools/databuild/music/pieces.h"
#include "tools/databuild/pictures/launcher.h"
#include "tools/databuild/pictures/layout.h"
#include "tools/databuild/skins.h"
#include "tools/databuild/sound/effects.h"
#include "tools/databuild/sound/levels.h"
#include "tools/databuild/sound/loudness.h"

namespace {

namespace fs = std::filesystem;
namespace L = databuild::layout;

class DataSet : public ::testing::Test {
 protected:
  void SetUp() override { assets::set_game_folder(TUMBLIX_GAME_DIR); }
  static std::vector<std::string> skin_folders() {
    std::vector<std::string> folders;
    for (const auto& s : databuild::skin_plans()) folders.push_back(s.record.image_folder);
    return folders;
  }
};

// The pictures of a skin's image folder and the size each needs: (file, width, height, frames).
struct ContainerNeed {
  const char* file;
  int width, height, frames;
};
const ContainerNeed SKIN_CONTAINERS[] = {
    {"blocks.gad", L::CELL, L::CELL, 42},                    // cells, the joker's 13-16, the machines' 34-41
    {"cursor.gad", L::CURSOR, L::CURSOR, 16},                // 8 up and left of its cell; editor marker 12-15
    {"mainpod.gad", 800, 600, 1},
    {"puzfont.gad", L::GLYPH_W, L::GLYPH_H, 224},
    {"puzstar.gad", L::PARTICLE, L::PARTICLE, 32},           // four groups of eight
    {"little.gad", L::LITTLE_W, L::LITTLE_H, 3},
    {"mainbar.gad", L::MAINBAR_W, L::MAINBAR_H, 1},
    {"tumblix.gad", L::LOGO_W, L::LOGO_H, 1},
    {"scoretim.gad", L::SCORETIM_W, L::SCORETIM_H, 2},
    {"mmenucur.gad", L::MENU_CURSOR_W, L::MENU_CURSOR_H, 4},
    {"bmenucur.gad", L::PLATE_W, L::PLATE_H, 5},
    {"p_blocks.gad", L::SMALL_CELL, L::SMALL_CELL, 14},
    {"bonus.gad", L::BONUS_W, L::BONUS_H, 1},
    {"menuer.gad", L::MENUER_W, L::MENUER_H, 1},
    {"timeer.gad", L::TIMEER_W, L::TIMEER_H, 2},
    {"midcur.gad", L::MID_CURSOR_W, L::MID_CURSOR_H, 4},
    {"smalcur.gad", L::SMALL_CURSOR, L::SMALL_CURSOR, 4},
    {"skin.gad", L::PREVIEW_W, L::PREVIEW_H, 1},
    {"blocks_d.gad", L::CELL, L::CELL, 14},
    {"corners.gad", L::CELL, L::CELL, 8},
};

TEST_F(DataSet, EveryFileTheGameAndTheEditorOpenExists) {
  std::vector<std::string> names = {"data\\lev.dat", "data\\text.dat", "Data\\editor.dat", "main\\mouse.gad",
                                    "docs/readme.html", "res\\MAIN.bmp", "res\\MAIN_R.bmp", "res\\COMMUN_R.bmp",
                                    "res\\TSC.bmp", "res\\TUMBLIX.bmp"};
  for (const auto& skin : databuild::skin_plans()) {
    for (const auto& c : SKIN_CONTAINERS) names.push_back(skin.record.image_folder + c.file);
    for (const char* e : databuild::EFFECT_FILES) names.push_back(skin.record.image_folder + e);
    for (int i = 0; i < 3; ++i) names.push_back(skin.record.music_folder + "Muzzon\\Muz" + std::to_string(i) + ".cad");
    if (!skin.record_file.empty()) names.push_back(skin.record_file);
  }
  // The editor's own names for the same files.
  for (const char* e : databuild::EFFECT_FILES) names.push_back(std::string("Main\\") + e);
  for (const auto& n : names) EXPECT_TRUE(assets::file_exists(n)) << n;
}

TEST_F(DataSet, OnlineSettingsNameTheReferenceServerOnThisMachine) {
  const auto settings = assets::ReadOnlineSettings();
  EXPECT_EQ(settings.server, "127.0.0.1:8040");
  EXPECT_FALSE(settings.proxy);
  EXPECT_TRUE(settings.problems.empty());
}

TEST_F(DataSet, ContainersParseWithTheFrameSizesTheirCoordinatesNeed) {
  for (const auto& folder : skin_folders()) {
    for (const auto& need : SKIN_CONTAINERS) {
      const std::string name = folder + need.file;
      SCOPED_TRACE(name);
      const assets::Container c = assets::LoadContainerFile(name);
      EXPECT_EQ(c.header.width, need.width);
      EXPECT_EQ(c.header.height, need.height);
      EXPECT_GE(c.header.frame_count, need.frames);
    }
  }
  const assets::Container mouse = assets::LoadContainerFile("main\\mouse.gad");
  EXPECT_EQ(mouse.header.frame_count, 1);
  // The sizes that follow from the coordinates: plates cover the board's width from x 328, the
  // level previews fit their 20-pixel grid, erasers fit inside the panels they erase.
  EXPECT_GE(L::PLATE_X + L::PLATE_W, L::BOARD_X + L::BOARD_W);
  EXPECT_LE(L::PLATE_X, L::BOARD_X);
  EXPECT_EQ(L::CURSOR, L::CELL + 16);
  EXPECT_LE(L::SCORE_ERASE_X + L::TIMEER_W, L::TIME_PANEL_X + 252);
  EXPECT_LE(L::CLOCK_ERASE_Y + L::TIMEER_H, L::TIME_PANEL_Y + L::SCORETIM_H);
  EXPECT_LE(L::PREVIEW_Y + L::PREVIEW_H, 310);  // above the skin panel's plates
  EXPECT_LE(L::MENUER_Y + L::MENUER_H, L::PANEL_Y + L::LITTLE_H);
}

bool opaque(const assets::Container& c, int frame) {
  const auto f = c.frame(static_cast<std::size_t>(frame));
  return std::none_of(f.begin(), f.end(), [](std::uint16_t p) { return p == 0; });
}

TEST_F(DataSet, BackgroundsErasersAndTilesAreOpaque) {
  for (const auto& folder : skin_folders()) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(opaque(assets::LoadContainerFile(folder + "mainpod.gad"), 0));
    EXPECT_TRUE(opaque(assets::LoadContainerFile(folder + "mainbar.gad"), 0));
    EXPECT_TRUE(opaque(assets::LoadContainerFile(folder + "bonus.gad"), 0));
    EXPECT_TRUE(opaque(assets::LoadContainerFile(folder + "menuer.gad"), 0));
    EXPECT_TRUE(opaque(assets::LoadContainerFile(folder + "skin.gad"), 0));
    const auto timeer = assets::LoadContainerFile(folder + "timeer.gad");
    EXPECT_TRUE(opaque(timeer, 0) && opaque(timeer, 1));
    const auto blocks = assets::LoadContainerFile(folder + "blocks.gad");
    EXPECT_TRUE(opaque(blocks, 1)) << "the floor";
    EXPECT_TRUE(opaque(blocks, 12)) << "the counter panel's tile";
    EXPECT_TRUE(opaque(assets::LoadContainerFile(folder + "bmenucur.gad"), 4)) << "the plate";
    EXPECT_TRUE(opaque(assets::LoadContainerFile(folder + "blocks_d.gad"), 12)) << "the palette's tile";
    // Selectors and cursors are blended over text and blocks: their middles are transparent.
    const auto plates = assets::LoadContainerFile(folder + "bmenucur.gad");
    EXPECT_EQ(plates.at(0, L::PLATE_W / 2, 17), 0);
    const auto cursor = assets::LoadContainerFile(folder + "cursor.gad");
    EXPECT_EQ(cursor.at(0, L::CURSOR / 2, L::CURSOR / 2), 0);
  }
}

// A frame laid on a screen the way the game draws it: a keyed copy.
void keyed(assets::Container& screen, const assets::Container& c, int frame, int x, int y) {
  for (int j = 0; j < c.header.height; ++j)
    for (int i = 0; i < c.header.width; ++i) {
      const std::uint16_t v = c.at(static_cast<std::size_t>(frame), static_cast<std::size_t>(i), static_cast<std::size_t>(j));
      if (v != 0 && x + i >= 0 && y + j >= 0 && x + i < 800 && y + j < 600)
        screen.at(0, static_cast<std::size_t>(x + i), static_cast<std::size_t>(y + j)) = v;
    }
}

void expect_crop(const assets::Container& screen, const assets::Container& part, int frame, int x, int y,
                 const std::string& what) {
  int wrong = 0;
  for (int j = 0; j < part.header.height; ++j)
    for (int i = 0; i < part.header.width; ++i) {
      const std::uint16_t v = part.at(static_cast<std::size_t>(frame), static_cast<std::size_t>(i), static_cast<std::size_t>(j));
      if (v != 0 && v != screen.at(0, static_cast<std::size_t>(x + i), static_cast<std::size_t>(y + j))) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << what << " differs from the screen it is drawn on in " << wrong << " pixels";
}

TEST_F(DataSet, ErasersAndFrameTilesMatchTheScreenTheyAreDrawnOn) {
  for (const auto& folder : skin_folders()) {
    SCOPED_TRACE(folder);
    const auto load = [&](const char* f) { return assets::LoadContainerFile(folder + f); };
    const auto mainpod = load("mainpod.gad"), scoretim = load("scoretim.gad"), little = load("little.gad"),
               mainbar = load("mainbar.gad"), timeer = load("timeer.gad"), bonus = load("bonus.gad"),
               menuer = load("menuer.gad"), corners = load("corners.gad"), blocks = load("blocks.gad");
    // The game screen's panels, in the order the full redraw draws them.
    assets::Container screen = mainpod;
    keyed(screen, scoretim, 0, L::SCORE_PANEL_X, L::SCORE_PANEL_Y);
    keyed(screen, little, 1, L::LITTLE_X, L::SCORE_TAB_Y);
    keyed(screen, scoretim, 1, L::TIME_PANEL_X, L::TIME_PANEL_Y);
    keyed(screen, little, 2, L::LITTLE_X, L::TIME_TAB_Y);
    keyed(screen, little, 0, L::LITTLE_X, L::PANEL_Y);
    keyed(screen, mainbar, 0, L::MAINBAR_X, 0);
    expect_crop(screen, timeer, 0, L::SCORE_ERASE_X, L::SCORE_ERASE_Y, "the score eraser");
    expect_crop(screen, timeer, 1, L::CLOCK_ERASE_X, L::CLOCK_ERASE_Y, "the clock eraser");
    expect_crop(screen, bonus, 0, L::BONUS_X, L::BONUS_Y, "the bonus strip");
    expect_crop(screen, menuer, 0, L::MENUER_X, L::MENUER_Y, "the menu column");
    // The editor's frame tiles, wherever its cursor redraw puts them.
    for (int j = 0; j <= 13; ++j)
      for (int i = 0; i <= 11; ++i) {
        const bool edge = i == 0 || i == 11 || j == 0 || j == 13;
        if (!edge) continue;
        const int frame = i == 0 ? (j == 0 ? 0 : j == 13 ? 5 : 3) : i == 11 ? (j == 0 ? 2 : j == 13 ? 7 : 4) : j == 0 ? 1 : 6;
        expect_crop(mainpod, corners, frame, L::FRAME_X + 40 * i, j == 13 ? 535 : L::FRAME_Y + 40 * j,
                    "corner tile " + std::to_string(frame) + " at " + std::to_string(i) + "," + std::to_string(j));
      }
    // Every cell the cursor can blend over lies on the board or on the 8-pixel band the tiles restore.
    const auto cursor = load("cursor.gad");
    EXPECT_EQ(cursor.header.width, L::CELL + 2 * L::BAND);
  }
}

TEST_F(DataSet, EveryGlyphFitsItsWidth) {
  for (const auto& folder : skin_folders()) {
    SCOPED_TRACE(folder);
    const auto font = assets::LoadContainerFile(folder + "puzfont.gad");
    for (unsigned code = 32; code < 256; ++code) {
      const unsigned width = assets::GLYPH_WIDTHS[code - 32];
      const std::size_t frame = code - 32;
      int inked = 0, outside = 0;
      for (int y = 0; y < font.header.height; ++y)
        for (int x = 0; x < font.header.width; ++x)
          if (font.at(frame, static_cast<std::size_t>(x), static_cast<std::size_t>(y)) != 0) {
            ++inked;
            if (static_cast<unsigned>(x) >= width) ++outside;
          }
      if (frame == assets::FONT_KEEP_FRAME) {
        EXPECT_TRUE(opaque(font, static_cast<int>(frame))) << "the field behind the tally's numbers";
        continue;
      }
      EXPECT_EQ(outside, 0) << "glyph " << code << " reaches past its width " << width;
      if (width <= 1 || code == ' ') {
        EXPECT_EQ(inked, 0) << "glyph " << code << " is a spacer";
      } else if (std::isalnum(static_cast<int>(code))) {
        EXPECT_GT(inked, 10) << "glyph " << code << " is drawn";
      }
    }
    // The recolouring gives a bright face and a darker edge: the middle of "I" takes the bright
    // colour, its rim the dark one; "<" keeps its colours.
    const auto block = assets::LoadContainerBlock(folder + "puzfont.gad");
    const auto recoloured = assets::ReadContainer(assets::RecolourFont(block, 0xFFFF, 0x0841), "puzfont");
    const std::size_t i_frame = 'I' - 32;
    const std::uint16_t middle = recoloured.at(i_frame, assets::GLYPH_WIDTHS[i_frame] / 2, L::BASELINE - 8);
    EXPECT_GT(middle >> 11, 24) << "the face of a glyph is bright";
    for (std::size_t k = 0; k < recoloured.frame(assets::FONT_KEEP_FRAME).size(); ++k)
      EXPECT_EQ(recoloured.frame(assets::FONT_KEEP_FRAME)[k], font.frame(assets::FONT_KEEP_FRAME)[k]);
  }
}

// The lines a page's glyphs stand on.
std::set<int> lines_of(const assets::TextPage& page) {
  std::set<int> ys;
  for (std::uint32_t i = 0; i < page.glyph_count; ++i) ys.insert(page.glyphs[i].y);
  return ys;
}

void expect_within_page(const assets::TextPage& page, int width, const std::string& what) {
  for (std::uint32_t i = 0; i < page.glyph_count; ++i) {
    const auto& g = page.glyphs[i];
    EXPECT_GE(g.x, 0) << what;
    EXPECT_LE(g.x + static_cast<int>(assets::GLYPH_WIDTHS[g.frame]), width) << what << ": a line too long";
  }
  EXPECT_LT(page.glyph_count, static_cast<std::uint32_t>(assets::MAX_PAGE_GLYPHS)) << what;
}

TEST_F(DataSet, GameTextPagesExistAndKeepToTheirScreensRoom) {
  auto pages = std::make_unique<assets::TextPages>();
  assets::LoadTextPages(assets::GAME_TEXT_FILE, 8, assets::GAME_PAGE_WIDTH, *pages);
  ASSERT_GE(pages->page_count, 18u);
  for (std::uint32_t n = 0; n < pages->page_count; ++n)
    expect_within_page(pages->pages[n], assets::GAME_PAGE_WIDTH, "page " + std::to_string(n));
  for (const int n : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17})
    EXPECT_GT(pages->pages[static_cast<std::size_t>(n)].glyph_count, 0u) << "page " << n;
  // Where each screen puts other things, in page coordinates (lines are 28 pixels high).
  const struct {
    int page, last_top;
  } room[] = {{6, 159 - 28}, {7, 126 - 28}, {9, 417 - 28}, {10, 417 - 28}, {12, 185 - 28}, {13, 185 - 28},
              {16, 355 - 28}, {17, 100 - 28}, {11, 160 - 28}};
  for (const auto& r : room)
    for (const int y : lines_of(pages->pages[static_cast<std::size_t>(r.page)]))
      EXPECT_LE(y, r.last_top) << "page " << r.page;
  // The table pages leave room for the rows appended to them (7 rows and a return line).
  EXPECT_LT(pages->pages[6].glyph_count + 7 * 30 + 30, static_cast<std::uint32_t>(assets::MAX_PAGE_GLYPHS));
  EXPECT_LT(pages->pages[7].glyph_count + 7 * 30, static_cast<std::uint32_t>(assets::MAX_PAGE_GLYPHS));
  // The confirmation page keeps clear of the Yes and No tiles (y 240 .. 360 on the screen).
  for (const int y : lines_of(pages->pages[8])) EXPECT_TRUE(y + 200 + 28 <= 240 || y + 200 >= 360) << y;
}

TEST_F(DataSet, EditorTextPagesPutTheirItemsOnTheListRows) {
  auto pages = std::make_unique<assets::TextPages>();
  assets::LoadTextPages("Data\\editor.dat", 8, assets::EDITOR_PAGE_WIDTH, *pages, assets::EDITOR_GLYPH_GAP);
  ASSERT_GE(pages->page_count, 7u);
  for (std::uint32_t n = 0; n < pages->page_count; ++n)
    expect_within_page(pages->pages[n], assets::EDITOR_PAGE_WIDTH, "editor page " + std::to_string(n));
  // List row i lies at y 170 + 30 i on the screen, line 4 + i of a page drawn at y 55.
  const auto on_line = [&](int page, int line) {
    const auto ys = lines_of(pages->pages[static_cast<std::size_t>(page)]);
    return ys.count(30 * line) == 1;
  };
  for (int item = 0; item < 6; ++item) EXPECT_TRUE(on_line(0, 4 + item)) << "main menu item " << item;
  for (const int page : {2, 3, 4, 5, 6}) {
    EXPECT_TRUE(on_line(page, 14)) << "page " << page << " choice on row 10";
    EXPECT_TRUE(on_line(page, 15)) << "page " << page << " choice on row 11";
  }
  // The send form's labels end before the typed lines begin at x 430 (page x 100).
  for (std::uint32_t i = 0; i < pages->pages[1].glyph_count; ++i) {
    const auto& g = pages->pages[1].glyphs[i];
    if (g.y == 330 || g.y == 390) {
      EXPECT_LE(g.x + static_cast<int>(assets::GLYPH_WIDTHS[g.frame]), 100);
    }
  }
}

TEST_F(DataSet, TheStandardPackHoldsTheLevelsOfItsSource) {
  const auto record = puzzle::ReadPackRecord(assets::LoadPackedFile("data\\lev.dat"));
  const auto levels = databuild::read_level_file(std::string(TUMBLIX_SOURCE_DIR) + "/" + databuild::STANDARD_LEVELS_SOURCE);
  EXPECT_EQ(record.pack_id, puzzle::STANDARD_PACK_ID);
  EXPECT_EQ(record.name.text(), "Standart boards");
  ASSERT_EQ(record.level_count, levels.size());
  EXPECT_GE(record.level_count, 10);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(puzzle::TextOfLevel(record, static_cast<int>(i) + 1), levels[i].board) << "level " << i + 1;
    EXPECT_EQ(record.authors[i].text(), levels[i].author);
  }
}

TEST_F(DataSet, TheSecondSkinBringsItsOwnPicturesSoundsAndMusic) {
  assets::LoadSkins();
  ASSERT_GE(assets::skin_count, 2);
  const assets::SkinRecord& classic = assets::skins[0];
  for (int s = 1; s < assets::skin_count; ++s) {
    const assets::SkinRecord& skin = assets::skins[static_cast<std::size_t>(s)];
    SCOPED_TRACE(skin.name);
    EXPECT_NE(skin.image_folder, classic.image_folder);
    for (const char* file : {"mainpod.gad", "blocks.gad", "puzfont.gad", "SFX\\quake.wav"})
      EXPECT_NE(assets::read_game_file(skin.image_folder + file), assets::read_game_file(classic.image_folder + file)) << file;
    EXPECT_NE(assets::read_game_file(skin.music_folder + "Muzzon\\Muz0.cad"),
              assets::read_game_file(classic.music_folder + "Muzzon\\Muz0.cad"));
    // Its fonts stay apart from what they are drawn on: every bright face differs from its edge.
    for (int pair = 1; pair <= 6; ++pair) EXPECT_NE(skin.bright_colour(pair), skin.dark_colour(pair));
  }
}

// An effect as the game reads it: the canonical header, then 16-bit samples.
struct Wav {
  unsigned channels, rate, bits, length;
  std::vector<std::int16_t> samples;
};
Wav read_wav(const std::vector<std::uint8_t>& b) {
  const auto h = dxsystem::read_wav_header(b);
  EXPECT_TRUE(h.has_value()) << "the game's reader takes it";
  if (!h) return {};
  Wav w{h->channels, h->rate, h->bits, h->data_length, {}};
  const auto data = dxsystem::wav_data(b, *h);
  for (std::size_t i = 0; i + 1 < data.size(); i += 2)
    w.samples.push_back(static_cast<std::int16_t>(data[i] | data[i + 1] << 8));
  return w;
}

TEST_F(DataSet, EffectsAreCleanWavesThatStartAndEndInSilence) {
  for (const auto& folder : skin_folders()) {
    for (const char* name : databuild::EFFECT_FILES) {
      SCOPED_TRACE(folder + name);
      const auto bytes = assets::read_game_file(folder + name);
      ASSERT_GE(bytes.size(), 44u);
      EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
      EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
      EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
      const Wav w = read_wav(bytes);
      EXPECT_EQ(w.channels, 1u);
      EXPECT_EQ(w.bits, 16u);
      EXPECT_EQ(w.length, bytes.size() - 44);
      ASSERT_GT(w.samples.size(), w.rate / 100) << "at least 10 ms";
      EXPECT_LT(w.samples.size(), w.rate * 2) << "effects are short";
      // A click is a step out of silence: the first and last samples are 0 and the first and
      // last millisecond stay quiet.
      EXPECT_EQ(w.samples.front(), 0);
      EXPECT_EQ(w.samples.back(), 0);
      double sum = 0;
      int peak = 0;
      for (const auto s : w.samples) sum += s, peak = std::max(peak, std::abs(static_cast<int>(s)));
      const std::size_t ms = w.rate / 1000;
      for (std::size_t i = 0; i < ms / 2; ++i) {
        EXPECT_LE(std::abs(w.samples[i]), peak / 2) << "sample " << i;
        EXPECT_LE(std::abs(w.samples[w.samples.size() - 1 - i]), peak / 2) << "sample " << i << " from the end";
      }
      EXPECT_LT(std::fabs(sum / static_cast<double>(w.samples.size())), 300.0) << "no offset";
      EXPECT_LT(peak, 32000) << "no clipping";
      EXPECT_GT(peak, 2000) << "audible";
    }
  }
}

TEST(Loudness, WeighsFrequenciesAsTheHearingCurveDoes) {
  // A full-scale sine has a mean square of 1/2 (-3 dB); A-weighting leaves 1 kHz alone, takes
  // 19.1 dB from 100 Hz and adds 1 dB at 4 kHz.
  const auto sine = [](double hz) {
    std::vector<float> w(22050);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / 22050));
    return w;
  };
  EXPECT_NEAR(databuild::loudness_db(sine(1000), 22050), -3.01, 0.1);
  EXPECT_NEAR(databuild::loudness_db(sine(100), 22050), -3.01 - 19.1, 0.5);
  EXPECT_NEAR(databuild::loudness_db(sine(4000), 22050), -3.01 + 1.0, 0.5);
  EXPECT_GT(databuild::band_share(sine(2000), 22050, 1000, 4000), 0.7);  // the band's edges are gentle slopes
  EXPECT_LT(databuild::band_share(sine(100), 22050, 1000, 4000), 0.01);
}

TEST_F(DataSet, EveryEffectPlaysAtTheCommonLoudnessAndTheCommonestAreHeardOnSmallSpeakers) {
  for (const auto& folder : skin_folders()) {
    for (const char* name : databuild::EFFECT_FILES) {
      SCOPED_TRACE(folder + name);
      const Wav w = read_wav(assets::read_game_file(folder + name));
      std::vector<float> samples;
      for (const auto s : w.samples) samples.push_back(static_cast<float>(s) / 32768.0f);
      EXPECT_NEAR(databuild::loudness_db(samples, static_cast<int>(w.rate)), databuild::EFFECT_LOUDNESS_DB,
                  databuild::EFFECT_LOUDNESS_SPREAD_DB);
      // The removal and the landing carry a fair share of their energy where small speakers play.
      const std::string n = name;
      if (n.find("quake") != std::string::npos || n.find("blockdrop") != std::string::npos) {
        EXPECT_GT(databuild::band_share(samples, static_cast<int>(w.rate), 1000, 4000), 0.15);
      }
    }
  }
}

TEST_F(DataSet, MusicPiecesAndTheirSamplesParseWithTheGamesReaders) {
  for (const auto& skin : databuild::skin_plans()) {
    std::set<std::pair<int, int>> kinds_and_bits;
    for (int piece = 0; piece < 3; ++piece) {
      const std::string name = skin.record.music_folder + "Muzzon\\Muz" + std::to_string(piece) + ".cad";
      SCOPED_TRACE(name);
      const auto c = dxsystem::read_music_file(assets::read_game_file(name), name);
      EXPECT_GE(c.track_count, 1);
      EXPECT_EQ(c.loop_start, 0);
      EXPECT_EQ(c.end % dxsystem::UNITS_PER_BAR, 0) << "whole bars";
      EXPECT_EQ((c.end - c.loop_start) % dxsystem::UNITS_PER_CHUNK, 0) << "the loop returns on a chunk's edge";
      EXPECT_EQ(c.tempo % 200, 0) << "whole samples per unit, in half-rate banks too";
      EXPECT_EQ(c.output_rate, 22050);
      for (const auto& t : c.tracks) {
        const std::string sample_name = skin.record.music_folder + "Muzzon\\" + t.sample_name;
        const auto stored = assets::read_game_file(sample_name);
        const auto sample = dxsystem::load_sample(stored, sample_name);
        EXPECT_EQ(sample.channels, 1);
        const unsigned bits = stored[6] | stored[7] << 8;  // as stored, before the reader widens 8-bit data
        if (t.kind == dxsystem::LOOP_TRACK) {
          EXPECT_EQ(sample.frame_count, static_cast<std::uint32_t>(t.bars * 768 * c.tempo / 100)) << "a loop fills its bars";
        }
        for (const auto& e : t.events) {
          EXPECT_LT(e.start, e.end);
          EXPECT_GE(e.offset, 0);
          EXPECT_LT(static_cast<std::uint32_t>(e.offset), sample.frame_count) << "an event begins inside its sample";
        }
        kinds_and_bits.insert({t.kind == dxsystem::LOOP_TRACK ? 1 : 0, static_cast<int>(bits)});
      }
    }
    EXPECT_EQ(kinds_and_bits.size(), 4u) << skin.record.name << ": both track kinds with 8- and 16-bit samples";
  }
}

TEST_F(DataSet, TheGameMixesEveryPieceAsItWasComposed) {
  // The game's own loader, fitting and chunk mixer, twice round each loop: what it plays is the
  // piece the builder composed, sample for sample, and so its loop joins without a seam.
  assets::LoadSkins();
  dxsystem::build_music_names();
  for (const auto& skin : databuild::skin_plans()) {
    for (std::uint16_t s = 0; s < assets::skin_count; ++s)
      if (assets::skins[s].name == skin.record.name) assets::current_skin = s;
    for (int piece = 0; piece < 3; ++piece) {
      SCOPED_TRACE(skin.record.name + " piece " + std::to_string(piece));
      const auto expected = databuild::render_loop(databuild::make_piece(skin.theme, piece));
      dxsystem::load_music(piece);
      dxsystem::start_mixing(piece);
      std::vector<std::int16_t> played(expected.size() * 2);
      dxsystem::mix_samples(played.data(), played.size());
      std::size_t differ = 0;
      for (std::size_t k = 0; k < played.size(); ++k)
        if (played[k] != static_cast<std::int16_t>(expected[k % expected.size()])) ++differ;
      EXPECT_EQ(differ, 0u);
      dxsystem::free_music();
    }
  }
  assets::current_skin = 0;
}

TEST(Music, EveryPieceLoopsWithoutASeamOrClipping) {
  for (const auto theme : {databuild::Theme::Classic, databuild::Theme::Woodland})
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("piece " + std::to_string(i));
      const auto loop = databuild::render_loop(databuild::make_piece(theme, i));
      ASSERT_GT(loop.size(), 22050u * (i == 2 ? 60 : 10)) << "the game's piece plays a minute before it repeats, the others ten seconds";
      float peak = 0, step = 0;
      for (std::size_t k = 0; k < loop.size(); ++k) {
        peak = std::max(peak, std::fabs(loop[k]));
        if (k > 0) step = std::max(step, std::fabs(loop[k] - loop[k - 1]));
      }
      EXPECT_LT(peak, 32767.0f) << "the mix never clips";
      EXPECT_GT(peak, 0.95f * databuild::MUSIC_PEAK * 32767) << "and reaches its mastered level";
      // The step from the last sample back to the first is no larger than the music's own.
      EXPECT_LE(std::fabs(loop.front() - loop.back()), step);
      // Bright enough for small speakers: hats, shakers and bells carry a share of the energy.
      std::vector<float> scaled(loop.size());
      for (std::size_t k = 0; k < loop.size(); ++k) scaled[k] = loop[k] / 32768.0f;
      EXPECT_GT(databuild::band_share(scaled, 22050, 2500, 0), 0.06);
    }
}

// The mix of one effect, started so that its own peak meets a piece's loudest moment of the same
// sign, as the game's mixer plays them at the first-start volumes: the music stream's excerpt and
// the effect as two buffers. Returns the largest magnitude it put out.
int loudest_mix(const std::vector<std::int16_t>& loop, const std::vector<std::int16_t>& effect, bool positive) {
  namespace host = dxsystem::host;
  const auto extreme = [positive](const std::vector<std::int16_t>& v) {
    return static_cast<std::size_t>((positive ? std::max_element(v.begin(), v.end()) : std::min_element(v.begin(), v.end())) - v.begin());
  };
  const std::size_t start = extreme(loop) + loop.size() - extreme(effect);
  std::vector<std::int16_t> music(effect.size());
  for (std::size_t i = 0; i < music.size(); ++i) music[i] = loop[(start + i) % loop.size()];  // the piece loops
  const auto defaults = assets::DefaultConfiguration();
  const host::PcmFormat format{1, 22050, 16};
  host::open_mixer();
  const std::pair<const std::vector<std::int16_t>*, int> sources[] = {{&music, defaults.music_volume}, {&effect, defaults.effects_volume}};
  for (const auto& [samples, volume] : sources) {
    host::SoundBuffer b = 0;
    const auto bytes = static_cast<std::uint32_t>(samples->size() * 2);
    EXPECT_EQ(host::create_sound_buffer(host::BUFFER_STATIC | host::BUFFER_CTRL_VOLUME, bytes, format, &b), host::DS_OK);
    std::uint8_t* data = nullptr;
    std::uint32_t locked = 0;
    EXPECT_EQ(host::lock_sound_buffer(b, 0, bytes, true, &data, &locked), host::DS_OK);
    std::memcpy(data, samples->data(), locked);
    host::unlock_sound_buffer(b, data, locked);
    host::set_sound_volume(b, dxsystem::attenuation(dxsystem::SILENT_VOLUME - volume));
    host::play_sound_buffer(b, false);
  }
  std::vector<std::int16_t> out(effect.size());
  host::mix_device(out.data(), static_cast<std::uint32_t>(out.size()), format);
  host::close_mixer();
  int loudest = 0;
  for (const auto v : out) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
  return loudest;
}

TEST_F(DataSet, AnyEffectOverTheLoudestMomentOfAnyPiecePlaysWithoutClipping) {
  // The game mixes the stream and the effects by addition and saturates past 16 bits; at the
  // first-start volumes both play at full gain. Yet the effects stand out over the music.
  assets::LoadSkins();
  dxsystem::build_music_names();
  for (const auto& skin : databuild::skin_plans()) {
    for (std::uint16_t s = 0; s < assets::skin_count; ++s)
      if (assets::skins[s].name == skin.record.name) assets::current_skin = s;
    std::map<std::string, std::vector<std::int16_t>> effects;
    for (const char* name : databuild::EFFECT_FILES)
      effects[name] = read_wav(assets::read_game_file(skin.record.image_folder + name)).samples;
    for (int piece = 0; piece < 3; ++piece) {
      const std::string file = skin.record.music_folder + "Muzzon\\Muz" + std::to_string(piece) + ".cad";
      const auto c = dxsystem::read_music_file(assets::read_game_file(file), file);
      std::vector<std::int16_t> loop(static_cast<std::size_t>(c.end - c.loop_start) * static_cast<std::size_t>(c.tempo) / 100);
      dxsystem::load_music(piece);
      dxsystem::start_mixing(piece);
      dxsystem::mix_samples(loop.data(), loop.size());
      dxsystem::free_music();
      std::vector<float> scaled;
      for (const auto v : loop) scaled.push_back(static_cast<float>(v) / 32768.0f);
      const double music = databuild::average_loudness_db(scaled, 22050);
      for (const auto& [name, effect] : effects) {
        SCOPED_TRACE(file + " with " + name);
        for (const bool positive : {true, false}) EXPECT_LT(loudest_mix(loop, effect, positive), 32767);
        std::vector<float> e;
        for (const auto v : effect) e.push_back(static_cast<float>(v) / 32768.0f);
        EXPECT_GT(databuild::loudness_db(e, 22050), music + 1.0) << "heard over the music";
      }
    }
  }
  assets::current_skin = 0;
}

// A Windows bitmap's size and pixel at (x, y), read field by field.
struct Bitmap {
  int width, height, bits;
  std::vector<std::uint8_t> bytes;
  std::uint32_t at(int x, int y) const {
    const int bpp = bits / 8, stride = (width * bpp + 3) & ~3;
    const std::size_t offset = bytes[10] | bytes[11] << 8 | bytes[12] << 16 | static_cast<std::size_t>(bytes[13]) << 24;
    const std::size_t p = offset + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * bpp;
    return static_cast<std::uint32_t>(bytes[p] | bytes[p + 1] << 8 | bytes[p + 2] << 16 | (bpp == 4 ? bytes[p + 3] << 24 : 0));
  }
};
Bitmap read_bitmap(const std::string& name) {
  Bitmap b{0, 0, 0, assets::read_game_file(name)};
  EXPECT_EQ(b.bytes[0], 'B');
  EXPECT_EQ(b.bytes[1], 'M');
  b.width = b.bytes[18] | b.bytes[19] << 8;
  b.height = b.bytes[22] | b.bytes[23] << 8;
  b.bits = b.bytes[28];
  return b;
}

TEST_F(DataSet, LauncherButtonsLieExactlyOnTheirHotAreas) {
  const Bitmap main = read_bitmap("res\\MAIN.bmp"), panel1 = read_bitmap("res\\MAIN_R.bmp"),
               panel2 = read_bitmap("res\\COMMUN_R.bmp");
  EXPECT_EQ(main.width, 500);
  EXPECT_EQ(main.height, 400);
  for (const Bitmap* p : {&panel1, &panel2}) {
    EXPECT_EQ(p->width, 277);
    EXPECT_EQ(p->height, 264);
    EXPECT_EQ(p->bits, 24);
  }
  // Each button's edge: the pixel just inside its area is its bright rim, the pixel just outside
  // is not.
  for (const auto& a : databuild::launcher_hot_areas()) {
    const Bitmap& b = a.panel == 0 ? main : a.panel == 1 ? panel1 : panel2;
    const int ox = a.panel == 0 ? 0 : L::LAUNCHER_PANEL_X, oy = a.panel == 0 ? 0 : L::LAUNCHER_PANEL_Y;
    const int mid_y = (a.top + a.bottom) / 2 - oy, mid_x = (a.left + a.right) / 2 - ox;
    SCOPED_TRACE(a.label);
    EXPECT_NE(b.at(a.left - ox, mid_y), b.at(a.left - ox - 2, mid_y));
    EXPECT_NE(b.at(a.right - ox, mid_y), b.at(a.right - ox + 2, mid_y));
    EXPECT_NE(b.at(mid_x, a.top - oy), b.at(mid_x, a.top - oy - 2));
    EXPECT_NE(b.at(mid_x, a.bottom - oy), b.at(mid_x, a.bottom - oy + 2));
  }
  // The panels rest on the window's right and bottom edges: there they carry on its two-line
  // frame, pixel for pixel with the background's.
  for (const Bitmap* p : {&panel1, &panel2})
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(p->at(p->width - k, p->height / 2), main.at(main.width - k, 60)) << "the right edge's line " << k;
      EXPECT_EQ(p->at(p->width / 2, p->height - k), main.at(100, main.height - k)) << "the bottom edge's line " << k;
    }
  for (const char* icon : {"res\\TSC.bmp", "res\\TUMBLIX.bmp"}) {
    const Bitmap b = read_bitmap(icon);
    EXPECT_EQ(b.width, 32);
    EXPECT_EQ(b.height, 32);
    EXPECT_EQ(b.bits, 32);
    EXPECT_EQ(b.at(0, 0) >> 24, 0u) << icon << ": a corner is transparent";
    std::uint32_t most = 0;
    for (int y = 8; y < 24; ++y)
      for (int x = 8; x < 24; ++x) most = std::max(most, b.at(x, y) >> 24);
    EXPECT_EQ(most, 255u) << icon << ": its picture is not";
  }
}

TEST_F(DataSet, TheManualCoversWhatAPlayerNeeds) {
  const auto bytes = assets::read_game_file("docs/readme.html");
  const std::string html(bytes.begin(), bytes.end());
  for (const char* topic : {"How to play", "Keys and joystick", "level editor", "Skins", "Online", "Files and folders"})
    EXPECT_NE(html.find(topic), std::string::npos) << topic;
  // Its pictures are files beside it, and there are some: the game screen, a menu, the editor.
  int pictures = 0;
  for (std::size_t at = html.find("src=\""); at != std::string::npos; at = html.find("src=\"", at + 1)) {
    const std::string file = html.substr(at + 5, html.find('"', at + 5) - at - 5);
    const auto png = assets::read_game_file("docs/" + file);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG", 4), 0) << file;
    ++pictures;
  }
  EXPECT_GE(pictures, 3);
  // Every shipped pack by its name and file, and the name the boards page gives a download (which
  // the game lists as a board too).
  for (const auto& pack : databuild::LEVEL_PACKS) {
    EXPECT_NE(html.find(pack.name), std::string::npos) << pack.name;
    EXPECT_NE(html.find("Data" + std::string(pack.file).substr(4)), std::string::npos) << pack.file;
  }
  EXPECT_NE(html.find("<code>Data\\boardset<i>N</i>.dat</code>"), std::string::npos);
  // It names the data folder one way, as the game writes it.
  EXPECT_EQ(html.find("data\\"), std::string::npos);
  EXPECT_EQ(html.find("Data/"), std::string::npos);
}

TEST(DataBuild, TwoBuildsGiveIdenticalFiles) {
  testing_support::TempGameFolder folder;
  std::string output;
  ASSERT_EQ(testing_support::run_tool(std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-databuild --source " +
                                          TUMBLIX_SOURCE_DIR + " --out " + folder.path().string(),
                                      &output),
            0)
      << output;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    if (!entry.is_regular_file()) continue;
    const auto relative = fs::relative(entry.path(), folder.path());
    // The staged folder may spell a folder's case differently; the game's resolver does not mind.
    assets::set_game_folder(TUMBLIX_GAME_DIR);
    const auto a = assets::read_os_file(entry.path()), b = assets::read_os_file(assets::resolve_name(relative.string()));
    EXPECT_TRUE(a == b) << relative << " differs between two builds";
    ++files;
  }
  EXPECT_GT(files, 100);
}

TEST(SheetTool, DrawsAContainerAndAWaveAsPngPictures) {
  testing_support::TempGameFolder folder;
  const std::string tool = std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-sheet ";
  const fs::path blocks = fs::path(TUMBLIX_GAME_DIR) / "main" / "blocks.gad";
  const fs::path wave = fs::path(TUMBLIX_GAME_DIR) / "main" / "SFX" / "ready.wav";
  for (const auto& [in, out] : {std::pair{blocks, folder.path() / "blocks.png"}, std::pair{wave, folder.path() / "ready.png"}}) {
    std::string output;
    ASSERT_EQ(testing_support::run_tool(tool + in.string() + " " + out.string() + " --scale 2", &output), 0) << output;
    const auto png = assets::read_os_file(out);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  }
  // A damaged container is refused with exit code 1 and a message, not a crash.
  const fs::path broken = folder.path() / "broken.gad";
  assets::write_os_file_atomic(broken, std::vector<std::uint8_t>{1, 2, 3, 4, 5});
  std::string output;
  EXPECT_EQ(testing_support::run_tool(tool + broken.string() + " " + (folder.path() / "x.png").string(), &output), 1)
      << output;
}

}  // namespace
