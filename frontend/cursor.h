// An animated selection cursor: its animation frame and the countdown to the next one. Every
// menu cursor steps once every 20 frames of its screen; list cursors show frames 0..3, the option
// screen's arrows and list 0..2, and the name entry's blink is a two-frame cursor.
#pragma once

#include <cstdint>

namespace frontend {

inline constexpr std::uint16_t CURSOR_PERIOD = 20;  // frames between two animation steps

struct CursorAnimation {
  std::uint8_t frames = 4;  // the frame wraps to 0 after frames − 1
  std::uint8_t frame = 0;
  std::uint16_t countdown = CURSOR_PERIOD;

  // Frame 0, a full period to the next step (what entering a screen does).
  void Restart() {
    frame = 0;
    countdown = CURSOR_PERIOD;
  }
  // One frame of the screen: counts down and, at 0, moves to the next frame and starts the next
  // period. True when the frame changed (the cursor's part of the screen must be drawn again).
  bool Step() {
    if (countdown > 1) {
      --countdown;
      return false;
    }
    frame = static_cast<std::uint8_t>((frame + 1) % frames);
    countdown = CURSOR_PERIOD;
    return true;
  }
};

}  // namespace frontend
