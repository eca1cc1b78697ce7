#pragma once
// Writing a GDI+ image as a whole, for tests and the build-time drawing tools. Pixels are read
// with GdipBitmapGetPixel.
#include <string>

#include "runtime/gdiplus/gdiplus.h"

namespace rt {

// Writes the image's active frame as a PNG (GBK path); false for an unknown image or a failed write.
bool SaveImageAsPng(GpImage image, const std::string& path);
// The same as a JPEG of `quality` 0 to 100; meant for opaque images (JPEG has no alpha).
bool SaveImageAsJpeg(GpImage image, const std::string& path, int quality);

}  // namespace rt
