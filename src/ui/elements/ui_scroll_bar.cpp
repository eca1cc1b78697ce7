/*
 * Paints a scroll bar and turns pointer, wheel and timer messages into a position that is handed
 * to a scroll routine. Paint and pointer messages share one routine that measures the bar,
 * hit-tests the pointer and draws in a single pass, so the pressed part and the picture come from
 * the same geometry. That pass also stores the track rectangle, which the conversions between
 * positions and pixels and the thumb sizing read, so calls made between paints work with the
 * layout of the last one. A held arrow is stepped by timer ticks, while ticks after a plain paint
 * raise the fade level.
 */
#include "ui/elements/ui_scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"

namespace tarvin::ui {

namespace {

constexpr float kArrowLength = 12.0f;
constexpr float kMinimumThumb = 30.0f;
constexpr float kThumbArc = 11.0f;
constexpr int kFadeStep = 51;
// Three fade steps of 51: after a plain repaint OnTimer goes on to 204 and 255, and one more tick
// stops the timer and resets the level to 0.
constexpr std::int32_t kPlainRepaintFade = 153;

// Start and length of a rectangle along the bar.
float& Start(rt::RectF& r, bool horizontal) { return horizontal ? r.x : r.y; }
float& Length(rt::RectF& r, bool horizontal) { return horizontal ? r.width : r.height; }
float StartOf(const rt::RectF& r, bool horizontal) { return horizontal ? r.x : r.y; }
float LengthOf(const rt::RectF& r, bool horizontal) { return horizontal ? r.width : r.height; }

// first is the arrow box at the left or top end, second the one at the right or bottom end; both
// keep the face's full thickness.
struct BarGeometry {
  rt::RectF face, first, second, track;
};

// The face is the rectangle less a one-pixel border. A horizontal bar at x = 0 with width 102 gets
// a face from 1 to 101, arrow boxes 1 to 13 and 89 to 101, and a track from 14 to 88.
BarGeometry Measure(const rt::RectF& rect, bool horizontal) {
  BarGeometry g;
  g.face = rt::RectF{rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2};
  const float face_start = StartOf(g.face, horizontal);
  const float face_length = LengthOf(g.face, horizontal);
  g.first = g.face;
  Length(g.first, horizontal) = kArrowLength;
  g.second = g.first;
  Start(g.second, horizontal) = face_start + face_length - kArrowLength;
  g.track = g.face;
  // One arrow length plus a pixel of space is left free at each end, so 13 and 26 must change
  // together with kArrowLength.
  Start(g.track, horizontal) = face_start + 13;
  Length(g.track, horizontal) = face_length - 26;
  return g;
}

// The chevron of an arrow box: its first point, then offsets from that point.
std::vector<rt::PointF> Chevron(const BarGeometry& g, bool horizontal, bool first) {
  rt::PointF origin;
  struct Offset {
    float dx, dy;
  };
  // With the origin as the tip, the five offsets run down one arm, through the inner notch and
  // back along the other arm. This order walks the outline of a closed six-point shape without
  // crossing itself.
  std::vector<Offset> offsets;
  if (horizontal) {
    const float cy = g.first.y + g.first.height / 2 - 0.5f;
    if (first) {
      origin = {g.first.x + 2, cy};
      offsets = {{4, 5}, {4, 3}, {2, 0}, {4, -3}, {4, -5}};
    } else {
      origin = {g.second.x + g.second.width - 3, cy};
      offsets = {{-4, 5}, {-4, 3}, {-2, 0}, {-4, -3}, {-4, -5}};
    }
  } else {
    const float cx = g.first.x + g.first.width / 2 - 0.5f;
    if (first) {
      origin = {cx, g.first.y + 3};
      offsets = {{5, 4}, {3, 4}, {0, 2}, {-3, 4}, {-5, 4}};
    } else {
      origin = {cx, g.second.y + g.second.height - 4};
      offsets = {{5, -4}, {3, -4}, {0, -2}, {-3, -4}, {-5, -4}};
    }
  }
  std::vector<rt::PointF> points{origin};
  for (const Offset& o : offsets) points.push_back({origin.x + o.dx, origin.y + o.dy});
  return points;
}

// A plain accessor: a given value is stored; the field is returned.
std::int32_t StoreField(std::int32_t& field, std::optional<std::int32_t> value) {
  if (value) field = *value;
  return field;
}

// WM_PAINT is left out on purpose of the test, because the filter in PaintForMessage drops repeats
// of these messages and a repaint must not be lost that way.
bool IsPointerMessage(rt::UINT message) {
  return message == rt::WM_MOUSEMOVE || message == rt::WM_LBUTTONDOWN || message == rt::WM_LBUTTONUP;
}

}  // namespace

// Returns 0 without an instance. The range 1 to 100 and the shortest thumb are starting values;
// AttachToOwner replaces the range with 0 to the content length. Orientation and colours are set
// before Redraw because painting depends on them.
std::int32_t UiScrollBar::Create(rt::HWND window, int x, int y, int width, int height,
                                 const UiScrollBarOptions& options) {
  if (instance() == nullptr) return 0;
  rt::RectF rect;
  MakeRectF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
            static_cast<float>(height), rect);
  Register(window, rect, kKindScrollBar, options.enabled, 1, rt::IDC_ARROW);
  background_ = options.background;
  base_colour_ = options.base_colour;
  orientation_ = options.orientation;
  position_ = 1;
  minimum_ = 1;
  maximum_ = 100;
  second_step_ = 1;
  step_ = 1;
  live_tracking_ = 1;
  thumb_length_ = kMinimumThumb;
  if (options.enabled != 0) Redraw();
  return Key();
}

// A given value is stored without clamping and the bar is redrawn, but the scroll routine is not
// called from here, so an owner can move the thumb without being told of its own change.
std::int32_t UiScrollBar::Position(std::optional<std::int32_t> value) {
  StoreField(position_, value);
  if (value) Redraw();
  return position_;
}

// Changing a limit neither repaints nor pulls the position into the new range; the thumb follows
// at the next paint.
std::int32_t UiScrollBar::Minimum(std::optional<std::int32_t> value) { return StoreField(minimum_, value); }
std::int32_t UiScrollBar::Maximum(std::optional<std::int32_t> value) { return StoreField(maximum_, value); }
std::int32_t UiScrollBar::SecondStep(std::optional<std::int32_t> value) {
  return StoreField(second_step_, value);
}
std::int32_t UiScrollBar::Step(std::optional<std::int32_t> value) { return StoreField(step_, value); }
std::int32_t UiScrollBar::LiveTracking(std::optional<std::int32_t> value) {
  return StoreField(live_tracking_, value);
}
std::int32_t UiScrollBar::Orientation(std::optional<std::int32_t> value) {
  return StoreField(orientation_, value);
}

std::int32_t UiScrollBar::AttachToOwner(std::int32_t window_index, std::int32_t element_index,
                                        std::int32_t content_length, bool redraw) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  return AttachToOwner(PlaceOfElement(*ui, window_index, element_index), content_length, redraw);
}

// Links the bar to its owner and sizes the thumb as the track's share of the content. With a track
// of 200, content of 800 gives 200 / 800 * 200 = 50, while content of 2000 gives 20, which is
// raised to 30. Returns 0 without a valid owner, else 1, also when the bar has just been disabled.
std::int32_t UiScrollBar::AttachToOwner(const ElementPlace& owner, std::int32_t content_length, bool redraw) {
  if (!owner) return 0;
  owner_ = owner->reference;
  minimum_ = 0;
  // The maximum is the whole content length, not the part that lies out of view, so the owner has
  // to scale a reported position to its own scroll distance.
  maximum_ = content_length;
  // A zero track length skips the sizing below and leaves the thumb as it was, which also avoids a
  // meaningless share.
  const float track_length = LengthOf(track_, Horizontal());
  if (static_cast<float>(content_length) - track_length < -kTolerance) {
    // The content fits: the bar stays disabled until its owner enables it again.
    Enabled(0);
  } else if (track_length != 0 && content_length != 0) {
    // A content too long for a thumb of its share gets the shortest thumb, not the last length:
    // the thumb keeps showing how much of the content is in view as the content grows.
    const float share = std::trunc(track_length / static_cast<float>(content_length) * track_length);
    const float thumb = std::max(share, kMinimumThumb);
    const bool changed = thumb != thumb_length_;
    thumb_length_ = thumb;
    // A thumb that stays at the shortest length causes no redraw: on a track of 200, content
    // growing from 2000 to 3000 keeps the length at 30.
    if (redraw && (share >= kMinimumThumb || changed)) Redraw();
  }
  return 1;
}

// Gives the pixel where the thumb starts, cut to a whole number. With a track starting at 14, 74
// long, a thumb of 30 and a range of 0 to 88, the travel is 44 and the ratio 0.5, so position 40
// lies at 34.
std::int32_t UiScrollBar::PositionToPixel(std::int32_t position) const {
  const bool h = Horizontal();
  const float start = StartOf(track_, h);
  // An empty range or a thumb as long as the track leaves no travel: the thumb stays at the start.
  if (maximum_ == minimum_) return static_cast<std::int32_t>(start);
  const float travel = LengthOf(track_, h) - thumb_length_;
  const float ratio = travel / static_cast<float>(maximum_ - minimum_);
  return static_cast<std::int32_t>(start + static_cast<float>(position - minimum_) * ratio);
}

// The inverse of PositionToPixel. The coordinate is the wanted start of the thumb, not the
// pointer; with the numbers used there, 34 gives back (34 - 14) / 0.5 = 40.
std::int32_t UiScrollBar::PixelToPosition(float coordinate) const {
  const bool h = Horizontal();
  const float start = StartOf(track_, h);
  const float length = LengthOf(track_, h);
  // Coordinates before the track or past the last possible thumb start, 58 in that example, give
  // the limits, so a drag beyond the bar's ends holds the thumb there.
  if (coordinate < start) return minimum_;
  if (coordinate - (start + length - thumb_length_) > kTolerance) return maximum_;
  const float travel = length - thumb_length_;
  // Both cases would lead to a division by zero below: an empty range when the ratio is formed, no
  // travel when it is used.
  if (maximum_ == minimum_ || travel == 0) return minimum_;
  const float ratio = travel / static_cast<float>(maximum_ - minimum_);
  return static_cast<std::int32_t>((coordinate - start) / ratio + static_cast<float>(minimum_));
}

void UiScrollBar::ClampPosition() {
  if (position_ < minimum_) {
    position_ = minimum_;
  } else if (position_ > maximum_) {
    position_ = maximum_;
  }
}

// An attached bar passes its owner's reference before the position, a bar without an owner the
// position alone, so the routine's parameters must match the way the bar is used.
void UiScrollBar::FireScroll() {
  if (owner_ != 0) {
    CallByPointer(scroll_routine_, {owner_, position_});
  } else {
    CallByPointer(scroll_routine_, {position_});
  }
}

// Returns true when a step was taken, even one cut short by the limit, and false when the position
// was already there. In a range of 0 to 100 with a step of 30, 90 goes to 100 with true, and the
// next call returns false.
bool UiScrollBar::StepPosition(bool back) {
  if (back ? position_ > minimum_ : position_ < maximum_) {
    position_ += back ? -step_ : step_;
    ClampPosition();
    return true;
  }
  position_ = back ? minimum_ : maximum_;
  return false;
}

// Callers store the new position first, since the paint requested here places the thumb from it.
void UiScrollBar::RepaintNow(rt::HWND window, rt::WPARAM wparam, rt::LPARAM lparam,
                             const ElementPlace& place) {
  DispatchElementMessage(place, window, rt::WM_PAINT, wparam, lparam, 1);
}

std::int32_t UiScrollBar::HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam,
                                        rt::LPARAM lparam, std::int32_t window_index,
                                        std::int32_t element_index, std::int32_t present) {
  if (instance() == nullptr) return 0;
  const ElementPlace place = PlaceOfElement(*instance(), window_index, element_index);
  switch (message) {
    case rt::WM_PAINT:
    case rt::WM_MOUSEMOVE:
    case rt::WM_LBUTTONDOWN:
    case rt::WM_LBUTTONUP:
      PaintForMessage(window, message, wparam, lparam, place, present);
      break;
    case rt::WM_TIMER:
      OnTimer(window, wparam, place);
      break;
    case rt::WM_MOUSEWHEEL:
      OnWheel(window, wparam, lparam, place);
      break;
    default:
      break;
  }
  return 0;
}

void UiScrollBar::PaintForMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                                  ElementPlace place, std::int32_t present) {
  if (!place.window) return;
  const bool h = Horizontal();

  // The pointer as the window sees it now; the message's own coordinates may be stale.
  rt::POINT screen{};
  rt::GetCursorPos(&screen);
  const int cursor_x = screen.x - place.window->window_rect.left;
  const int cursor_y = screen.y - place.window->window_rect.top;
  const int cursor_along = h ? cursor_x : cursor_y;

  // A drag moves the thumb start to the pointer less the grip. If the thumb started at 34 and was
  // pressed at 40, the grip is 6, and a pointer at 50 asks for a start of 44. This must stay ahead
  // of the filter below, which would drop consecutive moves.
  if (place.IsPressed() && message == rt::WM_MOUSEMOVE && pressed_part_ == kScrollPartThumb) {
    const std::int32_t moved = PixelToPosition(static_cast<float>(cursor_along - grip_offset_));
    if (moved == position_) return;
    position_ = moved;
    RepaintNow(window, wparam, lparam, place);
    if (live_tracking_ != 0) FireScroll();
    return;
  }
  // Repeats of the last painted message are dropped: once a WM_MOUSEMOVE has been painted, further
  // ones do nothing until a message of another kind has been painted.
  if (IsPointerMessage(message) &&
      ((Value() != 0 && present == 1) || static_cast<std::int32_t>(message) == last_message_)) {
    return;
  }
  if (message == rt::WM_LBUTTONUP) {
    // Cleared before drawing so that this pass already shows the bar released.
    pressed_part_ = kScrollPartNone;
    // Without live tracking a drag has reported nothing so far, so the release delivers the final
    // position.
    if (live_tracking_ == 0) {
      FireScroll();
      // The scroll routine may have changed the lists; the bar paints where its indexes name.
      place = place.Again();
      if (!place.window) return;
    }
  }

  // Taken after the scroll routine has run, because the place may have been looked up again and a
  // reference from before would belong to the old one.
  const UiWindowRecord& window_record = *place.window.record;
  const rt::RectF rect = GetRect();
  const rt::GpGraphics graphics = window_record.composition_graphics;
  BeginElementPaint(place, rect, fade_level_, present);
  if (background_ != 0) {
    FillRectF(graphics, rect, background_);
    DrawElementFrame(graphics, rect, background_);
  }
  const BarGeometry g = Measure(rect, h);
  // Has to be stored before PositionToPixel is called further down, which reads it.
  track_ = g.track;

  // Zero stands for the theme colour, so plain black, which is also 0 as a COLORREF, cannot be
  // chosen as the base.
  const rt::COLORREF base = base_colour_ != 0 ? base_colour_ : place.window.HostField(&UiHost::theme_colour);
  FillRectF(graphics, g.face, ColorToArgb(base, 90));
  const rt::COLORREF glyph = IsDarkColor(ColorToArgb(base, 254)) ? 0xECECEC : 0x000000;

  int first_alpha = 0, second_alpha = 0;
  // Repaints requested while a part is held arrive as WM_PAINT too; the pressed part keeps them in
  // the active look.
  if (message != rt::WM_PAINT || pressed_part_ != kScrollPartNone) {
    FillRectF(graphics, g.face, ColorToArgb(base, 120));
    first_alpha = second_alpha = 60;
    const float cx = static_cast<float>(cursor_x), cy = static_cast<float>(cursor_y);
    // An arrow is taken on button down and stays pressed until the button is released, even if the
    // pointer leaves its box.
    if (pressed_part_ == kScrollPartNone && message == rt::WM_LBUTTONDOWN) {
      if (PointInRectF(g.first, cx, cy)) {
        pressed_part_ = kScrollPartFirstArrow;
      } else if (PointInRectF(g.second, cx, cy)) {
        pressed_part_ = kScrollPartSecondArrow;
      }
    }
    if (pressed_part_ == kScrollPartFirstArrow) first_alpha = 120;
    if (pressed_part_ == kScrollPartSecondArrow) second_alpha = 120;
  }
  if (first_alpha != 0) FillRectF(graphics, g.first, ColorToArgb(glyph, first_alpha));
  if (second_alpha != 0) FillRectF(graphics, g.second, ColorToArgb(glyph, second_alpha));
  FillAndOutlinePolygon(graphics, Chevron(g, h, true), ColorToArgb(glyph, 90));
  FillAndOutlinePolygon(graphics, Chevron(g, h, false), ColorToArgb(glyph, 90));

  // The space between the arrow boxes. A thumb longer than this is neither drawn nor open to
  // grabbing: a bar of 40 leaves 40 - 2 - 24 = 14, too little for the shortest thumb of 30.
  const float gap = StartOf(g.second, h) - StartOf(g.first, h) - kArrowLength;
  if (gap - thumb_length_ >= -kTolerance) {
    const float thumb_start = static_cast<float>(PositionToPixel(position_));
    const rt::RectF thumb = h ? rt::RectF{thumb_start, track_.y, thumb_length_, track_.height}
                              : rt::RectF{track_.x, thumb_start, track_.width, thumb_length_};
    int fill_alpha = 70, outline_alpha = 60;
    if (pressed_part_ == kScrollPartNone &&
        PointInRectF(thumb, static_cast<float>(cursor_x), static_cast<float>(cursor_y))) {
      if (message == rt::WM_LBUTTONDOWN) {
        pressed_part_ = kScrollPartThumb;
        // Keeps the grabbed point of the thumb under the pointer; without it the thumb's start
        // would jump to the pointer at the first move.
        grip_offset_ = static_cast<std::int32_t>(static_cast<float>(cursor_along) - thumb_start);
      }
      fill_alpha = 90;
      outline_alpha = 80;
    }
    if (pressed_part_ == kScrollPartThumb) {
      fill_alpha = 90;
      outline_alpha = 80;
    }
    DrawRoundedShape(graphics, thumb, kThumbArc, ColorToArgb(glyph, fill_alpha),
                     ColorToArgb(glyph, outline_alpha), 1.0f);
  }

  if (message == rt::WM_PAINT) {
    if (pressed_part_ == kScrollPartNone) {
      fade_level_ = kPlainRepaintFade;
      FinishElementPaint(place, rect, fade_level_, present);
    } else {
      FinishElementPaint(place, rect, fade_level_, present, 0, true);
      BlendElementFrame(window_record, rect, 255);
    }
  } else {
    FinishElementPaint(place, rect, fade_level_, present, 1);
    // The press itself does not move the position; the first step comes with the first timer tick.
    if (message == rt::WM_LBUTTONDOWN &&
        (pressed_part_ == kScrollPartFirstArrow || pressed_part_ == kScrollPartSecondArrow)) {
      StartTimer(place.ui(), window, place.TimerId());
    }
  }
  // Messages that returned early do not get here, so this names the last one painted. Both the
  // repeat filter and OnTimer rely on it.
  last_message_ = static_cast<std::int32_t>(message);
}

void UiScrollBar::OnTimer(rt::HWND window, rt::WPARAM id, const ElementPlace& place) {
  // A held arrow repaints with WM_PAINT on each step, so the last message alone would make its
  // ticks look like fade ticks; the arrow test keeps the two apart.
  const bool arrow = pressed_part_ == kScrollPartFirstArrow || pressed_part_ == kScrollPartSecondArrow;
  if (last_message_ == static_cast<std::int32_t>(rt::WM_PAINT) && !arrow) {
    if (fade_level_ >= 255) {
      rt::KillTimer(window, id);
      fade_level_ = 0;
    } else {
      fade_level_ += kFadeStep;
      if (place.window) BlendElementFrame(*place.window.record, GetRect(), fade_level_);
    }
    return;
  }
  // The last paint came from a pointer message and no arrow is held, so there is nothing to fade
  // or repeat.
  if (!arrow) {
    rt::KillTimer(window, id);
    return;
  }
  // The held arrow steps until the position reaches its limit; that last tick still reports.
  if (!StepPosition(pressed_part_ == kScrollPartFirstArrow)) rt::KillTimer(window, id);
  // The repaint comes before the scroll routine because that routine may change the lists from
  // which place was resolved.
  RepaintNow(window, id, 0, place);
  FireScroll();
}

// The high word of wparam holds the wheel's turn; a positive one steps towards the minimum. The
// size of the turn is ignored, so one message is one step, and the routine is called even when the
// position was already at its limit.
void UiScrollBar::OnWheel(rt::HWND window, rt::WPARAM wparam, rt::LPARAM lparam, const ElementPlace& place) {
  StepPosition(HighWord(static_cast<std::int32_t>(wparam)) > 0);
  RepaintNow(window, wparam, lparam, place);
  FireScroll();
}

}  // namespace tarvin::ui
