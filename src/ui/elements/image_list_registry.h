#pragma once
// The image lists that list elements (tab strip, item view) may draw from. An element knows an
// image list only by its 32-bit handle and asks its instance's registry for the image size and
// for drawing; a handle that is not registered has size 0 and draws nothing. Nothing in the
// system registers a list yet, so an element without a registry behaves as with an empty one.
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/gdiplus/gdiplus.h"

namespace tarvin::ui {

struct ImageListRecord {
  std::int32_t handle = 0;
  // Called with (handle, graphics, image number, x, y).
  std::function<void(std::int32_t, rt::GpGraphics, std::int32_t, int, int)> draw;
  int width = 0;
  int height = 0;
};

class ImageListRegistry {
 public:
  void Add(ImageListRecord record) { records_.push_back(std::move(record)); }

  const ImageListRecord* Find(std::int32_t handle) const {
    if (handle == 0) return nullptr;
    for (const ImageListRecord& record : records_) {
      if (record.handle == handle) return &record;
    }
    return nullptr;
  }
  int Width(std::int32_t handle) const { return Find(handle) ? Find(handle)->width : 0; }
  int Height(std::int32_t handle) const { return Find(handle) ? Find(handle)->height : 0; }
  void Draw(std::int32_t handle, rt::GpGraphics graphics, std::int32_t image, int x, int y) const {
    const ImageListRecord* record = Find(handle);
    if (record != nullptr && record->draw) record->draw(handle, graphics, image, x, y);
  }

 private:
  std::vector<ImageListRecord> records_;
};

// The registry an element reads, or an empty one when it was given none.
inline const ImageListRegistry& RegistryOrEmpty(const ImageListRegistry* registry) {
  static const ImageListRegistry kEmpty;
  return registry != nullptr ? *registry : kEmpty;
}

}  // namespace tarvin::ui
