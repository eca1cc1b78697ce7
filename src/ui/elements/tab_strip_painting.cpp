// How the tab strip paints itself into its window's composition buffer: the whole element, the
// band alone, one tab in a state, and the body frame whose baseline leaves a gap under the
// selected tab.
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/elements/ui_tab_strip.h"

namespace tarvin::ui {

namespace {

// The graphics elements draw into; 0 (drawing goes nowhere) without a window.
rt::GpGraphics CompositionGraphics(const ElementPlace& place) {
  return place.window ? place.window->composition_graphics : 0;
}

constexpr rt::ARGB kHighlight = 0x50FFFFFF;  // white at alpha 80

// The side on which an outline stays open.
enum class OpenSide { kBottom, kTop, kLeft, kRight };

// Draws three sides of the box and the two corners between them. Each arc is inscribed in a box
// radius wide, so lines stop half of radius short of a rounded corner. With radius 7 and a box 100
// wide at x 0, the top line of kBottom runs from 3.5 to 95.5 and the right arc's box starts at 92.
// The extra 1 keeps the far edges on the last pixel inside the box.
void DrawOutlineOnce(rt::GpGraphics graphics, OpenSide side, const rt::RectF& box, rt::ARGB colour,
                     int radius) {
  const float x = box.x, y = box.y, w = box.width, h = box.height;
  const float b = static_cast<float>(radius);
  const float f = b / 2;
  rt::GpPen pen = CreatePen(colour);
  auto line = [&](float x1, float y1, float x2, float y2) {
    rt::GdipDrawLine(graphics, pen, x1, y1, x2, y2);
  };
  auto arc = [&](float ax, float ay, float start) {
    // GDI+ measures angles clockwise from the x axis, so start 180 is the top left corner, 270 the
    // top right, 0 the bottom right and 90 the bottom left. With radius 0 the lines meet by
    // themselves.
    if (radius != 0) rt::GdipDrawArc(graphics, pen, ax, ay, b, b, start, 90);
  };
  switch (side) {
    case OpenSide::kBottom:
      line(x, y + f, x, y + h);
      line(x + w - 1, y + f, x + w - 1, y + h);
      line(x + f, y, x + w - f - 1, y);
      arc(x, y, 180);
      arc(x + w - b - 1, y, 270);
      break;
    case OpenSide::kTop:
      line(x, y + f, x, y + h - f - 1);
      line(x + w - 1, y + f, x + w - 1, y + h - f - 1);
      line(x + f, y + h - 1, x + w - f - 1, y + h - 1);
      arc(x + w - b - 1, y + h - b - 1, 0);
      arc(x, y + h - b - 1, 90);
      break;
    case OpenSide::kLeft:
      line(x, y, x + w - f - 1, y);
      line(x + w - 1, y + f, x + w - 1, y + h - f - 1);
      line(x, y + h - 1, x + w - f - 1, y + h - 1);
      arc(x + w - b - 1, y, 270);
      arc(x + w - b - 1, y + h - b - 1, 0);
      break;
    case OpenSide::kRight:
      line(x, y + f, x, y + h - f - 1);
      line(x + f, y, x + w, y);
      line(x + f, y + h - 1, x + w, y + h - 1);
      arc(x, y, 180);
      arc(x, y + h - b - 1, 90);
      break;
  }
  rt::GdipDeletePen(pen);
}

// The outline in the colour, then a white highlight one pixel inside it.
void DrawOpenOutline(rt::GpGraphics graphics, OpenSide side, const rt::RectF& box, rt::ARGB colour,
                     int radius) {
  // Colour 0 means no border at all, so the highlight is left out as well.
  if (colour == 0) return;
  const bool along_x = side == OpenSide::kBottom || side == OpenSide::kTop;
  if ((along_x ? box.width : box.height) < 4) return;
  DrawOutlineOnce(graphics, side, box, colour, radius);
  rt::RectF inner = box;
  // With the bottom open, the inner box loses one pixel of height instead of two. It starts one
  // lower, so its sides still reach the same bottom edge as the outer ones. The inner corner
  // shrinks along with it, from 7 to 4.
  AdjustRectF(1, 1, -2, side == OpenSide::kBottom ? -1 : -2, inner);
  DrawOutlineOnce(graphics, side, inner, kHighlight, radius != 0 ? radius - 3 : 0);
}

}  // namespace

void UiTabStrip::Paint(const ElementPlace& place, std::int32_t present) {
  const rt::RectF rect = GetRect();
  BeginElementPaint(place, rect, 0, present);
  // DrawTabs gets false because the begin and finish here already cover the whole element, the
  // band included.
  DrawTabs(place, false);
  FinishElementPaint(place, rect, 0, present, 1);
}

void UiTabStrip::DrawTabs(const ElementPlace& place, bool refresh) {
  if (orientation_ < kTop || orientation_ > kRight) return;
  rt::RectF grown = band_;
  // Two more pixels on each side: a band of 100 x 30 at (10, 10) is refreshed as 104 x 34 at (8,
  // 8). This takes in the baseline and highlight that DrawFrame puts next to the band.
  AdjustRectF(-2, -2, 4, 4, grown);
  if (refresh) BeginElementPaint(place, grown, 0, 1);
  for (std::int32_t tab = 1; tab <= TabCount(); ++tab) {
    // Tabs are numbered from 1. The last argument keeps DrawTab from refreshing by itself, since
    // one begin and finish serve the whole loop.
    DrawTab(place, tab, tab == selected_ ? kStateSelected : kStateNormal, true);
  }
  // The frame must come after the tabs: DrawTab stores the selected tab's place in selected_rect_,
  // and DrawFrame leaves its gap there.
  DrawFrame(CompositionGraphics(place));
  if (refresh) FinishElementPaint(place, grown, 0, 1, 1);
}

void UiTabStrip::DrawTab(const ElementPlace& place, std::int32_t tab, int state, bool no_own_refresh) {
  if (orientation_ < kTop || orientation_ > kRight || !IsValidTab(tab) || !LaidOut(tab)) return;
  const rt::GpGraphics graphics = CompositionGraphics(place);
  // Works on a copy, because the stored rectangles do not include scrolling. Along the band a tab
  // at 120 with a scroll offset of 50 and a band starting at 10 lands on 80; across it, the tab
  // takes the band's own edge.
  rt::RectF r = tab_rects_[tab - 1];
  const float offset = static_cast<float>(scroll_offset_);
  if (Across()) {
    r.x = r.x - offset + band_.x;
    r.y = band_.y;
  } else {
    r.y = r.y - offset + band_.y;
    r.x = band_.x;
  }
  if (!RectFOverlaps(r, band_)) return;
  // Clipped to the band along it.
  float& start = Across() ? r.x : r.y;
  float& length = Across() ? r.width : r.height;
  const float band_start = Across() ? band_.x : band_.y;
  const float band_end = band_start + BandLength();
  if (start < band_start) {
    // The cut is in whole pixels, rounded down. A tab starting 5.6 before the band loses 5 and
    // keeps a fraction outside.
    const float cut = static_cast<float>(static_cast<int>(band_start - start));
    start += cut;
    length -= cut;
  }
  if (start + length - band_end > kTolerance) length = band_end - start;

  rt::ARGB fill = normal_fill_, gradient = normal_gradient_;
  if (state == kStateHover) {
    fill = hover_fill_;
    gradient = hover_gradient_;
  } else if (state == kStateSelected) {
    fill = selected_fill_;
    gradient = selected_gradient_;
  }
  // Stored after clipping but before the shift for kBottom below. DrawFrame needs the visible
  // part, or its gap would open beyond the band.
  if (state == kStateSelected) selected_rect_ = r;

  rt::RectF fill_box = r, gradient_box = r, outline_box = r;
  AdjustRectF(1, 1, -2, -2, gradient_box);
  // The fill reaches one pixel towards the body, so the tab and the body join without a seam. Tabs
  // at the left and right take the outline along, while bottom tabs first move one pixel down and
  // get shorter by it.
  switch (orientation_) {
    case kTop:
      fill_box.height += 1;
      break;
    case kBottom:
      r.y += 1;
      r.height -= 1;
      fill_box = outline_box = gradient_box = r;
      fill_box.y -= 1;
      break;
    case kLeft:
      fill_box.width += 1;
      outline_box.width += 1;
      break;
    case kRight:
      fill_box.x -= 1;
      fill_box.width += 1;
      outline_box.x -= 1;
      outline_box.width += 1;
      break;
  }
  if (!no_own_refresh) BeginElementPaint(place, r, 0, 1);
  if (fill != 0) {
    if (rounded_ != 0) {
      DrawRoundedShape(graphics, fill_box, 7.0f, fill);
    } else {
      FillRectF(graphics, fill_box, fill);
    }
  }
  if (gradient != 0) {
    constexpr rt::ARGB kFaintBlack = 0x01000000;
    // The two colours trade places between opposite sides, and the last argument is 1 for top and
    // bottom tabs but 0 for left and right ones.
    switch (orientation_) {
      case kTop:
        FillGradientRect(graphics, gradient_box, gradient, kFaintBlack, 1);
        break;
      case kBottom:
        FillGradientRect(graphics, gradient_box, kFaintBlack, gradient, 1);
        break;
      case kLeft:
        FillGradientRect(graphics, gradient_box, gradient, kFaintBlack, 0);
        break;
      default:
        FillGradientRect(graphics, gradient_box, kFaintBlack, gradient, 0);
        break;
    }
  }
  if (tab_image_.Handle() != 0) {
    const float dest_y = orientation_ == kBottom ? r.y - 2 : r.y;
    // The image covers the whole strip, so the source follows the unscrolled position: offset 50,
    // r.x 80 and a band at 10 give source x 120. Source and target sizes are equal, so nothing is
    // scaled.
    const float source_x = Across() ? offset + r.x - band_.x : 0;
    const float source_y = Across() ? 0 : offset + r.y - band_.y + 1;
    rt::GdipDrawImageRectRect(graphics, tab_image_.Handle(), r.x, dest_y, r.width, r.height, source_x,
                              source_y, r.width, r.height, rt::UnitPixel, 0, nullptr, nullptr);
  }
  // Indexed by orientation: the open side faces the body. DrawFrame has the opposite table for the
  // body.
  static constexpr OpenSide kTabOpenSide[] = {OpenSide::kBottom, OpenSide::kBottom, OpenSide::kTop,
                                              OpenSide::kRight, OpenSide::kLeft};
  DrawOpenOutline(graphics, kTabOpenSide[orientation_], outline_box, border_colour_, rounded_);
  if (!no_own_refresh) FinishElementPaint(place, r, 0, 1, 1);
}

void UiTabStrip::DrawFrame(rt::GpGraphics graphics) {
  const rt::RectF& k = body_;
  const rt::RectF& n = band_;
  if (body_colour_ != 0) FillRectF(graphics, k, body_colour_);
  if (border_colour_ == 0) return;
  // Without tabs there is nothing to open towards, so the body gets a closed frame and a closed
  // highlight inside it.
  if (tabs_.empty()) {
    DrawElementFrame(graphics, k, border_colour_);
    rt::RectF inner = k;
    AdjustRectF(1, 1, -2, -2, inner);
    DrawElementFrame(graphics, inner, kHighlight);
    return;
  }
  static constexpr OpenSide kBodyOpenSide[] = {OpenSide::kTop, OpenSide::kTop, OpenSide::kBottom,
                                               OpenSide::kLeft, OpenSide::kRight};
  if (orientation_ >= kTop && orientation_ <= kRight) {
    DrawOpenOutline(graphics, kBodyOpenSide[orientation_], k, border_colour_, 0);
  }
  const rt::ARGB a = border_colour_;
  auto line = [graphics](rt::ARGB colour, float x1, float y1, float x2, float y2) {
    DrawLineWithPen(graphics, colour, x1, y1, x2, y2);
  };
  // Stays true when no valid, laid out tab is selected, which gives an unbroken baseline and keeps
  // selected_rect_ from being read. A tab from 120 to 180 scrolled by 200 ends at -20, so it is
  // out of view too.
  bool out_of_view = true;
  if (IsValidTab(selected_) && LaidOut(selected_)) {
    const rt::RectF& t = tab_rects_[selected_ - 1];
    const float offset = static_cast<float>(scroll_offset_);
    const float t_start = Across() ? t.x : t.y;
    const float t_end = t_start + (Across() ? t.width : t.height);
    const float k_length = Across() ? k.width : k.height;
    out_of_view = t_end - offset < -kTolerance || t_start - offset - k_length > kTolerance;
  }
  const rt::RectF& s = selected_rect_;
  switch (orientation_) {
    case kTop:
      if (out_of_view) {
        line(a, k.x + 1, k.y, k.x + k.width - 2, k.y);
        line(kHighlight, k.x + 1, k.y + 1, k.x + k.width - 2, k.y + 1);
      } else {
        // The gap meets the tab's own outline. For a selected tab at x 80, 60 wide, the dark line
        // stops at 80 and resumes at 139, and the highlight stops at 81 and resumes at 138, where
        // the tab's inner outline stands.
        line(a, n.x, k.y, s.x, k.y);
        line(kHighlight, n.x + 1, k.y + 1, s.x + 1, k.y + 1);
        line(a, s.x + s.width - 1, k.y, k.x + k.width - 1, k.y);
        line(kHighlight, s.x + s.width - 2, k.y + 1, k.x + k.width - 2, k.y + 1);
      }
      break;
    case kBottom:
      if (out_of_view) {
        line(a, k.x + 1, n.y, k.x + k.width - 2, n.y);
        line(kHighlight, k.x + 1, n.y - 1, k.x + k.width - 2, n.y - 1);
      } else {
        // The baseline lies on the band's top edge here, and its highlight is one pixel above,
        // inside the body.
        line(a, n.x, n.y, s.x, n.y);
        line(kHighlight, n.x + 1, n.y - 1, s.x + 1, n.y - 1);
        line(a, s.x + s.width - 1, n.y, k.x + k.width - 1, n.y);
        line(kHighlight, s.x + s.width - 2, n.y - 1, k.x + k.width - 2, n.y - 1);
      }
      break;
    case kLeft:
      if (out_of_view) {
        line(a, k.x, k.y, k.x, k.y + k.height - 2);
        line(kHighlight, k.x + 1, k.y + 1, k.x + 1, k.y + k.height - 2);
      } else {
        line(a, k.x, n.y, k.x, s.y);
        line(kHighlight, k.x + 1, n.y + 1, k.x + 1, s.y + 1);
        line(a, k.x, s.y + s.height - 1, k.x, k.y + k.height - 1);
        line(kHighlight, k.x + 1, s.y + s.height - 2, k.x + 1, k.y + k.height - 2);
      }
      break;
    case kRight:
      if (out_of_view) {
        line(a, n.x - 1, k.y, n.x - 1, k.y + k.height - 2);
        line(kHighlight, n.x - 2, k.y + 1, n.x - 2, k.y + k.height - 2);
      } else {
        // Drawn one pixel left of the tab, where DrawTab's widened outline box begins; the
        // highlight is one further left.
        line(a, s.x - 1, n.y, s.x - 1, s.y);
        line(kHighlight, s.x - 2, n.y + 1, s.x - 2, s.y + 1);
        line(a, s.x - 1, s.y + s.height - 1, s.x - 1, k.y + k.height - 1);
        line(kHighlight, s.x - 2, s.y + s.height - 2, s.x - 2, k.y + k.height - 2);
      }
      break;
    default:
      break;
  }
}

}  // namespace tarvin::ui
