// The game font "puzfont.gad": 224 glyphs for the codes 32 .. 255, rasterised from DejaVu Sans
// Bold so that each fits its width in the glyph width table, in grey shades that the game's
// recolouring turns into a bright face (colour A) with a darker edge (colour B). Frame 28 ("<")
// is the skin's own small picture: the number field the tally lays behind its counters.
#pragma once

#include <vector>

#include "tools/databuild/pictures/look.h"
#include "tools/databuild/raster/canvas.h"
#include "tools/databuild/raster/truetype.h"

namespace databuild {

// The Unicode character of a Windows-1252 code (the game's texts are in that code page).
int cp1252_to_unicode(int code);

std::vector<Frame> font_frames(const Look& look, const TrueTypeFont& bold);

// The grey levels the glyphs are shaded with: the face runs from FACE_TOP at the top of the
// capitals to FACE_BOTTOM at the baseline, the edge is EDGE.
inline constexpr float FACE_TOP = 1.0f, FACE_BOTTOM = 0.88f, EDGE = 0.07f;

}  // namespace databuild
