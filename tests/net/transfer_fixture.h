// The transfer screens' test ground: the headless window as the game brings it up, a small
// picture set of the numbers the transfer screen draws (each font glyph in a colour of its own,
// so the back buffer shows which text went where), the settings file naming the server under
// test, and an end action that counts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/puzzle/demo.h"
#include "net/client/http_client.h"
#include "net/exchange/transfer_screen.h"
#include "tests/platform/window_fixture.h"

namespace net_test {

using Strings = std::vector<std::string>;

// Font images draw glyph c of image n in colour 0x4000 + 0x100·(n − 7) + c; the background
// pictures are one colour each.
constexpr std::uint16_t glyph_colour(std::uint32_t image, char c) {
  return static_cast<std::uint16_t>(0x4000 + 0x100 * (image - 7) + static_cast<std::uint8_t>(c));
}

inline int end_actions = 0;

class TransferTest : public window_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(start());
    add_picture(frontend::IMAGE_BACKGROUND, 800, 600);
    for (std::uint32_t n : {frontend::IMAGE_PANEL, frontend::IMAGE_TOP_BAR, frontend::IMAGE_LOGO}) add_picture(n, 4, 4);
    for (std::uint32_t n : {frontend::IMAGE_TEXT_FONT, frontend::IMAGE_NUMBER_FONT, frontend::IMAGE_TITLE_FONT}) add_font(n);
    frontend::menu_images = &images;
    ::unsetenv("http_proxy");
    end_actions = 0;
    net::TransferEndAction = [] { ++end_actions; };
  }
  void TearDown() override {
    net::StopTransfer();
    net::TransferEndAction = [] {};
    frontend::menu_images = &assets::game_images;
    stop();
    WindowTest::TearDown();
  }

  void settings(const std::string& text) { folder.write("Data/online.cfg", text); }
  static Strings shown() {
    Strings s;
    for (const std::string& l : net::TransferLines())
      if (!l.empty()) s.push_back(l);
    return s;
  }
  static std::uint32_t at(std::int32_t x, std::int32_t y) { return display_testing::pixel_at(*dxsystem::back_buffer, x, y); }
  static void key(std::uint32_t k, std::uint8_t up = 0) { dxsystem::KeyHandler(k, up); }

  void write_demo(std::uint32_t pack_id, std::uint32_t level, const std::string& text) {
    folder.write(puzzle::DemoFileName(pack_id, level), text);
  }

  assets::ImageSet images{};

 private:
  void add_picture(std::uint32_t number, std::uint16_t w, std::uint16_t h) {
    static std::uint32_t current;
    current = number;
    const auto block = display_testing::make_block(w, h, 1, [](std::uint32_t, std::uint32_t, std::uint32_t) {
      return static_cast<std::uint16_t>(0x0800 * current);
    });
    images.handle[number] = dxsystem::create_image(block, dxsystem::IMG_SYSMEM | dxsystem::IMG_COLORKEY, 0, number);
  }
  void add_font(std::uint32_t number) {
    static std::uint32_t current;
    current = number;
    const auto block = display_testing::make_block(2, 2, 224, [](std::uint32_t f, std::uint32_t, std::uint32_t) {
      return glyph_colour(current, static_cast<char>(f + 32));
    });
    images.handle[number] = dxsystem::create_image(block, dxsystem::IMG_SYSMEM | dxsystem::IMG_COLORKEY, 0, number);
  }
};

}  // namespace net_test
