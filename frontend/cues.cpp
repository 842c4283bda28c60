// The sound cues (see cues.h).
#include "frontend/cues.h"

namespace frontend {

void (*play_cue)(Cue cue) = nullptr;

}  // namespace frontend
