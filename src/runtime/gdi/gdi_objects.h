#pragma once
// The GDI object tables shared by the GDI and GDI+ layers (run-time internal).
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <optional>

#include "runtime/gdi/types.h"
#include "runtime/handles/handle_table.h"

namespace rt::gdi {

struct Bitmap {
  QImage image;         // kSurfaceFormat
  HDC selected_in = 0;  // the memory DC holding it, 0 when free
  bool stock = false;   // the shared 1 x 1 default bitmap of memory DCs
};

struct DeviceContext {
  QImage* surface = nullptr;  // surface DCs: the caller's image; memory DCs: nullptr
  HWND owner = 0;
  HBITMAP bitmap = 0;         // memory DCs: the selected bitmap
  QPoint origin;              // surface point of device point (0, 0)
  std::optional<QRect> clip;  // in device coordinates
  QPoint position;            // MoveToEx/LineTo current position
};

struct Region {
  QRegion area;
};

struct Icon {
  QImage image;  // kSurfaceFormat
};

// The one table of objects of type T, drawing handles from the range of `tag`.
template <typename T>
HandleTable<T>& TableOf(HandleTag tag) {
  static HandleTable<T> table(static_cast<std::uint8_t>(tag));
  return table;
}

HandleTable<DeviceContext>& DCs();
HandleTable<Bitmap>& Bitmaps();
HandleTable<Region>& Regions();
HandleTable<Icon>& Icons();

// Where drawing on a DC lands: the image, the offset of device (0, 0) in it and the area of the
// image that may change (surface bounds, narrowed by the DC's clip).
struct DCTarget {
  QImage* image = nullptr;
  QPoint origin;
  QRect area;
};
// False for an unknown DC or one with no image to draw into.
bool ResolveDC(HDC dc, DCTarget* target);

}  // namespace rt::gdi
