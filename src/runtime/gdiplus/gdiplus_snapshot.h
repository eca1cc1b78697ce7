#pragma once
// Writing a GDI+ image as a whole, for pictures drawn in code, tests and the build-time drawing tools. Pixels
// are read with GdipBitmapGetPixel.
#include <string>

#include "runtime/gdiplus/gdiplus.h"

namespace rt {

// The image's active frame as PNG file bytes, for picture controls; empty for an unknown image.
std::string ImagePngBytes(GpImage image);
// Writes the image's active frame as a PNG (GBK path); false for an unknown image or a failed write.
bool SaveImageAsPng(GpImage image, const std::string& path);
// The same as a JPEG of `quality` 0 to 100; meant for opaque images (JPEG has no alpha).
bool SaveImageAsJpeg(GpImage image, const std::string& path, int quality);

}  // namespace rt
