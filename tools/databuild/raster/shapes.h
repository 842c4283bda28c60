// Signed distance functions of the shapes the pictures are built from (negative inside, in
// pixels), and the lighting that turns a distance into a bevelled, lit surface. Distances make
// anti-aliasing, outlines, bevels and glows the same few lines for every shape.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "tools/databuild/raster/colour.h"

namespace databuild {

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }
Vec2 rotate(Vec2 p, float turns);

float sd_circle(Vec2 p, Vec2 centre, float radius);
// Box centred at `centre` with half sizes `half` and corner radius `radius`.
float sd_round_box(Vec2 p, Vec2 centre, Vec2 half, float radius);
float sd_segment(Vec2 p, Vec2 a, Vec2 b, float half_width);
float sd_polygon(Vec2 p, std::span<const Vec2> vertices);

// Regular shapes centred at `c` with outer radius r.
std::vector<Vec2> star_points(Vec2 c, float r_outer, float r_inner, int points, float turns = 0.0f);
std::vector<Vec2> regular_polygon(Vec2 c, float r, int sides, float turns = 0.0f);
float sd_heart(Vec2 p, Vec2 c, float r);
float sd_crescent(Vec2 p, Vec2 c, float r);
float sd_cross(Vec2 p, Vec2 c, float r, float arm);

inline float sd_union(float a, float b) { return std::fmin(a, b); }
inline float sd_subtract(float a, float b) { return std::fmax(a, -b); }
inline float sd_intersect(float a, float b) { return std::fmax(a, b); }

// Coverage of a shape at distance d with an edge `softness` pixels wide.
inline float coverage(float d, float softness = 1.0f) { return clamp01(0.5f - d / softness); }

// Surface normal of a bevel: inside a shape, the height rises from 0 at its edge to 1 at
// `width` pixels in; the normal follows the rise. `grad` is the distance gradient (pointing out).
struct Normal {
  float x = 0, y = 0, z = 1;
};
Normal bevel_normal(float d, Vec2 grad, float width, float steepness = 1.0f);
// Gradient of a distance function by central differences.
template <class Sdf>
Vec2 gradient(Sdf&& sdf, Vec2 p, float h = 0.25f) {
  return {(sdf(Vec2{p.x + h, p.y}) - sdf(Vec2{p.x - h, p.y})) / (2 * h),
          (sdf(Vec2{p.x, p.y + h}) - sdf(Vec2{p.x, p.y - h})) / (2 * h)};
}

// Light from the upper left, as every picture of a skin shares it.
struct Lighting {
  float diffuse = 0, specular = 0;
};
Lighting light(Normal n, float shininess = 24.0f);

}  // namespace databuild
