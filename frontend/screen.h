// The menu screens' common ground: which screen is current (its state and its three hooks in the
// platform's slots), the common repaint that every menu screen redraws in full — background, the
// menu column, the content and title of the current state, then the present — and the frame
// routine of an animated screen. Each library fills the state table with its screens; the
// framework owns state 5, the confirmation screen (confirm.h).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "frontend/cursor.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"

namespace frontend {

using DrawProc = void (*)();

// What the common repaint draws for a screen state: its content, then its title (none when empty).
struct ScreenContent {
  std::string_view title;
  DrawProc draw = nullptr;
};

inline constexpr std::size_t SCREEN_STATES = 16;
inline constexpr std::uint8_t CONFIRMATION_STATE = 5;

// The current screen state: which entry of screen_contents the common repaint draws.
extern std::uint8_t screen_state;
extern std::array<ScreenContent, SCREEN_STATES> screen_contents;

// Drawn on every menu screen between the background and the content (the game's main-menu
// column); nothing when empty.
extern DrawProc menu_column;

// Where titles go: centred in a box of the top bar, in a font image.
struct TitleBox {
  std::uint32_t image = 18;
  std::int32_t left = 360;
  std::uint32_t width = 320;
  std::int32_t y = 15;
};
extern TitleBox title_box;

// The three hooks of a screen, stored into the platform's slots by InstallHooks.
struct ScreenHooks {
  dxsystem::FrameProc frame;
  dxsystem::KeyProc key;
  dxsystem::RepaintProc repaint;
};
void InstallHooks(const ScreenHooks& hooks);
// The frame and key hooks only; the repaint hook stays (a screen drawn by the same repaint).
void InstallFrameAndKeyHooks(dxsystem::FrameProc frame, dxsystem::KeyProc key);

// The menus' common background: image 3 over the whole screen, the logo (image 9), the
// lower-left panel (image 6) and the top bar (image 7).
void DrawMenuBackground();

// The common repaint: background, menu column, the current state's content and title, present.
void RedrawMenuScreen();

// A part of a screen that a cursor animates: the part is drawn again when the cursor steps.
struct AnimatedPart {
  CursorAnimation* cursor;
  DrawProc redraw;
};
// The frame routine of an animated menu screen: steps each cursor and redraws the parts whose
// cursor changed, presents, and waits out the rest of the frame.
void MenuFrame(std::initializer_list<AnimatedPart> parts);

}  // namespace frontend
