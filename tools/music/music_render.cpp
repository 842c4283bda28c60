// tumblix-music-render: plays a music piece of a game folder through the game's own sound path
// (the stream, its thread, the music mixer and our software DirectSound) on the headless host's
// virtual device and writes what the device played to a WAV file, so skin authors hear a piece
// and its effects exactly as the game mixes them, without running the game.
//
//   tumblix-music-render FOLDER PIECE SECONDS OUT.wav [EFFECT.wav@SECONDS ...]
//
// PIECE is 0, 1 or 2 ("Muzzon\Muz<PIECE>.cad" of the built-in skin's music folder "Main\");
// each EFFECT (a game-folder name such as "main\SFX\ready.wav") starts at its time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "platform/host/audio_headless.h"
#include "platform/host/host.h"
#include "platform/music/music.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_list.h"

namespace {

struct Cue {
  std::string name;
  double seconds;
  int place = 0;
};

struct Arguments {
  int argc;
  char** argv;
};

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

std::vector<std::uint8_t> wav(const std::vector<std::int16_t>& values, const dxsystem::host::PcmFormat& f) {
  std::vector<std::uint8_t> b;
  const auto bytes = static_cast<std::uint32_t>(values.size() * 2);
  for (char c : std::string("RIFF")) b.push_back(static_cast<std::uint8_t>(c));
  put32(b, 36 + bytes);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
  put32(b, 16);
  put16(b, 1);
  put16(b, f.channels);
  put32(b, f.rate);
  put32(b, f.rate * 2u * f.channels);
  put16(b, 2u * f.channels);
  put16(b, 16);
  for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
  put32(b, bytes);
  for (const std::int16_t v : values) put16(b, static_cast<std::uint16_t>(v));
  return b;
}

int render(void* context) {
  const auto& args = *static_cast<const Arguments*>(context);
  using namespace dxsystem;
  assets::set_game_folder(args.argv[1]);
  const int piece = std::atoi(args.argv[2]);
  const double seconds = std::atof(args.argv[3]);
  if (piece < 0 || piece >= MUSIC_PIECES || seconds <= 0) {
    std::fprintf(stderr, "PIECE must be 0, 1 or 2 and SECONDS above 0\n");
    return 64;
  }
  std::vector<Cue> cues;
  for (int i = 5; i < args.argc; ++i) {
    const std::string cue = args.argv[i];
    const auto at = cue.rfind('@');
    if (at == std::string::npos) {
      std::fprintf(stderr, "an effect is NAME@SECONDS: %s\n", cue.c_str());
      return 64;
    }
    cues.push_back({cue.substr(0, at), std::atof(cue.c_str() + at + 1)});
  }
  std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.seconds < b.seconds; });

  host::select_host(host::HostKind::headless);
  start_sound();
  if (!sound_ok) return 1;
  for (Cue& cue : cues) cue.place = load_sfx(cue.name);
  play_music(piece);
  const std::uint32_t rate = host::headless::audio_format().rate;
  const auto total = static_cast<std::uint64_t>(seconds * rate);
  std::uint64_t done = 0;
  for (const Cue& cue : cues) {
    const auto at = std::min(total, static_cast<std::uint64_t>(cue.seconds * rate));
    if (at > done) host::headless::play_audio(static_cast<std::uint32_t>(at - done));
    done = std::max(done, at);
    play_sfx(cue.place);
  }
  if (total > done) host::headless::play_audio(static_cast<std::uint32_t>(total - done));
  const host::PcmFormat format = host::headless::audio_format();
  const std::vector<std::uint8_t> file = wav(host::headless::audio_output(), format);
  stop_sound();
  assets::write_os_file_atomic(args.argv[4], file);
  std::printf("%s: %.2f s at %u Hz\n", args.argv[4], seconds, format.rate);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: tumblix-music-render FOLDER PIECE SECONDS OUT.wav [EFFECT.wav@SECONDS ...]\n");
    return 64;
  }
  Arguments args{argc, argv};
  return assets::run_guarded(render, &args);
}
