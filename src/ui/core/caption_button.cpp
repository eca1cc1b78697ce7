/*
 * Runs the title-bar buttons from window messages. HandleMessage picks a look and ShowLook draws
 * its sprite cell into the composition between BeginElementPaint and FinishElementPaint; the
 * element's timer then comes back as WM_TIMER and blends the new picture in. Two fields carry
 * state between messages: last_message_ suppresses repeats, and fade_level_ is the progress of the
 * fade. Clicks on close, maximise and minimise are turned into posted window messages.
 */
#include "ui/core/caption_button.h"

#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_picture.h"

namespace tarvin::ui {

namespace {

// A fifth of 255. A hover fade starts at 102 and shows 153, 204 and 255; a pressed one starts at
// 153 and needs two blends.
constexpr int kFadeStep = 51;

// The x of a code's normal cell; the hover and pressed cells follow one cell further each.
int NormalCellX(std::int32_t code, bool maximised) {
  switch (code) {
    case kCaptionClose:
      return 0;
    case kCaptionMaximise:
      return maximised ? 207 : 120;
    case kCaptionMinimise:
      return 294;
    case kCaptionMenu:
      return 381;
    case kCaptionSkin:
      return 468;
    case kCaptionSpeech:
      return 555;
    case kCaptionGear:
      return 642;
    default:
      // Marks an unknown code; CaptionCell turns it into an empty rectangle.
      return -1;
  }
}

}  // namespace

// Cells are one pixel narrower than their spacing, so neighbours do not bleed in. Minimise under
// the pointer gives x = 294 + 29 = 323, width 28; close pressed gives x = 80, width 39.
rt::RectF CaptionCell(std::int32_t code, CaptionLook look, bool maximised) {
  const int x = NormalCellX(code, maximised);
  if (x < 0) return rt::RectF{};
  const bool close = code == kCaptionClose;
  const int step = close ? 40 : 29;
  return rt::RectF{static_cast<float>(x + step * static_cast<int>(look)), 2, close ? 39.0f : 28.0f, 19};
}

std::int32_t CaptionButton::Create(rt::HWND window, int x, int y, int width, int height, std::int32_t code,
                                   bool enabled) {
  code_ = code;
  Register(window, RectFFromInts(x, y, width, height), kKindCaptionButton, enabled ? 1 : 0, 1);
  if (enabled && Key() != 0) Redraw();
  return Key();
}

void CaptionButton::ShowLook(CaptionLook look, rt::HWND window, const ElementPlace& place,
                             std::int32_t present) {
  if (!place) return;
  const rt::RectF rect = place->rect;
  // The old fade_level_ goes in first: when it is not 0, the unfinished fade is completed before
  // the new look is drawn.
  BeginElementPaint(place, rect, fade_level_, present);
  DrawImageInRect(place.window->composition_graphics, place.ui().caption_sprite.Handle(), rect,
                  CaptionCell(code_, look, rt::IsZoomed(window) != 0));
  fade_level_ = look == CaptionLook::kPressed ? 153 : 102;
  FinishElementPaint(place, rect, fade_level_, present);
}

std::int32_t CaptionButton::HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM,
                                          std::int32_t window_index, std::int32_t element_index,
                                          std::int32_t present) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  const ElementPlace place = PlaceOfElement(*ui, window_index, element_index);
  switch (message) {
    case rt::WM_PAINT:
      ShowLook(CaptionLook::kNormal, window, place, present);
      break;
    case rt::WM_MOUSEMOVE:
    case rt::WM_LBUTTONUP:
      if (Value() == 1) return 0;
      // Consecutive moves draw the hover look once; otherwise each of them would restart the fade.
      if (!place.IsPressed() && last_message_ != message)
        ShowLook(CaptionLook::kHover, window, place, present);
      break;
    case rt::WM_LBUTTONDOWN:
      if (Value() == 1) return 0;
      if (last_message_ != message) ShowLook(CaptionLook::kPressed, window, place, present);
      break;
    case rt::WM_TIMER:
      if (fade_level_ < 255) {
        fade_level_ += kFadeStep;
        if (place.window) BlendElementFrame(*place.window.record, GetRect(), fade_level_);
      } else {
        // Level 0 means that no fade runs, so the next BeginElementPaint has nothing to complete.
        // This is the tick after the one that blended at 255.
        fade_level_ = 0;
        rt::KillTimer(window, wparam);
      }
      break;
    case kMsgClick:
      if (Value() != 0) break;
      if (code_ == kCaptionClose) {
        // Posted, not sent, so this handler returns before the window starts to close.
        rt::PostMessageA(window, rt::WM_CLOSE, 0, 0);
      } else if (code_ == kCaptionMaximise) {
        rt::PostMessageA(window, rt::WM_SYSCOMMAND, rt::IsZoomed(window) ? rt::SC_RESTORE : rt::SC_MAXIMIZE,
                         0);
      } else if (code_ == kCaptionMinimise && !rt::IsIconic(window)) {
        rt::PostMessageA(window, rt::WM_SYSCOMMAND, rt::SC_MINIMIZE, 0);
      }
      break;
    default:
      break;
  }
  last_message_ = message;
  return 0;
}

}  // namespace tarvin::ui
