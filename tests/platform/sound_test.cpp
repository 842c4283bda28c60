// Effects and the sound stream on the headless host's virtual device: the set-up and its log
// lines, the stream thread's refills, the first half after a new piece, volumes, restarts,
// formats, the effect table across skin changes, refused WAV files and a missing device.
#include <cmath>

#include "assets/files/io_error.h"
#include "tests/platform/sound_fixture.h"

namespace {

using namespace dxsystem;
using sound_testing::SoundTest;
namespace headless = host::headless;

// Shared by successive ramp_fill calls, so the count runs on from one half to the next. A test
// using ramp_fill has to set it back to 1 before the stream starts.
int ramp_next = 1;
// A fill procedure that counts 1, 2, 3 ... across every half it writes.
void ramp_fill(std::int16_t* destination) {
  // stream_size() is the byte size of both halves together and a sample takes 2 bytes, so a
  // quarter of it is one half in samples: 10000 bytes give 2500 values.
  for (std::uint32_t i = 0; i < stream_size() / 4; ++i) destination[i] = static_cast<std::int16_t>(ramp_next++);
}

// Moves the virtual device on by this many frames and returns just what it put out meanwhile.
// Clearing first drops earlier output, but the playing position carries on, so consecutive calls
// return adjoining stretches of sound.
std::vector<std::int16_t> played(std::uint32_t frames) {
  headless::clear_audio_output();
  headless::play_audio(frames);
  return headless::audio_output();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(SoundTest, StartUpWritesEveryStepAndStartsTheStream) {
  start_sound();
  ASSERT_TRUE(sound_ok);
  EXPECT_TRUE(streaming);
  EXPECT_TRUE(stream_thread_running());
  EXPECT_EQ(headless::audio_format(), (host::PcmFormat{1, 11025, 16}));
  EXPECT_EQ(stream_size(), 10000u);
  const std::string text = log();
  // Each search starts where the last line was found, which makes the order of the steps part of
  // the test. It also matters for "lock", which is the tail of "unlock": a match inside "unlock"
  // would leave the next search starting too late to find that same "unlock".
  std::size_t at = 0;
  for (const char* line :
       {"directsoundcreate - 0 0\r\n", "setcooperativelevel (s) - 0 0\r\n", "createsoundbuffer - 0 0\r\n",
        "setformat - 0 0\r\n", "play - 0 0\r\n", "createsoundbuffer (bb1) - 0 0\r\n",
        "queryinterface (notify1) - 0 0\r\n", "setnotificationpositions (bb1) - 0 0\r\n", "CreateThread - ",
        "My init_sound - Start : ", "lock - 0 0\r\n", "unlock - 0 0\r\n", "play (bb1) - 0 0\r\n",
        "My init_sound - End : "}) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found;
  }
  // TearDown calls stop_sound again after this, so a second call on stopped sound has to be
  // harmless.
  stop_sound();
  EXPECT_FALSE(sound_ok);
  EXPECT_TRUE(contains(log(), "terminatethread - TRUE\r\n"));
  EXPECT_FALSE(headless::audio_is_open());
}

TEST_F(SoundTest, TheStreamThreadRefillsEachHalfInOrder) {
  ramp_next = 1;
  ASSERT_TRUE(init_directsound(ramp_fill));
  init_sound();
  // Nine halves of 2500 samples and 100 more, 22600 in all, take the two-half buffer round more
  // than four times. A half refilled late, twice or out of order would break the count, and 22600
  // still fits in 16 bits, so the ramp does not wrap.
  const auto out = played(2500 * 9 + 100);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], static_cast<std::int16_t>(i + 1)) << i;
  stop_stream();
  EXPECT_FALSE(streaming);
  const auto after = played(3000);  // stopped: the old sound fades out, then silence
  // Skipping 100 samples leaves room for the fade: 5 ms at 11025 Hz is about 55 samples.
  EXPECT_TRUE(std::all_of(after.begin() + 100, after.end(), [](std::int16_t v) { return v == 0; }));
}

TEST_F(SoundTest, ANewPieceStartsWithASilentHalfThenPlaysAtItsOwnRate) {
  samples::Piece piece;
  piece.tempo = 500;
  piece.output_rate = 22050;
  piece.end = 96 * 40;
  piece.tracks.push_back({0, 0, "tone.smp", {{0, 96 * 40, 0}}, -1});
  folder.write("Main/Muzzon/Muz0.cad", samples::music_file(piece));
  folder.write("Main/Muzzon/tone.smp", samples::sample_file16(22050, samples::pluck(22050, 220, 1.0, 0.5)));
  start_sound();
  // Volume 0 means no attenuation, which the exact comparison with the reference rendering below
  // depends on.
  set_music_volume(0);
  play_music(0);
  EXPECT_EQ(headless::audio_format(), (host::PcmFormat{1, 22050, 16}));
  EXPECT_EQ(stream_size(), 40000u);
  // The 40000-byte stream has halves of 10000 samples, so this call plays exactly the silent half
  // and the next one begins on the first sample of music.
  const auto first = played(10000);
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](std::int16_t v) { return v == 0; }));
  const auto music = played(40000);
  // Covers four halves. Had the silent half used up any of the piece, the whole comparison would
  // be shifted.
  EXPECT_EQ(music, samples::reference_render(music_state(), 40000));
  EXPECT_TRUE(contains(log(), "reformat (bb1) - 0 0\r\nreformat - queryinterface (notify1) - 0 0\r\n"
                              "reformat setnotificationpositions (bb1) - 0 0\r\n"));
}

TEST_F(SoundTest, VolumesAreAttenuationsOfThreeTenthsOfADecibelAStep) {
  // A constant level lets one expected value serve for all samples of a case.
  folder.write("fx/level.wav", samples::wav_file16(11025, std::vector<std::int16_t>(1000, 16384)));
  start_sound();
  const int place = load_sfx("fx\\level.wav");
  ASSERT_EQ(place, 1);
  struct Case { int v; std::int32_t hundredths; };
  // Steps 0 to 98 follow -30 hundredths of a decibel each, so 98 gives -2940. Step 99 leaves that
  // line and drops to -10000, which is checked as silence.
  for (const Case c : {Case{0, 0}, Case{1, -30}, Case{50, -1500}, Case{98, -2940}, Case{99, -10000}}) {
    EXPECT_EQ(attenuation(c.v), c.hundredths);
    set_sfx_volume(c.v);
    // Starts at a value no case expects, so a call that left it unwritten would fail the check.
    std::int32_t volume = 1;
    host::get_sound_volume(effect_buffer(place), &volume);
    EXPECT_EQ(volume, c.hundredths);
    play_effect(place);
    const auto out = played(1000);
    played(100);  // the end, before the next case
    // Hundredths of a decibel divided by 2000 give the power of ten for an amplitude. For step 50,
    // -1500 / 2000 is -0.75, and 16384 falls to about 2914.
    const double expected = c.v == 99 ? 0.0 : 16384.0 * std::pow(10.0, c.hundredths / 2000.0);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected, 1.0) << "volume " << c.v << " at " << i;
  }
  // The stream keeps its volume when a piece gives it a new format.
  samples::Piece piece;
  piece.tracks.push_back({0, 0, "s.smp", {{0, 96, 0}}, -1});
  folder.write("Main/Muzzon/Muz1.cad", samples::music_file(piece));
  folder.write("Main/Muzzon/s.smp", samples::sample_file16(22050, std::vector<std::int16_t>(50, 5)));
  // Set before play_music so that the volume has to survive the change of format: 40 steps of -30
  // make -1200.
  set_music_volume(40);
  play_music(1);
  std::int32_t volume = 0;
  host::get_sound_volume(stream_buffer(), &volume);
  EXPECT_EQ(volume, -1200);
}

TEST_F(SoundTest, PlayingASoundingEffectRestartsItWithoutAClick) {
  std::vector<std::int16_t> rising(3000);
  // Each sample's value is its position plus one, so the output shows which part of the effect is
  // being heard.
  for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<std::int16_t>(i + 1);
  folder.write("fx/rise.wav", samples::wav_file16(11025, rising));
  start_sound();
  const int place = load_sfx("fx\\rise.wav");
  play_effect(place);
  const auto before = played(1000);
  for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(before[i], rising[i]);
  play_effect(place);
  const auto after = played(1000);
  // The old sound fades out over 5 ms while the new one starts from its first sample.
  EXPECT_LE(std::abs(after[0] - before.back()), 4);
  // Fading from about 1000 to nothing over 55 samples changes the output by roughly 18 a sample,
  // well inside 40, whereas cutting the old sound off would jump by about 1000.
  for (std::size_t i = 1; i < 55; ++i) EXPECT_LE(std::abs(after[i] - after[i - 1]), 40) << i;
  for (std::size_t i = 55; i < after.size(); ++i) ASSERT_EQ(after[i], rising[i]) << i;
}

TEST_F(SoundTest, EffectsPlayAtTheirOwnRateAndFormat) {
  struct Case { std::uint16_t channels; std::uint32_t rate; std::uint16_t bits; std::vector<std::uint8_t> frame;
                std::int16_t level; std::size_t frames_heard; };
  // 8-bit samples are unsigned around 0x80 and scale by 256: 0xC0 is 64 above the middle, giving
  // 16384. 16-bit ones are little-endian, so 0x10, 0x27 is 10000. In the last case the channels
  // are 0 and 32512, whose mean is 16256.
  const Case cases[] = {
      {1, 22050, 8, {0xC0}, 16384, 1000},               // twice the device's rate: half the frames
      {1, 5512, 16, {0x10, 0x27}, 10000, 4000},         // half the rate: twice the frames
      {2, 11025, 16, {0x10, 0x27, 0xD0, 0x07}, 6000, 2000},  // stereo 10000 and 2000: their mean
      {2, 11025, 8, {0x80, 0xFF}, 16256, 2000},
  };
  start_sound();
  int n = 0;
  for (const Case& c : cases) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 2000; ++i) data.insert(data.end(), c.frame.begin(), c.frame.end());
    const std::string name = "fx/f" + std::to_string(n++) + ".wav";
    folder.write(name, samples::wav_file(c.channels, c.rate, c.bits, data));
    const int place = load_sfx(name);
    ASSERT_NE(place, 0) << name;
    play_effect(place);
    // Longer than the longest case of about 4000 frames, so the effect ends within the call and
    // the count of non-zero samples is its length.
    const auto out = played(5000);
    const auto heard = static_cast<std::size_t>(std::count_if(out.begin(), out.end(), [](std::int16_t v) { return v != 0; }));
    EXPECT_NEAR(static_cast<double>(heard), static_cast<double>(c.frames_heard), 2.0) << name;
    // The middle of the sound keeps clear of its start and end.
    EXPECT_EQ(out[heard / 2], c.level) << name;
  }
}

TEST_F(SoundTest, FiveSkinChangesLeaveTwelveEffectsInPlacesOneToTwelve) {
  write_effects();
  start_sound();
  load_sound_list();
  // reload_sfx has to empty the table before the list is loaded again. Without that, six loads of
  // 12 effects would ask for 72 places, more than the table holds, and the handles would not
  // return to 1 to 12.
  for (int change = 0; change < 5; ++change) {
    reload_sfx();
    load_sound_list();
  }
  EXPECT_EQ(loaded_effects(), 12);
  for (int place = 1; place <= 12; ++place) EXPECT_NE(effect_buffer(place), 0u) << place;
  EXPECT_EQ(effect_buffer(13), 0u);
  EXPECT_EQ(sfx_blockdrop, 1);
  EXPECT_EQ(sfx_menutext, 12);
  const std::string text = log();
  EXPECT_TRUE(contains(text, "wav name - main\\SFX\\ready.wav\r\n"));
  EXPECT_TRUE(contains(text, "load_sfx result - 12\r\n"));
  EXPECT_TRUE(contains(text, "reload_sfx 12 res - 0\r\n"));
}

TEST_F(SoundTest, RefusedWavFilesGetPlaceZeroAndAMissingOneIsAFileError) {
  start_sound();
  const std::vector<std::uint8_t> data(400, 0x80);
  // The whole file is a 44-byte header and 400 bytes of data. Dropping one byte leaves the 443
  // that the log line reports.
  auto truncated = samples::wav_file(1, 11025, 8, data);
  truncated.pop_back();
  struct Case { std::string name; std::vector<std::uint8_t> bytes; std::string line; };
  // The first two cases fail while the file is read, the others when the buffer is created from a
  // file that was read completely.
  const Case cases[] = {
      {"short_header", std::vector<std::uint8_t>(43, 0), "load_sfx read - 43\r\n"},
      {"short_data", truncated, "load_sfx read - 443\r\n"},
      {"three_channels", samples::wav_file(3, 11025, 8, data), "load_sfx createsoundbuffer - 2289565796 100\r\n"},
      {"twelve_bits", samples::wav_file(1, 11025, 12, data), "load_sfx createsoundbuffer - 2289565796 100\r\n"},
      {"rate_50", samples::wav_file(1, 50, 8, data), "load_sfx createsoundbuffer - 2289565796 100\r\n"},
      {"no_data", samples::wav_file(1, 11025, 8, {}), "load_sfx createsoundbuffer - 2147942487 87\r\n"},
  };
  for (const Case& c : cases) {
    folder.write("fx/" + c.name + ".wav", c.bytes);
    EXPECT_EQ(load_sfx("fx\\" + c.name + ".wav"), 0) << c.name;
    EXPECT_TRUE(contains(log(), c.line)) << c.name;
  }
  EXPECT_EQ(loaded_effects(), 0);
  play_effect(0);  // the handle of an effect that failed to load: nothing
  // A missing file throws instead of returning 0, so callers cannot treat it like a refused one.
  EXPECT_THROW(load_sfx("fx\\missing.wav"), assets::IoError);
}

TEST_F(SoundTest, TheTableHoldsFiftyEffects) {
  folder.write("fx/a.wav", samples::wav_file16(11025, {1, 2, 3}));
  start_sound();
  // Loading the same file again takes a new place each time. Once the table is full the result is
  // 0 and the count stays as it was.
  for (int i = 1; i <= MAX_EFFECTS; ++i) ASSERT_EQ(load_sfx("fx\\a.wav"), i);
  EXPECT_EQ(load_sfx("fx\\a.wav"), 0);
  EXPECT_EQ(loaded_effects(), MAX_EFFECTS);
  reload_sfx();
  EXPECT_EQ(load_sfx("fx\\a.wav"), 1);
}

TEST_F(SoundTest, WithoutADeviceTheGameRunsSilently) {
  // Has to come after SetUp, which makes the device present, and before start_sound, which tries
  // to open it.
  headless::set_audio_present(false);
  write_effects();
  samples::Piece piece;
  piece.tracks.push_back({0, 0, "s.smp", {{0, 96, 0}}, -1});
  folder.write("Main/Muzzon/Muz0.cad", samples::music_file(piece));
  folder.write("Main/Muzzon/s.smp", samples::sample_file16(22050, std::vector<std::int16_t>(50, 5)));
  start_sound();
  EXPECT_FALSE(sound_ok);
  EXPECT_FALSE(streaming);
  // The list is still worked through and its names logged, but the effects get handle 0, which
  // play_effect accepts.
  load_sound_list();
  EXPECT_EQ(sfx_ready, 0);
  play_effect(sfx_ready);
  set_sfx_volume(10);
  set_music_volume(10);
  play_music(0);  // the piece is still loaded; nobody asks for samples
  EXPECT_EQ(music_state().index, 0);
  stop_sound();
  const std::string text = log();
  EXPECT_TRUE(contains(text, "directsoundcreate - 2289565816 120\r\n"));
  EXPECT_FALSE(contains(text, "setcooperativelevel"));
  EXPECT_TRUE(contains(text, "wav name - main\\SFX\\blockdrop.wav\r\n"));
  EXPECT_TRUE(contains(text, "terminatethread - FALSE\r\n"));
}

TEST_F(SoundTest, AFailedReformatSwitchesSoundOffForTheRestOfTheRun) {
  samples::Piece piece;
  piece.output_rate = 50;  // below what a buffer can play
  piece.tracks.push_back({0, 0, "s.smp", {{0, 96, 0}}, -1});
  folder.write("Main/Muzzon/Muz0.cad", samples::music_file(piece));
  folder.write("Main/Muzzon/s.smp", samples::sample_file16(22050, std::vector<std::int16_t>(50, 5)));
  folder.write("fx/a.wav", samples::wav_file16(11025, {1, 2, 3}));
  start_sound();
  // The device opened normally in start_sound. The failure comes from giving the stream the
  // piece's rate, and it clears sound_ok.
  play_music(0);
  EXPECT_FALSE(sound_ok);
  EXPECT_TRUE(contains(log(), "reformat (bb1) - 2289565796 100\r\n"));
  // This file is a valid WAV that loads when sound is on, so the 0 comes from sound being switched
  // off.
  EXPECT_EQ(load_sfx("fx\\a.wav"), 0);
  EXPECT_TRUE(played(3000) == std::vector<std::int16_t>(3000, 0));
}

}  // namespace
