#pragma once
// Test helpers: look at what a DC holds without going through GDI's colour-only GetPixel.
#include <string>

#include "runtime/gdi/types.h"

namespace rt {

// Writes the image a DC draws into as a PNG (GBK path; straight alpha, as PNG stores it).
// False for a DC without an image or a failed write.
bool SaveDCAsPng(HDC dc, const std::string& path);

// The stored pixel at (x, y) in DC coordinates as 0xAARRGGBB, premultiplied as the buffer holds
// it; 0 outside the surface or for an unknown DC.
ARGB ReadDCPixel(HDC dc, int x, int y);

}  // namespace rt
