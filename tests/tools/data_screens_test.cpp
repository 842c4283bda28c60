// Where the staged data set's texts and pictures land when the game draws them at their screens'
// coordinates: every text line of every page inside the panel it is drawn on, every label on its
// panel and clear of the pictures drawn over it, the option panels' texts and cursors on their
// plates, and the logo's dot over its "i". Bounds from the real files, not copies of pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/files/game_folder.h"
#include "assets/images/container.h"
#include "assets/text/glyph_widths.h"
#include "assets/text/text_pages.h"
#include "tools/databuild/pictures/layout.h"
#include "tools/databuild/skins.h"

namespace {

namespace L = databuild::layout;

// A half-open rectangle of screen pixels; empty when nothing was inked.
struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  void add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1); }
  void add(const Box& b) {
    if (!b.empty()) x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
  }
  Box moved(int dx, int dy) const { return empty() ? *this : Box{x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  bool inside(const Box& outer) const {
    return empty() || (x0 >= outer.x0 && y0 >= outer.y0 && x1 <= outer.x1 && y1 <= outer.y1);
  }
};

std::string describe(const Box& b) {
  return "x " + std::to_string(b.x0) + ".." + std::to_string(b.x1) + ", y " + std::to_string(b.y0) + ".." + std::to_string(b.y1);
}

// The pixels a frame draws, relative to its top-left corner.
Box ink_of(const assets::Container& c, std::size_t frame) {
  Box b;
  for (int y = 0; y < c.header.height; ++y)
    for (int x = 0; x < c.header.width; ++x)
      if (c.at(frame, static_cast<std::size_t>(x), static_cast<std::size_t>(y)) != 0) b.add(x, y);
  return b;
}

class Screens : public ::testing::Test {
 protected:
  void SetUp() override { assets::set_game_folder(TUMBLIX_GAME_DIR); }

  // The ink of a text drawn as the menus draw it (the pen advances by the width plus 2).
  static Box text_ink(const assets::Container& font, std::string_view text, int x, int y) {
    Box b;
    for (const char ch : text) {
      const auto c = static_cast<unsigned char>(ch);
      b.add(ink_of(font, c - 32u).moved(x, y));
      x += static_cast<int>(assets::GlyphWidth(1, c)) + 2;
    }
    return b;
  }
};

// The board's well, where the game and the editor draw their text pages.
const Box BOARD{L::BOARD_X, L::BOARD_Y, L::BOARD_X + L::BOARD_W, L::BOARD_Y + L::BOARD_H};

TEST_F(Screens, EveryTextLineOfEveryPageLiesInsideItsPanel) {
  for (const auto& skin : databuild::skin_plans()) {
    const auto font = assets::LoadContainerFile(skin.record.image_folder + "puzfont.gad");
    const struct {
      const char* file;
      std::uint16_t width;
      unsigned gap;
      bool editor;
    } files[] = {{"data\\text.dat", assets::GAME_PAGE_WIDTH, assets::GAME_GLYPH_GAP, false},
                 {"Data\\editor.dat", assets::EDITOR_PAGE_WIDTH, assets::EDITOR_GLYPH_GAP, true}};
    for (const auto& f : files) {
      auto pages = std::make_unique<assets::TextPages>();
      assets::LoadTextPages(f.file, 8, f.width, *pages, f.gap);
      for (std::uint32_t n = 0; n < pages->page_count; ++n) {
        // The origin each screen draws the page at.
        const int ox = f.editor && (n == 0 || n == 2) ? 320 : 330;
        const int oy = !f.editor && (n == 9 || n == 10) ? 48 : !f.editor && n == 8 ? 200 : 55;
        const auto& page = pages->pages[n];
        for (std::uint32_t i = 0; i < page.glyph_count; ++i) {
          const auto& g = page.glyphs[i];
          const Box ink = ink_of(font, g.frame).moved(ox + g.x, oy + g.y);
          EXPECT_TRUE(ink.inside(BOARD)) << skin.record.name << " " << f.file << " page " << n << ": glyph "
                                         << g.frame + 32 << " at " << describe(ink);
        }
      }
    }
  }
}

TEST_F(Screens, PanelLabelsStandOnTheirPanelsAndClearOfTheWindowsDrawnAfterThem) {
  for (const auto& skin : databuild::skin_plans()) {
    SCOPED_TRACE(skin.record.name);
    const auto& folder = skin.record.image_folder;
    const auto font = assets::LoadContainerFile(folder + "puzfont.gad"), little = assets::LoadContainerFile(folder + "little.gad"), scoretim = assets::LoadContainerFile(folder + "scoretim.gad");
    // The left column as the full redraw leaves it: which pixels belong to a panel.
    std::vector<bool> panel(800 * 600, false);
    const auto lay = [&](const assets::Container& c, std::size_t frame, int x, int y) {
      for (int j = 0; j < c.header.height; ++j)
        for (int i = 0; i < c.header.width; ++i)
          if (c.at(frame, static_cast<std::size_t>(i), static_cast<std::size_t>(j)) != 0)
            panel[static_cast<std::size_t>(y + j) * 800 + static_cast<std::size_t>(x + i)] = true;
    };
    lay(scoretim, 0, L::SCORE_PANEL_X, L::SCORE_PANEL_Y);
    lay(little, 1, L::LITTLE_X, L::SCORE_TAB_Y);
    lay(scoretim, 1, L::TIME_PANEL_X, L::TIME_PANEL_Y);
    lay(little, 2, L::LITTLE_X, L::TIME_TAB_Y);
    lay(little, 0, L::LITTLE_X, L::PANEL_Y);
    const struct {
      const char* text;
      int x, y;
    } labels[] = {{"Score", 43, 129}, {"Time", 45, 233}, {"Info", 53, 336}, {"Menu", 43, 335}, {"Best", 67, 161}, {"Your", 67, 190}};
    for (const auto& l : labels) {
      const Box ink = text_ink(font, l.text, l.x, l.y);
      int off = 0;
      for (int y = ink.y0; y < ink.y1; ++y)
        for (int x = ink.x0; x < ink.x1; ++x) off += panel[static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)] ? 0 : 1;
      EXPECT_EQ(off, 0) << l.text << " reaches off its panel at " << describe(ink);
    }
    // "Best" and "Your" are drawn before the score's eraser (x 130) and must end before it, with
    // a gap before the digit window's rim: the first column, along the label's middle row, that is
    // much darker than the panel face just before the label.
    for (const auto& l : {labels[4], labels[5]}) {
      const Box ink = text_ink(font, l.text, l.x, l.y);
      EXPECT_LT(ink.x1, L::SCORE_ERASE_X) << l.text;
      const int row = (ink.y0 + ink.y1) / 2 - L::SCORE_PANEL_Y;
      const auto level = [&](int x) {
        const std::uint16_t v = scoretim.at(0, static_cast<std::size_t>(x - L::SCORE_PANEL_X), static_cast<std::size_t>(row));
        return (v >> 11) + ((v >> 5) & 63) / 2 + (v & 31);
      };
      const int face = level(ink.x0 - 3);
      int rim = ink.x1;
      while (rim < 280 && level(rim) * 3 > face * 2) ++rim;
      EXPECT_GE(rim - ink.x1, 3) << l.text << " ends at " << ink.x1 << ", the window's rim begins at " << rim;
    }
  }
}

TEST_F(Screens, OptionPanelsKeepTheirTextsAndCursorsOnTheirPlates) {
  for (const auto& skin : databuild::skin_plans()) {
    SCOPED_TRACE(skin.record.name);
    const auto& folder = skin.record.image_folder;
    const auto font = assets::LoadContainerFile(folder + "puzfont.gad"), small = assets::LoadContainerFile(folder + "smalcur.gad"),
               middle = assets::LoadContainerFile(folder + "midcur.gad"), plates = assets::LoadContainerFile(folder + "bmenucur.gad");
    const Box plate = ink_of(plates, 4);
    // The skin panel: plates at y 310 and 340; the volume panel: at y 240 and 270.
    const Box skin_plates{L::PLATE_X + plate.x0, 310 + plate.y0, L::PLATE_X + plate.x1, 340 + plate.y1};
    const Box volume_plates{L::PLATE_X + plate.x0, 240 + plate.y0, L::PLATE_X + plate.x1, 270 + plate.y1};
    std::vector<std::pair<std::string, Box>> skin_parts, volume_parts;
    for (const auto& s : databuild::skin_plans()) {
      const std::string name = s.record.name.substr(0, 16);
      skin_parts.push_back({name, text_ink(font, name, 537 - static_cast<int>(assets::TextWidth(name, 1)) / 2, 360)});
    }
    skin_parts.push_back({"-", text_ink(font, "-", 360, 360)});
    skin_parts.push_back({"+", text_ink(font, "+", 698, 360)});
    volume_parts.push_back({"-", text_ink(font, "-", 480, 290)});
    volume_parts.push_back({"+", text_ink(font, "+", 580, 290)});
    for (int v = 0; v <= 99; ++v) {
      const std::string text = (v < 10 ? "0" : "") + std::to_string(v);
      volume_parts.push_back({text, text_ink(font, text, 537 - static_cast<int>(assets::TextWidth(text, 1)) / 2, 290)});
    }
    for (std::size_t frame = 0; frame < 3; ++frame) {  // the option arrows use frames 0 to 2
      const std::string f = " frame " + std::to_string(frame);
      skin_parts.push_back({"left arrow" + f, ink_of(small, frame).moved(335, 347)});
      skin_parts.push_back({"middle" + f, ink_of(middle, frame).moved(391, 354)});
      skin_parts.push_back({"right arrow" + f, ink_of(small, frame).moved(675, 347)});
      for (int state = 0; state < 3; ++state)
        volume_parts.push_back({"cursor " + std::to_string(state) + f, ink_of(small, frame).moved(460 + 50 * state, 277)});
    }
    for (const auto& [what, box] : skin_parts) EXPECT_TRUE(box.inside(skin_plates)) << "skin panel: " << what << " at " << describe(box);
    for (const auto& [what, box] : volume_parts)
      EXPECT_TRUE(box.inside(volume_plates)) << "volume panel: " << what << " at " << describe(box);
  }
}

TEST_F(Screens, TheLogosDotStandsOverItsIAndNotOverTheL) {
  for (const auto& skin : databuild::skin_plans()) {
    SCOPED_TRACE(skin.record.name);
    const auto logo = assets::LoadContainerFile(skin.record.image_folder + "tumblix.gad");
    const auto rgb = [&](int x, int y) {
      const std::uint16_t v = logo.at(0, static_cast<std::size_t>(x), static_cast<std::size_t>(y));
      return std::array<int, 3>{(v >> 11) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31};
    };
    const int w = logo.header.width;
    // The dot: the red block above the letters' middle (the row of blocks lies below them).
    long sx = 0, sy = 0, n = 0;
    int dot_bottom = 0;
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < w; ++x) {
        const auto c = rgb(x, y);
        if (c[0] > 150 && c[1] < 90 && c[2] < 110) sx += x, sy += y, ++n, dot_bottom = std::max(dot_bottom, y);
      }
    ASSERT_GT(n, 40) << "a red dot above the letters";
    const int cx = static_cast<int>(sx / n);
    // Letter face: the lettering's bright fill.
    const auto face = [&](int x, int y) {
      const auto c = rgb(x, y);
      return c[0] + c[1] + c[2] > 330;
    };
    // Just under the dot there is a gap before the stem: the dot stands over a short letter.
    for (int y = dot_bottom + 1; y <= dot_bottom + 4; ++y)
      EXPECT_FALSE(face(cx, y)) << "the dot at x " << cx << " sits on a tall letter (row " << y << ")";
    // Further down, the stem: a narrow run of face pixels holding the dot's centre.
    const int row = dot_bottom + 16;
    ASSERT_TRUE(face(cx, row)) << "no letter under the dot at x " << cx;
    int left = cx, right = cx;
    while (left > 0 && face(left - 1, row)) --left;
    while (right < w - 1 && face(right + 1, row)) ++right;
    EXPECT_LE(right - left + 1, 16) << "the dot's letter is a stem";
    EXPECT_LE(std::abs((left + right) / 2 - cx), 3) << "the dot is centred over its stem (" << left << ".." << right << ")";
  }
}

}  // namespace
