#include "runtime/gdiplus/gdiplus_snapshot.h"

#include <QBuffer>
#include <QByteArray>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus_objects.h"

namespace rt {

namespace {

bool SaveImage(GpImage image, const std::string& path, const char* format, int quality) {
  const gdiplus::Image* object = gdiplus::Images().Get(image);
  if (!object) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!object->pixels.save(&buffer, format, quality)) return false;
  return WriteFileBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

bool SaveImageAsPng(GpImage image, const std::string& path) { return SaveImage(image, path, "PNG", -1); }

bool SaveImageAsJpeg(GpImage image, const std::string& path, int quality) {
  return quality >= 0 && quality <= 100 && SaveImage(image, path, "JPG", quality);
}

}  // namespace rt
