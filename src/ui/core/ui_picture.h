#pragma once
// A passive element that draws an image stretched over its rectangle, optionally framed, and plays
// the frames of an animated image (GIF) with the image's own delays. It does not react to the
// mouse; the window host uses one for the window icon.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/gdip_image.h"
#include "ui/core/ui_element.h"

namespace tarvin::ui {

// The optional arguments of UiPicture::Create.
struct UiPictureOptions {
  bool animate = false;
  bool replace_zero_delays = false;  // a stored delay of 0 becomes 10 (100 ms)
  std::uint32_t frame = 0;
  std::int32_t enabled = 1;
};

class UiPicture : public UiElement {
 public:
  explicit UiPicture(UiLibraryInstance& ui) : UiElement(ui) {}
  std::unique_ptr<UiElement> Copy() const override;

  std::int32_t Create(rt::HWND window, int x, int y, int width, int height, std::string_view image_bytes,
                      const UiPictureOptions& options = {});
  std::int32_t CreateFromHandle(rt::HWND window, int x, int y, int width, int height, rt::HICON icon,
                                std::uint32_t frame = 0, std::int32_t enabled = 1);
  // Setting restarts at frame 0 (turning it off also forgets the first paint) and redraws.
  bool Animate(std::optional<bool> flag = std::nullopt);
  // New image bytes; the frame count and delays are read again, the current frame stays.
  void SetImage(std::string_view image_bytes, bool redraw = true);
  // Draws the current frame and moves on to the next; a playing image re-arms its timer with the
  // frame's delay.
  void DrawFrame(std::int32_t window_index, std::int32_t element_index, const rt::RectF& rect,
                 std::int32_t present);

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;

  const GdipImage& image() const { return image_; }
  rt::UINT frame_count() const { return frame_count_; }
  rt::UINT current_frame() const { return current_frame_; }
  const std::vector<std::int32_t>& frame_delays() const { return delays_; }

 private:
  UiPicture(const UiPicture& other);
  void DrawFrame(const ElementPlace& place, const rt::RectF& rect, std::int32_t present);
  void ReadFrames();
  // Loads the image again from what it was made of, so a copy disposes only its own.
  void LoadSource();

  GdipImage image_;
  std::string image_bytes_;    // the image file bytes, or
  rt::HICON source_icon_ = 0;  // the icon it was made from
  bool animate_ = false;
  std::uint32_t frame_ = 0;
  rt::UINT current_frame_ = 0;
  rt::UINT frame_count_ = 0;
  bool started_ = false;
  std::vector<std::int32_t> delays_;
};

// Draws the source rectangle of an image (the whole image when none) over the destination, in
// pixels. True when GDI+ drew.
bool DrawImageInRect(rt::GpGraphics graphics, rt::GpImage image, const rt::RectF& destination,
                     std::optional<rt::RectF> source = std::nullopt);

}  // namespace tarvin::ui
