// Bevelled surfaces shared by the panels, bars, plates and the launcher: a rounded rectangle lit
// from the upper left, raised or sunken, with a face gradient.
#pragma once

#include "tools/databuild/raster/colour.h"
#include "tools/databuild/raster/shapes.h"

namespace databuild {

struct Bevel {
  Rgb top, bottom;       // the face's gradient
  float radius = 4;      // corner radius
  float width = 3;       // how far in the slope reaches
  bool sunken = false;
  float texture = 0;     // strength of a fine grain over the face
  float shine = 0.35f;   // specular strength
};

// The surface at p of a rectangle from (x0, y0) to (x1, y1) (pixel edges), with its coverage.
Rgba bevelled_rect(Vec2 p, float x0, float y0, float x1, float y1, const Bevel& b);

}  // namespace databuild
