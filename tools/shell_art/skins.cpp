#include "shell_art/skins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "shell_art/skin_motifs.h"

namespace art {

namespace {

struct Colour {
  float r, g, b;
};

constexpr Colour Hex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
          static_cast<float>(rgb & 0xFF)};
}

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Positive amounts mix towards white, negative ones towards black.
Colour Shade(Colour c, float amount) {
  return amount >= 0 ? Mix(c, Hex(0xFFFFFF), std::min(amount, 1.0f))
                     : Mix(c, Hex(0x000000), std::min(-amount, 1.0f));
}

float SmoothStep(float from, float to, float x) {
  const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

struct SkinDesign {
  Colour deep_top;     // the deep area's upper left
  Colour deep_bottom;  // and its lower right
  Colour theme;        // the patch the theme colour is read from
  Colour panel_inner;  // the light corner panel at the corner
  Colour panel_edge;   // and along its edge
  Colour footer;
  Motif motif;
};

const SkinDesign kDesigns[kSkinCount] = {
    // 1 lagoon: teal waves.
    {Hex(0x1E7A8C), Hex(0x0C3B4E), Hex(0x13596C), Hex(0xF2FAFB), Hex(0xD3ECEF), Hex(0xB8D8DE), motifs::Waves},
    // 2 (the default) office blue: soft light spots and beams.
    {Hex(0x2F72BD), Hex(0x14386F), Hex(0x1E5596), Hex(0xF4F8FD), Hex(0xD6E4F5), Hex(0xC0D3EA), motifs::Bokeh},
    // 3 slate: faceted planes.
    {Hex(0x526479), Hex(0x232D3A), Hex(0x3A4A5D), Hex(0xF5F6F8), Hex(0xDDE2E8), Hex(0xC9D0D9),
     motifs::Facets},
    // 4 caramel: silk lines.
    {Hex(0x91603F), Hex(0x45291B), Hex(0x6E4529), Hex(0xFBF6F0), Hex(0xEDDFD0), Hex(0xDDCAB6), motifs::Silk},
    // 5 jade: a honeycomb.
    {Hex(0x2E8466), Hex(0x123F31), Hex(0x1F6650), Hex(0xF2FAF6), Hex(0xD4EDE2), Hex(0xBEDDCF),
     motifs::Honeycomb},
    // 6 plum: woven stripes.
    {Hex(0x774687), Hex(0x33183F), Hex(0x58306B), Hex(0xFAF5FB), Hex(0xE8D9EE), Hex(0xD8C5E0), motifs::Weave},
};

// Where the window reads its theme colour.
constexpr float kThemeX = kSkinWidth * 0.85f;
constexpr float kThemeY = kSkinHeight * 0.85f;

// The footer band's top edge: above every window's bottom labels when the window is stretched.
constexpr float kFooterTop = 712;

// The light panel is the part of a large circle that reaches in from the left: its edge runs from
// x 296 at the top through x 316 to 320 at the height of the login labels down to x 112 at the
// footer.
constexpr float kPanelCentreX = -440;
constexpr float kPanelCentreY = 190;
constexpr float kPanelRadius = 760;

// Signed distance in pixels from the panel's edge, negative inside.
float PanelDistance(float x, float y) {
  return std::hypot(x - kPanelCentreX, y - kPanelCentreY) - kPanelRadius;
}

// A small fixed noise per pixel that keeps smooth gradients from banding.
float Grain(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>(h & 0xFFFF) / 65535.0f - 0.5f;
}

Colour SkinPixel(const SkinDesign& design, float x, float y) {
  // The deep area: a diagonal gradient drawn towards the theme colour round its patch.
  const float diagonal = std::clamp((x / kSkinWidth) * 0.55f + (y / kSkinHeight) * 0.45f, 0.0f, 1.0f);
  Colour c = Mix(design.deep_top, design.deep_bottom, diagonal);
  const float theme_distance = std::hypot(x - kThemeX, y - kThemeY);
  c = Mix(c, design.theme, std::exp(-(theme_distance * theme_distance) / (2 * 170.0f * 170.0f)));
  c = Shade(c, design.motif(x, y) * SmoothStep(45, 120, theme_distance));

  // The light panel lets a trace of the deep area show through; a soft glow and a fine line that
  // echoes its edge lie round it.
  const float d = PanelDistance(x, y);
  if (d > 0) {
    c = Shade(c, 0.16f * std::exp(-d / 45) + 0.30f * std::exp(-((d - 24) / 2.0f) * ((d - 24) / 2.0f)));
  }
  const float inside = 1 - SmoothStep(-1.5f, 1.5f, d);
  if (inside > 0) {
    // Lighter towards the top, and a shade deeper just inside the edge.
    const float depth = SmoothStep(0, 90, -d) * (1 - 0.55f * SmoothStep(0, kFooterTop, y));
    const Colour panel = Mix(design.panel_edge, design.panel_inner, depth);
    c = Mix(c, Mix(c, panel, 0.86f + 0.08f * depth), inside);
  }

  // The footer band under the panel's bottom texts, with a crisp lit top edge.
  const float band = SmoothStep(kFooterTop - 0.8f, kFooterTop + 0.8f, y);
  if (band > 0) {
    const Colour footer = Mix(design.footer, Hex(0xFFFFFF), 0.25f * SmoothStep(kFooterTop, kSkinHeight, y));
    c = Mix(c, Mix(c, footer, 0.88f), band);
    c = Shade(c, 0.45f * std::exp(-((y - kFooterTop - 1.5f) / 1.0f) * ((y - kFooterTop - 1.5f) / 1.0f)));
  }
  return c;
}

}  // namespace

void DrawSkin(Canvas& canvas, int number) {
  const SkinDesign& design = kDesigns[std::clamp(number, 1, kSkinCount) - 1];
  std::vector<ARGB> pixels(static_cast<std::size_t>(canvas.Width()) * canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const Colour c = SkinPixel(design, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float grain = Grain(x, y);
      const auto channel = [&](float v) {
        return static_cast<ARGB>(std::clamp(std::lround(v + grain), 0L, 255L));
      };
      pixels[static_cast<std::size_t>(y) * canvas.Width() + x] =
          0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
    }
  }
  canvas.SetPixels(pixels);
}

}  // namespace art
