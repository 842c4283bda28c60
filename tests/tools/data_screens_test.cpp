// Where the staged data set's texts and pictures land when the game draws them at their screens'
// coordinates: every text line of every page inside the panel it is drawn on and clear of its
// sides, the lines drawn straight on the well or its plates clear of their edges, every label on
// its panel and clear of the pictures drawn over it, the option panels' texts and cursors on
// their plates, every menu cursor clear of the letters it frames, the tally's fields without
// stripes, and the logo's dot over its "i". Bounds from the real files, not copies of pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

constexpr int PAGE_MARGIN = 12;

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
        Box all;
        for (std::uint32_t i = 0; i < page.glyph_count; ++i) {
          const auto& g = page.glyphs[i];
          const Box ink = ink_of(font, g.frame).moved(ox + g.x, oy + g.y);
          EXPECT_TRUE(ink.inside(BOARD)) << skin.record.name << " " << f.file << " page " << n << ": glyph "
                                         << g.frame + 32 << " at " << describe(ink);
          all.add(ink);
        }
        // And clear of the well's sides, as far in as the lists' row numbers stand from theirs.
        if (!all.empty()) {
          EXPECT_TRUE(all.x0 - BOARD.x0 >= PAGE_MARGIN && BOARD.x1 - all.x1 >= PAGE_MARGIN)
              << skin.record.name << " " << f.file << " page " << n << " reaches " << describe(all);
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

// The pixels a set of drawn pictures covers on the screen.
class Ink {
 public:
  void frame(const assets::Container& c, std::size_t f, int x, int y) {
    for (int j = 0; j < c.header.height; ++j)
      for (int i = 0; i < c.header.width; ++i)
        if (c.at(f, static_cast<std::size_t>(i), static_cast<std::size_t>(j)) != 0) set(x + i, y + j);
  }
  // A text drawn as the menus draw it (the pen advances by the width plus 2).
  void text(const assets::Container& font, std::string_view s, int x, int y) {
    for (const char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      frame(font, c - 32u, x, y);
      x += static_cast<int>(assets::GlyphWidth(1, c)) + 2;
    }
  }
  // The first of `pixels`, moved by (dx, dy), that lies on this ink or next to it (eight
  // neighbours): a cursor keeps at least one pixel of the panel between itself and its text.
  std::optional<std::pair<int, int>> touched_by(const std::vector<std::pair<int, int>>& pixels, int dx, int dy) const {
    for (const auto& [px, py] : pixels) {
      const int x = px + dx, y = py + dy;
      if (x < box_.x0 - 1 || x > box_.x1 || y < box_.y0 - 1 || y > box_.y1) continue;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
          if (on(x + i, y + j)) return std::pair{x, y};
    }
    return std::nullopt;
  }
  void clear() {
    for (const auto& [x, y] : points_) mask_[static_cast<std::size_t>(y * W + x)] = false;
    points_.clear();
    box_ = Box{};
  }

 private:
  static constexpr int W = 800, H = 600;
  bool on(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H && mask_[static_cast<std::size_t>(y * W + x)]; }
  void set(int x, int y) {
    if (x < 0 || y < 0 || x >= W || y >= H || mask_[static_cast<std::size_t>(y * W + x)]) return;
    mask_[static_cast<std::size_t>(y * W + x)] = true;
    points_.emplace_back(x, y);
    box_.add(x, y);
  }
  std::vector<bool> mask_ = std::vector<bool>(W * H, false);
  std::vector<std::pair<int, int>> points_;
  Box box_;
};

// A text at the place a screen draws it: at x, right-aligned on an edge, or centred in a box,
// all measured with TextWidth as the menus measure.
struct Placed {
  std::string text;
  int x, y;
};
Placed right_of(std::string text, int edge, int y) {
  const int x = edge - static_cast<int>(assets::TextWidth(text, 1));
  return {std::move(text), x, y};
}
Placed centred(std::string text, int left, int width, int y) {
  const int x = left + (width - static_cast<int>(assets::TextWidth(text, 1))) / 2;
  return {std::move(text), x, y};
}
Placed centred_on(std::string text, int centre, int y) {
  const int x = centre - static_cast<int>(assets::TextWidth(text, 1)) / 2;
  return {std::move(text), x, y};
}

// The lines the screens draw straight on the well or on its stacked plates, at their screens'
// places: on the bare well as far in as the pages, on plates clear of the plates' rims (the
// columns, along the plate's middle row, that are not the face's shade).
TEST_F(Screens, LinesOnTheWellAndItsPlatesStandClearOfTheirEdges) {
  constexpr int RIM_CLEARANCE = 3, BARE_WELL = -1;
  // The editor centres its level choice's prompts on its plates at x 327, as they are drawn.
  const auto editor_prompt = [](std::string text, int y) {
    const int ink = static_cast<int>(assets::TextWidth(text, 1) + text.size()) - 2;
    return Placed{std::move(text), 327 + L::PLATE_W / 2 - ink / 2, y};
  };
  const struct {
    const char* screen;
    Placed line;
    int plates_x;
  } cases[] = {
      {"level panel", {"Press \"Enter\" to play", 393, 475}, L::PLATE_X},
      {"level panel", {"Press \"Enter\" to view demo", 355, 475}, L::PLATE_X},
      {"level panel", {"Press \"Enter\" to get demo", 370, 475}, L::PLATE_X},
      {"level panel", {"Press \"Enter\" to send demo", 355, 475}, L::PLATE_X},
      {"level panel", {"or arrow keys to choose level", 334, 505}, L::PLATE_X},
      {"editor's level choice", editor_prompt("Press \"Enter\" to edit", 465), 327},
      {"editor's level choice", editor_prompt("Press \"Enter\" to test", 465), 327},
      {"editor's level choice", editor_prompt("or arrow keys to choose level", 495), 327},
      // The transfer screen's lines at x 345; the widest ones the game and the editor print.
      {"transfer", {"Get d2_200.log file from site.", 345, 55}, BARE_WELL},
      {"transfer", {"Your demo and results were", 345, 90}, BARE_WELL},
      {"transfer", {"Please, check your Internet", 345, 125}, BARE_WELL},
      {"transfer", {"...done", 345, 160}, BARE_WELL},
  };
  for (const auto& skin : databuild::skin_plans()) {
    SCOPED_TRACE(skin.record.name);
    const auto font = assets::LoadContainerFile(skin.record.image_folder + "puzfont.gad"),
               plates = assets::LoadContainerFile(skin.record.image_folder + "bmenucur.gad");
    // The plate's face: from its middle outwards while a column keeps the middle's shade.
    const std::size_t row = plates.header.height / 2;
    const auto level = [&](int x) {
      const std::uint16_t v = plates.at(4, static_cast<std::size_t>(x), row);
      return (v >> 11) + ((v >> 5) & 63) / 2 + (v & 31);
    };
    const int middle = L::PLATE_W / 2, shade = level(middle);
    const auto off_face = [&](int x) { return std::abs(level(x) - shade) > std::max(3, shade / 6); };
    int face0 = middle, face1 = middle + 1;
    while (face0 > 0 && !off_face(face0 - 1)) --face0;
    while (face1 < L::PLATE_W && !off_face(face1)) ++face1;
    for (const auto& c : cases) {
      const Box ink = text_ink(font, c.line.text, c.line.x, c.line.y);
      const int left = c.plates_x == BARE_WELL ? ink.x0 - BOARD.x0 - PAGE_MARGIN : ink.x0 - (c.plates_x + face0) - RIM_CLEARANCE;
      const int right = c.plates_x == BARE_WELL ? BOARD.x1 - ink.x1 - RIM_CLEARANCE : c.plates_x + face1 - ink.x1 - RIM_CLEARANCE;
      EXPECT_TRUE(left >= 0 && right >= 0) << c.screen << ": \"" << c.line.text << "\" reaches " << describe(ink)
                                           << (c.plates_x == BARE_WELL ? " on the well" : " on plates whose face is x ")
                                           << (c.plates_x == BARE_WELL ? "" : std::to_string(c.plates_x + face0) + ".." +
                                                                                   std::to_string(c.plates_x + face1));
    }
  }
}

// Every cursor of the menus and of the game's boxes, with every animation frame, drawn where the
// screens draw it over the texts it selects: no pixel of it on a letter or next to one.
TEST_F(Screens, CursorsKeepClearOfTheTextsTheyFrame) {
  struct Case {
    std::string what;
    const char* cursor;
    std::size_t frames;
    int x, y;
    std::vector<Placed> texts;
  };
  std::vector<Case> cases;
  // The Yes/No choice (the in-game box and the menus' confirmation screen).
  cases.push_back({"Yes", "smalcur.gad", 4, 470, 270, {{"Yes", 474, 280}, {">>No", 545, 280}}});
  cases.push_back({"No", "smalcur.gad", 4, 540, 270, {{"Yes", 474, 280}, {">>No", 545, 280}}});
  // The list selector over each list's rows.
  for (int r = 1; r <= 7; ++r)
    for (int d = 0; d <= 9; ++d) {  // the score's last digit stands nearest the selector's end
      const int y = 173 + 41 * r;
      cases.push_back({"player row " + std::to_string(r) + " score ending in " + std::to_string(d), "bmenucur.gad", 4, 328, y - 3,
                       {{std::to_string(r) + ".", 340, y}, {"MWMWMWMW...", 375, y}, right_of("200", 590, y),
                        right_of("999999" + std::to_string(d), 720, y)}});
    }
  cases.push_back({"player table's return line", "bmenucur.gad", 4, 328, 498, {{"  \"ESC\" return to main menu", 345, 501}}});
  const char* boards[] = {"Standart boards", "User boards", "   \"Esc\" Return to main menu"};
  for (int k = 1; k <= 3; ++k) {
    const int y = 74 + 30 * k;
    cases.push_back({std::string("board list: ") + boards[k - 1], "bmenucur.gad", 4, 328, y - 4,
                     {k < 3 ? centred(boards[k - 1], 330, 400, y) : Placed{boards[k - 1], 330, y}}});
  }
  const Placed pause_items[] = {{"Continue game", 430, 0}, {"Restart level", 443, 0}, {"Get demo", 465, 0},
                                {"View demo", 453, 0},     {"Exit to menu", 446, 0},  {"Leave game", 451, 0}};
  for (int i = 0; i <= 5; ++i)
    for (const auto& item : pause_items)
      cases.push_back({"pause menu: " + item.text + " as item " + std::to_string(i), "bmenucur.gad", 4, 328, 195 + 40 * i,
                       {{item.text, item.x, 200 + 40 * i}}});
  const char* options[] = {"                    >Skin", "              >Music volume", "               >>SFX volume",
                           "   \"Esc\" Return to main menu"};
  for (int k = 0; k < 4; ++k)
    cases.push_back({std::string("option list: ") + options[k], "bmenucur.gad", 4, 328, 410 + 30 * k, {{options[k], 330, 414 + 30 * k}}});
  for (const char* line : {"           Go to next page", "        Go to previous page"})
    cases.push_back({std::string("help choice: ") + line, "bmenucur.gad", 4, 328, 465, {{line, 330, 469}}});
  cases.push_back({"help choice: return", "bmenucur.gad", 4, 328, 495, {{"   \"Esc\" Return to main menu", 330, 499}}});
  // The main menu's column.
  const char* items[] = {"Game", "Options", "Hiscores", "Help", "Quit"};
  for (int c = 0; c < 5; ++c)
    cases.push_back({std::string("main menu: ") + items[c], "mmenucur.gad", 4, 52, 371 + 35 * c, {{items[c], 75, 376 + 35 * c}}});
  // The level panel: its arrows and its choices, with and without a demo and on the user boards.
  const std::vector<Placed> arrows = {{"-", 370, 380}, {"+", 690, 380}};
  const auto panel = [&](std::vector<Placed> choices) {
    choices.insert(choices.end(), arrows.begin(), arrows.end());
    return choices;
  };
  const auto two = panel({{"Play level", 460, 370}, {"Get demo", 460, 400}});
  const auto four = panel({{"Play level", 460, 340}, {"View demo", 460, 370}, {"Get demo", 460, 400}, {"Send demo", 460, 430}});
  cases.push_back({"level panel: -", "smalcur.gad", 3, 347, 370, two});
  cases.push_back({"level panel: +", "smalcur.gad", 3, 667, 370, two});
  for (int c = 0; c < 2; ++c)
    cases.push_back({"level panel: choice " + std::to_string(c) + " of 2", "midcur.gad", 3, 387, 365 + 30 * c, two});
  for (int c = 0; c < 4; ++c)
    cases.push_back({"level panel: choice " + std::to_string(c) + " of 4", "midcur.gad", 3, 387, 335 + 30 * c, four});
  cases.push_back({"level panel: the user boards' choice", "midcur.gad", 3, 387, 377, panel({{"Play level", 460, 380}})});
  // The editor's clear confirmation and level choice, framed by its free board cursor.
  cases.push_back({"the editor's Yes", "cursor.gad", 4, 470, 270, {{"Yes", 474, 280}, {">>No", 545, 280}}});
  cases.push_back({"the editor's No", "cursor.gad", 4, 540, 270, {{"Yes", 474, 280}, {">>No", 545, 280}}});
  for (int level = 1; level <= 200; ++level) {
    const std::vector<Placed> texts = {{"-", 460, 400}, centred_on(std::to_string(level), 524, 400), {"+", 580, 400}};
    for (int focus = 0; focus < 3; ++focus)
      cases.push_back({"the editor's level " + std::to_string(level) + " focus " + std::to_string(focus), "cursor.gad", 4,
                       437 + 60 * focus, 390, texts});
  }
  // The options' panels.
  for (const auto& s : databuild::skin_plans()) {
    const std::string name = s.record.name.substr(0, 16);
    const std::vector<Placed> texts = {centred_on(name, 537, 360), {"-", 360, 360}, {"+", 698, 360}};
    cases.push_back({"skin panel: - by " + name, "smalcur.gad", 3, 335, 347, texts});
    cases.push_back({"skin panel: " + name, "midcur.gad", 3, 391, 354, texts});
    cases.push_back({"skin panel: + by " + name, "smalcur.gad", 3, 675, 347, texts});
  }
  for (int v = 0; v <= 99; ++v) {
    const std::string value = (v < 10 ? "0" : "") + std::to_string(v);
    const std::vector<Placed> texts = {{"-", 480, 290}, centred_on(value, 537, 290), {"+", 580, 290}};
    for (int state = 0; state < 3; ++state)
      cases.push_back({"volume " + value + " cursor " + std::to_string(state), "smalcur.gad", 3, 460 + 50 * state, 277, texts});
  }

  for (const auto& skin : databuild::skin_plans()) {
    SCOPED_TRACE(skin.record.name);
    const auto& folder = skin.record.image_folder;
    const auto font = assets::LoadContainerFile(folder + "puzfont.gad");
    // Each cursor frame's pixels, relative to its corner.
    std::map<std::string, std::vector<std::vector<std::pair<int, int>>>> cursors;
    for (const char* file : {"smalcur.gad", "midcur.gad", "bmenucur.gad", "mmenucur.gad", "cursor.gad"}) {
      const auto c = assets::LoadContainerFile(folder + file);
      for (std::size_t f = 0; f < 4; ++f) {
        auto& pixels = cursors[file].emplace_back();
        for (int y = 0; y < c.header.height; ++y)
          for (int x = 0; x < c.header.width; ++x)
            if (c.at(f, static_cast<std::size_t>(x), static_cast<std::size_t>(y)) != 0) pixels.emplace_back(x, y);
      }
    }
    Ink letters;
    // The editor's lists: the selector at x 330 over its own pages' item lines (a page's glyphs
    // around the selected row), as the editor lays the pages out.
    auto editor_pages = std::make_unique<assets::TextPages>();
    assets::LoadTextPages("Data\\editor.dat", 8, assets::EDITOR_PAGE_WIDTH, *editor_pages, assets::EDITOR_GLYPH_GAP);
    const struct {
      std::uint32_t page;
      int x;
      std::vector<int> rows;
    } lists[] = {{0, 320, {0, 1, 2, 3, 4, 5}}, {1, 330, {7, 9, 11}}, {2, 320, {10, 11}}, {3, 330, {10, 11}},
                 {4, 330, {10, 11}},       {5, 330, {10, 11}},         {6, 330, {10, 11}}};
    for (const auto& l : lists)
      for (const int row : l.rows) {
        const int y = 170 + 30 * row;
        letters.clear();
        const auto& page = editor_pages->pages[l.page];
        for (std::uint32_t i = 0; i < page.glyph_count; ++i)
          if (const int gy = 55 + page.glyphs[i].y; gy > y - 30 && gy < y + 40)
            letters.frame(font, page.glyphs[i].frame, l.x + page.glyphs[i].x, gy);
        if (l.page == 1 && row < 11) letters.text(font, "MWMWMWMWMW", 430, y + 5);  // a line being typed, as wide as it is shown
        for (std::size_t f = 0; f < 4; ++f) {
          const auto hit = letters.touched_by(cursors.at("bmenucur.gad")[f], 330, y);
          EXPECT_FALSE(hit) << "editor page " << l.page << " row " << row << ": the selector's frame " << f << " touches a letter at x "
                            << hit->first << ", y " << hit->second;
        }
      }
    for (const auto& c : cases) {
      letters.clear();
      for (const auto& t : c.texts) letters.text(font, t.text, t.x, t.y);
      for (std::size_t f = 0; f < c.frames; ++f) {
        const auto hit = letters.touched_by(cursors.at(c.cursor)[f], c.x, c.y);
        EXPECT_FALSE(hit) << c.what << ": " << c.cursor << " frame " << f << " touches a letter at x " << hit->first << ", y "
                          << hit->second;
      }
    }
  }
}

TEST_F(Screens, TheTallysFieldsAreEvenWithoutStripes) {
  for (const auto& skin : databuild::skin_plans()) {
    SCOPED_TRACE(skin.record.name);
    const auto font = assets::LoadContainerFile(skin.record.image_folder + "puzfont.gad");
    const std::size_t frame = '<' - 32u;
    const int step = static_cast<int>(assets::GlyphWidth(1, '<')) + 2, w = font.header.width, count = 7;
    std::vector<std::uint16_t> row(static_cast<std::size_t>(step * (count - 1) + w), 0);
    const std::size_t middle = font.header.height / 2;
    for (int k = 0; k < count; ++k)
      for (int x = 0; x < w; ++x)
        if (const std::uint16_t v = font.at(frame, static_cast<std::size_t>(x), middle); v != 0)
          row[static_cast<std::size_t>(k * step + x)] = v;
    const auto level = [](std::uint16_t v) { return (v >> 11) + ((v >> 5) & 63) / 2 + (v & 31); };
    const int face = level(row[row.size() / 2]);
    // Inside the field (its right edge is the last frame's), every column is the face's shade.
    for (std::size_t x = 0; x + 3 < row.size(); ++x)
      EXPECT_LE(std::abs(level(row[x]) - face), 2) << "column " << x << " of the field along its middle row";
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
