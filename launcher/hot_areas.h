// The start window's twelve hot areas: where a click switches panels, opens the read-me or a web
// page, closes the launcher, or starts the game or the editor. They are tested in table order for
// every mouse event and a later match wins, so the order is part of the table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace launcher {

enum class Action : std::uint8_t { show_panel_1, show_panel_2, open_readme, close, play, editor, open_page };

inline constexpr std::uint8_t ANY_PANEL = 0;

struct HotArea {
  std::int32_t left, top, right, bottom;  // window coordinates, all edges inclusive
  std::uint8_t panel;                     // the panel in which it is active (ANY_PANEL: both)
  Action action;
  std::string_view page;                  // open_page: the page's path on the web server
};

inline constexpr std::string_view MESSAGE_BOARD_PAGE = "/tumblix/index.shtml#mboard";
inline constexpr std::string_view DEMO_PAGE = "/tumblix/demo.cgi";
inline constexpr std::string_view SKINS_PAGE = "/tumblix/skins/";
inline constexpr std::string_view BOARDS_PAGE = "/tumblix/boards/";
// The query names the product and its build.
inline constexpr std::string_view UPDATES_PAGE = "/updates/updates.cgi?TUMBLIX=b138";

inline constexpr std::array<HotArea, 12> HOT_AREAS = {{
    {26, 36, 202, 65, ANY_PANEL, Action::show_panel_1, {}},
    {13, 112, 212, 141, ANY_PANEL, Action::show_panel_2, {}},
    {50, 183, 181, 214, ANY_PANEL, Action::open_readme, {}},
    {49, 331, 181, 361, ANY_PANEL, Action::close, {}},
    {235, 158, 334, 248, 1, Action::play, {}},
    {372, 264, 459, 358, 1, Action::editor, {}},
    {273, 143, 446, 174, 2, Action::open_page, MESSAGE_BOARD_PAGE},
    {262, 183, 457, 214, 2, Action::open_page, DEMO_PAGE},
    {270, 225, 446, 256, 2, Action::open_page, DEMO_PAGE},
    {261, 267, 456, 298, 2, Action::open_page, SKINS_PAGE},
    {269, 309, 446, 330, 2, Action::open_page, BOARDS_PAGE},
    {262, 350, 455, 382, 2, Action::open_page, UPDATES_PAGE},
}};

// The number (1 … 12) of the hot area under the point among those active in the panel, the last
// match winning; 0 for none.
int HotAreaAt(std::int32_t x, std::int32_t y, std::uint8_t panel);

}  // namespace launcher
