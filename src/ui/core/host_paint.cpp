// The window host's painting: the whole-window rebuild (background colour, skin, icon, caption,
// caption buttons, elements, border and shadow), the caption text and element redraws.
#include <algorithm>

#include "runtime/gdi/gdi.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/window_host.h"

namespace tarvin::ui {

namespace {

// Swaps the top byte of the colour and keeps the low 24 bits. Only the low 8 bits of alpha count,
// so 256 would wrap to 0 and callers must keep to 0..255.
rt::ARGB SetArgbAlpha(rt::ARGB colour, int alpha) {
  return (colour & 0x00FFFFFFu) | (static_cast<rt::ARGB>(alpha & 0xFF) << 24);
}

// Turns edges into origin and size: left 10, top 10, right 30, bottom 40 becomes x 10, y 10, width
// 20, height 30.
rt::RectF RectToRectF(const rt::RECT& r) {
  return rt::RectF{static_cast<float>(r.left), static_cast<float>(r.top),
                   static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)};
}

std::string GetWindowTitle(rt::HWND window) {
  std::string title = rt::GetWindowTextString(window);
  if (title.size() > 255) title.resize(255);
  return title;
}

// Source s is measured in image pixels and is scaled to fill d. Zero attributes draw the image
// with its colours and alpha unchanged.
void DrawImage(rt::GpGraphics graphics, rt::GpImage image, const rt::RectF& d, const rt::RectF& s,
               rt::GpImageAttributes attributes = 0) {
  rt::GdipDrawImageRectRect(graphics, image, d.x, d.y, d.width, d.height, s.x, s.y, s.width, s.height,
                            rt::UnitPixel, attributes, nullptr, nullptr);
}

// Draws the image as a 3 by 3 grid, where c is the centre cell in image pixels. Corners keep their
// size, edges stretch along one axis and the centre along both.
void DrawNineSliceImage(rt::GpGraphics graphics, const GdipImage& image, const rt::RectF& d,
                        const rt::RectF& c) {
  const auto iw = static_cast<float>(image.Width());
  const auto ih = static_cast<float>(image.Height());
  const float rw = iw - c.x - c.width;
  const float bh = ih - c.y - c.height;
  // For an image 100 wide with c.x 20 and c.width 50, rw is 30; a target 300 wide then gives a
  // middle of 300 - 20 - 30 = 250. The target must be at least as large as the fixed corners
  // together.
  const float mid_w = d.width - c.x - rw;
  const float mid_h = d.height - c.y - bh;
  const rt::GpImage h = image.Handle();
  DrawImage(graphics, h, {d.x, d.y, c.x, c.y}, {0, 0, c.x, c.y});
  DrawImage(graphics, h, {d.x + c.x, d.y, mid_w, c.y}, {c.x, 0, c.width, c.y});
  DrawImage(graphics, h, {d.x + d.width - rw, d.y, rw, c.y}, {iw - rw, 0, rw, c.y});
  DrawImage(graphics, h, {d.x, d.y + c.y, c.x, mid_h}, {0, c.y, c.x, c.height});
  DrawImage(graphics, h, {d.x + c.x, d.y + c.y, mid_w, mid_h}, {c.x, c.y, c.width, c.height});
  DrawImage(graphics, h, {d.x + d.width - rw, d.y + c.y, rw, mid_h}, {iw - rw, c.y, rw, c.height});
  DrawImage(graphics, h, {d.x, d.y + d.height - bh, c.x, bh}, {0, ih - bh, c.x, bh});
  DrawImage(graphics, h, {d.x + c.x, d.y + d.height - bh, mid_w, bh}, {c.x, ih - bh, c.width, bh});
  DrawImage(graphics, h, {d.x + d.width - rw, d.y + d.height - bh, rw, bh}, {iw - rw, ih - bh, rw, bh});
}

// The width of the band along which a skin drawn at its own size blends into the theme colour.
int BlendBand(rt::UINT size) { return size <= 100 ? static_cast<int>(size / 2.0) : 100; }

// The skin of a layered window, clipped to the frame and scaled in alpha by the attributes.
void DrawSkinImage(rt::GpGraphics graphics, const GdipImage& skin, const rt::RectF& r, float diameter,
                   rt::ARGB colour, std::int32_t stretch, rt::GpImageAttributes attributes,
                   std::int32_t blend) {
  // Leaving here, before the clip is set, keeps the caller's graphics as it was.
  if (skin.Handle() == 0) return;
  rt::GpPath path = 0;
  if (diameter != 0) {
    path = BuildAlignedRoundedPath(r, diameter);
    SetClipPath(graphics, path, rt::CombineModeReplace);
  } else {
    SetClipRectF(graphics, r);
  }
  const auto w = static_cast<float>(skin.Width());
  const auto h = static_cast<float>(skin.Height());
  if (stretch == 1) {
    DrawImage(graphics, skin.Handle(), r, {0, 0, w, h}, attributes);
  } else if (blend != 0) {
    // The blended skin is first composed on an opaque bitmap of its own, so that the attributes
    // scale the alpha of the finished picture once. Drawing skin and gradients straight onto the
    // target would let the translucent layers add up.
    GdipImage temporary;
    // The bitmap has the size of the target, not of the skin, so the area beyond a smaller skin
    // shows the plain theme colour.
    temporary.CreateBlank(static_cast<int>(r.width), static_cast<int>(r.height));
    rt::GpGraphics g = 0;
    rt::GdipGetImageGraphicsContext(temporary.Handle(), &g);
    rt::GdipGraphicsClear(g, SetArgbAlpha(colour, 255));
    DrawImage(g, skin.Handle(), {0, 0, w, h}, {0, 0, w, h});
    const auto cx = static_cast<float>(BlendBand(skin.Width()));
    const auto cy = static_cast<float>(BlendBand(skin.Height()));
    // Fades the bottom of the skin from clear to solid colour; the next call does the same for its
    // right side. A skin 400 wide has a band of 100, so that fade starts at x 300 and runs one
    // pixel past the edge, leaving no seam.
    FillGradientRect(g, {0, h - cy, w, cy + 1}, SetArgbAlpha(colour, 0), SetArgbAlpha(colour, 255), 1);
    FillGradientRect(g, {w - cx, 0, cx + 1, h}, SetArgbAlpha(colour, 0), SetArgbAlpha(colour, 255), 0);
    rt::GdipDeleteGraphics(g);
    DrawImage(graphics, temporary.Handle(), r, {0, 0, r.width, r.height}, attributes);
  } else {
    DrawImage(graphics, skin.Handle(), {r.x, r.y, w, h}, {0, 0, w, h}, attributes);
  }
  if (path) rt::GdipDeletePath(path);
  // The same graphics is used afterwards, for instance for the caption icon, so the clip must not
  // outlive this call.
  ResetClip(graphics);
}

// The window's small icon, else its big icon; no class icon.
rt::HICON GetWindowIconNoClass(rt::HWND window) {
  if (const auto small =
          static_cast<rt::HICON>(rt::SendMessageA(window, rt::WM_GETICON, rt::ICON_SMALL, 0))) {
    return small;
  }
  return static_cast<rt::HICON>(rt::SendMessageA(window, rt::WM_GETICON, rt::ICON_BIG, 0));
}

// Insets the region by m on every side. CreateRoundRectRgn leaves out its right and bottom edges,
// hence the + 1. After SetWindowRgn succeeds the system owns the region, so it is not deleted
// here.
void SetRoundWindowRegion(rt::HWND window, int width, int height, int m, int diameter) {
  rt::SetWindowRgn(window, rt::CreateRoundRectRgn(m, m, width - m + 1, height - m + 1, diameter, diameter),
                   rt::TRUE);
}

// Copies an area to the same position in the other surface; fractions of a pixel are cut off.
void CopyRect(rt::HDC target, rt::HDC source, const rt::RectF& r) {
  const auto x = static_cast<int>(r.x), y = static_cast<int>(r.y);
  rt::BitBlt(target, x, y, static_cast<int>(r.width), static_cast<int>(r.height), source, x, y, rt::SRCCOPY);
}

// The themed glowing caption; the theme service is not available, so callers draw their own.
bool DrawThemeGlowText(rt::HWND window) {
  const rt::HTHEME theme = rt::OpenThemeData(window, u"TextStyle");
  if (theme == 0) return false;
  rt::CloseThemeData(theme);
  return false;
}

}  // namespace

// Rebuilds in layers: colour and skin go to the background surface, which is copied to the
// composition surface; caption text, elements and border follow there, and the result is shown
// last. The background stays free of caption text, so that text can later be wiped by copying from
// it.
void WindowHost::SetBackground(const SetBackgroundOptions& options) {
  UiWindowRecord* record = Record();
  if (record == nullptr || record->window_dc == 0) return;
  rebuilding = true;
  // Without a new skin the one loaded earlier stays in use, so a call may change the colour alone.
  if (options.skin) skin_image.LoadFromBytes(*options.skin);
  const bool has_skin = skin_image.Handle() != 0;
  const auto sw = skin_image.Width();
  const auto sh = skin_image.Height();
  // A colour of -1 counts as not given. The theme colour then comes from the skin, or keeps its
  // old value when there is no skin either.
  if (options.colour && *options.colour != static_cast<rt::COLORREF>(-1)) {
    theme_colour = *options.colour;
  } else if (has_skin) {
    // Samples near the lower right corner, towards the sides that fade into the theme colour. A
    // 400 by 300 skin is read at (340, 255).
    theme_colour = ArgbToColor(skin_image.GetPixel(static_cast<int>(sw * 0.85), static_cast<int>(sh * 0.85)));
  }
  const int cx = BlendBand(sw);
  const int cy = BlendBand(sh);
  const rt::HWND window = record->window;
  const int m = BorderInset(window);
  const int width = window_size.first;
  const int height = window_size.second;
  const rt::GpGraphics background = record->background_graphics;
  // The frame inside the border inset: a 400 by 300 window with m 5 gives 5, 5, 390, 290.
  const rt::RectF e{static_cast<float>(m), static_cast<float>(m), static_cast<float>(width - 2 * m),
                    static_cast<float>(height - 2 * m)};
  const auto fw = static_cast<float>(sw);
  const auto fh = static_cast<float>(sh);
  // In mode 1 the skin alone makes up the background: no theme colour is filled in, and the icon,
  // caption text, region, border and glow are left out below.
  if (background_mode != 1) {
    if (!record->Layered()) {
      rt::GdipGraphicsClear(background, ColorToArgb(theme_colour, 255));
      if (has_skin) {
        if (record->skin_stretch != 0) {
          DrawImage(background, skin_image.Handle(), e, {0, 0, fw, fh});
        } else {
          DrawImage(background, skin_image.Handle(), {e.x, e.y, fw, fh}, {0, 0, fw, fh});
          if (edge_blend != 0) {
            const rt::ARGB from = ColorToArgb(theme_colour, 0), to = ColorToArgb(theme_colour, 255);
            FillGradientRect(background, {e.x, e.y + fh - cy + 1, fw + m, static_cast<float>(cy)}, from, to,
                             1);
            FillGradientRect(background, {e.x + fw - cx + 1, e.y, static_cast<float>(cx), fh + m}, from, to,
                             0);
          }
        }
      }
    } else {
      // The clamp matters because the value is used both as an alpha byte and as a fraction of
      // 255.
      const int a = std::clamp(record->alpha, 0, 255);
      // Clears to full transparency, so that the margin outside the frame stays see-through until
      // the glow is drawn there.
      rt::GdipGraphicsClear(background, ColorToArgb(0xFFFFFF, 0));
      const rt::ARGB s = ColorToArgb(theme_colour, a);
      if (background_mode != 0) {
        DrawRoundedShape(background, e, 7.0f, s);
      } else {
        FillRectF(background, e, s);
      }
      if (has_skin) {
        rt::GpImageAttributes attributes = 0;
        rt::GdipCreateImageAttributes(&attributes);
        rt::ColorMatrix matrix{};
        for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
        // The rest of the matrix is the identity, so only alpha changes: an alpha of 128
        // multiplies the skin's own by about 0.5.
        matrix.m[3][3] = static_cast<float>(a) / 255.0f;
        rt::GdipSetImageAttributesColorMatrix(attributes, rt::ColorAdjustTypeBitmap, rt::TRUE, &matrix,
                                              nullptr, rt::ColorMatrixFlagsDefault);
        DrawSkinImage(background, skin_image, e, background_mode != 0 ? 9.0f : 0.0f, s, record->skin_stretch,
                      attributes, edge_blend);
        rt::GdipDisposeImageAttributes(attributes);
      }
    }
  } else {
    rt::GdipGraphicsClear(background, ColorToArgb(0xFFFFFF, 0));
    if (has_skin) {
      const rt::RECT& c = skin_centre_rect;
      // An empty centre rectangle means there is nothing to stretch, and the skin is drawn at its
      // own size from the window's corner. Otherwise the nine cells cover the whole window,
      // without inset.
      if (c.right <= c.left || c.bottom <= c.top) {
        DrawImage(background, skin_image.Handle(), {0, 0, fw, fh}, {0, 0, fw, fh});
      } else {
        DrawNineSliceImage(background, skin_image,
                           {0, 0, static_cast<float>(width), static_cast<float>(height)}, RectToRectF(c));
      }
    }
  }
  // Runs before the copy below, so what the callback paints on the background also reaches the
  // composition surface.
  CallByPointer(on_paint_background,
                {static_cast<std::int32_t>(window), static_cast<std::int32_t>(background),
                 static_cast<std::int32_t>(record->background_dc), width, height});
  rt::BitBlt(record->composition_dc, 0, 0, width, height, record->background_dc, 0, 0, rt::SRCCOPY);
  if (background_mode != 1) {
    if (caption_button_bits != 0 && (caption_button_bits & kFrameIcon)) {
      GdipImage icon;
      icon.LoadFromHandle(variant_.icon_from_class ? GetWindowIcon(window) : GetWindowIconNoClass(window));
      const rt::RectF place{static_cast<float>(m + 6), static_cast<float>(m + 6), 16, 16};
      if (icon.Handle()) {
        DrawImage(background, icon.Handle(), place,
                  {0, 0, static_cast<float>(icon.Width()), static_cast<float>(icon.Height())});
      }
      // The icon was drawn after the full copy above, so its area has to be carried over
      // separately.
      CopyRect(record->composition_dc, record->background_dc, place);
      icon_picture->Move(place.x, place.y);
    }
    DrawCaptionText(GetWindowTitle(window));
  }
  LayoutCaptionButtons(m);
  CallByPointer(on_paint_underlay, {static_cast<std::int32_t>(window), static_cast<std::int32_t>(background),
                                    static_cast<std::int32_t>(record->background_dc), width, height});
  // Paints all elements without presenting each one; the finished window is shown in one go at the
  // end.
  RedrawElement(std::nullopt, false);
  // Callbacks and paint messages have run since the record was fetched, so the old pointer is not
  // relied on and a missing record ends the rebuild.
  record = Record();
  if (record == nullptr) return;
  if (background_mode != 1) {
    if (!record->Layered()) SetRoundWindowRegion(window, width, height, m, background_mode);
    // Drawn after the elements so that the border lies on top of them.
    DrawWindowBorder(*record, width, height, m, background_mode);
    if (record->Layered() && m > 0) DrawSoftGlow(record->composition_graphics, e, background_mode != 0, 0);
  }
  // With a fade-in nothing is copied to the window here, and the rebuilding flag is still set on
  // return.
  if (options.fade_in) {
    StartTimer(*ui_, window, kFadeInTimer);
    return;
  }
  // An ordinary window gets the picture straight on its own surface; a layered one gets it through
  // the presented surface.
  if (!record->Layered()) {
    rt::BitBlt(record->window_dc, 0, 0, width, height, record->composition_dc, 0, 0, rt::SRCCOPY);
  } else {
    rt::BitBlt(record->presented_dc, 0, 0, width, height, record->composition_dc, 0, 0, rt::SRCCOPY);
    PresentLayeredWindow(window, record->presented_dc, width, height);
  }
  rebuilding = false;
}

void WindowHost::DrawCaptionText(const std::string& text, bool restore, bool present) {
  UiWindowRecord* record = Record();
  if (record == nullptr || background_mode == 1 || caption_button_bits == 0 ||
      (caption_button_bits & kFrameCaptionText) == 0) {
    return;
  }
  const int m = BorderInset(record->window);
  const auto n = static_cast<int>(caption_buttons.size());
  // Room kept for the buttons, to be changed together with LayoutCaptionButtons. With m 5, two
  // buttons and the close flag it is 5 + 5 + 56 + 11 = 77; with an icon, left is 33, so a window
  // 400 wide leaves 290 for the text.
  const int right = m + 5 + 28 * n + ((caption_button_bits & kFrameCloseButton) ? 11 : 0);
  const int left = (caption_button_bits & kFrameIcon) ? m + 28 : m + 8;
  const rt::RectF r{static_cast<float>(left), static_cast<float>(m + 6),
                    static_cast<float>(window_size.first - right - left), 17.0f};
  // A window too narrow for any text between icon and buttons draws none.
  if (!(r.width > 1e-7f)) return;
  // Wipes the previous caption first, as new text would otherwise be drawn over the old.
  if (restore) CopyRect(record->composition_dc, record->background_dc, r);
  if (ui_->os_major_version < 6 || !DrawThemeGlowText(record->window)) {
    // Picks white text on a dark background and black on a light one, judged by the area under the
    // caption.
    const rt::COLORREF colour = IsBackgroundDark(*record, r) ? 0xFFFFFF : 0x000000;
    DrawElementText(r, record->composition_graphics, text, ui_->ui_font, ColorToArgb(colour, 225), 3, 3, 0, 0,
                    kEffectHalo);
  }
  if (present) PresentElementArea(Place(), r, 1, false);
}

// Places buttons from right to left, so the first in the list is rightmost. For a width of 400,
// inset 5 and the close flag, x starts at 381 and the first two land at 353 and 325.
void WindowHost::LayoutCaptionButtons(int inset) {
  if (caption_button_bits == 0) return;
  int x = window_size.first - inset - 3 - ((caption_button_bits & kFrameCloseButton) ? 11 : 0);
  for (auto& button : caption_buttons) {
    x -= 28;
    button->Move(static_cast<float>(x), static_cast<float>(inset + 1));
  }
}

// With a key, repaints that element if it exists and is active, without testing whether it lies
// inside the window. Without one, goes through all elements in index order, so later ones paint
// over earlier ones.
void WindowHost::RedrawElement(std::optional<std::int32_t> key, bool present) {
  const WindowPlace window = Place();
  if (!window) return;
  const std::int32_t flag = present ? 1 : 0;
  if (key) {
    const ElementPlace element = window.ElementWithKey(*key);
    if (!element || !element->active) return;
    DispatchElementMessage(element, window->window, rt::WM_PAINT, 0, kPaintNormal, flag);
    return;
  }
  const rt::RectF client{0, 0, static_cast<float>(window_size.first), static_cast<float>(window_size.second)};
  // Indexes start at 1 and the first missing element ends the loop; inactive elements and those
  // outside the window are only skipped.
  for (std::int32_t i = 1;; ++i) {
    const ElementPlace element = window.Element(i);
    if (!element) break;
    if (!element->active || !RectFOverlaps(element->rect, client)) continue;
    DispatchElementMessage(element, window->window, rt::WM_PAINT, 0, kPaintNormal, flag);
  }
}

}  // namespace tarvin::ui
