/*
 * Reads the image behind a DC directly once ResolveDC has found it: either the whole image,
 * encoded as PNG in memory and then written out, or a single stored pixel.
 */
#include "runtime/gdi/gdi_snapshot.h"

#include <QBuffer>
#include <QByteArray>

#include "runtime/files/files.h"
#include "runtime/gdi/gdi_objects.h"

namespace rt {

bool SaveDCAsPng(HDC dc, const std::string& path) {
  gdi::DCTarget target;
  if (!gdi::ResolveDC(dc, &target)) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!target.image->save(&buffer, "PNG")) return false;
  return WriteFileBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

ARGB ReadDCPixel(HDC dc, int x, int y) {
  gdi::DCTarget target;
  if (!gdi::ResolveDC(dc, &target)) return 0;
  const QPoint at = target.origin + QPoint(x, y);
  // Tests the whole image and not target.area, so pixels outside the DC's clip can be read too,
  // unlike with GetPixel.
  if (!target.image->rect().contains(at)) return 0;
  return reinterpret_cast<const QRgb*>(target.image->constScanLine(at.y()))[at.x()];
}

}  // namespace rt
