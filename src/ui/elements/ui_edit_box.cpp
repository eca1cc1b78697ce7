/*
 * Runs a one-line entry over GBK bytes, with caret, selection, scrolling, clipboard and a blinking
 * caret. Caret and anchor count characters from 0, while text_ holds bytes, so the free functions
 * at the top convert between the two. HandleMessage sends keys to EditingKey or TypedCharacter; a
 * change to the text ends in StepCaret, which measures again, places the caret and paints. Pointer
 * messages become positions through HitTest. Paint draws into the composition buffer, but the
 * caret goes onto the shown surface, so copying a column from the buffer erases it.
 */
#include "ui/elements/ui_edit_box.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/controls/text_refusal.h"
#include "runtime/gdi/gdi.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"

namespace tarvin::ui {

namespace {

constexpr std::uint32_t kBlinkInterval = 500;
constexpr int kMeasureFlags = rt::StringFormatFlagsNoWrap | rt::StringFormatFlagsMeasureTrailingSpaces;
// A COLORREF holds blue, green and red from the high byte down, so this is red 0, green 136, blue
// 255.
constexpr rt::COLORREF kSelectionColour = 0xFF8800;
constexpr int kSelectionAlpha = 155;

// Windows virtual key codes, the letters being A, C, V and X. HandleKey reads a code this way only
// when lparam is kResentInputMarker: 0x25 is then the Left key, but without the marker it is a
// typed percent sign.
enum EditKey : std::int32_t {
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyRight = 0x27,
  kKeyDelete = 0x2E,
  kKeySelectAll = 0x41,
  kKeyCopy = 0x43,
  kKeyPaste = 0x56,
  kKeyCut = 0x58,
};

// A byte from 0x81 to 0xFE leads a two-byte character; 0x80 alone is GBK's "€".
bool IsLeadByte(char byte) { return rt::IsGbkLeadByte(static_cast<unsigned char>(byte)); }

// Steps one character: two bytes from a lead byte, else one.
std::size_t CharLength(std::string_view text, std::size_t i) { return IsLeadByte(text[i]) ? 2 : 1; }

// What a one-line box takes of a pasted text: its first line's first cell (a tab parts the cells of
// a row copied from a sheet), without control characters.
std::string FirstLine(std::string_view gbk) {
  std::string line;
  for (std::size_t i = 0; i < gbk.size();) {
    const std::size_t length = rt::GbkCharLength(gbk, i);
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (length == 1 && (byte == '\r' || byte == '\n' || byte == '\t')) break;
    // A two-byte character is copied whole, and control bytes are dropped without ending the text.
    // "A1", a tab and "B2" give "A1".
    if (length > 1 || (byte >= 0x20 && byte != 0x7F)) line.append(gbk.substr(i, length));
    i += length;
  }
  return line;
}

// The tolerance keeps rounding in measured widths from counting as a real difference, which would
// scroll or move the caret for nothing.
bool Exceeds(float a, float b) { return a - b > kTolerance; }

}  // namespace

// Gives the bytes between two character positions, in either order. first and end count bytes from
// 1, and end is one past the run. In "a", a two-byte character and "b", positions 1 and 2 give
// first 2, end 4 and the two bytes between.
TextSpan TextBetweenPositions(std::string_view text, std::int32_t a, std::int32_t b) {
  TextSpan span;
  if (a == b) return span;
  const std::int32_t low = std::max(std::min(a, b), 0), high = std::max(a, b);
  std::size_t i = 0;
  std::int32_t chars = 0;
  // Stands when the higher position lies past the text, so the span then runs through the last
  // byte.
  span.end = static_cast<int>(text.size()) + 1;
  bool first_found = false;
  while (true) {
    if (!first_found && chars == low) {
      span.first = static_cast<int>(i) + 1;
      first_found = true;
    }
    if (chars == high) {
      span.end = static_cast<int>(i) + 1;
      break;
    }
    if (i >= text.size()) break;
    i += CharLength(text, i);
    ++chars;
  }
  if (!first_found) span.first = span.end;
  // A lone lead byte at the end makes the walk step one past the text. Without this clamp substr
  // would throw.
  const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(span.first - 1), text.size());
  const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(span.end - 1), text.size());
  span.bytes = std::string(text.substr(from, to > from ? to - from : 0));
  return span;
}

// Gives the byte position, counted from 1, of the character at index k, or 0 when k is at or past
// the end. With "a", a two-byte character and "b", index 2 gives 4 and index 3 gives 0. InsertText
// takes 0 as "append", so callers must test it before subtracting 1.
int BytePositionOfChar(std::string_view text, std::int32_t k) {
  std::size_t i = 0;
  for (std::int32_t chars = 0; chars < k && i < text.size(); ++chars) i += CharLength(text, i);
  return i < text.size() ? static_cast<int>(i) + 1 : 0;
}

std::int32_t CountDoubleByteChars(std::string_view text) {
  std::int32_t count = 0;
  // Goes by whole characters, because the second byte of a character may have a value that would
  // also pass as a lead byte.
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    if (IsLeadByte(text[i])) ++count;
  }
  return count;
}

std::int32_t UiEditBox::Create(rt::HWND window, std::string_view text, int x, int y, int width, int height,
                               const UiEditBoxOptions& options) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  look_ = options;
  UseFont(options.font_name, options.font_size, options.font_style);
  format_.format.InitTypographic();
  format_.format.SetFlags(options.multi_line == 0 ? rt::StringFormatFlagsNoWrap : 0);
  format_.format.SetTrimming(rt::StringTrimmingNone);
  format_.format.SetAlign(rt::StringAlignmentNear);
  caret_pen_ = CreatePen(ColorToArgb(0x000000, 255), 1.0f);
  text_brush_ = CreateSolidBrush(options.text_colour);
  text_ = text;
  ApplyMaxLength();
  background_ = options.background;
  frame_ = options.frame;
  input_mode_ = options.input_mode;
  password_mask_ = options.password_mask;
  const rt::RectF rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                       static_cast<float>(height)};
  text_area_ = rect;
  AdjustRectF(2, 2, -4, -4, text_area_);
  Register(window, rect, kKindEditBox, options.enabled, 1, rt::IDC_IBEAM);
  // Must come before Layout: it sets caret height and y to zero, and Layout then fills them in.
  ResetCaret();
  Layout(OwnWindow());
  caret_x_ = text_area_.x;
  if (options.enabled != 0) Redraw();
  return Key();
}

// Keeps the text area two pixels inside the element's current rectangle and carries the caret
// along. If the element moves from x 10 to 30, the area goes from 12 to 32 and the caret moves by
// 20; the scroll offset stays.
void UiEditBox::FollowPlace() {
  rt::RectF area = GetRect();
  AdjustRectF(2, 2, -4, -4, area);
  if (area.x == text_area_.x && area.y == text_area_.y && area.width == text_area_.width &&
      area.height == text_area_.height)
    return;
  caret_x_ += area.x - text_area_.x;
  caret_y_ += area.y - text_area_.y;
  text_area_ = area;
}

std::string UiEditBox::Content(std::optional<std::string> text) {
  FollowPlace();
  if (text) {
    text_ = *text;
    // Caret, anchor and selection refer to the old text, so they are cleared before the new text
    // is measured. The returned text is the one left after ApplyMaxLength, which may be shorter
    // than what was given.
    selected_text_.clear();
    ApplyMaxLength();
    caret_ = anchor_ = 0;
    scroll_offset_ = caret_height_ = caret_y_ = 0;
    Layout(OwnWindow());
    caret_x_ = text_area_.x;
    Redraw();
  }
  return text_;
}

void UiEditBox::SetTextColour(rt::ARGB colour) {
  // The box owns its brush until WM_DESTROY, so the old one is deleted before its handle is
  // overwritten.
  if (text_brush_ != 0) rt::GdipDeleteBrush(text_brush_);
  text_brush_ = CreateSolidBrush(colour);
  look_.text_colour = colour;
  Redraw();
}

std::int32_t UiEditBox::InputMode(std::optional<std::int32_t> mode) {
  if (mode) input_mode_ = *mode;
  return input_mode_;
}

std::int32_t UiEditBox::MaxLength(std::optional<std::int32_t> length) {
  // Only stores the limit. Text already in the box stays as it is until Content or Create cuts it,
  // but InsertText obeys the new limit from the next character on.
  if (length) max_length_ = *length;
  return max_length_;
}

rt::GpGraphics UiEditBox::Graphics(const WindowPlace& window) {
  return window ? window->composition_graphics : 0;
}

void UiEditBox::PrepareFormat() {
  GdipStringFormat& f = format_.format;
  // Trailing spaces must count, or the caret would stand still after a typed space. The hotkey
  // prefix is switched off below so that "&" is measured and drawn as itself.
  f.SetFlags(kMeasureFlags);
  f.SetAlign(rt::StringAlignmentNear);
  f.SetTrimming(rt::StringTrimmingNone);
  f.SetHotkeyPrefix(rt::HotkeyPrefixNone);
}

// Measures count characters from index first, relative to the start of the unscrolled text;
// callers add the text area's x and the scroll offset. A GBK character becomes one UTF-16 unit, so
// positions serve directly as ranges. It relies on text_bounds_ from the last Layout, which
// therefore has to run after a change to the text.
bool UiEditBox::MeasureRun(const WindowPlace& window, std::int32_t first, std::int32_t count,
                           rt::RectF& run) {
  if (first < 0 || count < 0 || first + count > CharCount()) return false;
  const std::u16string wide = AnsiToWide(text_);
  const rt::CharacterRange range{first, count};
  const rt::GpStringFormat format = format_.format.Handle();
  if (rt::GdipSetStringFormatMeasurableCharacterRanges(format, 1, &range) != rt::Ok) return false;
  rt::GpRegion region = 0;
  rt::GdipCreateRegion(&region);
  const rt::GpGraphics graphics = Graphics(window);
  bool measured = rt::GdipMeasureCharacterRanges(graphics, wide.data(), static_cast<int>(wide.size()), font(),
                                                 text_bounds_, format, 1, &region) == rt::Ok;
  if (measured) measured = rt::GdipGetRegionBounds(region, graphics, &run) == rt::Ok;
  rt::GdipDeleteRegion(region);
  return measured;
}

float UiEditBox::Layout(const WindowPlace& window) {
  double_byte_count_ = CountDoubleByteChars(text_);
  const rt::GpGraphics graphics = Graphics(window);
  if (!text_.empty()) {
    PrepareFormat();
    MeasureText(graphics, text_, font(), format_.format.Handle(), rt::RectF{}, text_bounds_);
    caret_height_ = text_bounds_.height;
  } else {
    // Empty text has no bounds to measure, so the font's height gives the caret its size.
    float height = 0;
    rt::GdipGetFontHeight(font(), graphics, &height);
    caret_height_ = height;
    caret_x_ = text_area_.x;
  }
  // Centres the line in the text area: with y 12, height 20 and a caret 14 high, the caret starts
  // at 15.5.
  caret_y_ = text_area_.y + (text_area_.height - caret_height_ + 1) / 2;
  return caret_y_;
}

void UiEditBox::Paint(ElementPlace& place, std::int32_t present) {
  if (!place.window) return;
  const rt::GpGraphics graphics = place.window->composition_graphics;
  const rt::RectF rect = GetRect();
  BeginElementPaint(place, rect, 0, present);
  if (background_ != 0) FillRectF(graphics, rect, background_);
  if (frame_ != 0) DrawElementFrame(graphics, rect, frame_);
  // Runs on each paint, not just after a change. The shown text is built afterwards, so content
  // the routine sets appears in the same pass. place is a reference, so the caller goes on with
  // the renewed place too.
  CallByPointer(change_routine_, {place.window.index, place.index});
  // The change routine may have changed the lists; the work goes on where its indexes name.
  place = place.Again();

  std::string shown;
  if (input_mode_ == kEditPassword) {
    for (std::size_t i = 0; i < text_.size(); ++i) shown += password_mask_;
  } else {
    shown = text_;
  }
  const std::u16string wide = AnsiToWide(shown);
  PrepareFormat();
  SetClipRectF(graphics, text_area_);
  if (!text_.empty()) {
    const rt::RectF selection = SelectionRect(place.window);
    // Painted before the text, so the characters lie on top of the selection colour.
    if (selection.width > 0) FillRectF(graphics, selection, ColorToArgb(kSelectionColour, kSelectionAlpha));
  }
  // Masks can be wider than the real text they stand for (it depends on the font); a layout only
  // as wide as the real text would cut the last ones off. The clip still keeps them in the box.
  float layout_width = text_bounds_.width;
  if (input_mode_ == kEditPassword && !text_.empty()) {
    rt::RectF masks{};
    if (MeasureText(graphics, shown, font(), format_.format.Handle(), rt::RectF{}, masks)) {
      layout_width = std::max(layout_width, masks.width);
    }
  }
  // A negative scroll offset moves the start of the text left: at -30 the first 30 pixels lie
  // outside the area, where the clip hides them.
  const rt::RectF layout{text_area_.x + scroll_offset_, caret_y_, layout_width, caret_height_};
  rt::GdipDrawString(graphics, wide.data(), static_cast<int>(wide.size()), font(), &layout,
                     format_.format.Handle(), text_brush_);
  ResetClip(graphics);
  FinishElementPaint(place, rect, 0, present, 1);
}

void UiEditBox::DrawCaret(std::int32_t window_index, bool on) {
  FollowPlace();
  if (instance() != nullptr) DrawCaret(PlaceOfWindow(*instance(), window_index), on);
}

// Shows or removes the caret on the visible surface, never in the composition buffer. Removing it
// copies a one-pixel column back from that buffer. A layered window has to be presented afterwards
// for the change to show. Nothing happens while caret_shown_ is 0.
void UiEditBox::DrawCaret(const WindowPlace& window, bool on) {
  if (caret_shown_ == 0 || !window) return;
  const int x = static_cast<int>(caret_x_), y = static_cast<int>(caret_y_);
  // One more row covers the fraction lost by the casts: from y 15.5 and height 14 the line covers
  // rows 15 up to 29, and 15 rows starting at 15 clear it.
  const int column_height = static_cast<int>(caret_height_) + 1;
  if (!window->Layered()) {
    if (on) {
      rt::MoveToEx(window->window_dc, x, y, nullptr);
      rt::LineTo(window->window_dc, x, static_cast<int>(caret_y_ + caret_height_));
    } else {
      rt::BitBlt(window->window_dc, x, y, 1, column_height, window->composition_dc, x, y, rt::SRCCOPY);
    }
    return;
  }
  if (on) {
    rt::GdipDrawLine(window->presented_graphics, caret_pen_, caret_x_, caret_y_, caret_x_,
                     caret_y_ + caret_height_ - 2);
  } else {
    rt::BitBlt(window->presented_dc, x, y, 1, column_height, window->composition_dc, x, y, rt::SRCCOPY);
  }
  PresentLayeredWindow(window->window, window->presented_dc, window->Width(), window->Height());
}

void UiEditBox::ScrollToEnd() {
  // Brings the text's right end to the area's right edge: text 150 wide in an area of 100 gives
  // -50. Shorter text would give a positive offset, which becomes 0.
  scroll_offset_ = -(text_bounds_.width - text_area_.width);
  if (Exceeds(scroll_offset_, 0)) scroll_offset_ = 0;
}

void UiEditBox::ScrollToCaret() {
  FollowPlace();
  const float overflow = text_bounds_.width - text_area_.width;
  if (!Exceeds(text_bounds_.width, text_area_.width)) return;
  const float right = text_area_.x + text_area_.width;
  if (Exceeds(caret_x_, right)) {
    // Scrolls by as much as the caret is past the edge: with the edge at 112 and the caret at 130,
    // the offset drops by 18. The limit stops it once the text's end is at the edge.
    scroll_offset_ -= caret_x_ - right;
    if (Exceeds(-scroll_offset_, overflow)) scroll_offset_ = -overflow;
  } else if (caret_x_ < text_area_.x) {
    scroll_offset_ -= caret_x_ - text_area_.x;
    if (Exceeds(scroll_offset_, 0)) scroll_offset_ = 0;
  }
}

bool UiEditBox::PlaceCaretBefore(std::int32_t window_index, std::int32_t k) {
  FollowPlace();
  return PlaceCaretBefore(instance() ? PlaceOfWindow(*instance(), window_index) : WindowPlace{}, k);
}

bool UiEditBox::PlaceCaretAfter(std::int32_t window_index, std::int32_t k) {
  FollowPlace();
  return PlaceCaretAfter(instance() ? PlaceOfWindow(*instance(), window_index) : WindowPlace{}, k);
}

// Puts the caret at the left edge of the character at index k. Measuring comes first, so a k
// without a character returns false and leaves caret and scroll as they were. The old caret must
// be erased before caret_x_ changes, since DrawCaret finds the column to restore from it.
bool UiEditBox::PlaceCaretBefore(const WindowPlace& window, std::int32_t k) {
  rt::RectF run;
  if (text_.empty()) {
    scroll_offset_ = 0;
  } else {
    PrepareFormat();
    if (!MeasureRun(window, k, 1, run)) return false;
  }
  DrawCaret(window, false);
  ScrollToCaret();
  caret_x_ = text_.empty() ? text_area_.x : run.x + text_area_.x + scroll_offset_;
  DrawCaret(window, true);
  return true;
}

// Puts the caret at the right edge of character k, here counted from 1, so it measures index k -
// 1. This is how the position at the end of the text is reached.
bool UiEditBox::PlaceCaretAfter(const WindowPlace& window, std::int32_t k) {
  PrepareFormat();
  rt::RectF run;
  if (text_.empty() || !MeasureRun(window, k - 1, 1, run)) return false;
  DrawCaret(window, false);
  ScrollToCaret();
  caret_x_ = run.x + run.width + text_area_.x + scroll_offset_;
  DrawCaret(window, true);
  return true;
}

bool UiEditBox::PlaceCaretAt(const WindowPlace& window, std::int32_t p) {
  // The end position has no character behind it to measure. With five characters, position 5 uses
  // the right edge of the fifth; lower positions use a left edge.
  if (p == CharCount() && p != 0) return PlaceCaretAfter(window, p);
  return PlaceCaretBefore(window, p);
}

// Ends each edit and most key moves: it measures the text, moves caret and anchor together by one,
// adjusts the scroll and paints. Callers that want another result set both values beforehand to
// allow for the step.
void UiEditBox::StepCaret(ElementPlace& place, std::int32_t present, bool forward) {
  const float old_width = text_bounds_.width;
  Layout(place.window);
  const std::int32_t d = forward ? 1 : -1;
  caret_ += d;
  anchor_ += d;
  if (Exceeds(text_area_.width, text_bounds_.width)) {
    scroll_offset_ = 0;
  } else if (!forward) {
    // Removing text keeps the text's end where it was.
    scroll_offset_ = old_width + scroll_offset_ - text_bounds_.width;
  }
  if (Exceeds(scroll_offset_, 0)) scroll_offset_ = 0;
  if (anchor_ < 0) {
    anchor_ = caret_ = 0;
  } else {
    PlaceCaretAt(place.window, caret_);
    // Placing scrolls by the caret's old x; a second placement scrolls by what the first left over.
    if (Exceeds(caret_x_, text_area_.x + text_area_.width)) PlaceCaretAt(place.window, caret_);
  }
  Paint(place, present);
}

rt::RectF UiEditBox::SelectionRect(const WindowPlace& window) {
  PrepareFormat();
  rt::RectF run;
  // The anchor may lie on either side of the caret, hence the minimum and the absolute difference.
  // A failed measurement gives an empty rectangle, and Paint then draws no selection.
  if (!MeasureRun(window, std::min(anchor_, caret_), std::abs(caret_ - anchor_), run)) return rt::RectF{};
  return rt::RectF{text_area_.x + run.x + scroll_offset_, caret_y_ - 2, run.width, caret_height_ + 3};
}

// Turns the cursor's place into a character position and also moves the drawn caret there. Callers
// store the result in anchor_ or caret_ themselves.
std::int32_t UiEditBox::HitTest(const WindowPlace& window) {
  if (text_.empty()) {
    caret_x_ = text_area_.x;
    return 0;
  }
  if (!window) return caret_;
  rt::POINT screen{};
  rt::GetCursorPos(&screen);
  // Taking away the scroll offset gives a place in the unscrolled text: a cursor 60 pixels into
  // the window at offset -50 becomes 110.
  const float cx = static_cast<float>(
      static_cast<int>(static_cast<float>(screen.x - window->window_rect.left) - scroll_offset_));
  const std::int32_t n = CharCount();
  // Start from the average character width, then walk to the character under the cursor.
  const int average = static_cast<int>(text_bounds_.width / static_cast<float>(n));
  std::int32_t p =
      average != 0 ? static_cast<std::int32_t>((cx - text_area_.x) / static_cast<float>(average)) : 0;
  if (p >= n) p -= double_byte_count_;
  PrepareFormat();
  rt::RectF run;
  // Each character is visited at most once in each direction; the bound stops a walk that would
  // swing between two characters with a gap between them.
  for (int guard = 0; p >= 0 && p <= n && guard <= 2 * n + 2; ++guard) {
    rt::RectF measured;
    // At p equal to n there is no character to measure. run then keeps the last one measured, and
    // a cursor past its middle gives n below.
    if (!MeasureRun(window, p, 1, measured)) break;
    run = measured;
    const float left = run.x + text_area_.x, right = left + run.width;
    if (!Exceeds(left, cx) && !Exceeds(cx, right)) break;
    if (Exceeds(left, cx)) {
      --p;
    } else {
      ++p;
    }
  }
  if (p > n) {
    p = n;
    PlaceCaretAfter(window, n);
  } else if (p < 0) {
    p = 0;
    PlaceCaretBefore(window, 0);
  } else {
    // The nearer edge wins: for a character from 40 to 50, a cursor at 46 is past the middle and
    // selects the position after it.
    if (Exceeds(cx, run.x + run.width / 2 + text_area_.x)) {
      ++p;
      if (p > n) {
        PlaceCaretAfter(window, n);
        return n;
      }
    }
    PlaceCaretAt(window, p);
  }
  // Keep the caret inside the visible area.
  if (caret_x_ >= text_area_.x && Exceeds(caret_x_, text_area_.x + text_area_.width)) --p;
  if (caret_x_ < text_area_.x) ++p;
  PlaceCaretAt(window, p);
  return p;
}

std::int32_t UiEditBox::HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                                      std::int32_t window_index, std::int32_t element_index,
                                      std::int32_t present) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  FollowPlace();
  ElementPlace place = PlaceOfElement(*ui, window_index, element_index);
  switch (message) {
    case rt::WM_DESTROY:
      if (caret_pen_ != 0) rt::GdipDeletePen(caret_pen_);
      if (text_brush_ != 0) rt::GdipDeleteBrush(text_brush_);
      // Zeroed handles keep a second WM_DESTROY or a later SetTextColour from deleting the same
      // object twice.
      caret_pen_ = 0;
      text_brush_ = 0;
      // A box created again (a window opened again) starts with no caret state, so focus by Tab or
      // activation shows and blinks its caret at once.
      ResetCaret();
      text_.clear();
      selected_text_.clear();
      format_.format.Dispose();
      break;
    case rt::WM_TIMER:
      // The timer stops itself once the box has lost the focus or Value() is not 0, so no caret
      // blinks there.
      if (!place.HasFocus() || Value() != 0) {
        blink_count_ = 0;
        rt::KillTimer(window, wparam);
        caret_timer_on_ = 0;
      } else {
        ++blink_count_;
        // Odd counts show the caret and even ones hide it. A button press draws it and sets the
        // count to 1, so the next tick hides it.
        DrawCaret(place.window, (blink_count_ & 1) != 0);
        caret_timer_on_ = 1;
      }
      break;
    case rt::WM_LBUTTONDBLCLK:
      double_clicked_ = 1;
      break;
    case rt::WM_CHAR:
      HandleKey(place, static_cast<std::int32_t>(wparam), lparam, present);
      break;
    case rt::WM_UNICHAR:
      return RefuseOutsideGbk(static_cast<char32_t>(wparam)) ? 1 : 0;
    case rt::WM_PAINT:
    case rt::WM_MOUSEMOVE:
    case rt::WM_LBUTTONDOWN:
    case rt::WM_LBUTTONUP:
      PointerOrPaint(window, message, lparam, place, present);
      break;
    default:
      break;
  }
  return 0;
}

void UiEditBox::PointerOrPaint(rt::HWND window, rt::UINT message, rt::LPARAM lparam, ElementPlace& place,
                               std::int32_t present) {
  if (message != rt::WM_PAINT && Value() != 0) return;
  if (message == rt::WM_MOUSEMOVE && place.IsPressed()) {
    // Dragging a selection: the caret stays hidden until the release.
    caret_shown_ = 0;
    // Only the caret end follows the drag; the anchor stays where the press put it. selected_text_
    // is filled in at the release.
    caret_ = HitTest(place.window);
    ScrollToCaret();
    Paint(place, present);
    last_message_ = static_cast<std::int32_t>(rt::WM_MOUSEMOVE);
    return;
  }
  // A repeat of the last handled message is dropped, such as further moves with no button held.
  // Paint requests pass, and so does the release after a drag.
  if (message != rt::WM_PAINT && static_cast<std::int32_t>(message) == last_message_) return;
  caret_shown_ = 1;
  const std::uint32_t timer = place.TimerId();
  switch (message) {
    case rt::WM_PAINT:
      if (lparam == kPaintNormal || lparam == kPaintFocusLost) Paint(place, present);
      if (place.HasFocus() && (caret_timer_on_ & 1) == 0) {
        DrawCaret(place.window, true);
        StartTimer(*instance(), window, timer, kBlinkInterval);
      }
      if (lparam == kPaintFocusLost) {
        // Has to run before caret_shown_ becomes 0, because DrawCaret returns early then and the
        // caret would stay on the screen.
        DrawCaret(place.window, false);
        caret_shown_ = 0;
        caret_timer_on_ = 0;
        rt::KillTimer(window, timer);
      }
      break;
    case rt::WM_LBUTTONDOWN:
      double_clicked_ = 0;
      anchor_ = HitTest(place.window);
      caret_timer_on_ = 1;
      caret_shown_ = 1;
      DrawCaret(place.window, true);
      blink_count_ = 1;
      StartTimer(*instance(), window, timer, kBlinkInterval);
      break;
    case rt::WM_LBUTTONUP:
      // A double click selects the whole text at its release; the next press clears the flag.
      if (double_clicked_ != 0) {
        anchor_ = 0;
        caret_ = CharCount();
        ScrollToEnd();
        PlaceCaretAfter(place.window, caret_);
      } else {
        caret_ = HitTest(place.window);
      }
      Paint(place, present);
      // An empty selected_text_ means there is no selection. Copy, cut and DeleteBack go by it and
      // not by the two positions.
      selected_text_ = TextBetweenPositions(text_, anchor_, caret_).bytes;
      break;
    default:
      break;
  }
  last_message_ = static_cast<std::int32_t>(message);
}

void UiEditBox::HandleKey(ElementPlace& place, std::int32_t code, rt::LPARAM lparam, std::int32_t present) {
  if (lparam == kResentInputMarker) {
    EditingKey(place, code, present);
  } else {
    TypedCharacter(place, code, present);
  }
}

void UiEditBox::EditingKey(ElementPlace& place, std::int32_t code, std::int32_t present) {
  const bool shift = rt::GetKeyState(rt::VK_SHIFT) < 0;
  const std::int32_t n = CharCount();
  switch (code) {
    case kKeyEnd:
      if (!shift) {
        // One past the end on purpose, since StepCaret moves back by one: with five characters, 6
        // becomes 5.
        anchor_ = caret_ = n + 1;
        PlaceCaretBefore(place.window, n + 1);
        StepCaret(place, present, false);
        selected_text_.clear();
      } else {
        caret_ = n;
        selected_text_ = TextBetweenPositions(text_, anchor_, n).bytes;
        ScrollToEnd();
        PlaceCaretAfter(place.window, n);
        Paint(place, present);
      }
      break;
    case kKeyHome:
      if (!shift) {
        anchor_ = caret_ = 0;
        scroll_offset_ = 0;
        PlaceCaretBefore(place.window, 0);
        // The step takes both positions from 0 to -1, and StepCaret sets them back to 0.
        StepCaret(place, present, false);
        selected_text_.clear();
      } else {
        caret_ = 0;
        selected_text_ = TextBetweenPositions(text_, anchor_, 0).bytes;
        scroll_offset_ = 0;
        PlaceCaretBefore(place.window, 0);
        Paint(place, present);
      }
      break;
    case kKeyLeft:
      if (!shift) {
        anchor_ = caret_;
        StepCaret(place, present, false);
        selected_text_.clear();
      } else {
        // The step moves the anchor too; raising it first leaves it where it was.
        anchor_ += 1;
        caret_ = std::max(caret_, 1);
        // Taken before the step, so it uses the positions the step will leave. From anchor 3 and
        // caret 3, the anchor is raised to 4, the text between 3 and 2 is stored, and the step
        // ends with anchor 3 and caret 2.
        selected_text_ = TextBetweenPositions(text_, anchor_ - 1, caret_ - 1).bytes;
        StepCaret(place, present, false);
      }
      PlaceCaretBefore(place.window, caret_);
      break;
    case kKeyRight:
      if (!shift) {
        // Starting at n - 1 at most makes the step end no further than n. In an empty box, -1
        // becomes 0.
        caret_ = std::min(caret_, n - 1);
        anchor_ = caret_;
        StepCaret(place, present, true);
        selected_text_.clear();
      } else {
        anchor_ -= 1;
        caret_ = std::min(caret_, n - 1);
        selected_text_ = TextBetweenPositions(text_, anchor_ + 1, caret_ + 1).bytes;
        StepCaret(place, present, true);
      }
      PlaceCaretBefore(place.window, caret_);
      break;
    case kKeyDelete:
      // Delete removes what Backspace removes: the selection or the character before the caret.
      DeleteBack(place, present);
      break;
    case kKeySelectAll:
      anchor_ = 0;
      caret_ = n;
      selected_text_ = text_;
      Paint(place, present);
      break;
    case kKeyCopy:
      // Text from a password box never reaches the clipboard here; cut refuses that mode too.
      if (input_mode_ != kEditPassword) rt::SetClipboardText(selected_text_);
      break;
    case kKeyPaste:
      Paste(place, present);
      break;
    case kKeyCut:
      // Without a selection DeleteBack would remove the character before the caret, so cut must do
      // nothing then.
      if (input_mode_ != kEditReadOnly && input_mode_ != kEditPassword && !selected_text_.empty()) {
        rt::SetClipboardText(selected_text_);
        DeleteBack(place, present);
      }
      break;
    default:
      break;
  }
}

// Takes one byte or plain character and returns false only when InsertText finds no room. A
// character the mode does not accept returns true, so pasting "12a3" into a digits box skips the
// letter and gives "123".
bool UiEditBox::TypedCharacter(ElementPlace& place, std::int32_t code, std::int32_t present) {
  if (input_mode_ == kEditReadOnly) return true;
  if (code == 8) {
    DeleteBack(place, present);
    return true;
  }
  const bool takes_two_bytes = input_mode_ == kEditNormal || input_mode_ == kEditPassword;
  // Held in the instance and not in the box, as the two halves of a character arrive in separate
  // calls.
  std::uint8_t& pending = instance()->pending_lead_byte;
  // A GBK second byte may lie in 0x40..0x7E (說 is D5 66): after a waiting first byte it ends
  // that character, never standing alone as a letter.
  if (takes_two_bytes && pending != 0 && code >= 0x40 && code <= 0x7E) {
    const std::string character{static_cast<char>(pending), static_cast<char>(code)};
    pending = 0;
    return InsertText(place, present, character);
  }
  if (code >= 32 && code <= 126) {
    const bool digit = code >= '0' && code <= '9';
    if ((input_mode_ == kEditDigits && !digit) || (input_mode_ == kEditDecimal && !digit && code != '.'))
      return true;
    return InsertText(place, present, std::string(1, static_cast<char>(code)));
  }
  if (code >= 128 && code <= 254 && takes_two_bytes) {
    if (pending != 0) {
      const std::string character{static_cast<char>(pending), static_cast<char>(code)};
      pending = 0;
      return InsertText(place, present, character);
    }
    // 0x80 is a character of its own ("€"); a lead byte waits for the byte after it.
    if (code == 0x80) return InsertText(place, present, std::string(1, static_cast<char>(code)));
    // Nothing is inserted yet; the next fitting byte completes the character, and InsertText
    // receives both together.
    pending = static_cast<std::uint8_t>(code);
  }
  return true;
}

bool UiEditBox::RefuseOutsideGbk(char32_t code) const {
  // A password box is left as it was: naming the character would show part of the password.
  if (input_mode_ != kEditNormal || Value() != 0) return false;
  std::u16string character;
  if (code > 0xFFFF) {
    // Builds the surrogate pair of a code above 0xFFFF: 0x1F600 gives D83D and DE00.
    character = {static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)),
                 static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF))};
  } else {
    character = {static_cast<char16_t>(code)};
  }
  rt::controls::RefuseCharacter(character);
  return true;
}

void UiEditBox::Paste(ElementPlace& place, std::int32_t present) {
  if (input_mode_ == kEditReadOnly) return;
  std::u16string pasted = rt::GetClipboardUtf16();
  // The first cell of the first line only, as every one-line entry takes it.
  pasted = pasted.substr(0, pasted.find_first_of(u"\r\n\t"));
  if (input_mode_ == kEditNormal) {
    if (const std::u16string refused = rt::FirstCharacterOutsideGbk(pasted); !refused.empty()) {
      rt::controls::RefuseCharacter(refused);
      return;
    }
  }
  const std::string line = FirstLine(rt::Utf16ToGbk(pasted));
  // The whole line is checked before anything goes in, so a refused paste changes nothing and the
  // user is told once.
  if (const std::string separator = rt::SeparatorHeld(line, separators_); !separator.empty()) {
    rt::controls::RefuseSeparator(separator, label_);
    return;
  }
  // What fits is kept: the paste stops at the first character with no room left.
  instance()->pending_lead_byte = 0;
  for (unsigned char byte : line) {
    if (!TypedCharacter(place, byte, present)) break;
  }
  instance()->pending_lead_byte = 0;
}

// Puts one character at the caret, replacing the selection. text must be a single character, since
// StepCaret moves the caret by one however long it is.
bool UiEditBox::InsertText(ElementPlace& place, std::int32_t present, std::string_view text) {
  if (const std::string separator = rt::SeparatorHeld(text, separators_); !separator.empty()) {
    rt::controls::RefuseSeparator(separator, label_);
    return true;  // refused and said, not for lack of room
  }
  const std::size_t replaced =
      selected_text_.empty() ? 0 : TextBetweenPositions(text_, anchor_, caret_).bytes.size();
  // The limit counts bytes, less those about to be replaced: 10 bytes with 2 selected and 2 coming
  // in still fit a limit of 10. Testing before DeleteBack leaves the selection in place when there
  // is no room.
  if (max_length_ > 0 && text_.size() - replaced + text.size() > static_cast<std::size_t>(max_length_))
    return false;
  if (!selected_text_.empty()) DeleteBack(place, present);
  // Looked up after the deletion, which moves the caret and shortens the text.
  const int q = caret_ != CharCount() ? BytePositionOfChar(text_, caret_) : 0;
  if (q > 0) {
    text_.insert(static_cast<std::size_t>(q - 1), text);
  } else {
    text_ += text;
  }
  StepCaret(place, present, true);
  return true;
}

void UiEditBox::DeleteBack(ElementPlace& place, std::int32_t present) {
  if (text_.empty() || input_mode_ == kEditReadOnly) {
    PlaceCaretBefore(place.window, caret_);
    return;
  }
  if (!selected_text_.empty()) {
    const TextSpan span = TextBetweenPositions(text_, anchor_, caret_);
    // Removes the run in whole characters. With anchor 2 and caret 5, both are set to 3 below and
    // the step brings them to 2.
    text_.erase(static_cast<std::size_t>(span.first - 1), static_cast<std::size_t>(span.end - span.first));
    selected_text_.clear();
    // The step back below brings both ends to the start of the removed run.
    caret_ = anchor_ = std::min(anchor_, caret_) + 1;
  } else if (caret_ > 0 && caret_ <= CharCount()) {
    // The character before the caret, found from the start: a trail byte may look like a lead.
    const auto from = static_cast<std::size_t>(BytePositionOfChar(text_, caret_ - 1) - 1);
    text_.erase(from, CharLength(text_, from));
  }
  StepCaret(place, present, false);
}

// Returns 1 when the text fits or the limit is 0, and 0 when it was cut. With a limit of 4, "abc"
// and a two-byte character become "abc".
std::int32_t UiEditBox::ApplyMaxLength() {
  if (max_length_ == 0 || text_.size() <= static_cast<std::size_t>(max_length_)) return 1;
  // Cut at a character boundary: a two-byte character that does not fit goes whole.
  std::size_t end = 0;
  while (end < text_.size() && end + CharLength(text_, end) <= static_cast<std::size_t>(max_length_))
    end += CharLength(text_, end);
  text_.resize(end);
  return 0;
}

void UiEditBox::ResetCaret() {
  caret_ = anchor_ = 0;
  scroll_offset_ = caret_height_ = caret_y_ = 0;
  blink_count_ = 0;
  double_clicked_ = 0;
  caret_shown_ = 0;
  caret_timer_on_ = 0;
  // No real message equals 0, so the first pointer message after a reset is not dropped as a
  // repeat.
  last_message_ = 0;
}

// Takes one box out of the tab order at a time by setting its tab stop to 0, and gives the
// previous box its stored setting back. That previous box must still exist when another one is
// covered.
void CoveredBox::Cover(UiEditBox& box) {
  if (covered_ == &box) return;
  if (covered_ != nullptr) covered_->TabStop(tab_stop_);
  covered_ = &box;
  tab_stop_ = box.TabStop();
  box.TabStop(0);
}

}  // namespace tarvin::ui
