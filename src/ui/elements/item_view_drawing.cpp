// The drawing side of the item view: the content image (header and the rows from the top row
// down), the element paint over it, one row repainted in a state, the row under the cursor and
// the two scroll bars that follow the content's overflow.
#include <algorithm>

#include "runtime/win/system.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/elements/owned_scroll_bar.h"
#include "ui/elements/ui_item_view.h"
#include "ui/elements/ui_scroll_bar.h"

namespace tarvin::ui {

namespace {

constexpr int kCellTrimming = rt::StringTrimmingEllipsisCharacter;
constexpr int kCellFlags = rt::StringFormatFlagsNoWrap;
// The bars sit 15 pixels in from the view's right or bottom edge, so a thickness of 14 leaves one
// pixel free for the frame. HorizontalTravel and VerticalTravel add the same value for the strip a
// bar covers.
constexpr int kBarThickness = 14;

// The colour with another alpha.
rt::ARGB WithAlpha(rt::ARGB colour, int alpha) {
  // Replaces the top byte, so alpha has to lie in 0..255: 0xFF102030 with alpha 10 becomes
  // 0x0A102030.
  return (colour & 0x00FFFFFF) | (static_cast<rt::ARGB>(alpha) << 24);
}

// Puts an existing bar at its place beside the view, so it follows a view that moved or resized.
void PlaceBar(UiScrollBar& bar, const rt::RectF& place) {
  if (bar.GetRect() != place) bar.Move(place.x, place.y, place.width, place.height);
}

}  // namespace

// Works from back to front: frame, body background, header and stripes, selected rows, then the
// content image with the texts and images on top. With rebuild at 1 the content image is rendered
// anew first; otherwise the existing image and the measures of the last render are used again.
void UiItemView::Paint(const ElementPlace& place, std::int32_t rebuild, std::int32_t incremental) {
  if (instance() == nullptr || Visible() == 0) return;
  const std::int32_t present = incremental != 0 ? incremental : rebuild;
  const rt::GpGraphics graphics = Graphics();
  const rt::RectF e = GetRect();
  BeginElementPaint(place, e, 0, present);
  if (border_style_ != 0) DrawElementFrame(graphics, e, border_style_);
  // The content is rendered before the body is measured, so that body, stripes and header
  // follow a header height changed by this very paint; the bars are laid out on the new body.
  const bool rendered = rebuild == 1 && RenderContent() == 1;
  const float hh = static_cast<float>(header_height_);
  // Leaves one pixel for the frame at the left, right and bottom. A view at (10, 10) of 200 x 100
  // with a header of 20 gets the body (11, 30) of 198 x 79, which ends at 109.
  body_ = {e.x + 1, e.y + hh, e.width - 2, e.height - hh - 1};
  // Has to follow the assignment of body_, because KeepBarPositions works out the travel of both
  // bars from it.
  if (rendered) LayoutScrollBars(place, e);
  const rt::RectF& b = body_;
  if (background_colour_ != 0) FillRectF(graphics, b, background_colour_);
  if (view_mode_ == 0) {
    if (header_hidden_ == 0) {
      FillGradientRect(graphics, rt::RectF{e.x + 1, e.y + 1, e.width - 2, hh}, header_colour_,
                       WithAlpha(header_colour_, 10), 1);
      DrawLineWithPen(graphics, line_colour_, e.x + 1, e.y + hh, e.x + e.width - 2, e.y + hh);
    }
    const float rh = static_cast<float>(row_height_);
    int n = 0;
    // The test on rh keeps the loop from running forever while no row height is known. y moves on
    // before anything is drawn, so the current band starts at y - rh, and the grid line needs its
    // own test against the body's bottom.
    for (float y = b.y; rh > 0 && y < b.y + b.height; ++n) {
      y += rh;
      // Bands are counted from the top of the body, not by row number: the second, fourth and so
      // on are striped whichever row is on top. PaintRow uses the same count.
      if (stripe_colour_ != 0 && n % 2 == 1) {
        FillRectF(graphics, rt::RectF{b.x, y - rh, b.width, rh}, stripe_colour_);
      }
      if (stripe_colour_ == 0 && (grid_lines_ & 1) != 0 && y < b.y + b.height) {
        DrawLineWithPen(graphics, line_colour_, b.x, y, b.x + b.width, y);
      }
    }
  }
  if (IsValidIndex(top_row_, true, 0, false)) {
    // Rows are numbered from 1, hence row - 1 as the index. The limit by RowCount() keeps the loop
    // inside rows_ when bottom_row_ dates from a render with more rows.
    for (std::int32_t row = top_row_; row <= std::min(bottom_row_, RowCount()); ++row) {
      if (rows_[row - 1].selected) PaintRow(place, row, kRowSelected, true);
    }
  }
  // Only the horizontal offset moves the source rectangle. The image already starts at top_row_,
  // so a vertical scroll needs a new render while a horizontal one merely shifts what is copied.
  if (content_image_.Handle() != 0) {
    rt::GdipDrawImageRectRect(graphics, content_image_.Handle(), e.x + 1, e.y + 1, e.width - 2, e.height - 2,
                              static_cast<float>(horizontal_offset_), 0, e.width - 2, e.height - 2,
                              rt::UnitPixel, 0, nullptr, nullptr);
  }
  // The view does not step fades on its timer, so its area is shown at once.
  FinishElementPaint(place, e, 0, present, 1);
}

// Measures the content and draws it into a fresh image, returning 1 when it did and 0 when the
// view is hidden or not registered. The order matters: overflow flags, content_ and
// content_height_ must be set before the travel functions are called, and the offsets must be
// clamped before top_row_ is derived from them.
std::int32_t UiItemView::RenderContent() {
  if (Visible() == 0 || !IsRegistered()) return 0;
  const ImageListRegistry& registry = RegistryOrEmpty(image_lists_);
  rt::RectF inner = GetRect();
  AdjustRectF(1, 1, -2, -2, inner);
  content_image_.Dispose();

  float all_columns = 0;
  for (const Column& column : columns_) all_columns += static_cast<float>(column.width + 1);
  // Each column counts one extra pixel for its separator, and overflow starts two pixels early.
  // Two columns of 100 make 202, which overflows an inner width of 204 but not one of 205.
  const bool wide = all_columns >= inner.width - 2;
  horizontal_overflow_ = wide ? 1 : 0;
  const float content_width = wide ? all_columns : inner.width;
  content_ = {0, 0, content_width, inner.height};

  content_image_.CreateBlank(static_cast<int>(content_width), static_cast<int>(inner.height));
  rt::GpGraphics graphics = 0;
  if (content_image_.Handle() != 0) rt::GdipGetImageGraphicsContext(content_image_.Handle(), &graphics);
  rt::GdipSetSmoothingMode(graphics, rt::SmoothingModeAntiAlias);
  rt::GdipSetTextRenderingHint(graphics, rt::TextRenderingHintAntiAliasGridFit);
  rt::GdipSetCompositingQuality(graphics, rt::CompositingQualityGammaCorrected);
  float font_height = 0;
  // If no image could be made, graphics is still 0 and the font is measured on the view's own
  // graphics, so the heights below come out usable all the same.
  rt::GdipGetFontHeight(font(), graphics != 0 ? graphics : Graphics(), &font_height);

  float h = 0;
  if (view_mode_ == 0 && header_hidden_ == 0) {
    // The taller of font and header image plus 6: a font height of 14 and images of 16 give 22.
    // Without a registered list the image height is 0 and the font decides.
    h = std::max(font_height, static_cast<float>(registry.Height(header_image_list_))) + 6;
  }
  header_height_ = static_cast<std::int32_t>(h);
  if (h > 0) {
    float x = 0;
    for (const Column& column : columns_) {
      const rt::RectF cell{x, 0, static_cast<float>(column.width), h};
      if (!column.title.empty() && column.width >= 1) {
        rt::RectF text = cell;
        AdjustRectF(2, 2, -4, -4, text);
        // Keeps the padded cell as it was, since text is narrowed below while the image is still
        // placed by the full area.
        const rt::RectF p = text;
        if (header_image_list_ != 0) {
          const float iw = static_cast<float>(registry.Width(header_image_list_));
          const float ih = static_cast<float>(registry.Height(header_image_list_));
          float image_x = p.x + 1;
          // In a column of 100 starting at 0, the padded area runs from 2 to 98. An image 16 wide
          // goes to 82 on the right, leaving the text 2 to 80, or to 3 on the left, leaving it 20
          // to 98.
          if (column.image_on_right != 0) {
            image_x = p.x + p.width - iw;
            text.width -= iw + 2;
          } else {
            AdjustRectF(iw + 2, 0, -(iw + 2), 0, text);
          }
          registry.Draw(header_image_list_, graphics, column.header_image, static_cast<int>(image_x),
                        static_cast<int>(p.y + (p.height - ih) / 2));
        }
        DrawElementText(text, graphics, column.title, font(), text_colour_, column.alignment, kCellTrimming,
                        rt::HotkeyPrefixNone, kCellFlags, text_effect_);
        DrawLineWithPen(graphics, line_colour_, cell.x + cell.width, 1, cell.x + cell.width, h - 3);
      }
      x += static_cast<float>(column.width + 1);
    }
  }

  // With a row image list its height alone sets the row height, and the font is not considered.
  // Images of 16 give rows of 21: a cell of base + 4 and one pixel for the grid line.
  const int base = row_image_list_ != 0 ? registry.Height(row_image_list_) : static_cast<int>(font_height);
  row_height_ = base + 5;
  // Counts one row more than there are, so 10 rows of 21 give 231. This also keeps the position
  // EnsureRowVisible uses for the last row, 210, below the end of the scale.
  content_height_ = row_height_ * (RowCount() + 1);
  vertical_overflow_ = static_cast<float>(content_height_) - (inner.height - h) > kTolerance ? 1 : 0;
  // Rows gone, columns narrowed or a larger view: the offsets never reach past what the bars can
  // scroll to, and are 0 once the content fits and its bar goes.
  const float body_height = inner.height - static_cast<float>(header_height_) + 1;
  // Both sizes equal those Paint gives body_, worked out here because Paint sets body_ only after
  // this method returns; body_ may still hold the previous size.
  const float body_width = inner.width;
  // Content of 231 in a body of 177 without a horizontal bar has a travel of 54, so an offset of
  // 80 left from a longer list becomes 54.
  vertical_offset_ =
      std::clamp(vertical_offset_, 0,
                 vertical_overflow_ != 0
                     ? std::max(0, ScrollOffsetAt(content_height_, static_cast<float>(content_height_),
                                                  VerticalTravel(body_height)))
                     : 0);
  horizontal_offset_ = std::clamp(
      horizontal_offset_, 0,
      horizontal_overflow_ != 0 ? std::max(0, ScrollOffsetAt(static_cast<std::int32_t>(content_width),
                                                             content_width, HorizontalTravel(body_width)))
                                : 0);
  // The division drops the remainder, so the list scrolls by whole rows: with rows of 21, offsets
  // 42 to 62 all put row 3 on top.
  top_row_ = vertical_offset_ / row_height_ + 1;
  if (view_mode_ != 0) {
    if (graphics != 0) rt::GdipDeleteGraphics(graphics);
    return 1;
  }
  if ((grid_lines_ & 2) != 0) {
    float left = 0;
    for (const Column& column : columns_) {
      if (column.width >= 1) {
        const float x = left + static_cast<float>(column.width);
        DrawLineWithPen(graphics, line_colour_, x, h, x, inner.height - 1);
      }
      left += static_cast<float>(column.width + 1);
    }
  }
  if (top_row_ == 0) top_row_ = 1;
  // Stays 0 when there are no rows, which makes RowRect refuse each row and Paint's loop over
  // selected rows do nothing.
  bottom_row_ = 0;
  const int ih = registry.Height(row_image_list_);
  float y = h;
  for (std::int32_t j = top_row_; j <= RowCount(); ++j) {
    const Row& row = rows_[j - 1];
    float x = 0;
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      const Column& column = columns_[k];
      const rt::RectF cell{x, y, static_cast<float>(column.width), static_cast<float>(base + 4)};
      // Moved on before the test below, so a skipped cell still takes up its column's width.
      x += static_cast<float>(column.width + 1);
      // A row inserted before this column has no cell for it: the cell stays empty.
      if (k >= row.texts.size()) continue;
      const std::int32_t image = k < row.images.size() ? row.images[k] : 0;
      rt::RectF text{cell.x + 2, cell.y + 2, cell.width - 4, cell.height - 4};
      if (row_image_list_ != 0 && image != 0) {
        registry.Draw(row_image_list_, graphics, image, static_cast<int>(cell.x + 2),
                      static_cast<int>(cell.y + (cell.height - static_cast<float>(ih)) / 2));
        text = {cell.x + ih + 4, cell.y + 2, cell.width - ih - 6, cell.height - 4};
      }
      if (!row.texts[k].empty()) {
        // Keeps a long text out of the neighbouring cells. The clip has to be reset before the
        // next cell, or its image and text would be cut to this one.
        SetClipRectF(graphics, text);
        DrawElementText(text, graphics, row.texts[k], font(),
                        row.text_colour != 0 ? row.text_colour : text_colour_, column.alignment,
                        kCellTrimming, rt::HotkeyPrefixNone, kCellFlags, text_effect_);
        ResetClip(graphics);
      }
    }
    // Set before the stop test, so a last row that the image's lower edge cuts off still counts as
    // shown.
    bottom_row_ = j;
    if (y > inner.height - h) break;
    y += static_cast<float>(row_height_);
  }
  if (graphics != 0) rt::GdipDeleteGraphics(graphics);
  return 1;
}

// Creates, places or removes each bar to match the overflow flags; a key of 0 means the bar does
// not exist. Expects the flags, header_height_ and body_ of the current render.
void UiItemView::LayoutScrollBars(const ElementPlace& place, const rt::RectF& e) {
  const float inner_height = e.height - 2;
  if (horizontal_overflow_ != 0) {
    UiScrollBar& bar = *horizontal_bar_;
    if (bar.Key() == 0) {
      CreateOwnedScrollBar(*instance(), bar, WindowHandle(), static_cast<int>(e.x + 1),
                           static_cast<int>(e.y + e.height - 15),
                           static_cast<int>(e.width - 2 - (vertical_overflow_ != 0 ? 16 : 0)), kBarThickness,
                           1, MethodAddress(2));
    } else {
      PlaceBar(bar, {e.x + 1, e.y + e.height - 15, vertical_overflow_ != 0 ? e.width - 16 : e.width - 2,
                     static_cast<float>(kBarThickness)});
    }
    bar.Step(row_height_);
    bar.AttachToOwner(place, static_cast<std::int32_t>(content_.width), false);
  } else if (horizontal_bar_->Key() != 0) {
    horizontal_bar_->Remove();
  }
  if (vertical_overflow_ == 0) {
    if (vertical_bar_->Key() != 0) vertical_bar_->Remove();
    // Needed on this path too, as the horizontal bar may exist without the vertical one.
    KeepBarPositions();
    return;
  }
  UiScrollBar& bar = *vertical_bar_;
  const float hh = static_cast<float>(header_height_);
  if (bar.Key() == 0) {
    CreateOwnedScrollBar(*instance(), bar, WindowHandle(), static_cast<int>(e.x + e.width - 15),
                         static_cast<int>(e.y + hh + 1), kBarThickness, static_cast<int>(inner_height - hh),
                         2, MethodAddress(3));
  } else {
    PlaceBar(bar, {e.x + e.width - 15, e.y + hh + 1, static_cast<float>(kBarThickness), inner_height - hh});
  }
  bar.Step(row_height_);
  bar.AttachToOwner(place, content_height_, false);
  KeepBarPositions();
}

// The largest offset: the part of the content that does not fit, plus the strip under the other
// bar. Content of 500 in a body of 198 beside a vertical bar gives 316. It can be negative when
// the content only just overflows, so RenderContent limits its offsets to 0 or more.
float UiItemView::HorizontalTravel(float body_width) const {
  const float extra = vertical_overflow_ != 0 ? static_cast<float>(kBarThickness) : 0;
  return content_.width - body_width + extra;
}

float UiItemView::VerticalTravel(float body_height) const {
  const float extra = horizontal_overflow_ != 0 ? static_cast<float>(kBarThickness) : 0;
  return static_cast<float>(content_height_) - body_height + extra;
}

void UiItemView::KeepBarPositions() {
  KeepScrollPosition(*horizontal_bar_, horizontal_offset_, content_.width, HorizontalTravel(body_.width));
  KeepScrollPosition(*vertical_bar_, vertical_offset_, static_cast<float>(content_height_),
                     VerticalTravel(body_.height));
}

void UiItemView::OnHorizontalScroll(std::int32_t position) {
  if (instance() == nullptr || content_.width <= 0) return;
  // A width of 0, as before the first render, is turned away above because ScrollOffsetAt divides
  // by it. The rebuild in Paint then clamps the new offset.
  horizontal_offset_ = ScrollOffsetAt(position, content_.width, HorizontalTravel(body_.width));
  Paint(Place(), 1, 1);
}

void UiItemView::OnVerticalScroll(std::int32_t position) {
  if (content_height_ <= 0) return;
  vertical_offset_ =
      ScrollOffsetAt(position, static_cast<float>(content_height_), VerticalTravel(body_.height));
  Redraw();
}

// Serves two callers' needs. Within a full paint it draws only the state's background, as Paint
// lays the texts over all rows afterwards; on its own it also restores background, stripe, content
// and grid line for this one row.
void UiItemView::PaintRow(const ElementPlace& place, std::int32_t row, int state, bool within_full_paint) {
  rt::RectF r;
  if (!place || !place->element->IsVisible() || !RowRect(row, r)) return;
  const rt::RectF& b = body_;
  if (r.y + r.height > b.y + b.height) r.height = b.y + b.height - r.y;
  // Leaves out the top pixel, which holds the grid line under the row above.
  const rt::RectF s{r.x, r.y + 1, r.width, r.height - 1};
  const rt::GpGraphics graphics = Graphics();
  if (!within_full_paint) {
    BeginElementPaint(place, s, 0, 1);
    if (background_colour_ != 0) FillRectF(graphics, b, background_colour_);
    if (stripe_colour_ != 0 && (row - top_row_ + 1) % 2 == 0) FillRectF(graphics, s, stripe_colour_);
  }
  if (state != kRowNormal) DrawElementFrame(graphics, s, ColorToArgb(0xFFFFFF, 20));
  if (state == kRowHot) {
    FillGradientRect(graphics, s, hot_colour_, WithAlpha(hot_colour_, 30), 1);
  } else if (state == kRowPressed) {
    FillGradientRect(graphics, s, WithAlpha(hot_colour_, 30), hot_colour_, 1);
  } else if (state == kRowSelected) {
    FillRectF(graphics, s, selected_colour_);
  }
  if (within_full_paint) return;
  if (content_image_.Handle() != 0) {
    // The image lies at one pixel inside the view, while the body starts a header height below its
    // top, hence the header height minus 1. With a header of 22 and rows of 21, the second visible
    // row is read from y = 42.
    rt::GdipDrawImageRectRect(graphics, content_image_.Handle(), r.x, r.y, r.width, r.height,
                              r.x - b.x + static_cast<float>(horizontal_offset_),
                              r.y - b.y + static_cast<float>(header_height_) - 1, r.width, r.height,
                              rt::UnitPixel, 0, nullptr, nullptr);
  }
  if (stripe_colour_ == 0 && (grid_lines_ & 1) != 0) {
    // Uses the full row height because r.height may have been cut at the body's bottom.
    const float y = r.y + static_cast<float>(row_height_);
    DrawLineWithPen(graphics, line_colour_, r.x, y, r.x + s.width, y);
  }
  FinishElementPaint(place, s, 0, 1, 1);
}

std::int32_t UiItemView::RowAtCursor() const {
  const WindowPlace window = OwnWindow();
  if (!window || row_height_ <= 0) return 0;
  rt::POINT cursor{};
  rt::GetCursorPos(&cursor);
  const float x = static_cast<float>(cursor.x - window->window_rect.left);
  const float y = static_cast<float>(cursor.y - window->window_rect.top);
  if (!PointInRectF(body_, x, y)) return 0;
  // The distance below the body's top. With rows of 21 and row 3 on top, a distance of 45 gives 2
  // + 3, row 5. The empty space under the last row yields 0, the value for no row.
  const float d = y - static_cast<float>(header_height_) - GetRect().y;
  if (d <= 0) return 0;
  const std::int32_t row = static_cast<std::int32_t>(d / static_cast<float>(row_height_)) + top_row_;
  return row <= RowCount() ? row : 0;
}

// Gives the full row height even where the body cuts the row off; PaintRow trims it. For a row
// outside the rendered range rect is left as it was.
bool UiItemView::RowRect(std::int32_t row, rt::RectF& rect) const {
  if (row < top_row_ || row > bottom_row_ || row < 1) return false;
  rect = {body_.x, body_.y + static_cast<float>((row - top_row_) * row_height_), body_.width,
          static_cast<float>(row_height_)};
  return true;
}

std::int32_t UiItemView::EnsureRowVisible(std::int32_t row) {
  if (!IsValidIndex(row, true, 0, false)) return 0;
  if ((row < top_row_ || row > bottom_row_) && vertical_bar_->Key() != 0) {
    // Bar positions run over the content height, so a row's position is its number times the row
    // height. For row 10 that is 210 of 231, which at a travel of 54 gives offset 49 and puts row
    // 3 on top.
    OnVerticalScroll(row * row_height_);
    vertical_bar_->Position(row * row_height_);
  }
  return 1;
}

}  // namespace tarvin::ui
