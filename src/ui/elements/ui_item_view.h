#pragma once
// A custom-drawn multi-column list: an optional header row, one line of text per cell, optional
// images from an image list, row stripes or grid lines, a hot row under the mouse, single or
// multiple selection, and two embedded scroll bars that appear while the content overflows.
// Cell texts are drawn into a content image only when the content changes; paints and row
// repaints copy parts of it. Rows and columns are numbered from 1 in insertion order; 0 is none.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/event_routine.h"
#include "ui/core/gdip_image.h"
#include "ui/core/ui_element.h"
#include "ui/elements/image_list_registry.h"
#include "ui/elements/ui_scroll_bar.h"

namespace tarvin::ui {

// Optional arguments of UiItemView::Create. Colours are ARGB.
struct UiItemViewOptions {
  std::optional<rt::ARGB> text_colour = std::nullopt;        // black at alpha 210
  std::optional<rt::ARGB> background_colour = std::nullopt;  // none
  std::optional<rt::ARGB> stripe_colour = std::nullopt;      // none
  std::optional<rt::ARGB> header_colour = std::nullopt;      // the window's theme colour at alpha 70
  std::optional<rt::ARGB> hot_colour = std::nullopt;         // white at alpha 80
  std::optional<rt::ARGB> selected_colour = std::nullopt;    // the hot colour
  // With none of the three the view draws with the instance's UI font.
  std::optional<std::string> font_name = std::nullopt;
  std::optional<float> font_size = std::nullopt;
  std::optional<int> font_style = std::nullopt;
  int text_effect = 0;
  std::uint32_t border_style = 1;  // a DrawElementFrame style; 0 none
  std::int32_t enabled = 1;
};

// Optional arguments of UiItemView::SetStyle.
struct UiItemViewStyle {
  std::optional<std::int32_t> view_mode =
      std::nullopt;  // 0 columns with a header; anything else draws no rows
  std::optional<std::int32_t> header_hidden = std::nullopt;
  std::optional<std::int32_t> header_image_list = std::nullopt;
  std::optional<std::int32_t> row_image_list = std::nullopt;
  std::optional<std::int32_t> grid_lines =
      std::nullopt;  // bit 1 row lines (without stripes), bit 2 column lines
  std::optional<rt::ARGB> line_colour = std::nullopt;
};

// Optional arguments of UiItemView::InsertColumn.
struct ItemViewColumnOptions {
  std::optional<std::int32_t> position = std::nullopt;  // absent: appended
  std::int32_t width = 50;
  std::int32_t alignment = 0;  // 0..2 are stored as 3..5 (centred down)
  std::int32_t header_image = 0;
  std::int32_t image_on_right = 0;
};

// Optional arguments of UiItemView::InsertRow.
struct ItemViewRowOptions {
  std::optional<std::int32_t> position = std::nullopt;  // absent: appended
  rt::ARGB text_colour = 0;                             // 0: the view's text colour
  std::int32_t image = 0;
  std::int32_t user_value = 0;
};

class UiItemView : public UiElement {
 public:
  // Row states when a row is painted.
  enum : int { kRowNormal = 0, kRowHot = 1, kRowPressed = 2, kRowSelected = 3 };

  struct Column {
    std::string title;
    std::int32_t width = 50;
    std::int32_t alignment = 3;
    std::int32_t header_image = 0;
    std::int32_t image_on_right = 0;
  };
  struct Row {
    // As many cells as there were columns when the row was inserted.
    std::vector<std::string> texts;
    std::vector<std::int32_t> images;
    rt::ARGB text_colour = 0;
    std::int32_t user_value = 0;
    std::int32_t selected = 0;
  };

  explicit UiItemView(UiLibraryInstance& ui, const ImageListRegistry* image_lists = nullptr);
  // The copy has scroll bars of its own and renders its own content image at its next rebuild.
  std::unique_ptr<UiElement> Copy() const override {
    return std::unique_ptr<UiElement>(new UiItemView(*this));
  }

  // Registers the view (kind 8, tab stop) and returns its key; 0 when the window is not attached.
  std::int32_t Create(rt::HWND window, int x, int y, int width, int height,
                      const UiItemViewOptions& options = {});
  void SetStyle(const UiItemViewStyle& style);

  // The new column's number; a position outside 1..count + 1 inserts nothing and is returned.
  std::int32_t InsertColumn(const std::string& title, const ItemViewColumnOptions& options = {});
  void DeleteColumn(std::int32_t column);
  std::int32_t ColumnCount() const { return static_cast<std::int32_t>(columns_.size()); }
  // Column accessors: 0 or an empty text for an invalid column; a given value is stored.
  std::int32_t ColumnWidth(std::int32_t column, std::optional<std::int32_t> width = std::nullopt);
  std::string ColumnTitle(std::int32_t column, std::optional<std::string> title = std::nullopt);
  std::int32_t ColumnImage(std::int32_t column, std::optional<std::int32_t> image = std::nullopt);
  std::int32_t ColumnImageOnRight(std::int32_t column, std::optional<std::int32_t> flag = std::nullopt);

  // The new row's number, 0 without columns; the first cell gets the text. Clears the current row
  // and the selection.
  std::int32_t InsertRow(const std::string& text, const ItemViewRowOptions& options = {});
  std::int32_t DeleteRow(std::int32_t row);
  // Removes every row (the columns stay) and the scroll bars.
  void Clear();
  std::int32_t RowCount() const { return static_cast<std::int32_t>(rows_.size()); }
  std::string CellText(std::int32_t row, std::int32_t column, std::optional<std::string> text = std::nullopt);
  std::int32_t CellImage(std::int32_t row, std::int32_t column,
                         std::optional<std::int32_t> image = std::nullopt);
  std::int32_t RowData(std::int32_t row, std::optional<std::int32_t> value = std::nullopt);
  // First row from `start` on whose user value is `value`; 0 when none.
  std::int32_t FindRowByData(std::int32_t value, std::int32_t start = 1) const;
  // First row from `start` on with a matching cell in the column (-1: any column). A match that
  // is not exact compares the cell's first bytes, as many as the text has.
  std::int32_t FindRowByText(const std::string& text, std::int32_t start = 1, bool exact = true,
                             std::int32_t column = 1) const;
  // Scrolls a row that is not shown into view. 0 for an invalid row.
  std::int32_t EnsureRowVisible(std::int32_t row);

  // A given row becomes the only selected row (0: none).
  std::int32_t CurrentRow(std::optional<std::int32_t> row = std::nullopt);
  std::int32_t SingleSelection(std::optional<std::int32_t> flag = std::nullopt);
  // Adds a row to a multiple selection; 0 in single-selection mode.
  std::int32_t SelectRow(std::int32_t row);
  std::int32_t UnselectRow(std::int32_t row);
  // The selection in the order it was made; the first entry anchors a Shift range.
  std::vector<std::int32_t> SelectedRows() const { return selection_; }
  std::int32_t SelectedCount() const { return static_cast<std::int32_t>(selection_.size()); }
  std::int32_t IsRowSelected(std::int32_t row) const;
  // Called with the clicked row (0 none) after the selection has changed and been repainted.
  UiEventRoutine OnSelect(UiEventRoutine routine);
  UiEventRoutine OnRightClick(UiEventRoutine routine);
  std::int32_t IsValidIndex(std::int32_t row, bool check_row, std::int32_t column, bool check_column) const;
  // 1 and the 1-based position in the selection list when the row is there, else 0.
  std::int32_t FindInSelection(std::int32_t row, std::int32_t* position = nullptr) const;
  // With apply the row's selected flag follows the state (3 selected). A shown row is repainted
  // in the state (with apply) or the view redrawn (without). 0 for an invalid row.
  std::int32_t SetRowState(std::int32_t row, int state, bool apply);

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;
  // n = 2 and 3 are the horizontal and vertical scroll routines, called by the bars with (owner
  // reference, position).
  UiEventRoutine MethodAddress(int n) override;

  // The scroll bars' routines: position 0..content width or height.
  void OnHorizontalScroll(std::int32_t position);
  void OnVerticalScroll(std::int32_t position);
  // The row under the mouse cursor, 0 none.
  std::int32_t RowAtCursor() const;
  // The screen rectangle of a row drawn in the content image; false for other rows.
  bool RowRect(std::int32_t row, rt::RectF& rect) const;

  // State read by tests and owners.
  rt::ARGB text_colour() const { return text_colour_; }
  // 0: the window's theme colour at alpha 70, taken when the header is painted.
  rt::ARGB header_colour() const { return header_colour_; }
  const std::vector<Column>& columns() const { return columns_; }
  const std::vector<Row>& rows() const { return rows_; }
  const rt::RectF& body() const { return body_; }
  const rt::RectF& content() const { return content_; }
  std::int32_t header_height() const { return header_height_; }
  std::int32_t content_height() const { return content_height_; }
  std::int32_t row_height() const { return row_height_; }
  std::int32_t top_row() const { return top_row_; }
  std::int32_t bottom_row() const { return bottom_row_; }
  std::int32_t hot_row() const { return hot_row_; }
  std::int32_t horizontal_overflow() const { return horizontal_overflow_; }
  std::int32_t vertical_overflow() const { return vertical_overflow_; }
  std::int32_t horizontal_offset() const { return horizontal_offset_; }
  std::int32_t vertical_offset() const { return vertical_offset_; }
  rt::GpBitmap content_image() const { return content_image_.Handle(); }
  UiScrollBar& horizontal_bar() { return *horizontal_bar_; }
  UiScrollBar& vertical_bar() { return *vertical_bar_; }

 private:
  UiItemView(const UiItemView& other) = default;

  rt::GpGraphics Graphics() const;
  bool RowSelected(std::int32_t row) const {
    return IsValidIndex(row, true, 0, false) && rows_[row - 1].selected;
  }
  void ClearScrollBars();
  void OnHotTracking(const ElementPlace& place);
  void OnClick(const ElementPlace& place, bool right_button);
  std::int32_t SetRowState(const ElementPlace& place, std::int32_t row, int state, bool apply);
  void RemoveFromSelection(std::int32_t row);

  // Drawing (item_view_drawing.cpp).
  void Paint(const ElementPlace& place, std::int32_t rebuild, std::int32_t incremental);
  std::int32_t RenderContent();
  void LayoutScrollBars(const ElementPlace& place, const rt::RectF& rect);
  // How far the content scrolls past a body of that size, the other bar's thickness included.
  float HorizontalTravel(float body_width) const;
  float VerticalTravel(float body_height) const;
  void KeepBarPositions();
  void PaintRow(const ElementPlace& place, std::int32_t row, int state, bool within_full_paint = false);

  const ImageListRegistry* image_lists_ = nullptr;
  std::uint32_t border_style_ = 1;
  rt::ARGB background_colour_ = 0;
  std::int32_t text_effect_ = 0;
  std::int32_t view_mode_ = 0;
  std::int32_t header_hidden_ = 0;
  std::int32_t header_image_list_ = 0;
  std::int32_t row_image_list_ = 0;
  std::int32_t grid_lines_ = 3;
  std::int32_t single_selection_ = 1;
  rt::ARGB hot_colour_ = 0x50FFFFFF;
  rt::ARGB selected_colour_ = 0x50FFFFFF;
  rt::ARGB text_colour_ = 0xD2000000;
  rt::ARGB header_colour_ = 0;
  rt::ARGB stripe_colour_ = 0;
  rt::ARGB line_colour_ = 0x46000000;
  rt::RectF body_;
  rt::RectF content_;
  std::int32_t header_height_ = 0;
  std::int32_t content_height_ = 0;
  std::int32_t row_height_ = 0;
  std::int32_t top_row_ = 0;
  std::int32_t bottom_row_ = 0;
  std::vector<Column> columns_;
  std::vector<Row> rows_;
  std::vector<std::int32_t> selection_;
  std::int32_t current_row_ = 0;
  RenderedImage content_image_;
  OwnedElement<UiScrollBar> horizontal_bar_;
  OwnedElement<UiScrollBar> vertical_bar_;
  std::int32_t horizontal_overflow_ = 0;
  std::int32_t vertical_overflow_ = 0;
  std::int32_t horizontal_offset_ = 0;
  std::int32_t vertical_offset_ = 0;
  std::int32_t hot_row_ = 0;
  UiEventRoutine select_routine_;
  UiEventRoutine right_click_routine_;
};

}  // namespace tarvin::ui
