/*
 * Attaches a host to a window and takes it off again. Attach settles everything that depends on
 * the skin and the window styles, then BuildFrame adds the window record, makes the drawing
 * surfaces, swaps the window procedure, creates the caption buttons and paints. The surfaces are
 * split between two owners: the record holds the device contexts and graphics objects, the host
 * holds the bitmaps, and Unregister needs both halves to release them. Record ties the two
 * together and answers only for the host that the record names, which keeps a copied host from
 * acting as the owner of the window.
 */
#include "ui/core/window_host.h"

#include <algorithm>

#include "runtime/gdi/gdi.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"

namespace tarvin::ui {

namespace {

constexpr char kHostProperty[] = "addr_wnd";

// Adds the bits to the style (or extended style) only when none of them was set before.
void SetWindowLongBits(rt::HWND window, std::uint32_t bits, bool extended) {
  const int index = extended ? rt::GWL_EXSTYLE : rt::GWL_STYLE;
  const auto style = static_cast<std::uint32_t>(rt::GetWindowLongA(window, index));
  if ((style & bits) == 0) rt::SetWindowLongA(window, index, static_cast<rt::LONG>(style | bits));
}

}  // namespace

WindowHost::WindowHost(UiLibraryInstance& ui) : icon_picture(std::make_unique<UiPicture>(ui)), ui_(&ui) {}

WindowHost::~WindowHost() {
  // A host that dies attached must not leave its window calling into it.
  UnregisterSelf();
}

std::unique_ptr<WindowHost> WindowHost::Copy() const {
  // The new host starts with its own empty lists and its own icon picture; CopyInto then fills
  // them.
  auto copy = std::make_unique<WindowHost>(*ui_);
  CopyInto(*copy);
  return copy;
}

// The buffer bitmaps are copied as plain handles, so both hosts name the same GDI objects. The
// registered procedure is not carried over: the target makes its own entry when it is bound.
// Caption buttons are appended, so the target's list should be empty beforehand.
void WindowHost::CopyInto(WindowHost& target) const {
  WindowHost* copy = &target;
  static_cast<UiHost&>(*copy) = *this;
  copy->saved_window_proc = saved_window_proc;
  copy->composition_bitmap = composition_bitmap;
  copy->background_bitmap = background_bitmap;
  copy->layered_bitmap = layered_bitmap;
  copy->composition_old_bitmap = composition_old_bitmap;
  copy->background_old_bitmap = background_old_bitmap;
  copy->layered_old_bitmap = layered_old_bitmap;
  copy->fade_alpha = fade_alpha;
  copy->caption_button_bits = caption_button_bits;
  copy->system_menu = system_menu;
  copy->close_effect = close_effect;
  copy->fixed_size = fixed_size;
  copy->no_drag = no_drag;
  copy->edge_blend = edge_blend;
  copy->leave_tracking = leave_tracking;
  // The copy keeps its own pixels of the skin, so either host can release its image.
  if (skin_image.Handle()) {
    rt::GpBitmap clone = 0;
    rt::GdipCloneBitmapArea(0, 0, static_cast<float>(skin_image.Width()),
                            static_cast<float>(skin_image.Height()), rt::PixelFormat32bppARGB,
                            skin_image.Handle(), &clone);
    copy->skin_image.SetHandle(clone);
  }
  copy->window_size = window_size;
  for (const auto& button : caption_buttons) {
    copy->caption_buttons.emplace_back(static_cast<CaptionButton*>(button->Copy().release()));
  }
  copy->icon_picture.reset(static_cast<UiPicture*>(icon_picture->Copy().release()));
  copy->mnemonics = mnemonics;
  copy->skin_centre_rect = skin_centre_rect;
  copy->on_mouse_enter = on_mouse_enter;
  copy->on_mouse_leave = on_mouse_leave;
  copy->on_left_down = on_left_down;
  copy->on_left_up = on_left_up;
  copy->on_click = on_click;
  copy->on_right_down = on_right_down;
  copy->on_right_up = on_right_up;
  copy->on_double_click = on_double_click;
  copy->on_resized = on_resized;
  copy->on_key_down = on_key_down;
  copy->on_paint_background = on_paint_background;
  copy->on_message = on_message;
  copy->on_focus = on_focus;
  copy->on_blur = on_blur;
  copy->on_key_up = on_key_up;
  copy->on_char = on_char;
  copy->on_paint_underlay = on_paint_underlay;
}

UiWindowRecord* WindowHost::Record() const {
  UiWindowRecord* record = WindowRecord(*ui_, window_index);
  // The index alone is not enough: after a copy, another host can hold the same index, and
  // comparing the host pointer tells them apart.
  return record != nullptr && record->host == this ? record : nullptr;
}

WindowPlace WindowHost::Place() const {
  UiWindowRecord* record = Record();
  return record != nullptr ? WindowPlace{ui_, record, window_index} : WindowPlace{};
}

void WindowHost::Attach(rt::HWND window, const WindowHostAttachOptions& options) {
  skin_image.LoadFromBytes(options.skin);
  rt::COLORREF colour = 0;
  if (options.theme_colour) {
    colour = *options.theme_colour;
  } else {
    // The theme colour is sampled at 85 % of the width and height: in a 200 x 100 skin, the pixel
    // at (170, 85). Without a skin the colour is made from 0.
    const auto x = static_cast<int>(skin_image.Width() * 0.85);
    const auto y = static_cast<int>(skin_image.Height() * 0.85);
    colour = ArgbToColor(skin_image.Handle() ? skin_image.GetPixel(x, y) : 0);
  }
  std::int32_t bits = options.frame_bits.value_or(kFrameAutomatic);
  if (bits != 0) SetWindowLongBits(window, rt::WS_SYSMENU, false);
  // Automatic bits are added to those passed in. With no bits given and a window that has both the
  // maximise and minimise boxes, 0x400 becomes 0x41F; 0x400 itself stays set but makes no button.
  if (!options.frame_bits || (bits & kFrameAutomatic) != 0) {
    bits |= kFrameIcon | kFrameCaptionText | kFrameCloseButton;
    const auto style = static_cast<std::uint32_t>(rt::GetWindowLongA(window, rt::GWL_STYLE));
    if (style & rt::WS_MAXIMIZEBOX) bits |= kFrameMaximiseButton;
    if (style & rt::WS_MINIMIZEBOX) bits |= kFrameMinimiseButton;
  }
  // The style is read afresh because the system-menu bit may just have been added, and the whole
  // value is written back below.
  const auto style = static_cast<std::uint32_t>(rt::GetWindowLongA(window, rt::GWL_STYLE));
  // In the ordinary variant a fixed size removes an existing sizing border and a size of 0 adds a
  // missing one. In the other variant the border is never removed, and is added only when the
  // lowest bit of the fixed size is clear.
  if (options.fixed_size != 0 && (style & rt::WS_THICKFRAME) && variant_.fixed_size_removes_sizing_border) {
    rt::SetWindowLongA(window, rt::GWL_STYLE, static_cast<rt::LONG>(style & ~rt::WS_THICKFRAME));
  } else if (!(style & rt::WS_THICKFRAME) &&
             (variant_.fixed_size_removes_sizing_border ? options.fixed_size == 0
                                                        : (options.fixed_size & 1) == 0)) {
    rt::SetWindowLongA(window, rt::GWL_STYLE, static_cast<rt::LONG>(style | rt::WS_THICKFRAME));
  }
  caption_button_bits = bits;
  theme_colour = colour;
  fixed_size = options.fixed_size;
  no_drag = options.no_drag;
  edge_blend = options.edge_blend;
  background_mode = options.background_mode;
  if (background_mode == 1 && options.centre_rect) skin_centre_rect = *options.centre_rect;
  // The fields set above must be in place first, because BuildFrame reads the button bits and ends
  // by painting the window.
  BuildFrame(window, options.skin_stretch, options.element_fades, options.alpha);
  tooltip_window =
      rt::CreateWindowExA(0, "tooltips_class32", "", rt::TTS_ALWAYSTIP, 0, 0, 0, 0, 0, 0, 0, nullptr);
}

void WindowHost::BuildFrame(rt::HWND window, std::int32_t skin_stretch, std::int32_t element_fades,
                            std::int32_t alpha) {
  auto fresh = std::make_unique<UiWindowRecord>();
  // The host goes into the record before it is added, since Record finds only records that name
  // this host.
  fresh->host = this;
  AddWindowRecord(*ui_, std::move(fresh));
  UiWindowRecord& record = *Record();
  record.window = window;
  record.skin_stretch = skin_stretch;
  record.element_fades = element_fades;
  record.alpha = alpha;
  // Bind only registers the entry and sets the property. The window is switched to it further
  // down, once the buffers exist, so the host gets no message before it has something to draw on.
  const rt::WNDPROC procedure = Bind(window);
  rt::GetWindowRect(window, &record.window_rect);
  window_size = {record.Width(), record.Height()};
  record.window_dc = rt::GetDC(window);
  record.composition_dc = rt::CreateCompatibleDC(record.window_dc);
  // The composition buffer takes the largest tracking size of the system instead of the window's
  // size, so it already covers a window that grows. The background buffer below is made to the
  // current size.
  CreateBackBuffer(rt::GetSystemMetrics(rt::SM_CXMAXTRACK), rt::GetSystemMetrics(rt::SM_CYMAXTRACK),
                   record.composition_dc, composition_bitmap, composition_old_bitmap,
                   record.composition_graphics);
  record.background_dc = rt::CreateCompatibleDC(record.window_dc);
  CreateBackBuffer(window_size.first, window_size.second, record.background_dc, background_bitmap,
                   background_old_bitmap, record.background_graphics);
  // An alpha of -1 means an ordinary window, which needs neither the presented buffer nor the
  // layered style.
  if (alpha != -1) {
    record.presented_dc = rt::CreateCompatibleDC(record.window_dc);
    CreateBackBuffer(window_size.first, window_size.second, record.presented_dc, layered_bitmap,
                     layered_old_bitmap, record.presented_graphics);
    SetWindowLongBits(window, rt::WS_EX_LAYERED, true);
  }
  // The previous procedure is kept because Unregister puts it back; a value of 0 there also counts
  // as not attached.
  saved_window_proc =
      static_cast<rt::WNDPROC>(rt::SetWindowLongA(window, rt::GWL_WNDPROC, static_cast<rt::LONG>(procedure)));
  AfterSubclass();
  if (caption_button_bits != 0) {
    const int m = BorderInset(window);
    const int y = m + 1;
    // Buttons are placed from right to left, each one taking its width off x first. With a width
    // of 400 and an inset of 0, close lands at 358, maximise at 330 and minimise at 302. Bits that
    // are not set leave no gap.
    int x = window_size.first - m - 3;
    auto add = [&](int width, std::int32_t code) {
      auto button = std::make_unique<CaptionButton>(*ui_);
      button->Create(window, x, y, width, 19, code);
      caption_buttons.push_back(std::move(button));
    };
    if (caption_button_bits & kFrameCloseButton) {
      x -= 39;
      add(39, kCaptionClose);
    }
    for (std::int32_t code : {8, 16, 32, 64, 128, 256}) {
      if ((caption_button_bits & code) == 0) continue;
      x -= 28;
      add(28, code);
    }
    // The icon picture is created without image bytes here; only its place and size are settled.
    if (caption_button_bits & kFrameIcon) icon_picture->Create(window, m + 6, m + 6, 16, 16, {});
    // With FALSE Windows returns the window's own copy of the system menu; TRUE would reset it to
    // the default.
    system_menu = rt::GetSystemMenu(window, rt::FALSE);
  }
  SetBackground();
}

rt::WNDPROC WindowHost::Bind(rt::HWND window) {
  // The entry is registered once and reused by later attachments. It captures this object's
  // address, so the host must stay alive while a window uses it.
  if (procedure_ == 0) {
    procedure_ = rt::RegisterWindowProc(
        [this](rt::HWND w, rt::UINT m, rt::WPARAM wp, rt::LPARAM lp) { return WindowProc(w, m, wp, lp); });
  }
  // The property names the host by its procedure, which reaches exactly this object.
  rt::SetPropA(window, kHostProperty, static_cast<rt::HANDLE32>(procedure_));
  if (UiWindowRecord* record = WindowRecord(*ui_, window_index)) record->host = this;
  return procedure_;
}

// Takes the host off its window. The original procedure goes back first, so that messages caused
// by the rest of the teardown no longer reach the host. Elements go before the record that lists
// them, and the drawing surfaces are released last.
void WindowHost::Unregister(rt::HWND window) {
  if (saved_window_proc == 0) return;
  rt::SetWindowLongA(window, rt::GWL_WNDPROC, static_cast<rt::LONG>(saved_window_proc));
  keyboard_focus = false;
  rt::RemovePropA(window, kHostProperty);
  AfterHostPropertyRemoved();
  mnemonics.clear();
  UiWindowRecord* record = Record();
  // The handles are saved because RemoveWindowRecord takes the record away before the surfaces are
  // released.
  UiWindowRecord kept;
  if (record) {
    kept.alpha = record->alpha;
    kept.window_dc = record->window_dc;
    kept.presented_dc = record->presented_dc;
    kept.background_dc = record->background_dc;
    kept.composition_dc = record->composition_dc;
    kept.presented_graphics = record->presented_graphics;
    kept.background_graphics = record->background_graphics;
    kept.composition_graphics = record->composition_graphics;
  }
  hover_index = 0;
  focus_index = 0;
  if (captured) {
    captured = false;
    pressed_index = 0;
    rt::ReleaseCapture();
  }
  // Elements are removed from the back, and the record is looked up again after each removal
  // instead of trusting the old pointer.
  while (record && !record->elements.empty()) {
    RemoveElementRecord(Place(), record->elements.back()->key);
    record = Record();
  }
  // The next attachment builds its own caption buttons; a fade-in or rebuild still running ends
  // with the window.
  caption_buttons.clear();
  // KillTimer succeeds only if a fade-in was still running. The alpha is reset through the pointer
  // because the value may be shared with other hosts.
  if (rt::KillTimer(window, kFadeInTimer)) *fade_alpha_place_ = 0;
  rebuilding = false;
  if (record && record->window == window) RemoveWindowRecord(*ui_, window_index);
  rt::DestroyWindow(tooltip_window);
  tooltip_window = 0;
  skin_image.Dispose();
  // The close effect may have made the presented image of an ordinary window.
  if (kept.presented_dc) {
    ReleaseBackBuffer(kept.presented_dc, layered_bitmap, layered_old_bitmap, kept.presented_graphics);
  }
  ReleaseBackBuffer(kept.background_dc, background_bitmap, background_old_bitmap, kept.background_graphics);
  ReleaseBackBuffer(kept.composition_dc, composition_bitmap, composition_old_bitmap,
                    kept.composition_graphics);
  rt::ReleaseDC(window, kept.window_dc);
  window_index = 0;
  // With the saved procedure cleared, a second call returns at the top, and nothing is released
  // twice.
  if (variant_.unregister_clears_procedure) saved_window_proc = 0;
}

void WindowHost::UnregisterSelf() {
  // The window comes from the record, so a host that is not attached, or a copy that the record
  // does not name, does nothing here.
  if (const UiWindowRecord* record = Record()) Unregister(record->window);
}

}  // namespace tarvin::ui
