// The SDL host's joystick path with SDL's virtual joysticks: the first device is read, its axes
// scaled to the range the layer sets, its buttons and the dead zone as on any device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/host.h"
#include "platform/input/joystick.h"
#include "platform/system/dx_state.h"

namespace {

using namespace dxsystem;

std::vector<std::pair<std::uint32_t, std::uint8_t>> events;
void record(std::uint32_t key, std::uint8_t up) { events.push_back({key, up}); }

class SdlJoystick : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    for (SDL_Joystick*& j : sticks) {
      const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
      ASSERT_GE(index, 0) << SDL_GetError();
      j = SDL_JoystickOpen(index);
      ASSERT_NE(j, nullptr) << SDL_GetError();
    }
    host::select_host(host::HostKind::sdl);
    reset_dx_state();
    KeyHandler = record;
    events.clear();
  }
  void TearDown() override {
    host::window.joystick.release_input();
    for (SDL_Joystick* j : sticks) SDL_JoystickClose(j);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    host::select_host(host::HostKind::headless);
  }
  // One poll after SDL has the new values.
  static void poll() {
    polling_on = true;
    joystick_poll();
  }
  SDL_Joystick* sticks[2] = {nullptr, nullptr};
};

TEST_F(SdlJoystick, TheFirstVirtualJoystickDrivesTheKeys) {
  init_joystick(1000, 200);
  ASSERT_TRUE(joystick_present);
  ASSERT_EQ(joystick_state.count, 2u);

  // The second device is never read.
  SDL_JoystickSetVirtualAxis(sticks[1], 0, -32768);
  SDL_JoystickSetVirtualButton(sticks[1], 0, 1);
  poll();
  EXPECT_TRUE(events.empty());

  SDL_JoystickSetVirtualAxis(sticks[0], 0, -32768);
  poll();
  EXPECT_EQ(joystick_state.current.x, -1000);
  EXPECT_EQ(events, (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{200, 0}}));

  // A quarter of SDL's range is exactly the dead zone's edge: centred.
  SDL_JoystickSetVirtualAxis(sticks[0], 0, 8191);
  poll();
  EXPECT_EQ(joystick_state.current.x, 250);
  EXPECT_EQ(events.back(), (std::pair<std::uint32_t, std::uint8_t>{200, 1}));

  events.clear();
  SDL_JoystickSetVirtualAxis(sticks[0], 1, 32767);
  SDL_JoystickSetVirtualButton(sticks[0], 1, 1);
  poll();
  EXPECT_EQ(joystick_state.current.y, 1000);
  EXPECT_EQ(events, (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{203, 0}, {205, 0}}));
  SDL_JoystickSetVirtualAxis(sticks[0], 1, 0);
  SDL_JoystickSetVirtualButton(sticks[0], 1, 0);
  poll();
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2], (std::pair<std::uint32_t, std::uint8_t>{203, 1}));
  EXPECT_EQ(events[3], (std::pair<std::uint32_t, std::uint8_t>{205, 1}));

  // Unacquired (the game inactive), nothing is read.
  unacquire_joysticks();
  events.clear();
  SDL_JoystickSetVirtualButton(sticks[0], 0, 1);
  joystick_poll();
  EXPECT_TRUE(events.empty());
  acquire_joysticks();
  joystick_poll();
  EXPECT_EQ(events, (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{204, 0}}));
}

}  // namespace
