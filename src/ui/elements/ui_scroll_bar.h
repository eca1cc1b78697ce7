#pragma once
// A horizontal or vertical scroll bar: an arrow button at each end and a rounded thumb on the
// track between them. It keeps an integer position between a minimum and a maximum and tells one
// scroll routine of every change the user makes (thumb drag, held arrow, wheel). Item views and
// tab strips own their bars; a bar too short for its thumb serves as a pair of arrow buttons.
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/gdi/types.h"
#include "ui/core/event_routine.h"
#include "ui/core/ui_element.h"

namespace tarvin::ui {

// The optional arguments of UiScrollBar::Create, with their defaults.
struct UiScrollBarOptions {
  std::int32_t orientation = 0;  // 1 horizontal; anything else vertical
  rt::COLORREF base_colour = 0;  // 0: the window's theme colour
  rt::ARGB background = 0;       // 0: no background
  std::int32_t enabled = 1;
};

// What the bar's pressed part is.
enum ScrollBarPart : std::int32_t {
  kScrollPartNone = 0,
  kScrollPartFirstArrow = 1,
  kScrollPartSecondArrow = 2,
  kScrollPartThumb = 3,
};

class UiScrollBar : public UiElement {
 public:
  explicit UiScrollBar(UiLibraryInstance& ui) : UiElement(ui) {}
  std::unique_ptr<UiElement> Copy() const override {
    return std::unique_ptr<UiElement>(new UiScrollBar(*this));
  }

  // Returns the element key, 0 when the window is not attached.
  std::int32_t Create(rt::HWND window, int x, int y, int width, int height,
                      const UiScrollBarOptions& options = {});

  // Plain accessors: a given value is stored; the current value is returned. Only Position
  // repaints; none of them clamps or runs the scroll routine.
  std::int32_t Position(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t Minimum(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t Maximum(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t SecondStep(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t Step(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t LiveTracking(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t Orientation(std::optional<std::int32_t> value = std::nullopt);

  // Makes the element at the indexes (or place) the owner (named first to the scroll routine), sets
  // the range to 0 .. content length and sizes the thumb from the last painted track. A content
  // that fits the track disables the bar. 0 when they name no element.
  std::int32_t AttachToOwner(std::int32_t window_index, std::int32_t element_index,
                             std::int32_t content_length, bool redraw);
  std::int32_t AttachToOwner(const ElementPlace& owner, std::int32_t content_length, bool redraw);
  // Called with (owner, position), or (position) when the bar has no owner.
  UiEventRoutine OnScroll(UiEventRoutine routine) {
    scroll_routine_ = std::move(routine);
    return scroll_routine_;
  }

  // Position and pixel along the bar, on the track of the last paint.
  std::int32_t PositionToPixel(std::int32_t position) const;
  std::int32_t PixelToPosition(float coordinate) const;
  void ClampPosition();
  void FireScroll();

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;

  std::int32_t pressed_part() const { return pressed_part_; }
  float thumb_length() const { return thumb_length_; }
  const rt::RectF& track() const { return track_; }
  std::int32_t owner() const { return owner_; }

 private:
  UiScrollBar(const UiScrollBar&) = default;

  bool Horizontal() const { return orientation_ == 1; }
  void PaintForMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                       ElementPlace place, std::int32_t present);
  void OnTimer(rt::HWND window, rt::WPARAM id, const ElementPlace& place);
  void OnWheel(rt::HWND window, rt::WPARAM wparam, rt::LPARAM lparam, const ElementPlace& place);
  // One step towards the minimum (back) or the maximum; at the limit the position is the limit.
  // True when the position was inside the range before the step.
  bool StepPosition(bool back);
  void RepaintNow(rt::HWND window, rt::WPARAM wparam, rt::LPARAM lparam, const ElementPlace& place);

  std::int32_t last_message_ = 0;
  std::int32_t position_ = 1;
  std::int32_t orientation_ = 0;
  std::int32_t minimum_ = 1;
  std::int32_t maximum_ = 100;
  std::int32_t second_step_ = 1;
  std::int32_t step_ = 1;
  std::int32_t live_tracking_ = 1;
  std::int32_t fade_level_ = 0;
  rt::ARGB background_ = 0;
  rt::COLORREF base_colour_ = 0;
  float thumb_length_ = 30.0f;
  std::int32_t pressed_part_ = kScrollPartNone;
  rt::RectF track_;
  std::int32_t grip_offset_ = 0;
  UiEventRoutine scroll_routine_;
  std::int32_t owner_ = 0;
};

}  // namespace tarvin::ui
