// Distance functions and the shared light.
#include "tools/databuild/raster/shapes.h"

#include <algorithm>
#include <numbers>

namespace databuild {

namespace {
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
}

Vec2 rotate(Vec2 p, float turns) {
  const float c = std::cos(turns * TAU), s = std::sin(turns * TAU);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

float sd_circle(Vec2 p, Vec2 centre, float radius) { return length(p - centre) - radius; }

float sd_round_box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  const Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
  const Vec2 outside{std::fmax(q.x, 0.0f), std::fmax(q.y, 0.0f)};
  return length(outside) + std::fmin(std::fmax(q.x, q.y), 0.0f) - radius;
}

float sd_segment(Vec2 p, Vec2 a, Vec2 b, float half_width) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
  return length(pa - ba * h) - half_width;
}

float sd_polygon(Vec2 p, std::span<const Vec2> v) {
  float d = dot(p - v[0], p - v[0]);
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const float h = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
    const Vec2 b = w - e * h;
    d = std::fmin(d, dot(b, b));
    // Crossing test of a ray towards +x.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

std::vector<Vec2> star_points(Vec2 c, float r_outer, float r_inner, int points, float turns) {
  std::vector<Vec2> v;
  for (int i = 0; i < 2 * points; ++i) {
    const float a = turns + static_cast<float>(i) / static_cast<float>(2 * points) - 0.25f;
    const float r = (i % 2 == 0) ? r_outer : r_inner;
    v.push_back({c.x + r * std::cos(a * TAU), c.y + r * std::sin(a * TAU)});
  }
  return v;
}

std::vector<Vec2> regular_polygon(Vec2 c, float r, int sides, float turns) {
  std::vector<Vec2> v;
  for (int i = 0; i < sides; ++i) {
    const float a = turns + static_cast<float>(i) / static_cast<float>(sides) - 0.25f;
    v.push_back({c.x + r * std::cos(a * TAU), c.y + r * std::sin(a * TAU)});
  }
  return v;
}

// A heart as a square standing on its corner with a circle on each of its two upper sides, the
// circles' diameter the side's length.
float sd_heart(Vec2 p, Vec2 c, float r) {
  const float s = r * 0.62f;  // half diagonal of the square
  const Vec2 centre{c.x, c.y + r * 0.06f};
  const Vec2 q = rotate(p - centre, 0.125f);
  const float square = sd_round_box(q, {0, 0}, {s * 0.7071f, s * 0.7071f}, r * 0.04f);
  const float lobe = s * 0.7071f;
  const float l = sd_circle(p, {centre.x - s * 0.5f, centre.y - s * 0.5f}, lobe);
  const float rr = sd_circle(p, {centre.x + s * 0.5f, centre.y - s * 0.5f}, lobe);
  return sd_union(square, sd_union(l, rr));
}

float sd_crescent(Vec2 p, Vec2 c, float r) {
  return sd_subtract(sd_circle(p, c, r), sd_circle(p, {c.x + r * 0.45f, c.y - r * 0.25f}, r * 0.82f));
}

float sd_cross(Vec2 p, Vec2 c, float r, float arm) {
  return sd_union(sd_round_box(p, c, {r, arm}, arm * 0.35f), sd_round_box(p, c, {arm, r}, arm * 0.35f));
}

Normal bevel_normal(float d, Vec2 grad, float width, float steepness) {
  if (d >= 0.0f || -d >= width) return {};
  // Height h(t) = sin(t * pi/2) for t = -d / width rises steeply at the edge and flattens inside.
  const float t = -d / width;
  const float slope = std::cos(t * std::numbers::pi_v<float> / 2) * (std::numbers::pi_v<float> / 2) / width *
                      steepness * width;
  // The height grows against the outward gradient.
  Normal n{grad.x * slope, grad.y * slope, 1.0f};
  const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return {n.x / len, n.y / len, n.z / len};
}

Lighting light(Normal n, float shininess) {
  // Light from the upper left and somewhat in front; the viewer looks straight on.
  const float lx = -0.48f, ly = -0.58f, lz = 0.66f;
  const float diffuse = std::fmax(0.0f, n.x * lx + n.y * ly + n.z * lz);
  float hx = lx, hy = ly, hz = lz + 1.0f;
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  hx /= hl, hy /= hl, hz /= hl;
  const float shine = std::pow(std::fmax(0.0f, n.x * hx + n.y * hy + n.z * hz), shininess);
  return {diffuse, shine};
}

}  // namespace databuild
