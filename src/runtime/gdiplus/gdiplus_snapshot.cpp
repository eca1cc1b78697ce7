/*
 * Encodes a GDI+ image's active frame into a memory buffer through one shared helper, then returns
 * the bytes or writes them to disk, so an image that cannot be encoded never touches the target
 * file.
 */
#include "runtime/gdiplus/gdiplus_snapshot.h"

#include <QBuffer>
#include <QByteArray>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus_objects.h"

namespace rt {

namespace {

bool EncodeImage(GpImage image, const char* format, int quality, std::string& out) {
  const gdiplus::Image* object = gdiplus::Images().Get(image);
  if (!object) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // `out` is assigned only after a successful save, so on failure ImagePngBytes returns its still
  // empty string.
  if (!object->pixels.save(&buffer, format, quality)) return false;
  out.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

bool SaveImage(GpImage image, const std::string& path, const char* format, int quality) {
  std::string bytes;
  return EncodeImage(image, format, quality, bytes) && WriteFileBytes(path, bytes);
}

}  // namespace

std::string ImagePngBytes(GpImage image) {
  std::string bytes;
  // Quality -1 leaves the compression level to Qt's default.
  EncodeImage(image, "PNG", -1, bytes);
  return bytes;
}

bool SaveImageAsPng(GpImage image, const std::string& path) { return SaveImage(image, path, "PNG", -1); }

bool SaveImageAsJpeg(GpImage image, const std::string& path, int quality) {
  return quality >= 0 && quality <= 100 && SaveImage(image, path, "JPG", quality);
}

}  // namespace rt
