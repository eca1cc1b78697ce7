/*
 * Computes the faint light patterns that a skin design picks through its `motif` pointer.
 * SkinPixel calls the chosen function once per pixel, fades the result out near the theme patch
 * and hands it to Shade. Each motif works from the coordinates alone, mostly by turning a distance
 * to some curve, rim or edge into light through Stroke. The only stored state is the spot list,
 * made once from fixed hashes, so a skin comes out the same on each run.
 */
#include "shell_art/skin_motifs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace art::motifs {

namespace {

constexpr float kPi = 3.14159265f;

// Needs `from` and `to` to differ, as it divides by their gap; x outside the range clamps to 0 or
// 1.
float SmoothStep(float from, float to, float x) {
  const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A line of `width` pixels at distance d, and the broad glow round it.
float Stroke(float d, float width) { return std::exp(-(d / width) * (d / width)); }

// Fixed pseudo-random numbers in [0, 1), the same on every build.
float Hash(std::uint32_t n) {
  n = (n << 13) ^ n;
  n = n * (n * n * 15731u + 789221u) + 1376312589u;
  return static_cast<float>(n & 0x7FFFFFFF) / 2147483648.0f;
}

struct Spot {
  float x, y, radius, strength;
};

const std::vector<Spot>& Spots() {
  static const std::vector<Spot> spots = [] {
    std::vector<Spot> made;
    for (std::uint32_t i = 0; made.size() < 17; ++i) {
      // Spot i uses hashes 4i to 4i+3, so no two spots share a number. Changing the count keeps
      // the earlier spots in place.
      const Spot s{320 + Hash(4 * i) * 720, Hash(4 * i + 1) * 700, 14 + Hash(4 * i + 2) * 52,
                   0.03f + Hash(4 * i + 3) * 0.055f};
      made.push_back(s);
    }
    return made;
  }();
  return spots;
}

}  // namespace

float Waves(float x, float y) {
  float light = 0;
  for (int k = 0; k < 6; ++k) {
    const float fk = static_cast<float>(k);
    const float centre =
        250 + 75 * fk - 0.16f * x + (36 + 9 * fk) * std::sin(2 * kPi * x / (760 + 70 * fk) + 0.9f * fk);
    const float d = std::fabs(y - centre);
    // The same distance feeds a thin bright line and a wide dim glow.
    light += 0.11f * Stroke(d, 1.3f) + 0.035f * Stroke(d, 34);
  }
  return light;
}

float Bokeh(float x, float y) {
  float light = 0;
  for (const Spot& s : Spots()) {
    const float d = std::hypot(x - s.x, y - s.y);
    light += s.strength * (1 - SmoothStep(s.radius - 1.5f, s.radius + 1.5f, d));
    // The rim is brightest 1.5 pixels inside the radius.
    light += s.strength * 0.7f * Stroke(d - s.radius + 1.5f, 1.6f);
  }
  // Beams falling from the upper right.
  const float nx = std::cos(kPi * 0.30f), ny = std::sin(kPi * 0.30f);
  for (const auto& [offset, width] :
       {std::pair{820.0f, 46.0f}, std::pair{960.0f, 80.0f}, std::pair{1120.0f, 30.0f}}) {
    light += 0.05f * Stroke(x * nx + y * ny - offset, width) * (1 - y / 900);
  }
  return light;
}

float Facets(float x, float y) {
  // A gently warped triangle grid; each triangle gets its own shade and a faint edge.
  const float wx = x + 10 * std::sin(y / 140), wy = y + 8 * std::sin(x / 170);
  constexpr float kCell = 120;
  const float cx = std::floor(wx / kCell), cy = std::floor(wy / kCell);
  const float u = wx / kCell - cx, v = wy / kCell - cy;
  // Neighbouring cells split along opposite diagonals. Testing against 0 also covers negative
  // sums, whose remainder is -1.
  const bool flipped = static_cast<int>(cx + cy) % 2 != 0;
  const bool second = flipped ? u > v : u + v > 1;
  // The warp can push a cell index to -1, so 10 is added before the unsigned cast. Cell (2, 1)
  // gives (11 * 64 + 12) * 2 = 1432, and 1433 for its second triangle.
  const std::uint32_t id = static_cast<std::uint32_t>((cy + 10) * 64 + (cx + 10)) * 2 + (second ? 1u : 0u);
  const float shade = (Hash(id) - 0.5f) * 0.11f + 0.03f * (1 - y / 768);
  const float diagonal = flipped ? std::fabs(u - v) / 1.4142f : std::fabs(u + v - 1) / 1.4142f;
  const float edge = std::min({u, 1 - u, v, 1 - v, diagonal}) * kCell;
  return shade + 0.05f * Stroke(edge, 1.1f);
}

float Silk(float x, float y) {
  float light = 0;
  for (int k = 0; k < 36; ++k) {
    const float fk = static_cast<float>(k);
    const float centre =
        390 + 7.5f * fk - 0.24f * x + (85 + 2.2f * fk) * std::sin(x / 215 + 0.9f + 0.045f * fk);
    light += 0.05f * Stroke(y - centre, 0.95f);
  }
  // Runs close to line k = 18, whose offset is 525, swing 124.6 and phase 1.71, so the glow sits
  // mid-bundle.
  const float middle = 520 - 0.24f * x + 120 * std::sin(x / 215 + 1.7f);
  return light + 0.05f * Stroke(y - middle, 70);
}

float Honeycomb(float x, float y) {
  // Flat-topped hexagons of circumradius r on an offset-column lattice.
  constexpr float r = 34, w = 1.5f * r, h = 1.7320508f * r;
  float best = 1e9f;
  const float column = std::floor(x / w);
  // The nearest outline may belong to a neighbouring hexagon, so the surrounding columns and rows
  // are tried too.
  for (float c = column - 1; c <= column + 1; ++c) {
    const float offset = static_cast<int>(c) % 2 != 0 ? h / 2 : 0;
    const float row = std::floor((y - offset) / h);
    for (float rr = row - 1; rr <= row + 1; ++rr) {
      const float px = std::fabs(x - c * w), py = std::fabs(y - (rr * h + offset + h / 2));
      // Distance from the hexagon's edge (negative inside).
      const float d = std::max(px * 0.8660254f + py * 0.5f, py) - h / 2;
      best = std::min(best, std::fabs(d));
    }
  }
  const float reach = SmoothStep(350, 900, x + 0.6f * y);
  const float glow = 0.07f * Stroke(std::hypot(x - 760, y - 250), 230);
  return 0.07f * Stroke(best, 1.0f) * reach + glow;
}

float Weave(float x, float y) {
  const float a = x * std::cos(0.6f) + y * std::sin(0.6f), b = x * std::cos(0.6f) - y * std::sin(0.6f);
  // The thresholds keep only the sine's crests, leaving narrow bands 46 pixels apart.
  const float stripes = 0.025f * SmoothStep(0.45f, 0.65f, std::sin(2 * kPi * a / 46)) +
                        0.02f * SmoothStep(0.45f, 0.65f, std::sin(2 * kPi * b / 46));
  float ribbons = 0;
  for (int k = 0; k < 3; ++k) {
    const float fk = static_cast<float>(k);
    const float centre = 420 + 60 * fk - 0.3f * x + 50 * std::sin(x / 260 + 1.3f * fk);
    ribbons += 0.10f * Stroke(y - centre, 1.3f) + 0.04f * Stroke(y - centre, 30);
  }
  return stripes * SmoothStep(300, 800, x + 0.5f * y) + ribbons;
}

}  // namespace art::motifs
