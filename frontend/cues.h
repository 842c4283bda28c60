// The sound cues of the menus: moving a cursor ("SFX\curmenu.wav"), confirming a choice,
// changing a value or leaving a screen ("SFX\menuent.wav"), typing or erasing a character of a
// name ("SFX\menutext.wav") and starting a level ("SFX\ready.wav"). The menus ask for a cue; the
// library that runs them plays its effect (the game the current skin's, the editor its own), and
// tests record the cues. Left empty, the menus are silent.
#pragma once

#include <cstdint>

namespace frontend {

enum class Cue : std::uint8_t { cursor, confirm, typing, ready };

extern void (*play_cue)(Cue cue);

inline void PlayCue(Cue cue) {
  if (play_cue != nullptr) play_cue(cue);
}

}  // namespace frontend
