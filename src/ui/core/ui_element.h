#pragma once
// The base of every element class. An element registers in one window's element list (on top of
// the others), moves, shows, hides and repaints itself, and carries its text, tag, cursor,
// tooltip and per-message routines. Each call finds the element's place once, by its key,
// because removals and reordering renumber the list, and hands it down; with no record an
// operation does nothing and returns 0 or the stored field. Derived classes supply HandleMessage
// (which gets the indexes and resolves its place once) and their creating operation, which calls
// Register.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/win/win_types.h"
#include "ui/core/event_routine.h"
#include "ui/core/shared_font.h"

namespace tarvin::ui {

class UiLibraryInstance;
struct ElementPlace;
struct UiElementRecord;
struct UiWindowRecord;
struct WindowPlace;

class UiElement {
 public:
  explicit UiElement(UiLibraryInstance& ui);
  virtual ~UiElement();
  UiElement& operator=(const UiElement&) = delete;

  // A new object of the same class with the same fields; the copy has its own reference.
  virtual std::unique_ptr<UiElement> Copy() const = 0;

  // Registers the element on top of the window's elements. Does nothing when it already has a key;
  // leaves it unregistered when the window is not attached.
  void Register(rt::HWND window, const rt::RectF& rect, std::int32_t kind, std::int32_t active,
                std::int32_t tab_stop = 0, std::int32_t cursor = rt::IDC_ARROW);
  std::int32_t WindowIndex() const { return window_index_; }
  rt::RectF GetRect() const { return rect_; }
  std::int32_t Key() const { return key_; }
  // The element's value (a value other than 0 blocks buttons, tiles and boxes); setting one stores it
  // and redraws the element.
  std::int32_t Value() const { return value_; }
  std::int32_t Value(std::int32_t value);
  // Coordinates truncated toward zero; a given one moves the element.
  int Left(std::optional<int> value = std::nullopt);
  int Top(std::optional<int> value = std::nullopt);
  int Width(std::optional<int> value = std::nullopt);
  int Height(std::optional<int> value = std::nullopt);
  // The record's active flag. Clearing it sends 444662 and erases the element from the screen;
  // setting it sends 444663 and repaints it.
  std::int32_t Enabled(std::optional<std::int32_t> flag = std::nullopt);
  // Negative sizes become 0. With redraw the old area is repainted without the element and the
  // element is drawn at its new place (unless the window is being rebuilt).
  void Move(std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt,
            std::optional<float> width = std::nullopt, std::optional<float> height = std::nullopt,
            bool redraw = true);
  void Redraw();
  // Position 1 puts the element on top; any other value right above the caption buttons.
  void SetZOrder(int position = 1, bool redraw = true);
  // A given text replaces the element's own; no repaint. With as_tooltip it becomes the tip too.
  std::string Text(std::optional<std::string> text = std::nullopt, bool as_tooltip = false);
  bool HasFocus() const;
  std::int32_t TabStop(std::optional<std::int32_t> flag = std::nullopt);
  // 1 when the element was not registered; otherwise the result of removing its record.
  std::int32_t Remove();
  // Applied by the host at the next mouse message over the element.
  std::int32_t Cursor(std::optional<std::int32_t> cursor = std::nullopt);
  std::string Tag(std::optional<std::string> tag = std::nullopt);
  bool IsRegistered() const { return window_index_ > 0 && key_ > 0; }
  // None of these repaints.
  std::int32_t Visible(std::optional<std::int32_t> flag = std::nullopt);
  void Hide() { visible_ = false; }
  void Show() { visible_ = true; }
  // The element's method in slot 28 + n as a routine: n = 1 is its message handler. Classes give
  // their own operations from n = 2 on; an unknown n gives an empty routine.
  virtual UiEventRoutine MethodAddress(int n);
  // Binds a routine to a message; a second binding of the same message replaces the first.
  void OnMessage(rt::UINT message, UiEventRoutine routine);
  // The tool an element became keeps its place on the element, so a moved element's tip shows where
  // it is now and not where it was.
  void SetTooltip(const std::string& text);

  // The element's message handler: present 1 means the element shows its area itself.
  virtual std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                                     std::int32_t window_index, std::int32_t element_index,
                                     std::int32_t present) = 0;

  bool IsVisible() const { return visible_; }
  // The element's self reference once registered (its first argument to its handler), else 0.
  std::int32_t Self() const { return self_; }
  // The object model's bookkeeping: the window's new index after a removal renumbered the windows,
  // and the end of the element's registration.
  void SetWindowIndex(std::int32_t window_index) { window_index_ = window_index; }
  void ForgetRecord() {
    window_index_ = 0;
    key_ = 0;
  }

  // The font the element draws with: its own, or the instance's UI font when it was given none.
  rt::GpFont font() const { return font_.get(); }
  // Lets go of the element's own font when it leaves its window (copies that share it keep it).
  void ReleaseFont() { font_.reset(); }

  const std::string& text() const { return text_; }
  const std::string& tag() const { return tag_; }
  std::int32_t reference() const { return reference_; }
  // The routine bound to a message, or an empty one.
  UiEventRoutine RoutineFor(rt::UINT message) const;
  const rt::TOOLINFOA& tool() const { return tool_; }

 protected:
  UiElement(const UiElement& other);

  // The instance, or nullptr once the instance is gone (the element then does nothing).
  UiLibraryInstance* instance() const { return ui_; }
  // The element's place now: its window's and its own record and indexes, found by its key (empty
  // when it is not registered); the same only when the record is this object's own (a copy keeps
  // its original's key); its window's place alone.
  ElementPlace Place() const;
  ElementPlace OwnPlace() const;
  WindowPlace OwnWindow() const;
  rt::HWND WindowHandle() const;
  // Whether the element's window has a host whose frame is rounded (background mode not 0).
  bool InRoundedWindow() const;
  // Makes the element's font from the optional font arguments of its creation (ElementFont).
  void UseFont(const std::optional<std::string>& name, const std::optional<float>& size,
               const std::optional<int>& style);
  // Stores a caption in which "&" marks the mnemonic letter, registers the mnemonic with the window
  // again and redraws; returns the caption. The caption setter of buttons, icon tiles and check boxes.
  std::string SetCaption(std::string& caption, const std::optional<std::string>& text);
  // Sends a message to the element at its place now, through DispatchElementMessage.
  std::int32_t Send(rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam, std::int32_t present,
                    std::int32_t force = 0);

 private:
  friend class UiLibraryInstance;
  // Gives the element's tool, once it has one, the element's rectangle.
  void FollowWithTool();
  UiLibraryInstance* ui_;
  std::int32_t reference_ = 0;  // handed out at construction; field 8 takes it at registration
  std::int32_t value_ = 0;
  std::int32_t window_index_ = 0;
  std::int32_t key_ = 0;
  std::string text_;
  std::int32_t cursor_ = 0;
  std::string tag_;
  rt::RectF rect_;
  std::int32_t self_ = 0;
  std::vector<std::pair<rt::UINT, UiEventRoutine>> routines_;
  bool visible_ = false;
  rt::TOOLINFOA tool_{0, 0, 0, 0, {}, 0, nullptr, 0};  // size 0 until added as a tool
  std::string tool_text_;                              // what tool_.lpszText points at
  SharedElementFont font_;
};

// An element that belongs to another one (the scroll bars of the list elements): a copy of the
// owner gets a copy of the element of its own.
template <typename T>
class OwnedElement {
 public:
  explicit OwnedElement(UiLibraryInstance& ui) : element_(std::make_unique<T>(ui)) {}
  OwnedElement(const OwnedElement& other) : element_(static_cast<T*>(other.element_->Copy().release())) {}
  OwnedElement& operator=(const OwnedElement&) = delete;
  T& operator*() const { return *element_; }
  T* operator->() const { return element_.get(); }

 private:
  std::unique_ptr<T> element_;
};

// Tells the window the mnemonic letter of an element: the character after the first "&" of the
// text (a text ending in "&" removes the element's mnemonic). False when the window or key is 0,
// the text holds no "&", or the window did not accept it.
bool RegisterTextMnemonic(rt::HWND window, std::int32_t key, std::string_view text);

}  // namespace tarvin::ui
