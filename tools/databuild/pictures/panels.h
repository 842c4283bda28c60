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

// The same for any shape given by its signed distance; the face's gradient runs from y0 to y1.
template <class Sdf>
Rgba bevelled_shape(Vec2 p, Sdf&& sdf, float y0, float y1, const Bevel& b);

// A panel with a tab on its top edge, as one piece: the body (x0, y0) .. (x1, y1) and the tab
// from x tx0 to tx1 rising to ty0, joined by a rounded fillet.
struct Folder {
  float x0, y0, x1, y1, tx0, tx1, ty0;
  float distance(Vec2 p) const;
};

Rgba bevel_surface(Vec2 p, float d, Vec2 gradient, float y0, float y1, const Bevel& b);

template <class Sdf>
Rgba bevelled_shape(Vec2 p, Sdf&& sdf, float y0, float y1, const Bevel& b) {
  const float d = sdf(p);
  if (d > 1) return {};
  return bevel_surface(p, d, gradient(sdf, p), y0, y1, b);
}

}  // namespace databuild
