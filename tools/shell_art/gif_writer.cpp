/*
 * Turns a canvas into the bytes of a GIF built in memory. EncodeGif strips the pixels to RGB,
 * MedianCut reduces a copy of them to a palette, and Dither maps each pixel to a palette index
 * through Nearest. The rows of indices then go to giflib, whose output AppendBytes gathers in a
 * string. The indices refer to palette positions, so the palette may grow at its end after
 * dithering but must not be reordered.
 */
#include "shell_art/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace art {

namespace {

using Rgb3 = std::array<int, 3>;

// Median cut: the box with the widest channel range is split at its median until there are
// `count` boxes; each box's mean is one palette colour.
std::vector<Rgb3> MedianCut(std::vector<Rgb3> colours, std::size_t count) {
  // A half-open run of `colours`. Splitting only reorders colours inside one run, so the boxes
  // stay disjoint and together cover the whole vector.
  struct Box {
    std::size_t begin, end;
    int range = 0;    // of the widest channel
    int channel = 0;  // that channel
  };
  const auto measure = [&](std::size_t begin, std::size_t end) {
    Box box{begin, end};
    for (int c = 0; c < 3; ++c) {
      int low = 255, high = 0;
      for (std::size_t i = begin; i < end; ++i) {
        low = std::min(low, colours[i][c]);
        high = std::max(high, colours[i][c]);
      }
      if (high - low > box.range) {
        box.range = high - low;
        box.channel = c;
      }
    }
    return box;
  };
  std::vector<Box> boxes{measure(0, colours.size())};
  while (boxes.size() < count) {
    const auto widest = std::max_element(boxes.begin(), boxes.end(),
                                         [](const Box& a, const Box& b) { return a.range < b.range; });
    // Stopping here also keeps every split valid: a range above zero needs at least two pixels, so
    // neither half comes out empty.
    if (widest->range == 0) break;  // every box holds one colour
    // A copy, because the first half overwrites *widest while box.end is still needed, and
    // push_back may invalidate the iterator.
    const Box box = *widest;
    const std::size_t cut = box.begin + (box.end - box.begin) / 2;
    const auto at = [&](std::size_t i) { return colours.begin() + static_cast<std::ptrdiff_t>(i); };
    // Partitions around the median without a full sort. Pixels are not deduplicated, so a frequent
    // colour pulls the median towards itself, and equal values may land in both halves.
    std::nth_element(at(box.begin), at(cut), at(box.end),
                     [c = box.channel](const Rgb3& a, const Rgb3& b) { return a[c] < b[c]; });
    *widest = measure(box.begin, cut);
    boxes.push_back(measure(cut, box.end));
  }
  std::vector<Rgb3> palette;
  for (const Box& box : boxes) {
    Rgb3 sum{0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += colours[i][c];
    }
    const int n = static_cast<int>(box.end - box.begin);
    palette.push_back({sum[0] / n, sum[1] / n, sum[2] / n});
  }
  return palette;
}

// Compares squared distances, which order the same as real ones; on a tie the lower index wins.
int Nearest(const std::vector<Rgb3>& palette, const std::array<float, 3>& colour) {
  int best = 0;
  float best_distance = 1e30f;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    float distance = 0;
    for (int c = 0; c < 3; ++c) {
      const float d = colour[c] - static_cast<float>(palette[i][c]);
      distance += d * d;
    }
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Floyd-Steinberg error diffusion onto the palette, at reduced strength so flat areas stay clean.
std::vector<GifPixelType> Dither(const std::vector<Rgb3>& pixels, int width, int height,
                                 const std::vector<Rgb3>& palette) {
  // Floats keep the fractions of the diffused error that integers would lose.
  std::vector<std::array<float, 3>> work(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    for (int c = 0; c < 3; ++c) work[i][c] = static_cast<float>(pixels[i][c]);
  }
  std::vector<GifPixelType> indices(pixels.size());
  constexpr float kStrength = 0.75f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      std::array<float, 3> colour = work[i];
      // Diffused error can push a channel outside 0..255; clamping keeps that excess from being
      // passed on again.
      for (float& v : colour) v = std::clamp(v, 0.0f, 255.0f);
      const int index = Nearest(palette, colour);
      indices[i] = static_cast<GifPixelType>(index);
      for (int c = 0; c < 3; ++c) {
        // A channel of 100 mapped to 92 leaves 8 * 0.75 = 6, of which 2.625 goes right and 1.875
        // straight down.
        const float error = (colour[c] - static_cast<float>(palette[index][c])) * kStrength;
        const auto spread = [&](int dx, int dy, float share) {
          // Shares that would leave the picture are dropped. The rest reach only pixels not yet
          // visited.
          if (x + dx < 0 || x + dx >= width || y + dy >= height) return;
          work[static_cast<std::size_t>(y + dy) * width + x + dx][c] += error * share;
        };
        spread(1, 0, 7.0f / 16);
        spread(-1, 1, 3.0f / 16);
        spread(0, 1, 5.0f / 16);
        spread(1, 1, 1.0f / 16);
      }
    }
  }
  return indices;
}

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
  return count;
}

}  // namespace

std::string EncodeGif(const Canvas& canvas) {
  const int width = canvas.Width(), height = canvas.Height();
  std::vector<Rgb3> pixels;
  for (const ARGB p : canvas.Pixels()) {
    pixels.push_back(
        {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)});
  }
  // MedianCut reorders its own copy, so `pixels` stays in raster order for Dither.
  std::vector<Rgb3> palette = MedianCut(pixels, 256);
  const std::vector<GifPixelType> indices = Dither(pixels, width, height, palette);
  // giflib wants a power of two of colours.
  int bits = 1;
  while ((1 << bits) < static_cast<int>(palette.size())) ++bits;
  // Five colours give bits = 3 and eight entries. The black padding comes after Dither, so no
  // index points at it.
  palette.resize(static_cast<std::size_t>(1) << bits, Rgb3{0, 0, 0});
  std::vector<GifColorType> colours;
  for (const Rgb3& c : palette) {
    colours.push_back(
        {static_cast<GifByteType>(c[0]), static_cast<GifByteType>(c[1]), static_cast<GifByteType>(c[2])});
  }

  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
  if (gif == nullptr) return {};
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  EGifSetGifVersion(gif, true);
  bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, bits, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<std::size_t>(width));
  for (int y = 0; ok && y < height; ++y) {
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(y) * width, width, row.begin());
    ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
  }
  // giflib made its own copy for the screen description, so this one is freed on success and
  // failure alike.
  if (map != nullptr) GifFreeMapObject(map);
  // Closing writes the trailer and releases `gif`, so it runs even after an error, and `out` is
  // complete only afterwards.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? out : std::string();
}

}  // namespace art
