// The clock's display and switches.
#include "game/session/clock.h"

#include <string>

#include "frontend/menu_text.h"
#include "game/session/game_state.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "platform/system/game_timer.h"

namespace session {

// Turns the platform's count of elapsed seconds into the countdown on screen and switches that
// counter. DrawClock reads the counter once and takes both the digits and the warning sound from
// that value. It does not write shown_second; the game screen does, and calls for a new drawing
// when the counter differs from it.
std::uint32_t shown_second = 0;

namespace {

constexpr std::uint32_t CLOCK_FONT = 16;
constexpr std::uint32_t TIME_ERASER = 21;  // "timeer.gad"

std::string two_digits(std::uint32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// t = 75 gives 0:44. The early return keeps the unsigned 1 - t / 60 from wrapping once t reaches
// 120.
ClockReading ReadClock(std::uint32_t t) {
  if (t >= TIME_ALLOWANCE) return {0, 0};
  return {1 - t / 60, 59 - t % 60};
}

// 0:00 is tested through t, because ReadClock also returns it from 120 on, where no warning may
// sound.
bool ClockWarns(std::uint32_t t) {
  const ClockReading r = ReadClock(t);
  return (r.minutes == 0 && r.seconds >= 1 && r.seconds <= 5) || t == TIME_ALLOWANCE - 1;
}

void DrawClock() {
  if (demo_mode != 0) return;
  const std::uint32_t t = dxsystem::seconds_counter;
  const ClockReading r = ReadClock(t);
  if (ClockWarns(t)) dxsystem::play_effect(dxsystem::sfx_timeend);
  frontend::DrawMenuFrame(TIME_ERASER, 1, 134, 249);
  frontend::DrawMenuText(CLOCK_FONT, "        ", 137, 273);
  const std::string mm = two_digits(r.minutes);
  frontend::DrawMenuText(CLOCK_FONT, mm, 170 - frontend::MenuTextWidth(mm), 273);
  frontend::DrawMenuText(CLOCK_FONT, ":", 175, 273);
  frontend::DrawMenuText(CLOCK_FONT, two_digits(r.seconds), 190, 273);
}

void ClockReset() { dxsystem::set_game_timer(dxsystem::GAME_TIMER_RESET); }
void ClockStop() { dxsystem::set_game_timer(0); }
void ClockRun() { dxsystem::set_game_timer(2); }

}  // namespace session
