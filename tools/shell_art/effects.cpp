#include "shell_art/effects.h"

#include <algorithm>
#include <vector>

namespace art {

namespace {

// One box-blur pass of radius r along rows (step 1) or columns (step width).
void BoxBlur(std::vector<float>& values, int width, int height, int r, bool rows) {
  std::vector<float> out(values.size());
  const int lines = rows ? height : width, length = rows ? width : height;
  for (int line = 0; line < lines; ++line) {
    auto at = [&](int i) -> float& {
      const int clamped = std::clamp(i, 0, length - 1);
      return rows ? values[static_cast<std::size_t>(line) * width + clamped]
                  : values[static_cast<std::size_t>(clamped) * width + line];
    };
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < length; ++i) {
      const std::size_t index =
          rows ? static_cast<std::size_t>(line) * width + i : static_cast<std::size_t>(i) * width + line;
      out[index] = sum / static_cast<float>(2 * r + 1);
      sum += at(i + r + 1) - at(i - r);
    }
  }
  values.swap(out);
}

}  // namespace

void ResolveGlyph(Canvas& layer) {
  std::vector<ARGB> pixels = layer.Pixels();
  for (ARGB& p : pixels) {
    const ARGB alpha = p >> 24, green = (p >> 8) & 0xFF;
    p = Rgb(0xFFFFFF, static_cast<int>(alpha * green / 255));
  }
  layer.SetPixels(pixels);
}

void DropShadow(Canvas& target, const Canvas& shape, float x, float y, float dx, float dy, int blur,
                ARGB colour) {
  // The shadow canvas has room for the blur on every side.
  const int pad = blur * 2 + 2;
  const int w = shape.Width() + 2 * pad, h = shape.Height() + 2 * pad;
  std::vector<float> alpha(static_cast<std::size_t>(w) * h, 0.0f);
  const std::vector<ARGB> source = shape.Pixels();
  for (int row = 0; row < shape.Height(); ++row) {
    for (int column = 0; column < shape.Width(); ++column) {
      alpha[static_cast<std::size_t>(row + pad) * w + column + pad] =
          static_cast<float>(source[static_cast<std::size_t>(row) * shape.Width() + column] >> 24);
    }
  }
  for (int pass = 0; pass < 3 && blur > 0; ++pass) {
    BoxBlur(alpha, w, h, std::max(1, blur / 2), true);
    BoxBlur(alpha, w, h, std::max(1, blur / 2), false);
  }
  Canvas shadow(w, h);
  std::vector<ARGB> pixels(alpha.size());
  const float strength = static_cast<float>(colour >> 24) / 255.0f;
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    pixels[i] = Rgb(colour, static_cast<int>(std::clamp(alpha[i] * strength, 0.0f, 255.0f)));
  }
  shadow.SetPixels(pixels);
  target.Draw(shadow, x + dx - static_cast<float>(pad), y + dy - static_cast<float>(pad));
}

}  // namespace art
