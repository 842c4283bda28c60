// The current screen, the common repaint and the menu frame routine (see screen.h).
#include "frontend/screen.h"

#include "frontend/confirm.h"
#include "frontend/menu_text.h"
#include "platform/display/dirty_list.h"

namespace frontend {

std::uint8_t screen_state = 0;
std::array<ScreenContent, SCREEN_STATES> screen_contents = [] {
  std::array<ScreenContent, SCREEN_STATES> table{};
  table[CONFIRMATION_STATE] = ScreenContent{{}, DrawConfirmation};
  return table;
}();
DrawProc menu_column = nullptr;
TitleBox title_box;

void InstallHooks(const ScreenHooks& hooks) {
  dxsystem::FrameHandler = hooks.frame;
  dxsystem::KeyHandler = hooks.key;
  dxsystem::RepaintHandler = hooks.repaint;
}

void InstallFrameAndKeyHooks(dxsystem::FrameProc frame, dxsystem::KeyProc key) {
  dxsystem::FrameHandler = frame;
  dxsystem::KeyHandler = key;
}

void DrawMenuBackground() {
  DrawMenuFrame(IMAGE_BACKGROUND, 0, 0, 0);
  DrawMenuFrame(IMAGE_LOGO, 0, 31, 115);
  DrawMenuFrame(IMAGE_PANEL, 0, 17, 331);
  DrawMenuFrame(IMAGE_TOP_BAR, 0, 292, 0);
}

void RedrawMenuScreen() {
  DrawMenuBackground();
  if (menu_column != nullptr) menu_column();
  // The content may change the state (the hiscore table hands back to the main menu's state), so
  // the entry is taken first.
  const ScreenContent content = screen_contents[screen_state % SCREEN_STATES];
  if (content.draw != nullptr) content.draw();
  if (!content.title.empty())
    DrawMenuTextCentred(title_box.image, content.title, title_box.left, title_box.width, title_box.y);
  dxsystem::update_screen();
}

void MenuFrame(std::initializer_list<AnimatedPart> parts) {
  const std::uint32_t start = dxsystem::frame_start();
  for (const AnimatedPart& part : parts)
    if (part.cursor->Step() && part.redraw != nullptr) part.redraw();
  dxsystem::update_screen();
  dxsystem::pace_frame(start);
}

}  // namespace frontend
