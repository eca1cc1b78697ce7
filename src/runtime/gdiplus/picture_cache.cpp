// The pixel blocks of decoded pictures and their cache files beside the pictures.
#include "runtime/gdiplus/picture_cache.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstdint>
#include <cstring>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus_objects.h"

namespace rt {

using namespace gdiplus;

namespace {

// A block is this header, then height rows of width premultiplied ARGB32 pixels, in the byte
// order of the machine that wrote it (the cache never leaves it).
struct BlockHeader {
  char magic[4];
  std::uint32_t version;
  std::uint64_t source_size;
  std::uint64_t source_hash;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t format;
  std::uint32_t reserved;
  std::uint64_t pixel_hash;
};
static_assert(sizeof(BlockHeader) == 48);

constexpr char kMagic[4] = {'T', 'V', 'P', 'X'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxSide = 16384;
// Pictures above this many pixels (a full-screen skin) are decoded at every load: reading,
// checking and copying their cached pixels (3 MB for 1024 × 768) was measured slower than
// decoding the small JPEG, while small icons load twice as fast from their caches.
constexpr std::int64_t kMaxCachedPixels = 256 * 256;

// The picture's size from its header alone; a picture the reader cannot size counts as small.
bool IsLargePicture(std::string_view source) {
  QByteArray bytes = QByteArray::fromRawData(source.data(), static_cast<qsizetype>(source.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const QSize size = QImageReader(&buffer).size();
  return size.isValid() && std::int64_t{size.width()} * size.height() > kMaxCachedPixels;
}

// A fast 64-bit hash for telling a changed picture or a damaged cache; four lanes keep it near
// memory speed on a full-screen skin. Every step is invertible, so a change of one word always
// shows.
std::uint64_t HashBytes(const char* data, std::size_t size) {
  constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;
  std::uint64_t lanes[4] = {1, 2, 3, 4};
  std::size_t at = 0;
  for (; at + 32 <= size; at += 32) {
    for (int lane = 0; lane < 4; ++lane) {
      std::uint64_t word = 0;
      std::memcpy(&word, data + at + 8 * lane, 8);
      std::uint64_t& h = lanes[lane];
      h = (h ^ word) * kPrime;
      h ^= h >> 29;
    }
  }
  std::uint64_t hash = size;
  for (; at < size; ++at) hash = (hash ^ static_cast<std::uint8_t>(data[at])) * kPrime;
  for (const std::uint64_t lane : lanes) {
    hash = (hash ^ lane) * kPrime;
    hash ^= hash >> 32;
  }
  return hash;
}

std::uint64_t HashBytes(std::string_view bytes) { return HashBytes(bytes.data(), bytes.size()); }

// The header of a block whose length fits its size; false for anything else.
bool ReadHeader(std::string_view bytes, BlockHeader* header) {
  if (bytes.size() < sizeof(BlockHeader)) return false;
  std::memcpy(header, bytes.data(), sizeof(BlockHeader));
  if (std::memcmp(header->magic, kMagic, 4) != 0 || header->version != kVersion) return false;
  if (header->width == 0 || header->height == 0 || header->width > kMaxSide || header->height > kMaxSide)
    return false;
  if (header->format != PixelFormat32bppARGB && header->format != PixelFormat24bppRGB) return false;
  const std::uint64_t pixel_bytes = std::uint64_t{header->width} * header->height * 4;
  return bytes.size() == sizeof(BlockHeader) + pixel_bytes;
}

std::string_view PixelsOf(std::string_view block) { return block.substr(sizeof(BlockHeader)); }

// The cache matches this picture and its pixels are whole.
bool IsCacheOf(std::string_view cached, std::string_view source) {
  BlockHeader header{};
  return ReadHeader(cached, &header) && header.source_size == source.size() &&
         header.source_hash == HashBytes(source) && header.pixel_hash == HashBytes(PixelsOf(cached));
}

// The block of a still picture's decoded pixels; empty for a GIF (its frames and delays stay with
// the decoder) and for bytes that do not decode.
std::string MakeBlock(std::string_view source) {
  if (source.substr(0, 3) == "GIF") return {};
  GpImage handle = 0;
  if (GdipLoadImageFromStream(source, &handle) != Ok) return {};
  std::string block;
  if (const Image* image = Images().Get(handle); image && !image->animated) {
    const QImage& pixels = image->pixels;
    BlockHeader header{};
    std::memcpy(header.magic, kMagic, 4);
    header.version = kVersion;
    header.source_size = source.size();
    header.source_hash = HashBytes(source);
    header.width = static_cast<std::uint32_t>(pixels.width());
    header.height = static_cast<std::uint32_t>(pixels.height());
    header.format = image->format;
    const std::size_t row_bytes = std::size_t{header.width} * 4;
    block.resize(sizeof(BlockHeader) + row_bytes * header.height);
    for (int y = 0; y < pixels.height(); ++y)
      std::memcpy(block.data() + sizeof(BlockHeader) + row_bytes * y, pixels.constScanLine(y), row_bytes);
    header.pixel_hash = HashBytes(PixelsOf(block));
    std::memcpy(block.data(), &header, sizeof(BlockHeader));
  }
  GdipDisposeImage(handle);
  return block;
}

}  // namespace

namespace gdiplus {

bool ReadPixelBlock(std::string_view bytes, QImage* pixels, PixelFormat* format) {
  BlockHeader header{};
  if (!ReadHeader(bytes, &header)) return false;
  const int width = static_cast<int>(header.width);
  const int height = static_cast<int>(header.height);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return false;
  const std::size_t row_bytes = std::size_t{header.width} * 4;
  const char* rows = bytes.data() + sizeof(BlockHeader);
  for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), rows + row_bytes * y, row_bytes);
  *pixels = std::move(image);
  *format = header.format;
  return true;
}

}  // namespace gdiplus

std::string PictureCachePath(std::string_view path) { return std::string(path) + ".pixels"; }

std::string ReadPictureBytes(std::string_view path) {
  std::string source;
  if (!ReadFileBytes(path, source)) return {};
  const std::string cache_path = PictureCachePath(path);
  if (IsLargePicture(source)) {
    // A cache an earlier version wrote is only disk space now.
    RemoveFile(cache_path);
    return source;
  }
  std::string bytes;
  if (!ReadFileBytes(cache_path, bytes) || !IsCacheOf(bytes, source)) {
    bytes = MakeBlock(source);
    if (bytes.empty()) {
      bytes = std::move(source);
    } else {
      // A folder the program may not write to only costs the decode on every start.
      WriteScratchFile(cache_path, bytes);
    }
  }
  return bytes;
}

}  // namespace rt
