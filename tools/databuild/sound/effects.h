// The twelve effect sounds of a skin, synthesised: the game's list of effects in its order, and
// one sound design per skin.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/databuild/skins.h"
#include "tools/databuild/sound/synth.h"

namespace databuild {

inline constexpr int EFFECT_RATE = 22050;

// The effect files after the skin's image folder, in the game's sound-list order.
inline constexpr std::array<const char*, 12> EFFECT_FILES = {
    "SFX\\blockdrop.wav", "SFX\\blockmov.wav", "SFX\\curgame.wav", "SFX\\curlock.wav",
    "SFX\\curmenu.wav",   "SFX\\levcompl.wav", "SFX\\menuent.wav", "SFX\\quake.wav",
    "SFX\\ready.wav",     "SFX\\timeend.wav",  "SFX\\youlost.wav", "SFX\\menutext.wav"};

// The twelve waves in EFFECT_FILES order, each starting and ending at silence.
std::vector<Wave> make_effects(Theme theme);

}  // namespace databuild
