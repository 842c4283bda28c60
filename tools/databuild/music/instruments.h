// The instruments of the pieces: tuned voices for note tracks and drum voices for loop tracks.
// Every voice fades to silence within the frames it is given.
#pragma once

#include "tools/databuild/music/compose.h"

namespace databuild {

Wave electric_piano(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);
Wave round_bass(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);
Wave plucked_bass(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);
Wave string_pad(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);
Wave synth_pluck(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);
Wave vibraphone(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);
Wave marimba(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);
Wave flute(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);
Wave brass(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);
Wave kalimba(const std::vector<double>& pitches, std::size_t frames, float velocity, int rate);

Wave kick(int rate);
Wave snare(int rate);
Wave closed_hat(int rate);
Wave open_hat(int rate);
Wave rim(int rate);
Wave shaker(int rate);
Wave clap(int rate);
Wave frame_drum(int rate);
Wave wood_block(int rate);

}  // namespace databuild
