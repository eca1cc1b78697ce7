#pragma once
// Test helper: look at a GDI+ image as a whole. Pixels are read with GdipBitmapGetPixel.
#include <string>

#include "runtime/gdiplus/gdiplus.h"

namespace rt {

// Writes the image's active frame as a PNG (GBK path); false for an unknown image or a failed write.
bool SaveImageAsPng(GpImage image, const std::string& path);

}  // namespace rt
