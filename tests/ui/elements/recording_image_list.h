#pragma once
// An image list for the list-element tests: square images of one size, each draw call recorded as
// (handle, image number, x, y).
#include <cstdint>
#include <vector>

#include "ui/elements/image_list_registry.h"

namespace ui_test {

class RecordingImageList {
 public:
  RecordingImageList(std::int32_t handle, int size) {
    registry.Add({.handle = handle,
                  .draw =
                      [this](std::int32_t h, rt::GpGraphics, std::int32_t image, int x, int y) {
                        drawn.push_back({h, image, x, y});
                      },
                  .width = size,
                  .height = size});
  }
  RecordingImageList(const RecordingImageList&) = delete;
  RecordingImageList& operator=(const RecordingImageList&) = delete;

  tarvin::ui::ImageListRegistry registry;
  std::vector<std::vector<int>> drawn;
};

}  // namespace ui_test
