// Scripted keys through the real main loop on the headless host, shared by the fixtures that drive
// the game's and the editor's loops (they differ only in the loop's variant): one pass, whole
// frames, a press or release handled with every message it causes, a tap.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/host/window_headless.h"
#include "platform/system/main_loop.h"
#include "platform/system/message_pump.h"

namespace testing_support {

template <dxsystem::MainLoopVariant Variant>
struct ScriptedLoop {
  // One pass of the main loop.
  static void pass() { dxsystem::main_loop_pass(Variant); }
  // Handles every waiting message, then runs `n` frames.
  static void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      for (int guard = 0; dxsystem::message_waiting() && guard < 10000; ++guard) pass();
      pass();
    }
  }
  // Runs frames until `done` holds (false when `limit` frames were not enough).
  static bool frames_until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frames();
    }
    return done();
  }
  // Keys as the keyboard sends them, each handled by the loop.
  static void press(std::uint32_t key) {
    dxsystem::host::headless::press_key(key);
    while (dxsystem::message_waiting()) pass();
  }
  static void release(std::uint32_t key) {
    dxsystem::host::headless::release_key(key);
    while (dxsystem::message_waiting()) pass();
  }
  static void tap(std::uint32_t key) {
    press(key);
    frames();
    release(key);
  }
};

}  // namespace testing_support
