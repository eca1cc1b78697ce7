#pragma once
// A single-line text box. The text is GBK bytes; positions count characters, a two-byte character
// being one position that caret, selection, Backspace and Delete never split. It has a blinking
// caret drawn straight onto the window (no repaint per blink), mouse and Shift-key selection,
// horizontal scrolling, the clipboard, password masking, read-only, digits-only and decimal
// modes and a maximum length in bytes. Text arrives only as WM_CHAR codes: typed characters byte
// by byte (a byte from 0x81 to 0xFE leading a two-byte character, 0x80 GBK's one-byte "€"),
// editing keys re-sent by the window host as virtual-key codes with lParam 10086.
// Typing and pasting obey what every text entry of the system obeys: no control character (a
// paste takes its first line); a character GBK cannot hold (offered by the window host as
// WM_UNICHAR before it would become "?") is refused with the one message naming it, and the text
// stays; so is a separator of a composed field the box is declared to reach; a typed or pasted
// text takes no more than the maximum length, whole characters, never pushing out text the box
// holds. The box carries the declaration of the table fields its text reaches
// (core/entry_fields.h), read back by the checks over windows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/text/field_declaration.h"
#include "ui/core/event_routine.h"
#include "ui/core/gdip_image.h"
#include "ui/core/ui_element.h"

namespace tarvin::ui {

enum EditInputMode : std::int32_t {
  kEditNormal = 0,
  kEditReadOnly = 1,
  kEditPassword = 2,
  kEditDigits = 3,
  kEditDecimal = 4,
};

// The optional arguments of UiEditBox::Create, with their defaults.
struct UiEditBoxOptions {
  std::int32_t multi_line = 0;  // only the string format's first flags; the text is always one line
  std::int32_t input_mode = kEditNormal;
  std::string password_mask = "*";
  rt::ARGB text_colour = 0xE6000000;  // black at alpha 230
  rt::ARGB background = 0xA0FFFFFF;   // white at alpha 160; 0 none
  // With none of the three the box draws with the instance's UI font.
  std::optional<std::string> font_name = std::nullopt;
  std::optional<float> font_size = std::nullopt;
  std::optional<int> font_style = std::nullopt;
  std::uint32_t frame = 1;  // a DrawElementFrame style; 0 none
  std::int32_t enabled = 1;
};

// The bytes between two positions, with the 1-based numbers of their first byte and of the byte
// after them. Equal positions give no bytes and no span (first = end = 1).
struct TextSpan {
  std::string bytes;
  int first = 1;
  int end = 1;
};
TextSpan TextBetweenPositions(std::string_view text, std::int32_t a, std::int32_t b);
// The 1-based number of the first byte of the character after position k; 0 when k is at or past
// the last character.
int BytePositionOfChar(std::string_view text, std::int32_t k);
std::int32_t CountDoubleByteChars(std::string_view text);

class UiEditBox : public UiElement {
 public:
  explicit UiEditBox(UiLibraryInstance& ui) : UiElement(ui) {}
  std::unique_ptr<UiElement> Copy() const override {
    return std::unique_ptr<UiElement>(new UiEditBox(*this));
  }

  // Returns the element key, 0 when the window is not attached.
  std::int32_t Create(rt::HWND window, std::string_view text, int x, int y, int width, int height,
                      const UiEditBoxOptions& options = {});
  // A given text replaces the whole text (cut to the maximum length), the caret goes to the start
  // and the box repaints. Returns the text.
  std::string Content(std::optional<std::string> text = std::nullopt);
  void SetTextColour(rt::ARGB colour);
  // Neither repaints nor cuts the text.
  std::int32_t InputMode(std::optional<std::int32_t> mode = std::nullopt);
  std::int32_t MaxLength(std::optional<std::int32_t> length = std::nullopt);
  // The declaration's form (LimitToFields, MarkFieldless): the separators of a composed field it
  // reaches are refused as they are typed or pasted.
  void SetMaxLength(std::int32_t bytes) { max_length_ = bytes; }
  void SetFieldBinding(rt::FieldDeclaration binding) {
    field_binding_ = std::move(binding);
    separators_ = field_binding_.Separators();
    label_ = field_binding_.Label();
  }
  const rt::FieldDeclaration& FieldBinding() const { return field_binding_; }
  std::int32_t input_mode() const { return input_mode_; }
  // What the box was created with (the text colour as last set): its frame, colours and font.
  const UiEditBoxOptions& Look() const { return look_; }
  std::string SelectedText() const { return selected_text_; }
  // Called with (window index, element index) at every paint of the box.
  UiEventRoutine OnChange(UiEventRoutine routine) {
    change_routine_ = std::move(routine);
    return change_routine_;
  }

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;

  // Caret placement and drawing on the box's window by its index (what the box does itself with
  // its place): the caret before or after the k-th character, drawn or erased at once.
  bool PlaceCaretBefore(std::int32_t window_index, std::int32_t k);
  bool PlaceCaretAfter(std::int32_t window_index, std::int32_t k);
  void DrawCaret(std::int32_t window_index, bool on);
  // Scrolls the text so that the caret's current x comes back into the text area.
  void ScrollToCaret();
  // 1 when the text fits the maximum length; 0 when its end was cut off, at a character boundary.
  std::int32_t ApplyMaxLength();

  std::int32_t caret() const { return caret_; }
  std::int32_t anchor() const { return anchor_; }
  float caret_x() const { return caret_x_; }
  float caret_y() const { return caret_y_; }
  float caret_height() const { return caret_height_; }
  float scroll_offset() const { return scroll_offset_; }
  const rt::RectF& text_area() const { return text_area_; }
  const rt::RectF& text_bounds() const { return text_bounds_; }
  bool caret_shown() const { return caret_shown_ != 0; }
  bool caret_blinking() const { return (caret_timer_on_ & 1) != 0; }

 private:
  UiEditBox(const UiEditBox&) = default;

  // The box's string format; a copy of the box gets one of its own, as every use sets it up again.
  struct Format {
    Format() = default;
    Format(const Format&) { format.InitTypographic(); }
    GdipStringFormat format;
  };

  std::int32_t CharCount() const { return static_cast<std::int32_t>(text_.size()) - double_byte_count_; }
  static rt::GpGraphics Graphics(const WindowPlace& window);
  // No wrap, trailing spaces measured, near, no trimming, no hotkey prefix.
  void PrepareFormat();
  bool MeasureRun(const WindowPlace& window, std::int32_t first, std::int32_t count, rt::RectF& run);

  // The box's own steps. They take the box's place, resolved once where a message or a call
  // arrives; painting runs the change routine and then goes on at the place its indexes name, so
  // the steps that paint take the place to renew.
  void Paint(ElementPlace& place, std::int32_t present);
  // The position under the mouse cursor; places the caret there.
  std::int32_t HitTest(const WindowPlace& window);
  rt::RectF SelectionRect(const WindowPlace& window);
  // Measures the text and centres the caret line down the text area; returns the caret's y.
  float Layout(const WindowPlace& window);
  void DrawCaret(const WindowPlace& window, bool on);
  bool PlaceCaretBefore(const WindowPlace& window, std::int32_t k);
  bool PlaceCaretAfter(const WindowPlace& window, std::int32_t k);
  // PlaceCaretAfter at the end of a non-empty text, PlaceCaretBefore elsewhere.
  bool PlaceCaretAt(const WindowPlace& window, std::int32_t p);
  // The scroll that shows the text's end at the text area's right edge.
  void ScrollToEnd();
  void PointerOrPaint(rt::HWND window, rt::UINT message, rt::LPARAM lparam, ElementPlace& place,
                      std::int32_t present);
  void HandleKey(ElementPlace& place, std::int32_t code, rt::LPARAM lparam, std::int32_t present);
  void EditingKey(ElementPlace& place, std::int32_t code, std::int32_t present);
  // False when a character was refused for lack of room.
  bool TypedCharacter(ElementPlace& place, std::int32_t code, std::int32_t present);
  // Refuses a character GBK cannot hold (a code point) in a box that takes typing; true when refused.
  bool RefuseOutsideGbk(char32_t code) const;
  void Paste(ElementPlace& place, std::int32_t present);
  void StepCaret(ElementPlace& place, std::int32_t present, bool forward);
  void DeleteBack(ElementPlace& place, std::int32_t present);
  // False, the text unchanged, when the insertion does not fit the maximum length.
  bool InsertText(ElementPlace& place, std::int32_t present, std::string_view text);
  // Caret, selection anchor, scroll and blink state back to a new box's.
  void ResetCaret();
  // Move changes only the element's place: the text area and the caret follow it before use.
  void FollowPlace();

  std::int32_t last_message_ = 0;
  UiEditBoxOptions look_;
  rt::ARGB background_ = 0xA0FFFFFF;
  std::uint32_t frame_ = 1;
  std::int32_t input_mode_ = kEditNormal;
  std::string password_mask_ = "*";
  std::int32_t max_length_ = 0;
  rt::FieldDeclaration field_binding_;
  std::string separators_;
  std::string label_;  // the field its refusals name
  Format format_;
  float caret_x_ = 0, caret_y_ = 0, caret_height_ = 0;
  std::string text_;
  std::int32_t double_byte_count_ = 0;
  rt::GpPen caret_pen_ = 0;
  rt::GpBrush text_brush_ = 0;
  rt::RectF text_area_;
  rt::RectF text_bounds_;
  float scroll_offset_ = 0;
  std::int32_t anchor_ = 0;
  std::int32_t caret_ = 0;
  std::string selected_text_;
  std::int32_t blink_count_ = 0;
  std::int32_t double_clicked_ = 0;
  std::int32_t caret_shown_ = 0;
  std::int32_t caret_timer_on_ = 0;
  UiEventRoutine change_routine_;
};

// The box an overlay edit box (编辑框1) is laid over to type that box's value. While covered, the box
// is out of the Tab order, so Tab on the window never reaches a box whose typing the overlay hides;
// the box covered before takes its own tab stop back.
class CoveredBox {
 public:
  void Cover(UiEditBox& box);

 private:
  UiEditBox* covered_ = nullptr;
  std::int32_t tab_stop_ = 0;
};

}  // namespace tarvin::ui
