// The stream thread against the game thread, run under ThreadSanitizer in the tsan tree: a device
// thread plays the headless device without pause (as SDL's callback thread does) while the game
// thread changes pieces, plays effects and sets volumes, and finally shuts sound down.
#include <atomic>
#include <thread>

#include "tests/platform/sound_fixture.h"

namespace {

using namespace dxsystem;
using sound_testing::SoundTest;

TEST_F(SoundTest, TheStreamThreadAndPlayMusicShareThePieceSafely) {
  for (int i = 0; i < MUSIC_PIECES; ++i) {
    samples::Piece piece;
    piece.tempo = 300 + 100 * i;
    piece.output_rate = i == 1 ? 11025 : 22050;
    piece.end = 96 * 8;
    piece.tracks.push_back({i == 2 ? LOOP_TRACK : 0, 1, "t.smp", {{0, 400, 0}, {200, 768, 17}}, -1});
    folder.write("Main/Muzzon/Muz" + std::to_string(i) + ".cad", samples::music_file(piece));
  }
  folder.write("Main/Muzzon/t.smp", samples::sample_file16(22050, samples::pluck(22050, 330, 0.3, 0.4)));
  write_effects();
  start_sound();
  load_sound_list();
  ASSERT_TRUE(sound_ok);

  std::atomic<bool> playing{true};
  std::atomic<std::uint64_t> periods{0};
  std::thread device([&] {
    while (playing) {
      host::headless::play_audio(256);
      ++periods;
    }
  });
  for (int round = 0; round < 40; ++round) {
    play_music(round % MUSIC_PIECES);
    const std::uint64_t until = periods + 30;  // let the stream run across a few halves
    while (periods < until) std::this_thread::yield();
    play_effect(sfx_ready);
    set_music_volume(round % 99);
    set_sfx_volume(98 - round % 99);
  }
  playing = false;
  device.join();
  stop_sound();
  EXPECT_FALSE(sound_ok);
  EXPECT_GT(host::headless::audio_output().size(), 0u);
}

}  // namespace
