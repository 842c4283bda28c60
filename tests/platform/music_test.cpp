// The music mixer: the piece and sample readers and their refusals, the fitting of samples, the
// chunk mixer against the design's own statement of it, looping, clipping and the stream fill.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/files/io_error.h"
#include "platform/music/music.h"
#include "platform/music/resample.h"
#include "platform/music/rounding.h"
#include "platform/sound/sound.h"
#include "tests/support/music_files.h"
#include "tests/support/samples.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace dxsystem;
using samples::Piece;
using samples::PieceTrack;

// Feeds hand-made pieces and samples through the music readers, the sample fitting and the mixer,
// then compares the output with values worked out from tempo, event bounds and sample length.
// Fixture tests write a piece and its samples into a temporary game folder, load them by index and
// pull output through render or fill_stream. play_music also publishes the piece, while load_music
// leaves the index at NO_MUSIC, so a test that listens needs play_music. The loaded piece is
// global state, so it is freed after each fixture test. Files have to be written before the load
// that reads them.
class MusicTest : public ::testing::Test {
 protected:
  // The names come first because play_music and load_music are called with an index, not with a
  // path.
  void SetUp() override { build_music_names(); }
  // The music state outlives the fixture, so a piece left loaded would still be published when the
  // next test starts.
  void TearDown() override { free_music(); }

  // The index becomes part of the file name, so it has to be the number later given to play_music
  // or load_music. Writing the same index again replaces the piece, which the refusal test relies
  // on.
  void write_piece(int index, const Piece& piece) const {
    folder.write("Main/Muzzon/Muz" + std::to_string(index) + ".cad", samples::music_file(piece));
  }
  void write_sample(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    folder.write("Main/Muzzon/" + name, bytes);
  }
  // The count is in 16-bit samples, not bytes, and the buffer is sized to match what the mixer is
  // told to write.
  std::vector<std::int16_t> render(std::size_t count) {
    std::vector<std::int16_t> out(count);
    mix_samples(out.data(), count);
    return out;
  }

  testing_support::TempGameFolder folder;
};

// Makes a ramp whose values tell which source frame was played: with the default start, frame 0 is
// 1 and frame 99 is 100. Starting at 1 keeps the first frame apart from silence. Keep the largest
// value within 32767, since the cast narrows to 16 bits.
std::vector<std::int16_t> counting(std::size_t n, int from = 1) {
  std::vector<std::int16_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>(from + static_cast<int>(i));
  return v;
}

// Builds one track with its events. The bars matter for kind LOOP_TRACK, where they set the length
// the sample is stretched to; other tracks are fitted by their sample rate.
PieceTrack track(const std::string& sample, std::vector<samples::PieceEvent> events, std::int32_t kind = 0,
                 std::int32_t bars = 0) {
  PieceTrack t;
  t.kind = kind;
  t.bars = bars;
  t.sample_name = sample;
  t.events = std::move(events);
  return t;
}

// The negative cases tell this rounding from its neighbours: -7/2 is -3.5 and must give -4, where
// truncation gives -3, and -5/2 is -2.5 and must give -2, where rounding down gives -3. The
// fractions over 100 have the form of a chunk length, 96 times the tempo over 100, so tempo 333
// gives 319.68 and then 320.
TEST(MusicRounding, HalvesGoToTheEvenNeighbour) {
  struct Case { std::int64_t num, den, expected; };
  for (const Case c : {Case{5, 2, 2}, Case{7, 2, 4}, Case{-5, 2, -2}, Case{-7, 2, -4}, Case{1, 3, 0},
                       Case{2, 3, 1}, Case{-2, 3, -1}, Case{250, 100, 2}, Case{350, 100, 4}, Case{96 * 500, 100, 480},
                       Case{96 * 333, 100, 320}, Case{96 * 125, 100, 120}}) {
    EXPECT_EQ(round_half_even(c.num, c.den), c.expected) << c.num << "/" << c.den;
  }
}

TEST(MusicFileReader, RefusesFilesThatDoNotFitTheirOwnSizes) {
  Piece ok;
  ok.tracks.push_back(track("a.smp", {{0, 96, 0}}));
  const auto good = samples::music_file(ok);
  // The unchanged file must be readable first, otherwise the refusals below could come from the
  // common base and not from the one thing each case alters.
  EXPECT_NO_THROW(read_music_file(good, "m"));

  Piece many = ok;
  many.declared_tracks = 21;
  // The loop adds to the track already there, so 22 are present for 21 declared. Running out of
  // data therefore cannot be what refuses the file; the limit on the count has to.
  for (int i = 0; i < 21; ++i) many.tracks.push_back(ok.tracks[0]);
  Piece events = ok;
  events.tracks[0].declared_events = 1001;
  // As with the tracks, more events are present than the 1001 declared, so the data does not run
  // short before the limit is met.
  for (int i = 0; i < 1001; ++i) events.tracks[0].events.push_back({0, 1, 0});
  Piece lying = ok;
  lying.tracks[0].declared_events = 5;  // five declared, one present
  Piece more_tracks = ok;
  more_tracks.declared_tracks = 2;
  Piece name = ok;
  // One character more than the 65 that the largest accepted piece uses.
  name.tracks[0].sample_name = std::string(66, 'x');

  // Besides the altered pieces, the good file is cut at several places: nothing at all, 19 bytes,
  // 60 bytes, its last 17 bytes alone, and all but the final byte.
  std::vector<std::vector<std::uint8_t>> refused = {
      {},
      std::vector<std::uint8_t>(good.begin(), good.begin() + 19),
      std::vector<std::uint8_t>(good.begin(), good.begin() + 60),
      std::vector<std::uint8_t>(good.end() - 17, good.end()),
      samples::music_file(many),
      samples::music_file(events),
      samples::music_file(lying),
      samples::music_file(more_tracks),
      samples::music_file(name),
      std::vector<std::uint8_t>(good.begin(), good.end() - 1),
  };
  auto minus_one = good;  // a track count of -1
  // The count is read as a signed number, so four bytes of 0xFF pass a check against the upper
  // limit alone; a lower bound is needed too.
  minus_one[12] = minus_one[13] = minus_one[14] = minus_one[15] = 0xFF;
  refused.push_back(minus_one);
  for (std::size_t i = 0; i < refused.size(); ++i)
    EXPECT_THROW(read_music_file(refused[i], "Main\\Muzzon\\Muz0.cad"), assets::CorruptDataError) << "case " << i;
}

// Sits exactly on the limits, as the partner of the refusals above: 20 tracks of 1000 events with
// 65-character names. The last event runs from 999 to 1009, so reading its end back shows that
// nothing was dropped on the way.
TEST(MusicFileReader, AcceptsTheLargestPieceTheFormatAllows) {
  Piece piece;
  for (int t = 0; t < MAX_TRACKS; ++t) {
    piece.tracks.push_back(track(std::string(65, 'a'), {}));
    for (int e = 0; e < MAX_EVENTS; ++e) piece.tracks.back().events.push_back({e, e + 10, 0});
  }
  const MusicPieceFile read = read_music_file(samples::music_file(piece), "m");
  // This has to be an ASSERT, because the following lines index track 19.
  ASSERT_EQ(read.tracks.size(), 20u);
  EXPECT_EQ(read.tracks[19].events.size(), 1000u);
  EXPECT_EQ(read.tracks[19].events[999].end, 1009);
  EXPECT_EQ(read.tracks[0].sample_name, std::string(65, 'a'));
}

TEST(MusicSampleReader, WidensEightBitAndRefusesImpossibleSamples) {
  const MusicSample s = load_sample(samples::sample_file(1, 8000, 8, {0x80, 0xFF, 0x00, 0x81}), "s");
  // Eight-bit samples are unsigned around 0x80, and each becomes (byte - 128) * 256: 0xFF gives
  // 127 * 256 = 32512 and 0x00 gives -32768.
  EXPECT_EQ(s.data, (std::vector<std::int16_t>{0, 32512, -32768, 256}));
  EXPECT_EQ(s.bits, 16);
  // The length in bytes is that of the widened data, so four source bytes become eight.
  EXPECT_EQ(s.data_length, 8u);
  EXPECT_EQ(s.frame_count, 4u);

  // Sixteen bytes at two channels of two bytes each are four frames but eight values.
  const MusicSample stereo = load_sample(samples::sample_file(2, 8000, 16, std::vector<std::uint8_t>(16)), "s");
  EXPECT_EQ(stereo.frame_count, 4u);  // the frames of the file ...
  EXPECT_EQ(stereo.data.size(), 8u);  // ... and every value, treated as one channel

  auto longer = samples::sample_file(1, 8000, 16, {1, 2, 3, 4});
  longer.pop_back();
  // The refused inputs are eleven zero bytes, a sample without channels, depths of 12 and 24 bits,
  // and data that ends one byte early.
  for (const auto& bytes : {std::vector<std::uint8_t>(11), samples::sample_file(0, 8000, 16, {1, 2}),
                            samples::sample_file(1, 8000, 12, {1, 2}), samples::sample_file(1, 8000, 24, {1, 2, 3}),
                            longer})
    EXPECT_THROW(load_sample(bytes, "s"), assets::CorruptDataError);
}

TEST(MusicResampling, PicksNearestFramesAndStaysInsideTheOldData) {
  MusicSample s;
  // Refills the sample and keeps its three sizes in agreement, with two bytes and one frame per
  // value. Each case needs a refill because resample replaces the data in place.
  auto with = [&](std::vector<std::int16_t> v) {
    s.data = std::move(v);
    s.data_length = static_cast<std::uint32_t>(2 * s.data.size());
    s.frame_count = static_cast<std::uint32_t>(s.data.size());
  };
  with({10, 20, 30, 40});
  ResampleFactor f = resample(s, 6);  // trunc((i * 4 + 1) / 6): 0 0 1 2 2 3
  EXPECT_EQ(s.data, (std::vector<std::int16_t>{10, 10, 20, 30, 30, 40}));
  EXPECT_EQ(s.frame_count, 6u);
  EXPECT_EQ(s.data_length, 12u);
  EXPECT_EQ(scale_offset(3, f), 4);   // 3 * 6 / 4 = 4.5: to the even 4
  EXPECT_EQ(scale_offset(1, f), 2);   // 1.5 -> 2
  with({10, 20, 30, 40});
  resample(s, 2);  // trunc((i * 4 + 1) / 2): 0 2
  EXPECT_EQ(s.data, (std::vector<std::int16_t>{10, 30}));
  with({7});
  // For the last frame the formula gives (2 * 1 + 1) / 3 = 1, one past the only old frame, so the
  // index has to be held at the last one.
  resample(s, 3);  // the formula would name old[1] for the last frame
  EXPECT_EQ(s.data, (std::vector<std::int16_t>{7, 7, 7}));
  with({});
  // An empty sample stays empty whatever length is asked for. Its factor has no old length to
  // divide by, so scaling an offset with it gives 0.
  f = resample(s, 100);
  EXPECT_EQ(s.frame_count, 0u);
  EXPECT_EQ(scale_offset(5, f), 0);
}

// The names are relative to the Main folder and use backslashes, while the fixture writes the same
// files with forward slashes. Building them does not publish a piece.
TEST_F(MusicTest, BuildsTheThreeNames) {
  EXPECT_EQ(music_names[0], "Muzzon\\Muz0.cad");
  EXPECT_EQ(music_names[1], "Muzzon\\Muz1.cad");
  EXPECT_EQ(music_names[2], "Muzzon\\Muz2.cad");
  EXPECT_EQ(music_state().index, NO_MUSIC);
}

TEST_F(MusicTest, AnEventLongerThanItsSampleRepeatsIt) {
  // Tempo 200: C = 192 output samples per 96 units; a 100-frame sample plays once, then its
  // first 92 frames again.
  Piece piece;
  piece.tempo = 200;
  piece.output_rate = 8000;
  piece.end = 96;
  piece.tracks.push_back(track("s.smp", {{0, 96, 0}}));
  write_piece(0, piece);
  write_sample("s.smp", samples::sample_file16(8000, counting(100)));
  play_music(0);
  EXPECT_EQ(music_state().index, 0);
  EXPECT_EQ(music_state().chunk_length, 192);
  const auto out = render(192);
  // Output 99 is the sample's last value, 100; output 100 starts again at 1, and output 191 ends
  // on 92.
  for (int i = 0; i < 192; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], 1 + i % 100) << i;
}

TEST_F(MusicTest, LoopFromZeroToNineHundredSixtyRepeatsEveryTenChunks) {
  Piece piece;
  piece.tempo = 100;  // C = 96
  piece.output_rate = 8000;
  piece.end = 960;
  // Both the event and the sample run past the piece's end at 960, so only the jump back to the
  // loop start can bring the value 1 again. At one output sample per unit that happens at output
  // 960 and 1920, inside the 2400 rendered.
  piece.tracks.push_back(track("s.smp", {{0, 2000, 0}}));
  write_piece(0, piece);
  write_sample("s.smp", samples::sample_file16(8000, counting(3000)));
  play_music(0);
  const auto out = render(96 * 25);
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], 1 + static_cast<int>(i % 960)) << i;
}

TEST_F(MusicTest, OverlappingEventsAddAndClipSymmetrically) {
  Piece piece;
  piece.tempo = 100;
  piece.output_rate = 8000;
  piece.end = 96;
  // Two events of the same track sound together in the first half, 20000 + 20000 = 40000. In the
  // second half one of them is left, against two of -20000 from the next track.
  piece.tracks.push_back(track("hi.smp", {{0, 96, 0}, {0, 48, 0}}));
  piece.tracks.push_back(track("lo.smp", {{48, 96, 0}, {48, 96, 0}}));
  piece.tracks.push_back(track("edge.smp", {{0, 96, 0}}));
  write_piece(0, piece);
  write_sample("hi.smp", samples::sample_file16(8000, std::vector<std::int16_t>(96, 20000)));
  write_sample("lo.smp", samples::sample_file16(8000, std::vector<std::int16_t>(96, -20000)));
  // 0x00 is -32768, alone in its chunk half with the high sample's 20000 and the low's -40000.
  write_sample("edge.smp", samples::sample_file(1, 8000, 8, std::vector<std::uint8_t>(96, 0x80)));
  play_music(0);
  const auto out = render(96);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], 32767);    // 40000
  for (int i = 48; i < 96; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], -20000);  // 20000 - 40000

  Piece low;
  low.tempo = 100;
  low.output_rate = 8000;
  low.end = 96;
  low.tracks.push_back(track("min.smp", {{0, 96, 0}}));
  write_piece(1, low);
  write_sample("min.smp", samples::sample_file(1, 8000, 8, std::vector<std::uint8_t>(96, 0x00)));
  // Playing another index replaces the first piece without an explicit free_music between them.
  play_music(1);
  for (const std::int16_t v : render(96)) EXPECT_EQ(v, -32767);  // never -32768
}

TEST_F(MusicTest, LoopTracksLastTheirBarsAndOffsetsFollowTheFit) {
  Piece piece;
  piece.tempo = 500;
  piece.output_rate = 22050;
  piece.end = 768;
  // One bar at tempo 500 is 3840 output samples; the 960-frame sample is stretched 4 times, so
  // its offset 10 becomes 40.
  piece.tracks.push_back(track("loop.smp", {{0, 768, 10}}, LOOP_TRACK, 1));
  // A sample at half the output rate is fitted to twice its frames.
  piece.tracks.push_back(track("half.smp", {{0, 96, 3}}));
  write_piece(0, piece);
  // The sample's own rate of 44100 has no part in the result: fitting it by rate would halve 960
  // frames to 480, while the one bar stretches them to 3840.
  write_sample("loop.smp", samples::sample_file16(44100, counting(960)));
  write_sample("half.smp", samples::sample_file16(11025, counting(500, 1000)));
  load_music(0);
  const MusicState& m = music_state();
  ASSERT_EQ(m.tracks.size(), 2u);
  EXPECT_EQ(m.tracks[0].sample.frame_count, 3840u);
  EXPECT_EQ(m.tracks[0].offsets[0], 40);
  EXPECT_EQ(m.tracks[1].sample.frame_count, 1000u);
  EXPECT_EQ(m.tracks[1].offsets[0], 6);
  EXPECT_EQ(m.index, NO_MUSIC);  // loaded, not yet published
}

TEST_F(MusicTest, TheSweepingMixerMatchesTheDesignsScanOnRandomPieces) {
  // The fixed seed makes a failing round repeatable, and the round number in the message tells
  // which piece it was.
  samples::Rng rng(99);
  for (int round = 0; round < 12; ++round) {
    Piece piece;
    piece.tempo = 50 + static_cast<std::int32_t>(rng.below(600));
    piece.output_rate = 8000 + static_cast<std::int32_t>(rng.below(20000));
    piece.loop_start = static_cast<std::int32_t>(rng.below(300));
    // The end lies at least 96 units after the loop start, so the looped stretch never shrinks to
    // nothing.
    piece.end = piece.loop_start + 96 + static_cast<std::int32_t>(rng.below(3000));
    const int tracks = 1 + static_cast<int>(rng.below(6));
    for (int t = 0; t < tracks; ++t) {
      std::vector<samples::PieceEvent> events;
      const int n = static_cast<int>(rng.below(40));
      for (int e = 0; e < n; ++e) {
        const auto s = static_cast<std::int32_t>(rng.below(3500)) - 100;
        const auto len = static_cast<std::int32_t>(rng.below(700)) - 50;  // some end before they start
        // Starts can be negative, lengths can be negative and offsets can lie before or beyond the
        // sample, so the mixer's edge handling is compared as well as its plain path.
        events.push_back({s, s + len, static_cast<std::int32_t>(rng.below(5000)) - 500});
      }
      const std::string name = "r" + std::to_string(t) + ".smp";
      piece.tracks.push_back(track(name, events, rng.below(3) == 0 ? LOOP_TRACK : 0,
                                   static_cast<std::int32_t>(rng.below(3))));
      std::vector<std::int16_t> values(1 + rng.below(3000));
      for (auto& v : values) v = static_cast<std::int16_t>(static_cast<int>(rng.below(40000)) - 20000);
      write_sample(name, samples::sample_file16(4000 + rng.below(40000), values));
    }
    write_piece(0, piece);
    play_music(0);
    // Long enough to pass the end of even the longest piece: about 3394 units at roughly 6.5
    // samples per unit are some 22000 samples.
    const std::size_t count = 30000;
    // The reference reads the state before render starts mixing, so both begin from the piece as
    // play_music left it.
    const auto expected = samples::reference_render(music_state(), count);
    const auto got = render(count);
    ASSERT_EQ(got, expected) << "round " << round;
  }
}

TEST_F(MusicTest, RefusesPiecesWhoseDerivedSizesDoNotFit) {
  // Writes both files over those of the previous case and expects the load to fail. The piece
  // outside is changed step by step, so each fault has to be put right before the next one is
  // tried, as the tempo and the kind are below.
  auto refused = [&](Piece piece, const std::vector<std::uint8_t>& sample) {
    write_piece(2, piece);
    write_sample("x.smp", sample);
    EXPECT_THROW(load_music(2), assets::CorruptDataError);
  };
  const auto sample = samples::sample_file16(22050, counting(100));
  Piece piece;
  piece.tracks.push_back(track("x.smp", {{0, 96, 0}}));
  piece.tempo = 0;
  refused(piece, sample);  // no chunk
  piece.tempo = -500;
  refused(piece, sample);
  piece.tempo = 200000;
  refused(piece, sample);  // a chunk of 192000 samples
  piece.tempo = 500;
  piece.tracks[0].kind = LOOP_TRACK;
  piece.tracks[0].bars = 100000;  // 384 million frames
  refused(piece, sample);
  piece.tracks[0].bars = -1;
  refused(piece, sample);
  // Back to an ordinary track, since a loop track is fitted by its bars and would not depend on
  // the sample rate. The bars are still -1 but no longer count.
  piece.tracks[0].kind = 0;
  refused(piece, samples::sample_file16(0, counting(100)));  // rate 0 cannot be fitted
  piece.output_rate = -22050;
  refused(piece, sample);

  // The piece is valid again from here, so what follows depends on the sample file alone. An empty
  // file is corrupt data, whereas a missing one is a file error with its own code and name.
  piece.output_rate = 22050;
  write_piece(2, piece);
  folder.write("Main/Muzzon/x.smp", std::vector<std::uint8_t>{});
  EXPECT_THROW(load_music(2), assets::CorruptDataError);
  std::filesystem::remove(folder.path() / "Main/Muzzon/x.smp");
  try {
    load_music(2);
    FAIL() << "a missing sample must end the program with the file error";
  } catch (const assets::IoError& e) {
    EXPECT_EQ(e.code, ENOENT);
    EXPECT_EQ(e.file, "Main\\Muzzon\\x.smp");
  }
}

TEST_F(MusicTest, FillWritesSilenceWithoutAPieceAndTheMixOnceOneIsPublished) {
  // One element more than the fill may write, preset to 77 so that a write past the end shows.
  std::vector<std::int16_t> buffer(stream_size() / 4 + 1, 77);
  fill_stream(buffer.data());
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end() - 1, [](std::int16_t v) { return v == 0; }));
  EXPECT_EQ(buffer.back(), 77);  // exactly S div 4 samples

  Piece piece;
  piece.tempo = 100;
  piece.output_rate = 8000;
  piece.end = 96;
  piece.tracks.push_back(track("s.smp", {{0, 200, 0}}));
  write_piece(0, piece);
  write_sample("s.smp", samples::sample_file16(8000, counting(96)));
  play_music(0);
  fill_stream(buffer.data());
  for (std::size_t i = 0; i + 1 < buffer.size(); ++i) EXPECT_EQ(buffer[i], 1 + static_cast<int>(i % 96));
  EXPECT_EQ(buffer.back(), 77);

  free_music();
  EXPECT_EQ(music_state().index, NO_MUSIC);
  EXPECT_TRUE(music_state().tracks.empty());
  // Element 5 held 6 from the mix, so a 0 there shows that silence is written over the old
  // contents and the buffer is not simply left alone.
  fill_stream(buffer.data());
  EXPECT_EQ(buffer[5], 0);
}

}  // namespace
