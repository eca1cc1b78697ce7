#include "runtime/gdiplus/picture_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

using testing_gdiplus::Canvas;

// A 24-bit BMP: a gradient with a square of `colour` (0xRRGGBB) in the middle.
std::string Bitmap(std::uint32_t colour, int width = 61, int height = 37) {
  const int row = (width * 3 + 3) / 4 * 4;
  std::string bytes(54 + static_cast<std::size_t>(row) * height, '\0');
  const auto put = [&bytes](std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool square = std::abs(x - width / 2) < height / 4 && std::abs(y - height / 2) < height / 4;
      const std::uint32_t rgb =
          square ? colour : (std::uint32_t(x * 4) << 16) | (std::uint32_t(y * 6) << 8) | 90;
      put(54 + static_cast<std::size_t>(row) * y + 3 * x, rgb, 3);
    }
  }
  return bytes;
}

// A picture the program ships: a JPEG skin, a PNG icon with alpha.
std::string Shipped(std::string_view name) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(JoinPath(FromOsPath(TARVIN_SHIPPED_SKIN), name), bytes)) << name;
  return bytes;
}

struct Loaded {
  int width = 0, height = 0;
  PixelFormat format = 0;
  std::vector<std::uint32_t> pixels;  // premultiplied, as drawn
};

Loaded Load(std::string_view bytes) {
  Loaded loaded;
  GpImage image = 0;
  EXPECT_EQ(GdipLoadImageFromStream(bytes, &image), Ok);
  if (image == 0) return loaded;
  UINT w = 0, h = 0;
  GdipGetImageWidth(image, &w);
  GdipGetImageHeight(image, &h);
  GdipGetImagePixelFormat(image, &loaded.format);
  loaded.width = static_cast<int>(w);
  loaded.height = static_cast<int>(h);
  BitmapData data{};
  EXPECT_EQ(GdipBitmapLockBits(image, nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
  const auto* first = static_cast<const std::uint32_t*>(data.Scan0);
  loaded.pixels.assign(first, first + std::size_t{w} * h);
  GdipBitmapUnlockBits(image, &data);
  GdipDisposeImage(image);
  return loaded;
}

void ExpectSamePicture(const Loaded& drawn, const Loaded& decoded) {
  EXPECT_EQ(drawn.width, decoded.width);
  EXPECT_EQ(drawn.height, decoded.height);
  EXPECT_EQ(drawn.format, decoded.format);
  EXPECT_TRUE(drawn.pixels == decoded.pixels) << "the pixels differ";
}

// Loading through the cache draws exactly what decoding draws, when the cache is written and
// when it is read; the second load comes from the cache file. A full-screen skin keeps no cache
// (decoding it is faster): it comes back as the file, and a cache left by before is removed.
TEST(PictureCache, CachedPicturesEqualTheDecodedOnes) {
  Canvas start(1, 1);
  testing_support::TempFolder folder;
  const struct {
    const char* name;
    std::string bytes;
    bool cached;
  } pictures[] = {
      {"skin.jpg", Shipped("bk\\2.jpg"), false},
      {"icon.png", Shipped("cc1.png"), true},
      {"picture.bmp", Bitmap(0xFF0000), true},
      {"wide.bmp", Bitmap(0x0000FF, 300, 220), false},
  };
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.name);
    const std::string path = folder.File(picture.name);
    const std::string cache = std::string(picture.name) + ".pixels";
    folder.Write(picture.name, picture.bytes);
    const Loaded decoded = Load(picture.bytes);
    ASSERT_FALSE(decoded.pixels.empty());
    if (!picture.cached) {
      folder.Write(cache, "pixels of an earlier version");
      EXPECT_EQ(ReadPictureBytes(path), picture.bytes);
      EXPECT_FALSE(FileExists(folder.File(cache)));
      EXPECT_EQ(ReadPictureBytes(path), picture.bytes);
      EXPECT_FALSE(FileExists(folder.File(cache)));
      continue;
    }
    const std::string made = ReadPictureBytes(path);
    EXPECT_NE(made, picture.bytes) << "loaded as pixels, not as the file";
    ExpectSamePicture(Load(made), decoded);
    EXPECT_EQ(folder.Read(cache), made) << "the cache was written";
    const std::string cached = ReadPictureBytes(path);
    EXPECT_EQ(cached, made);
    ExpectSamePicture(Load(cached), decoded);
  }
}

// The main window and the login window load the same skin, whose second load shares the first
// one's pixels: writing into one load changes no other.
TEST(PictureCache, ASkinLoadedTwiceKeepsEachLoadApart) {
  Canvas start(1, 1);
  const std::string skin = Shipped("bk\\2.jpg");
  const Loaded first = Load(skin);
  GpImage image = 0;
  ASSERT_EQ(GdipLoadImageFromStream(skin, &image), Ok);
  BitmapData data{};
  ASSERT_EQ(GdipBitmapLockBits(image, nullptr, ImageLockModeWrite, PixelFormat32bppPARGB, &data), Ok);
  static_cast<std::uint32_t*>(data.Scan0)[0] = first.pixels[0] ^ 0x00FFFFFF;
  ASSERT_EQ(GdipBitmapUnlockBits(image, &data), Ok);
  ExpectSamePicture(Load(skin), first);
  GdipDisposeImage(image);
}

// A cache that does not belong to the picture as it is now, or is damaged anywhere, is decoded
// afresh and rewritten: what is drawn is always the picture in the file.
TEST(PictureCache, StaleOrDamagedCacheFallsBackToTheDecode) {
  Canvas start(1, 1);
  // Uncompressed, so two pictures of one size have one length.
  const std::string old_picture = Bitmap(0x00FF00);
  const std::string new_picture = Bitmap(0xFF00FF);
  const std::string larger_picture = Shipped("bk\\3.jpg");
  ASSERT_EQ(old_picture.size(), new_picture.size()) << "the stale case needs a picture of the same length";
  const auto flip = [](std::string cache, std::size_t at) {
    cache[at] = static_cast<char>(cache[at] ^ 0x10);
    return cache;
  };
  const struct {
    const char* what;
    std::string picture_now;
    std::function<std::string(const std::string& cache)> damage;  // of the old picture's cache
  } cases[] = {
      {"the picture replaced by one of the same length", new_picture, [](const std::string& c) { return c; }},
      {"the picture replaced by a larger one", larger_picture, [](const std::string& c) { return c; }},
      {"one pixel byte changed", old_picture, [&](const std::string& c) { return flip(c, c.size() - 5); }},
      {"the pixel hash changed", old_picture, [&](const std::string& c) { return flip(c, 40); }},
      {"the width changed", old_picture, [&](const std::string& c) { return flip(c, 24); }},
      {"the magic changed", old_picture, [&](const std::string& c) { return flip(c, 0); }},
      {"the cache cut short", old_picture, [](const std::string& c) { return c.substr(0, c.size() - 4); }},
      {"the cache longer", old_picture, [](const std::string& c) { return c + "xxxx"; }},
      {"the cache only a header", old_picture, [](const std::string& c) { return c.substr(0, 48); }},
      {"the cache empty", old_picture, [](const std::string&) { return std::string(); }},
      {"the cache is the picture", old_picture, [&](const std::string&) { return old_picture; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    const std::string path = folder.File("bk.bmp");
    folder.Write("bk.bmp", old_picture);
    const std::string old_cache = ReadPictureBytes(path);
    folder.Write("bk.bmp", c.picture_now);
    folder.Write("bk.bmp.pixels", c.damage(old_cache));
    const std::string loaded = ReadPictureBytes(path);
    ExpectSamePicture(Load(loaded), Load(c.picture_now));
    if (c.picture_now == larger_picture) {
      EXPECT_EQ(loaded, larger_picture) << "a skin loads as its file";
      EXPECT_FALSE(FileExists(folder.File("bk.bmp.pixels")));
      continue;
    }
    EXPECT_EQ(folder.Read("bk.bmp.pixels"), loaded) << "the cache was rewritten";
    EXPECT_EQ(ReadPictureBytes(path), loaded);
  }
}

// A GIF keeps its frames and delays with the decoder, and bytes that do not decode stay as they
// are: both come back as the file's own bytes, with no cache written. A missing file is empty.
TEST(PictureCache, GifsUndecodableFilesAndMissingFilesAreNotCached) {
  Canvas start(1, 1);
  testing_support::TempFolder folder;
  std::string gif;
  ASSERT_TRUE(ReadFileBytes(testing_gdiplus::FixturePath("one_frame.gif"), gif));
  folder.Write("banner.gif", gif);
  folder.Write("notes.jpg", "not a picture");
  EXPECT_EQ(ReadPictureBytes(folder.File("banner.gif")), gif);
  EXPECT_EQ(ReadPictureBytes(folder.File("notes.jpg")), "not a picture");
  EXPECT_EQ(ReadPictureBytes(folder.File("missing.jpg")), "");
  EXPECT_FALSE(FileExists(folder.File("banner.gif.pixels")));
  EXPECT_FALSE(FileExists(folder.File("notes.jpg.pixels")));
  EXPECT_FALSE(FileExists(folder.File("missing.jpg.pixels")));
}

}  // namespace
}  // namespace rt
