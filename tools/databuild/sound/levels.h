// The levels the data set is mastered to. The game adds the music and the effects sample by
// sample, and at its first-start volumes (both 99) plays both at full gain, where a sum past full
// scale saturates. So the music's loudest moment and the loudest an effect may peak stay below
// full scale together: any effect over the loudest bar of any piece plays clean. The music is
// set by its peak, the effects by their loudness as heard, a common level a few dB(A) over the
// pieces' average so that they stand out; lowering one means lowering the other as much.
#pragma once

namespace databuild {

// Of full scale: the loudest moment of every piece's loop, and the peak no effect may pass.
inline constexpr float MUSIC_PEAK = 0.45f, EFFECT_PEAK_LIMIT = 0.53f;
static_assert(MUSIC_PEAK + EFFECT_PEAK_LIMIT < 1.0f, "an effect over the loudest bar must fit in 16 bits");

// The loudness every effect is brought to (as loudness_db measures it), and how far one may
// stand from it.
inline constexpr double EFFECT_LOUDNESS_DB = -22.0, EFFECT_LOUDNESS_SPREAD_DB = 3.0;

}  // namespace databuild
