// Plain anti-aliased lettering painted onto a canvas (launcher buttons, the launcher's headings):
// the game's own texts use the game font instead.
#pragma once

#include <string_view>

#include "tools/databuild/raster/canvas.h"
#include "tools/databuild/raster/truetype.h"

namespace databuild {

// Latin-1 text centred on cx with its baseline at `baseline`, with a soft shadow below right.
void draw_label(Canvas& canvas, const TrueTypeFont& font, std::string_view text, float em, float cx, float baseline,
                Rgb colour, Rgb shadow, float shadow_alpha = 0.6f);

}  // namespace databuild
