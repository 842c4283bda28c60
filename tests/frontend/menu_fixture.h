// A headless 5-6-5 screen with a small picture set of the numbers the menus share, each frame a
// block of its own colour, so the back buffer shows which picture went where; the menus draw
// from it instead of the game's set. Cues and repaints are recorded.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "frontend/cues.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "tests/platform/display_fixture.h"

namespace menu_testing {

// Image n frame f: colour 0x0800 n + f, except the fonts, whose glyph c is 0x4000 + 0x100 n + c.
constexpr std::uint16_t colour_of(std::uint32_t image, std::uint32_t frame) {
  return static_cast<std::uint16_t>(0x0800 * image + frame);
}
constexpr std::uint16_t glyph_colour(std::uint32_t image, char c) {
  return static_cast<std::uint16_t>(0x4000 + 0x100 * (image - 7) + static_cast<std::uint8_t>(c));
}

inline std::vector<frontend::Cue>& cues() {
  static std::vector<frontend::Cue> c;
  return c;
}
inline int& column_draws() {
  static int n = 0;
  return n;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_testing::start_screen(16);
    add(frontend::IMAGE_TILES, 40, 40, 2);
    add(frontend::IMAGE_BACKGROUND, 800, 600, 1);
    add(frontend::IMAGE_PANEL, 4, 4, 1);
    add(frontend::IMAGE_TOP_BAR, 4, 4, 1);
    add(frontend::IMAGE_LOGO, 4, 4, 1);
    add(frontend::IMAGE_LIST, 10, 10, 5);
    add(frontend::IMAGE_SMALL_CURSOR, 8, 8, 4);
    add_font(frontend::IMAGE_TEXT_FONT);
    add_font(frontend::IMAGE_TITLE_FONT);
    frontend::menu_images = &images;
    frontend::play_cue = [](frontend::Cue c) { cues().push_back(c); };
    frontend::menu_column = [] { ++column_draws(); };
    cues().clear();
    column_draws() = 0;
    dxsystem::clear_back_buffer();
  }
  void TearDown() override {
    frontend::menu_images = &assets::game_images;
    frontend::play_cue = nullptr;
    frontend::menu_column = nullptr;
    display_testing::stop_screen();
  }

  static std::uint32_t at(std::int32_t x, std::int32_t y) {
    return display_testing::pixel_at(*dxsystem::back_buffer, x, y);
  }

  assets::ImageSet images{};

 private:
  void add(std::uint32_t number, std::uint16_t w, std::uint16_t h, std::uint16_t frames) {
    static std::uint32_t current;
    current = number;
    const auto block = display_testing::make_block(
        w, h, frames, [](std::uint32_t f, std::uint32_t, std::uint32_t) { return colour_of(current, f); });
    images.handle[number] = dxsystem::create_image(block, dxsystem::IMG_SYSMEM | dxsystem::IMG_COLORKEY, 0, number);
    ASSERT_NE(images.handle[number], 0u);
  }
  void add_font(std::uint32_t number) {
    static std::uint32_t current;
    current = number;
    const auto block = display_testing::make_block(2, 2, 224, [](std::uint32_t f, std::uint32_t, std::uint32_t) {
      return glyph_colour(current, static_cast<char>(f + 32));
    });
    images.handle[number] = dxsystem::create_image(block, dxsystem::IMG_SYSMEM | dxsystem::IMG_COLORKEY, 0, number);
    ASSERT_NE(images.handle[number], 0u);
  }
};

}  // namespace menu_testing
