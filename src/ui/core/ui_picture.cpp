/*
 * Draws one image stretched over an element's rectangle and steps through its frames when it is
 * animated. Create, CreateFromHandle and SetImage note where the image came from and let
 * LoadSource build it, which is also how a copy gets an image of its own. After that HandleMessage
 * drives the drawing: the first paint of a playing picture draws a frame, DrawFrame arms the
 * element's timer with that frame's delay, and each tick draws the next one. The frame counter,
 * the frame count and the delay list are shared by all these paths, so a change of image has to
 * refresh the last two together.
 */
#include "ui/core/ui_picture.h"

#include <algorithm>

#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"

namespace tarvin::ui {

// The source size is asked from GDI+ only when no source is given: a 64 x 32 image drawn into a 16
// x 16 destination is taken from (0, 0, 64, 32) and scaled down.
bool DrawImageInRect(rt::GpGraphics graphics, rt::GpImage image, const rt::RectF& destination,
                     std::optional<rt::RectF> source) {
  rt::RectF from;
  if (source) {
    from = *source;
  } else {
    rt::UINT width = 0, height = 0;
    rt::GdipGetImageWidth(image, &width);
    rt::GdipGetImageHeight(image, &height);
    from = rt::RectF{0, 0, static_cast<float>(width), static_cast<float>(height)};
  }
  return rt::GdipDrawImageRectRect(graphics, image, destination.x, destination.y, destination.width,
                                   destination.height, from.x, from.y, from.width, from.height, rt::UnitPixel,
                                   0, nullptr, nullptr) == rt::Ok;
}

UiPicture::UiPicture(const UiPicture& other)
    : UiElement(other),
      image_bytes_(other.image_bytes_),
      source_icon_(other.source_icon_),
      animate_(other.animate_),
      frame_(other.frame_),
      current_frame_(other.current_frame_),
      frame_count_(other.frame_count_),
      started_(other.started_),
      delays_(other.delays_) {
  // The handle decides, not the stored bytes: a picture whose image was disposed still has its
  // bytes, and its copy stays without an image too.
  if (other.image_.Handle() != 0) LoadSource();
}

std::unique_ptr<UiElement> UiPicture::Copy() const {
  // The copy constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<UiElement>(new UiPicture(*this));
}

// An icon handle wins over bytes. Whoever sets one source must therefore reset the other, as
// Create, CreateFromHandle and SetImage do.
void UiPicture::LoadSource() {
  if (source_icon_ != 0) {
    image_.LoadFromHandle(source_icon_);
  } else {
    image_.LoadFromBytes(image_bytes_);
  }
}

void UiPicture::ReadFrames() {
  frame_count_ = image_.FrameCount();
  image_.GetFrameDelays(delays_);
}

std::int32_t UiPicture::Create(rt::HWND window, int x, int y, int width, int height,
                               std::string_view image_bytes, const UiPictureOptions& options) {
  image_bytes_ = image_bytes;
  source_icon_ = 0;
  LoadSource();
  animate_ = options.animate;
  frame_ = options.frame;
  Register(window, RectFFromInts(x, y, width, height), kKindPicture, options.enabled, 1);
  ReadFrames();
  // Delays count hundredths of a second, and DrawFrame multiplies them by 10 for the timer.
  if (options.replace_zero_delays) std::replace(delays_.begin(), delays_.end(), 0, 10);
  if (options.enabled) Redraw();
  return Key();
}

// The frames are not read here, so on a fresh picture the frame count stays 0 and DrawFrame takes
// the branch without a timer.
std::int32_t UiPicture::CreateFromHandle(rt::HWND window, int x, int y, int width, int height, rt::HICON icon,
                                         std::uint32_t frame, std::int32_t enabled) {
  image_bytes_.clear();
  source_icon_ = icon;
  LoadSource();
  animate_ = false;
  frame_ = frame;
  Register(window, RectFFromInts(x, y, width, height), kKindPicture, enabled, 1);
  if (enabled) Redraw();
  return Key();
}

bool UiPicture::Animate(std::optional<bool> flag) {
  if (flag) {
    animate_ = *flag;
    current_frame_ = 0;
    // Forgetting the first paint lets a later switch to playing start the timer chain again from
    // WM_PAINT.
    if (!animate_) started_ = false;
    Redraw();
  }
  return animate_;
}

void UiPicture::SetImage(std::string_view image_bytes, bool redraw) {
  image_bytes_ = image_bytes;
  source_icon_ = 0;
  LoadSource();
  ReadFrames();
  if (redraw) Redraw();
}

void UiPicture::DrawFrame(std::int32_t window_index, std::int32_t element_index, const rt::RectF& rect,
                          std::int32_t present) {
  if (UiLibraryInstance* ui = instance()) {
    DrawFrame(PlaceOfElement(*ui, window_index, element_index), rect, present);
  } else {
    // Without an instance there is no window to draw into, but the counter moves on just as it
    // does for an inactive picture.
    ++current_frame_;
  }
}

void UiPicture::DrawFrame(const ElementPlace& place, const rt::RectF& rect, std::int32_t present) {
  // An inactive picture draws nothing, but its frames go on.
  if (place.window && Enabled() != 0) {
    UiWindowRecord& window = *place.window.record;
    // The counter is advanced after drawing and wrapped only here. With 3 frames, drawing frame 2
    // leaves it at 3 and the next call starts again at 0. The check also catches a counter left
    // too high by SetImage, and keeps it at 0 when the count is 0.
    if (current_frame_ >= frame_count_) current_frame_ = 0;
    BeginElementPaint(place, rect, 0, present);
    image_.SelectFrame(current_frame_);
    DrawImageInRect(window.composition_graphics, image_.Handle(), rect);
    if (frame_ != 0) DrawElementFrame(window.composition_graphics, rect, frame_);
    if (frame_count_ > 0) {
      FinishElementPaint(place, rect, 0, present, 1, true);
      const std::uint32_t id = place.TimerId();
      // A frame without a stored delay gets 0. A stored 5 becomes 50 ms.
      const std::int32_t delay = current_frame_ < delays_.size() ? delays_[current_frame_] : 0;
      rt::KillTimer(window.window, id);
      StartTimer(place.ui(), window.window, id, static_cast<std::uint32_t>(delay) * 10);
      if (present == 1) BlendElementFrame(window, rect, 255);
    } else {
      FinishElementPaint(place, rect, 0, present, 1);
    }
  }
  ++current_frame_;
}

std::int32_t UiPicture::HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM,
                                      std::int32_t window_index, std::int32_t element_index,
                                      std::int32_t present) {
  const ElementPlace place =
      instance() ? PlaceOfElement(*instance(), window_index, element_index) : ElementPlace{};
  switch (message) {
    case rt::WM_DESTROY:
      if (animate_) {
        rt::KillTimer(window, ElementTimerId(window_index, element_index));
        current_frame_ = 0;
        frame_count_ = 0;
        animate_ = false;
        started_ = false;
      }
      image_.Dispose();
      break;
    case rt::WM_TIMER:
      if (animate_ && frame_count_ > 0) {
        DrawFrame(place, GetRect(), present);
      } else {
        // DrawFrame arms the timer for any image with a frame count above 0, playing or not; for a
        // still picture the first tick ends up here and stops it.
        rt::KillTimer(window, wparam);
      }
      break;
    case rt::WM_PAINT:
      if (!animate_) {
        current_frame_ = 0;
        DrawFrame(place, GetRect(), present);
      } else if (!started_) {
        // Later frames come from the timer.
        DrawFrame(place, GetRect(), present);
        started_ = true;
      }
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace tarvin::ui
