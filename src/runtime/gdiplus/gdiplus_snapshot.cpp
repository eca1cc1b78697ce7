#include "runtime/gdiplus/gdiplus_snapshot.h"

#include <QBuffer>
#include <QByteArray>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus_objects.h"

namespace rt {

bool SaveImageAsPng(GpImage image, const std::string& path) {
  const gdiplus::Image* object = gdiplus::Images().Get(image);
  if (!object) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!object->pixels.save(&buffer, "PNG")) return false;
  return WriteFileBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace rt
