#pragma once
// The window host: turns an ordinary window into a custom-drawn, skinnable surface. Attach loads
// the skin, settles the frame bits and styles, registers the window in the instance's window list,
// makes its buffers, subclasses it, creates the caption buttons and the icon and paints it once.
// From then on every message of the window reaches WindowProc, which routes input to the elements
// and to the business code's event routines; Unregister (on WM_DESTROY) undoes all of it. The host
// reports no errors: on a window that is not attached its operations do nothing and return 0.
// The host object must outlive its window's attachment.
#include <array>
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
#include "ui/core/caption_button.h"
#include "ui/core/event_routine.h"
#include "ui/core/gdip_image.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_picture.h"

namespace tarvin::ui {

class UiLibraryInstance;
struct ElementPlace;
struct UiWindowRecord;
struct WindowPlace;

// Frame bits (CaptionButtonBits).
enum FrameBits : std::int32_t {
  kFrameIcon = 1,
  kFrameCaptionText = 2,
  kFrameCloseButton = 4,
  kFrameMaximiseButton = 8,
  kFrameMinimiseButton = 16,
  kFrameAutomatic = 0x400,  // Attach only: the automatic bits
};

// Timer identifier of the window fade-in (the same number as the click message).
inline constexpr std::uint32_t kFadeInTimer = 444660;

// The optional arguments of WindowHost::Attach.
struct WindowHostAttachOptions {
  std::string_view skin{};                     // image file bytes; empty: no skin
  std::optional<rt::COLORREF> theme_colour{};  // absent: taken from the skin
  std::optional<std::int32_t> frame_bits{};    // absent: the automatic bits
  std::int32_t alpha = -1;                     // -1 ordinary window, 0..255 layered
  std::int32_t skin_stretch = 0;
  std::int32_t background_mode = 5;
  std::int32_t element_fades = 1;
  std::int32_t fixed_size = 0;
  std::int32_t no_drag = 0;
  std::int32_t edge_blend = 1;
  std::optional<rt::RECT> centre_rect{};  // used only with background mode 1
};

// The optional arguments of WindowHost::SetBackground.
struct SetBackgroundOptions {
  std::optional<std::string_view> skin{};  // new skin bytes
  std::optional<rt::COLORREF> colour{};    // absent or -1: taken from the skin
  bool fade_in = false;
};

class WindowHost : public UiHost {
 public:
  explicit WindowHost(UiLibraryInstance& ui);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // A new host with the same field values and copies of the owned objects; it shares the
  // window, its GDI objects and the skin's GDI+ image with this one.
  virtual std::unique_ptr<WindowHost> Copy() const;

  // ---- Attachment, frame and buffers (window_host.cpp) ----
  void Attach(rt::HWND window, const WindowHostAttachOptions& options = {});
  void BuildFrame(rt::HWND window, std::int32_t skin_stretch, std::int32_t element_fades, std::int32_t alpha);
  // The window procedure to install; sets "addr_wnd" and the record's host.
  rt::WNDPROC Bind(rt::HWND window);
  void Unregister(rt::HWND window);
  void UnregisterSelf();
  // The close animation; runs to its end inside the call.
  void RunCloseEffect(std::int32_t effect);

  // ---- Window procedure and input (host_input.cpp) ----
  rt::LRESULT WindowProc(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam);
  void RouteMouse(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                  std::int32_t& element_index);
  void HandleSize(rt::HWND window, int width, int height);
  void HandleTimer(rt::HWND window, std::uint32_t id, rt::LPARAM lparam);
  void HandleKeyDown(rt::HWND window, rt::WPARAM vk, rt::LPARAM lparam);
  void HandleKeyUp(rt::HWND window, rt::WPARAM vk, rt::LPARAM lparam);
  void HandleChar(rt::HWND window, rt::WPARAM ch, rt::LPARAM lparam);
  void HandleSysKeyDown(rt::HWND window, rt::WPARAM vk, rt::LPARAM lparam);
  // 1 when an entry was added, changed or removed; 0 when a removal found none. Letter 0 removes.
  std::int32_t SetMnemonic(std::int32_t key, std::int32_t letter);
  void HandleMouseWheel(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam);
  // True when the pointer is on a sizing edge (the message then goes no further).
  bool EdgeSizing(rt::HWND window, rt::UINT message, rt::LPARAM lparam);

  // ---- Painting (host_paint.cpp) ----
  // The one way the whole window is repainted.
  void SetBackground(const SetBackgroundOptions& options = {});
  void DrawCaptionText(const std::string& text, bool restore = false, bool present = false);
  void LayoutCaptionButtons(int inset);
  void RedrawElement(std::optional<std::int32_t> key = std::nullopt, bool present = false);

  // ---- Properties (host_properties.cpp) ----
  rt::GpImage SkinImageHandle(std::optional<rt::GpImage> image = std::nullopt);
  std::int32_t WindowAlpha(std::optional<std::int32_t> alpha = std::nullopt);
  std::int32_t SkinStretch(std::optional<std::int32_t> flag = std::nullopt);
  std::int32_t BackgroundMode(std::optional<std::int32_t> mode = std::nullopt, bool repaint = true);
  // what 1: blocked flag; 2: tooltip text (`text`); 3: rectangle (`rect`). Result 0.
  std::int32_t ConfigureCaptionButton(std::int32_t code, std::int32_t what, std::int32_t value,
                                      const std::string& text = {}, const rt::RectF& rect = {});
  std::int32_t CaptionButtonCode(std::int32_t key) const;
  std::int32_t Resizable(std::optional<std::int32_t> flag = std::nullopt);
  std::int32_t Draggable(std::optional<std::int32_t> flag = std::nullopt);
  void SetFocusElement(std::int32_t key);
  std::int32_t CloseEffect(std::int32_t effect);
  void ShowAnimated(std::int32_t mode);
  std::int32_t ElementFades(std::optional<std::int32_t> flag = std::nullopt);

  // ---- Event setters: each replaces the routine; OnMessage() without one clears it ----
  void OnMessage(UiEventRoutine routine = {}) { on_message = std::move(routine); }
  void OnPaintBackground(UiEventRoutine routine) { on_paint_background = std::move(routine); }
  void OnPaintUnderlay(UiEventRoutine routine) { on_paint_underlay = std::move(routine); }
  void OnResized(UiEventRoutine routine) { on_resized = std::move(routine); }
  void OnMouseLeave(UiEventRoutine routine) { on_mouse_leave = std::move(routine); }
  void OnMouseEnter(UiEventRoutine routine) { on_mouse_enter = std::move(routine); }
  void OnLeftDown(UiEventRoutine routine) { on_left_down = std::move(routine); }
  void OnLeftUp(UiEventRoutine routine) { on_left_up = std::move(routine); }
  void OnClick(UiEventRoutine routine) { on_click = std::move(routine); }
  void OnDoubleClick(UiEventRoutine routine) { on_double_click = std::move(routine); }
  void OnRightDown(UiEventRoutine routine) { on_right_down = std::move(routine); }
  void OnRightUp(UiEventRoutine routine) { on_right_up = std::move(routine); }
  void OnKeyDown(UiEventRoutine routine) { on_key_down = std::move(routine); }
  void OnKeyUp(UiEventRoutine routine) { on_key_up = std::move(routine); }
  void OnChar(UiEventRoutine routine) { on_char = std::move(routine); }
  void OnFocus(UiEventRoutine routine) { on_focus = std::move(routine); }
  void OnBlur(UiEventRoutine routine) { on_blur = std::move(routine); }

  // Fields.
  rt::WNDPROC saved_window_proc = 0;
  rt::HBITMAP composition_bitmap = 0, background_bitmap = 0, layered_bitmap = 0;
  rt::HBITMAP composition_old_bitmap = 0, background_old_bitmap = 0, layered_old_bitmap = 0;
  std::int32_t fade_alpha = 0;
  std::int32_t caption_button_bits = 0;
  GdipImage skin_image;
  std::pair<std::int32_t, std::int32_t> window_size{0, 0};
  rt::HMENU system_menu = 0;
  std::vector<std::unique_ptr<CaptionButton>> caption_buttons;
  std::unique_ptr<UiPicture> icon_picture;
  std::vector<std::pair<std::int32_t, std::int32_t>> mnemonics;  // (letter, element key)
  rt::RECT skin_centre_rect{0, 0, 0, 0};
  std::int32_t close_effect = 0;
  std::int32_t fixed_size = 0;
  std::int32_t no_drag = 0;
  std::int32_t edge_blend = 0;
  UiEventRoutine on_mouse_enter, on_mouse_leave, on_left_down, on_left_up, on_click, on_right_down,
      on_right_up, on_double_click, on_resized, on_key_down, on_paint_background, on_message, on_focus,
      on_blur, on_key_up, on_char, on_paint_underlay;
  std::int32_t leave_tracking = 0;
  // The key-down routine hears keys even while no element has the focus. Only the message box sets
  // it: a box of a kind without buttons closes by Esc.
  bool keys_without_focus = false;

 protected:
  // Where the menu-window version of the host behaves differently (MenuWindowHost sets these).
  struct Variant {
    bool activation_events = true;        // WM_ACTIVATE repaints the focus and fires OnFocus/OnBlur
    bool mouse_waits_for_rebuild = true;  // no mouse routing while Rebuilding
    bool unregister_clears_procedure = true;
    bool keeps_stale_element_timers = true;  // false: a timer of no present element is killed
    bool icon_from_class = true;             // the frame icon falls back to the class icon
    bool close_effect_marks_rebuilding = true;
    bool fixed_size_removes_sizing_border = true;
    bool fade_in_marks_rebuilding = true;  // and blends at alpha 1 before showing
  };
  Variant variant_;
  // FadeAlpha and LeaveTracking: the host's own fields, or shared by the instance's menu hosts.
  std::int32_t* fade_alpha_place_ = &fade_alpha;
  std::int32_t* leave_tracking_place_ = &leave_tracking;
  // Steps of the menu-window version: after the subclassing, after "addr_wnd" is removed.
  virtual void AfterSubclass() {}
  virtual void AfterHostPropertyRemoved() {}
  // Gives `copy` this host's field values and copies of the owned objects.
  void CopyInto(WindowHost& copy) const;

  UiLibraryInstance* ui_;

  // The window's record, and its place; nullptr / empty while not attached.
  UiWindowRecord* Record() const;
  WindowPlace Place() const;

 private:
  // The place of one of the window's elements by its index now (the focus, hover and pressed
  // fields hold indexes; every event routine may change the list, so each step looks it up again).
  ElementPlace ElementAt(std::int32_t element_index) const;
  // The element arguments (window, key, reference, kind) of an element, for an event.
  void FireElementEvent(const UiEventRoutine& routine, rt::HWND window, const ElementPlace& element);
  // A key event: -1 when the routine is not set or lets the host go on.
  std::int32_t FireKeyEvent(const UiEventRoutine& routine, rt::HWND window, std::int32_t vk,
                            rt::LPARAM lparam);
  rt::LRESULT FinishMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                            std::optional<rt::LRESULT> fixed = std::nullopt, rt::WNDPROC saved = 0);
  std::int32_t HitTestElements(rt::LPARAM lparam, std::int32_t* key = nullptr) const;
  void ShowSystemMenu(rt::HWND window, rt::LPARAM lparam);
  void SendElement(const ElementPlace& element, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                   std::int32_t present = 1);
  void TakeFocusFromOtherWindow(rt::HWND window);
  void ClickElement(rt::HWND window, std::int32_t element_index);
  void DrawWipeFrame(rt::HDC work_dc, int width, int height, int alpha, int offset, std::int32_t effect);
  void FadeInWindow(std::int32_t mode);
  void RebuildWindow() { SetBackground(); }

  rt::WNDPROC procedure_ = 0;  // this host's entry, registered once
};

}  // namespace tarvin::ui
