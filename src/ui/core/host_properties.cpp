// The window host's properties: frame and skin settings that rebuild the window, caption-button
// settings, resizing and dragging, the focus, the close effect and the animated showing.
#include <chrono>
#include <thread>

#include "runtime/gdi/gdi.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/window_host.h"

namespace tarvin::ui {

namespace {

// Blends the whole of `source` over what `target` already holds, with one alpha for the entire
// picture. The alpha is cut to a byte, so callers must keep it within 0 to 255; 256 would blend as
// 0.
void BlendWhole(rt::HDC target, rt::HDC source, int w, int h, int alpha) {
  rt::BLENDFUNCTION blend;
  blend.SourceConstantAlpha = static_cast<std::uint8_t>(alpha);
  rt::AlphaBlend(target, 0, 0, w, h, source, 0, 0, w, h, blend);
}

}  // namespace

// Storing a handle here does not rebuild the window, so a new skin shows only after a later
// rebuild.
rt::GpImage WindowHost::SkinImageHandle(std::optional<rt::GpImage> image) {
  if (image) skin_image.SetHandle(*image);
  return skin_image.Handle();
}

std::int32_t WindowHost::WindowAlpha(std::optional<std::int32_t> alpha) {
  UiWindowRecord* record = Record();
  if (record == nullptr) return 0;
  // A new alpha is taken only for a layered window; for any other the request is dropped and the
  // stored value returned.
  if (alpha && record->Layered()) {
    record->alpha = *alpha;
    RebuildWindow();
  }
  // Looks the record up afresh after the rebuild instead of relying on the earlier pointer, and
  // yields 0 if the window has none by then.
  return Record() ? Record()->alpha : 0;
}

std::int32_t WindowHost::SkinStretch(std::optional<std::int32_t> flag) {
  UiWindowRecord* record = Record();
  if (record == nullptr) return 0;
  if (flag && *flag != record->skin_stretch) {
    record->skin_stretch = *flag;
    RebuildWindow();
  }
  return Record() ? Record()->skin_stretch : 0;
}

std::int32_t WindowHost::BackgroundMode(std::optional<std::int32_t> mode, bool repaint) {
  if (mode) {
    background_mode = *mode;
    // With `repaint` false the mode is only stored, so a caller can change several settings and
    // pay for one rebuild.
    if (repaint) RebuildWindow();
  }
  return background_mode;
}

// Changes the first button whose code matches: `what` 1 sets its value, 2 its text, 3 its place.
// The result is 0 in every case, so an unknown code or `what` goes unreported.
std::int32_t WindowHost::ConfigureCaptionButton(std::int32_t code, std::int32_t what, std::int32_t value,
                                                const std::string& text, const rt::RectF& rect) {
  for (auto& button : caption_buttons) {
    if (button->Code() != code) continue;
    if (what == 1) {
      button->Value(value != 0 ? 1 : 0);
    } else if (what == 2) {
      button->Text(text);
    } else if (what == 3) {
      // Coordinates are cut to whole pixels towards zero, so 10.7 becomes 10.
      button->Move(static_cast<float>(static_cast<int>(rect.x)), static_cast<float>(static_cast<int>(rect.y)),
                   static_cast<float>(static_cast<int>(rect.width)),
                   static_cast<float>(static_cast<int>(rect.height)));
    }
    break;
  }
  return 0;
}

std::int32_t WindowHost::CaptionButtonCode(std::int32_t key) const {
  for (const auto& button : caption_buttons) {
    if (button->Key() == key) return button->Code();
  }
  return 0;
}

std::int32_t WindowHost::Resizable(std::optional<std::int32_t> flag) {
  // The field holds the opposite of the flag's lowest bit: 1 stores 0, while 0 and 2 both store 1
  // and make the size fixed.
  if (flag) fixed_size = (*flag & 1) ^ 1;
  return (fixed_size & 1) == 0 ? 1 : 0;
}

std::int32_t WindowHost::Draggable(std::optional<std::int32_t> flag) {
  if (flag) no_drag = (*flag & 1) ^ 1;
  return (no_drag & 1) == 0 ? 1 : 0;
}

// Ignores an unknown key, an element whose value is 1 and one that is not a tab stop; the focus
// then stays where it was.
void WindowHost::SetFocusElement(std::int32_t key) {
  const ElementPlace element = PlaceOfWindow(*ui_, window_index).ElementWithKey(key);
  if (!element) return;
  if (element->element->Value() == 1 || !element->tab_stop) return;
  const std::int32_t old = focus_index;
  // The index moves before either paint message goes out, so code that runs during those messages
  // already sees the new focus.
  focus_index = element.index;
  const ElementPlace previous = ElementAt(old);
  if (old != element.index && previous && previous->active) {
    SendElement(previous, rt::WM_PAINT, 0, kPaintFocusLost);
  }
  SendElement(ElementAt(element.index), rt::WM_PAINT, 0, kPaintNormal);
  hover_index = element.index;
}

std::int32_t WindowHost::CloseEffect(std::int32_t effect) {
  close_effect = effect;
  return effect;
}

std::int32_t WindowHost::ElementFades(std::optional<std::int32_t> flag) {
  UiWindowRecord* record = Record();
  if (record == nullptr) return 0;
  if (flag) record->element_fades = *flag;
  return record->element_fades;
}

// Both kinds of window run the same fade; a window whose record is not layered is turned back into
// an ordinary one afterwards.
void WindowHost::ShowAnimated(std::int32_t mode) {
  UiWindowRecord* record = Record();
  if (record == nullptr) return;
  if (record->Layered()) {
    if (!variant_.fade_in_marks_rebuilding) {
      FadeInWindow(mode);
      return;
    }
    BlendWhole(record->presented_dc, record->composition_dc, record->Width(), record->Height(), 1);
    PresentLayeredWindow(record->window, record->presented_dc, record->Width(), record->Height());
    FadeInWindow(mode);
    return;
  }
  FadeInWindow(mode);
  const rt::HWND window = record->window;
  // The fade presents its steps as a layered window, so the style may come off only once the last
  // step is done.
  rt::SetWindowLongA(
      window, rt::GWL_EXSTYLE,
      static_cast<rt::LONG>(static_cast<std::uint32_t>(rt::GetWindowLongA(window, rt::GWL_EXSTYLE)) &
                            ~rt::WS_EX_LAYERED));
  if (record->presented_dc) {
    ReleaseBackBuffer(record->presented_dc, layered_bitmap, layered_old_bitmap, record->presented_graphics);
  }
}

// Fades on the calling thread with a buffer of its own. In mode 1 the pauses alone hold the thread
// for 25 times 8, or 200 milliseconds.
void WindowHost::FadeInWindow(std::int32_t mode) {
  UiWindowRecord* record = Record();
  if (record == nullptr) return;
  const bool marks = variant_.fade_in_marks_rebuilding;
  // The menu-window version shows the window first and blends nothing before the steps.
  if (!marks) rt::ShowWindow(record->window, rt::SW_SHOWNORMAL);
  const int w = record->Width();
  const int h = record->Height();
  if (marks) rebuilding = true;
  rt::HDC dc = rt::CreateCompatibleDC(0);
  rt::HBITMAP bitmap = 0, previous = 0;
  rt::GpGraphics graphics = 0;
  CreateBackBuffer(w, h, dc, bitmap, previous, graphics);
  if (marks) {
    // Presents a nearly invisible picture before the window is shown, so it does not flash up at
    // full strength first.
    BlendWhole(dc, record->composition_dc, w, h, 1);
    PresentLayeredWindow(record->window, dc, w, h);
    rt::ShowWindow(record->window, rt::SW_SHOWNORMAL);
  }
  // Integer division: 255 gives a step of 10, so the loop blends at 0, 10 and so on up to 240, and
  // the blend after it uses 254.
  const int step = (record->Layered() ? record->alpha : 255) / 25;
  if (mode == 1) {
    for (int i = 1; i <= 25; ++i) {
      // Each blend lands on what the buffer holds, so without this clearing the steps would pile
      // up and the picture would turn solid too early.
      rt::GdipGraphicsClear(graphics, ColorToArgb(0xFFFFFF, 0));
      BlendWhole(dc, record->composition_dc, w, h, step * (i - 1));
      PresentLayeredWindow(record->window, dc, w, h);
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    rt::GdipGraphicsClear(graphics, ColorToArgb(0xFFFFFF, 0));
    BlendWhole(dc, record->composition_dc, w, h, 254);
    PresentLayeredWindow(record->window, dc, w, h);
  }
  ReleaseBackBuffer(dc, bitmap, previous, graphics);
  if (marks) rebuilding = false;
}

}  // namespace tarvin::ui
