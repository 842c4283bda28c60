// Fuzz target for the music and effect readers: any bytes as a music piece, as a music sample and
// as an effect WAV file (refused, or played through the mixer at another rate without reading
// past its end); and any bytes split into a piece and the sample all its tracks name, loaded,
// fitted and mixed, where the sweeping mixer must agree with the design's scan of every event.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/files/io_error.h"
#include "platform/host/audio_mixer.h"
#include "platform/music/music.h"
#include "platform/sound/wav.h"
#include "tests/support/music_files.h"

namespace {

std::vector<std::uint8_t> piece_bytes, sample_bytes;

std::vector<std::uint8_t> from_memory(std::string_view name) {
  return name.ends_with(".cad") ? piece_bytes : sample_bytes;
}

void play_wav(std::span<const std::uint8_t> input) {
  const auto header = dxsystem::read_wav_header(input);
  if (!header) return;
  using namespace dxsystem::host;
  if (!mixer_is_open()) open_mixer();
  SoundBuffer buffer = 0;
  if (create_sound_buffer(BUFFER_STATIC | BUFFER_CTRL_VOLUME, header->data_length, header->format(), &buffer) != DS_OK)
    return;
  std::uint8_t* data = nullptr;
  std::uint32_t locked = 0;
  if (lock_sound_buffer(buffer, 0, 0, true, &data, &locked) == DS_OK) {
    const auto samples = dxsystem::wav_data(input, *header);
    std::copy(samples.begin(), samples.begin() + std::min<std::size_t>(locked, samples.size()), data);
    unlock_sound_buffer(buffer, data, locked);
  }
  set_sound_volume(buffer, -600);
  play_sound_buffer(buffer, false);
  std::int16_t out[2 * 512];
  mix_device(out, 512, PcmFormat{2, 11025, 16});
  mix_device(out, 512, PcmFormat{1, 44100, 16});
  release_sound_buffer(buffer);
  mix_device(out, 512, PcmFormat{1, 44100, 16});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  try {
    dxsystem::read_music_file(input, "fuzz.cad");
  } catch (const assets::CorruptDataError&) {
  }
  try {
    dxsystem::load_sample(input, "fuzz.smp");
  } catch (const assets::CorruptDataError&) {
  }
  play_wav(input);

  if (size < 2) return 0;
  const std::size_t split = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
  piece_bytes.assign(data + 2, data + 2 + split);
  sample_bytes.assign(data + 2 + split, data + size);
  dxsystem::read_music_data = from_memory;
  dxsystem::build_music_names();
  try {
    dxsystem::load_music(0);
  } catch (const assets::CorruptDataError&) {
    return 0;
  }
  dxsystem::start_mixing(0);
  const dxsystem::MusicState& state = dxsystem::music_state();
  std::size_t events = 0;
  for (const auto& track : state.tracks) events += track.events.size();
  const std::size_t count = events > 2000 ? 500 : 4000;
  std::vector<std::int16_t> mixed(count);
  dxsystem::mix_samples(mixed.data(), count);
  if (mixed != samples::reference_render(state, count)) std::abort();
  dxsystem::free_music();
  return 0;
}
