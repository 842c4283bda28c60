// The SDL host's sound device, through SDL's disk driver (which writes what the device plays to a
// file): what the fill procedure writes reaches the device in order, at the stream's format; and
// with a driver that does not exist the game stays silent and the log names the failing step.
#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/host/audio_sdl.h"
#include "tests/platform/sound_fixture.h"

namespace {

using namespace dxsystem;
using sound_testing::SoundTest;

int next_value = 1;
// Counts 1 .. 32767 and round again, never 0, so the first sound stands out from the silence
// the device plays before the stream starts.
void counting_fill(std::int16_t* destination) {
  for (std::uint32_t i = 0; i < stream_size() / 4; ++i) {
    destination[i] = static_cast<std::int16_t>(next_value);
    next_value = next_value == 32767 ? 1 : next_value + 1;
  }
}

std::vector<std::int16_t> read_samples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> values(bytes.size() / 2);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                          (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  return values;
}

TEST_F(SoundTest, SamplesOfTheFillReachTheSdlDeviceInOrder) {
  const auto file = folder.path() / "device.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // 1 ms a period: about 20 times real time
  host::select_host(host::HostKind::sdl);
  ASSERT_TRUE(init_directsound(silent_fill)) << log();
  EXPECT_TRUE(host::sdl_host::audio_is_open());
  // Halves of 40000 frames (about 90 ms of device time each) leave the stream thread ample time.
  reformat(40000, 22050, 1, 16);
  EXPECT_EQ(host::sdl_host::audio_format(), (host::PcmFormat{1, 22050, 16}));
  stream_fill_handler = counting_fill;
  next_value = 1;
  init_sound();
  const std::size_t wanted = 40000 * 4;
  std::error_code ec;
  for (int waited = 0; waited < 20000; waited += 10) {
    if (std::filesystem::file_size(file, ec) >= 2 * (wanted + 44100)) break;
    SDL_Delay(10);
  }
  done_sound();
  host::select_host(host::HostKind::headless);

  const auto played = read_samples(file);
  std::size_t first = 0;
  while (first < played.size() && played[first] == 0) ++first;  // silence before the stream
  ASSERT_GE(played.size() - first, wanted) << "the device played too little";
  for (std::size_t i = 0; i < wanted; ++i)
    ASSERT_EQ(played[first + i], static_cast<std::int16_t>(1 + i % 32767)) << "sample " << i;
}

TEST_F(SoundTest, AMissingSdlDriverLeavesTheGameSilent) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  host::select_host(host::HostKind::sdl);
  start_sound();
  EXPECT_FALSE(sound_ok);
  EXPECT_NE(log().find("directsoundcreate - 2289565816 120\r\n"), std::string::npos);
  stop_sound();
  host::select_host(host::HostKind::headless);
}

}  // namespace
