// Calibration and pacing on the host's time-stamp counter.
#include "platform/system/frame_pacing.h"

#include "platform/host/host.h"
#include "platform/host/time_stamp.h"

namespace dxsystem {

std::uint32_t frame_duration = 0;

std::uint32_t frame_start() { return static_cast<std::uint32_t>(host::window.time_stamp()); }

// The 100 ms sleep divided by 20 makes a 5 ms frame: 200,000,000 ticks counted give 10,000,000. A
// sleep that overruns lengthens later frames in proportion. Until this has run, frame_duration is
// 0.
std::uint32_t calibrate_frame_duration() {
  const std::uint32_t before = frame_start();
  host::window.sleep(100);
  const std::uint32_t after = frame_start();
  frame_duration = host::stamp_distance(after, before) / 20;
  return frame_duration;
}

void pace_frame(std::uint32_t start) { host::window.wait_for_time_stamp(start, frame_duration); }

}  // namespace dxsystem
