/*
 * Holds a table of columns and rows and turns calls and window messages into row states, a
 * selection and repainting. Messages enter through HandleMessage, which resolves the element's
 * place once and hands it to the hover and click steps; these find the row under the cursor and
 * paint single rows, while changes of content redraw the whole view. Row and column numbers are
 * 1-based, 0 standing for none, so an index into the vectors is the number less one. What is
 * selected is spread over a flag in the row, the selection list and the current row, and code that
 * inserts, deletes or selects rows has to keep them in step. Create comes first, as it sets the
 * font, the colours and the row height that later steps use.
 */
#include "ui/elements/ui_item_view.h"

#include <algorithm>

#include "runtime/win/system.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"
#include "ui/elements/ui_scroll_bar.h"

namespace tarvin::ui {

namespace {

// GetKeyState sets the high bit while a key is held, which makes its signed result negative; the
// toggle bit alone leaves it positive.
bool KeyDown(rt::UINT key) { return rt::GetKeyState(static_cast<int>(key)) < 0; }

}  // namespace

UiItemView::UiItemView(UiLibraryInstance& ui, const ImageListRegistry* image_lists)
    : UiElement(ui), image_lists_(image_lists), horizontal_bar_(ui), vertical_bar_(ui) {}

// Gives 0 when the view has no window, so a caller may ask before checking for one.
rt::GpGraphics UiItemView::Graphics() const {
  const WindowPlace window = OwnWindow();
  return window ? window->composition_graphics : 0;
}

// Returns the element key, or 0 when the library instance is gone. The font is set before its
// height is measured, and the row height is known before the first drawing.
std::int32_t UiItemView::Create(rt::HWND window, int x, int y, int width, int height,
                                const UiItemViewOptions& options) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  UseFont(options.font_name, options.font_size, options.font_style);
  text_effect_ = options.text_effect;
  background_colour_ = options.background_colour.value_or(0);
  text_colour_ = options.text_colour.value_or(ColorToArgb(0x000000, 210));
  hot_colour_ = options.hot_colour.value_or(ColorToArgb(0xFFFFFF, 80));
  // Falls back to the hot colour already resolved above, so a caller who gives only a hot colour
  // gets it for selected rows too.
  selected_colour_ = options.selected_colour.value_or(hot_colour_);
  stripe_colour_ = options.stripe_colour.value_or(0);
  single_selection_ = 1;
  grid_lines_ = 3;
  line_colour_ = ColorToArgb(0x000000, 70);
  border_style_ = options.border_style;
  // Registered before the header colour and the font height are worked out, since both are read
  // through the element's own window.
  Register(window, RectFFromInts(x, y, width, height), kKindItemView, options.enabled, 1);
  header_colour_ =
      options.header_colour.value_or(ColorToArgb(OwnWindow().HostField(&UiHost::theme_colour), 70));
  float font_height = 0;
  rt::GdipGetFontHeight(font(), Graphics(), &font_height);
  // The cast drops the fraction: a font height of 17.6 gives 17 + 5 = 22 pixels a row.
  row_height_ = static_cast<std::int32_t>(font_height) + 5;
  if (options.enabled) Redraw();
  return Key();
}

// Only the options that carry a value are applied, the rest keeping their present setting, and the
// view is redrawn once for all of them.
void UiItemView::SetStyle(const UiItemViewStyle& style) {
  if (style.view_mode) view_mode_ = *style.view_mode;
  if (style.header_hidden) header_hidden_ = *style.header_hidden;
  if (style.header_image_list) header_image_list_ = *style.header_image_list;
  if (style.row_image_list) row_image_list_ = *style.row_image_list;
  if (style.grid_lines) grid_lines_ = *style.grid_lines;
  if (style.line_colour) line_colour_ = *style.line_colour;
  Redraw();
}

std::int32_t UiItemView::InsertColumn(const std::string& title, const ItemViewColumnOptions& options) {
  // Alignments below 3 are moved up by 3 and higher ones are kept: 1 becomes 4, and 4 stays 4.
  Column column{title, options.width, options.alignment < 3 ? options.alignment + 3 : options.alignment,
                options.header_image, options.image_on_right};
  std::int32_t result = 0;
  if (!options.position) {
    columns_.push_back(std::move(column));
    result = ColumnCount();
  } else {
    result = *options.position;
    // Positions run from 1 to one past the last column: with three columns, 4 puts the new one at
    // the end.
    if (result >= 1 && result <= ColumnCount() + 1) columns_.insert(columns_.begin() + (result - 1), column);
  }
  Redraw();
  return result;
}

void UiItemView::DeleteColumn(std::int32_t column) {
  if (!IsValidIndex(0, false, column, true)) return;
  columns_.erase(columns_.begin() + (column - 1));
  for (Row& row : rows_) {
    // A row made before later columns were added has fewer cells than there are columns, so each
    // vector is checked against its own size. A row made with two columns is left alone when
    // column 3 is deleted.
    if (static_cast<std::size_t>(column) <= row.texts.size())
      row.texts.erase(row.texts.begin() + (column - 1));
    if (static_cast<std::size_t>(column) <= row.images.size()) {
      row.images.erase(row.images.begin() + (column - 1));
    }
  }
  Redraw();
}

namespace {

// A column field read, or set and the view redrawn when `redraw`.
template <typename T>
T ColumnField(UiItemView& view, bool valid, T& field, std::optional<T> value, bool redraw) {
  if (!valid) return T{};
  if (value) {
    field = std::move(*value);
    if (redraw) view.Redraw();
  }
  return field;
}

}  // namespace

std::int32_t UiItemView::ColumnWidth(std::int32_t column, std::optional<std::int32_t> width) {
  const bool valid = IsValidIndex(0, false, column, true);
  std::int32_t unused = 0;
  // The conditional yields a reference to the real field, so setting it changes the column itself;
  // the vector is indexed only once the number is known to be valid.
  return ColumnField(*this, valid, valid ? columns_[column - 1].width : unused, width, true);
}

std::string UiItemView::ColumnTitle(std::int32_t column, std::optional<std::string> title) {
  const bool valid = IsValidIndex(0, false, column, true);
  std::string unused;
  return ColumnField(*this, valid, valid ? columns_[column - 1].title : unused, std::move(title), true);
}

std::int32_t UiItemView::ColumnImage(std::int32_t column, std::optional<std::int32_t> image) {
  const bool valid = IsValidIndex(0, false, column, true);
  std::int32_t unused = 0;
  return ColumnField(*this, valid, valid ? columns_[column - 1].header_image : unused, image, true);
}

std::int32_t UiItemView::ColumnImageOnRight(std::int32_t column, std::optional<std::int32_t> flag) {
  const bool valid = IsValidIndex(0, false, column, true);
  std::int32_t unused = 0;
  // Passes false for the redraw, so a changed flag shows at the next paint, unlike the other
  // column fields.
  return ColumnField(*this, valid, valid ? columns_[column - 1].image_on_right : unused, flag, false);
}

// Needs at least one column, since the text and image go into the first cell; without one it
// returns 0. The new row gets a cell for each column existing now.
std::int32_t UiItemView::InsertRow(const std::string& text, const ItemViewRowOptions& options) {
  if (columns_.empty()) return 0;
  Row row;
  row.texts.assign(columns_.size(), std::string());
  row.images.assign(columns_.size(), 0);
  row.texts[0] = text;
  row.images[0] = options.image;
  row.text_colour = options.text_colour;
  row.user_value = options.user_value;
  // Drops the selection before the row goes in: the stored numbers still name the right rows here,
  // and would be off by one for rows that the insertion moves down.
  CurrentRow(0);
  std::int32_t result = 0;
  if (!options.position) {
    rows_.push_back(std::move(row));
    result = RowCount();
  } else {
    result = *options.position;
    if (result >= 1 && result <= RowCount() + 1) rows_.insert(rows_.begin() + (result - 1), std::move(row));
  }
  if (vertical_bar_->Key() != 0) {
    // A row inserted above the rows shown moves every one of them down a number.
    if (result >= 1 && result < top_row_) {
      // With row 5 at the top, inserting at 2 redraws at once; inserting at 7 goes to SetRowState,
      // which redraws only if 7 is within the rows shown.
      Redraw();
    } else {
      SetRowState(result, kRowNormal, false);
    }
    // A row added out of view repaints nothing, but the bar's range must still reach it.
    content_height_ = row_height_ * (RowCount() + 1);
    vertical_bar_->AttachToOwner(Place(), content_height_, false);
    KeepBarPositions();
  } else {
    vertical_overflow_ = 0;
    Redraw();
  }
  return result;
}

// Returns 0 for a row that does not exist, 1 after a deletion.
std::int32_t UiItemView::DeleteRow(std::int32_t row) {
  if (!IsValidIndex(row, true, 0, false)) return 0;
  rows_.erase(rows_.begin() + (row - 1));
  // Must come before the numbers are moved up, or the next row's entry would take this number and
  // could be mistaken for it. Deleting row 4 from a selection of 2, 4, 5 leaves 2, 5, which the
  // loop below turns into 2, 4.
  RemoveFromSelection(row);
  // Numbers of later rows follow them up one place, so nothing points past the last row.
  auto follow = [row](std::int32_t& number) {
    // On deleting row 4, a current row of 4 becomes 0, 6 becomes 5 and 3 stays.
    if (number == row) {
      number = 0;
    } else if (number > row) {
      --number;
    }
  };
  for (std::int32_t& entry : selection_) {
    if (entry > row) --entry;
  }
  follow(hot_row_);
  follow(current_row_);
  SetRowState(row, kRowNormal, false);
  // Scrolls back by the height of the lost row, stopping at the top: an offset of 10 with rows of
  // 22 becomes 0, not -12.
  if (vertical_offset_ > 0) vertical_offset_ = std::max(0, vertical_offset_ - row_height_);
  Redraw();
  return 1;
}

// A key other than 0 marks a bar that is in place; the others are skipped.
void UiItemView::ClearScrollBars() {
  if (horizontal_bar_->Key() != 0) horizontal_bar_->Remove();
  if (vertical_bar_->Key() != 0) vertical_bar_->Remove();
}

// Removes the rows with everything that refers to them by number, and the scroll state; columns,
// colours and row height stay, so rows can be inserted again straight away.
void UiItemView::Clear() {
  rows_.clear();
  selection_.clear();
  hot_row_ = current_row_ = vertical_offset_ = horizontal_offset_ = 0;
  content_height_ = top_row_ = bottom_row_ = 0;
  horizontal_overflow_ = vertical_overflow_ = 0;
  ClearScrollBars();
  Redraw();
  Redraw();
}

// Reads the cell, or sets it when a text is given, and returns a copy of what it then holds. A bad
// row or column gives an empty string.
std::string UiItemView::CellText(std::int32_t row, std::int32_t column, std::optional<std::string> text) {
  if (!IsValidIndex(row, true, column, true)) return {};
  std::vector<std::string>& texts = rows_[row - 1].texts;
  // A row inserted before a column has no cell for it: it reads empty and takes no text.
  if (static_cast<std::size_t>(column) > texts.size()) return {};
  if (text) {
    texts[column - 1] = std::move(*text);
    SetRowState(row, kRowNormal, false);
    Redraw();
  }
  return texts[column - 1];
}

// Returns 0 for a bad index as well as for a cell that still holds its initial 0.
std::int32_t UiItemView::CellImage(std::int32_t row, std::int32_t column, std::optional<std::int32_t> image) {
  if (!IsValidIndex(row, true, column, true)) return 0;
  std::vector<std::int32_t>& images = rows_[row - 1].images;
  if (static_cast<std::size_t>(column) > images.size()) return 0;
  if (image) {
    images[column - 1] = *image;
    SetRowState(row, kRowNormal, false);
    Redraw();
  }
  return images[column - 1];
}

// Setting the value repaints nothing.
std::int32_t UiItemView::RowData(std::int32_t row, std::optional<std::int32_t> value) {
  if (!IsValidIndex(row, true, 0, false)) return 0;
  if (value) rows_[row - 1].user_value = *value;
  return rows_[row - 1].user_value;
}

// The search includes `start`, and anything below 1 begins at the first row. To go on after a hit,
// pass the row found plus one; 0 means no further match.
std::int32_t UiItemView::FindRowByData(std::int32_t value, std::int32_t start) const {
  for (std::int32_t row = std::max(start, 1); row <= RowCount(); ++row) {
    if (rows_[row - 1].user_value == value) return row;
  }
  return 0;
}

// Column -1 searches all cells of a row, but only the first column when the view mode is not 0.
// Without `exact` a cell matches when it begins with the text, so an empty text matches any cell.
// The comparison is case-sensitive, and rows too short to have the column are passed over.
std::int32_t UiItemView::FindRowByText(const std::string& text, std::int32_t start, bool exact,
                                       std::int32_t column) const {
  if (column == -1 && view_mode_ != 0) column = 1;
  auto matches = [&](const std::string& cell) { return exact ? cell == text : cell.starts_with(text); };
  for (std::int32_t row = std::max(start, 1); row <= RowCount(); ++row) {
    const std::vector<std::string>& texts = rows_[row - 1].texts;
    if (column == -1) {
      if (std::any_of(texts.begin(), texts.end(), matches)) return row;
    } else if (column >= 1 && static_cast<std::size_t>(column) <= texts.size() &&
               matches(texts[column - 1])) {
      return row;
    }
  }
  return 0;
}

// Without an argument only reads. Given a row, it makes that row the whole selection; 0 or a
// number out of range leaves nothing selected, which InsertRow uses to clear it.
std::int32_t UiItemView::CurrentRow(std::optional<std::int32_t> row) {
  if (!row) return current_row_;
  // Every row of the old selection is unselected, not only the current one, so that no row stays
  // drawn selected outside the selection list.
  const std::vector<std::int32_t> previous = std::move(selection_);
  // A vector that has been moved from has no guaranteed content, so it is emptied explicitly.
  selection_.clear();
  const ElementPlace place = Place();
  for (std::int32_t entry : previous) {
    if (entry != current_row_) SetRowState(place, entry, kRowNormal, true);
  }
  // Handled apart from the list because a click in single-selection mode sets the current row
  // without entering it there.
  if (current_row_ != 0) SetRowState(place, current_row_, kRowNormal, true);
  current_row_ = IsValidIndex(*row, true, 0, false) ? *row : 0;
  if (current_row_ != 0) {
    SetRowState(place, current_row_, kRowSelected, true);
    selection_.push_back(current_row_);
  }
  return current_row_;
}

// Any value other than 0 means single selection. Changing the mode leaves the present selection as
// it is.
std::int32_t UiItemView::SingleSelection(std::optional<std::int32_t> flag) {
  if (flag) single_selection_ = *flag;
  return single_selection_;
}

// Adds a row to a multiple selection; in single-selection mode it does nothing and returns 0. The
// list is checked first so that a row is entered once, as RemoveFromSelection takes out one entry
// only. The current row does not change.
std::int32_t UiItemView::SelectRow(std::int32_t row) {
  if (!IsValidIndex(row, true, 0, false) || single_selection_ != 0) return 0;
  if (!FindInSelection(row)) selection_.push_back(row);
  return SetRowState(row, kRowSelected, true);
}

void UiItemView::RemoveFromSelection(std::int32_t row) {
  std::int32_t position = 0;
  if (FindInSelection(row, &position)) selection_.erase(selection_.begin() + (position - 1));
}

// Works in both selection modes and leaves the current row number as it is.
std::int32_t UiItemView::UnselectRow(std::int32_t row) {
  if (!IsValidIndex(row, true, 0, false)) return 0;
  RemoveFromSelection(row);
  return SetRowState(row, kRowNormal, true);
}

std::int32_t UiItemView::IsRowSelected(std::int32_t row) const { return RowSelected(row) ? 1 : 0; }

UiEventRoutine UiItemView::OnSelect(UiEventRoutine routine) {
  select_routine_ = std::move(routine);
  return select_routine_;
}

UiEventRoutine UiItemView::OnRightClick(UiEventRoutine routine) {
  right_click_routine_ = std::move(routine);
  return right_click_routine_;
}

// A number whose check flag is false is ignored, so callers concerned with only a row or only a
// column pass 0 for the other.
std::int32_t UiItemView::IsValidIndex(std::int32_t row, bool check_row, std::int32_t column,
                                      bool check_column) const {
  if (check_row && (row < 1 || row > RowCount())) return 0;
  if (check_column && (column < 1 || column > ColumnCount())) return 0;
  return 1;
}

// The position written is 1-based, and is left untouched when the row is not in the list.
std::int32_t UiItemView::FindInSelection(std::int32_t row, std::int32_t* position) const {
  const auto at = std::find(selection_.begin(), selection_.end(), row);
  if (at == selection_.end()) return 0;
  if (position != nullptr) *position = static_cast<std::int32_t>(at - selection_.begin()) + 1;
  return 1;
}

// Resolves the place for a single call; loops over several rows resolve it once and use the
// overload below.
std::int32_t UiItemView::SetRowState(std::int32_t row, int state, bool apply) {
  return SetRowState(Place(), row, state, apply);
}

// With `apply` the state is stored and just that row is painted. Without it the state is ignored
// and the whole view is redrawn. Either way a row outside those shown paints nothing, and the
// selection list is left to the caller.
std::int32_t UiItemView::SetRowState(const ElementPlace& place, std::int32_t row, int state, bool apply) {
  if (!IsValidIndex(row, true, 0, false)) return 0;
  if (apply) rows_[row - 1].selected = state == kRowSelected ? 1 : 0;
  if (row >= top_row_ && row <= bottom_row_) {
    if (apply) {
      PaintRow(place, row, state);
    } else {
      Redraw();
    }
  }
  return 1;
}

UiEventRoutine UiItemView::MethodAddress(int n) {
  if (n != 2 && n != 3) return UiElement::MethodAddress(n);
  UiLibraryInstance* ui = instance();
  // The view is looked up by its reference at each call instead of being captured, so a scroll
  // reported after the view is gone finds nothing and is dropped. The captured instance itself
  // must outlive the routine.
  return [ui, n](std::int32_t reference, std::int32_t position) {
    auto* view = dynamic_cast<UiItemView*>(ui ? ui->ElementByReference(reference) : nullptr);
    if (view == nullptr) return;
    if (n == 2) {
      view->OnHorizontalScroll(position);
    } else {
      view->OnVerticalScroll(position);
    }
  };
}

// Does nothing while the element is pressed or the cursor stays on the same row, so moving within
// a row costs no painting. Selected rows keep their look, yet still become the hot row.
void UiItemView::OnHotTracking(const ElementPlace& place) {
  if (place.IsPressed()) return;
  const std::int32_t row = RowAtCursor();
  if (row == hot_row_) return;
  if (hot_row_ != 0 && !RowSelected(hot_row_)) PaintRow(place, hot_row_, kRowNormal);
  if (row != 0 && row != current_row_ && !RowSelected(row)) PaintRow(place, row, kRowHot);
  hot_row_ = row;
}

void UiItemView::OnClick(const ElementPlace& place, bool right_button) {
  std::int32_t row = 0;
  if (view_mode_ == 0) {
    row = RowAtCursor();
    // Hover tracking stands still while the button is down, so a press on row 3 that ends on row 5
    // still has 3 as the hot row. Such a click only restores row 3: nothing is selected and no
    // routine runs.
    if (hot_row_ != 0 && hot_row_ != row && !RowSelected(hot_row_)) {
      PaintRow(place, hot_row_, kRowNormal);
      return;
    }
    bool select_row = true;
    if (single_selection_ != 0) {
      if (row != current_row_ && current_row_ != 0 && IsValidIndex(current_row_, true, 0, false)) {
        rows_[current_row_ - 1].selected = 0;
        PaintRow(place, current_row_, kRowNormal);
      }
    } else if (right_button && row != 0 && RowSelected(row)) {
      select_row = false;  // a right-button press inside the selection keeps it
    } else if (KeyDown(rt::VK_SHIFT)) {
      // The first entry of the list is the anchor of a Shift range. With an empty list the clicked
      // row becomes the anchor, and a click on the anchor itself leaves the range alone.
      if (selection_.empty() && row != 0) {
        selection_.push_back(row);
      } else if (!selection_.empty() && row != 0 && selection_.front() != row) {
        const std::int32_t anchor = selection_.front();
        for (std::size_t i = 1; i < selection_.size(); ++i)
          SetRowState(place, selection_[i], kRowNormal, true);
        selection_.assign(1, anchor);
        // Walks from the anchor's neighbour to the clicked row in either direction. With 4, 9
        // selected and a click on 2, row 9 is dropped, the step is -1 and the list becomes 4, 3,
        // 2. The anchor stays in front, so the next Shift click starts from 4 again.
        const std::int32_t step = row > anchor ? 1 : -1;
        for (std::int32_t r = anchor + step; r != row + step; r += step) {
          SetRowState(place, r, kRowSelected, true);
          selection_.push_back(r);
        }
      }
    } else if (KeyDown(rt::VK_CONTROL)) {
      // Ctrl on a selected row takes it out and stops here, so the current row stays and the
      // select routine is not called.
      if (row != 0 && RowSelected(row)) {
        rows_[row - 1].selected = 0;
        RemoveFromSelection(row);
        PaintRow(place, row, kRowNormal);
        return;
      }
      if (row != 0) selection_.push_back(row);
    } else {
      // A plain click replaces the selection; landing on no row just empties it.
      for (std::int32_t entry : selection_) SetRowState(place, entry, kRowNormal, true);
      selection_.clear();
      if (row != 0) selection_.push_back(row);
    }
    if (select_row && row != 0) {
      PaintRow(place, row, kRowSelected);
      rows_[row - 1].selected = 1;
      current_row_ = row;
    }
  }
  // The row passed is 0 when the click hit no row or the view mode is not 0, so a routine has to
  // expect that.
  CallByPointer(right_button ? right_click_routine_ : select_routine_, {row});
}

// Returns 0 for every message, handled or not.
std::int32_t UiItemView::HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam,
                                       rt::LPARAM lparam, std::int32_t window_index,
                                       std::int32_t element_index, std::int32_t present) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  const ElementPlace place = PlaceOfElement(*ui, window_index, element_index);
  switch (message) {
    case rt::WM_DESTROY:
      // Numbers, row height and image lists go back to 0 and the columns are dropped too, so the
      // view must be created again before further use.
      hot_row_ = vertical_offset_ = horizontal_offset_ = current_row_ = top_row_ = bottom_row_ = 0;
      header_height_ = content_height_ = row_height_ = header_image_list_ = row_image_list_ = 0;
      horizontal_overflow_ = vertical_overflow_ = 0;
      ClearScrollBars();
      content_image_.Dispose();
      selection_.clear();
      columns_.clear();
      rows_.clear();
      break;
    case rt::WM_PAINT:
      // A full paint starts with no hot row, so the next mouse move sees a change and paints the
      // row under the cursor as hot again.
      hot_row_ = 0;
      Paint(place, present, 0);
      break;
    case rt::WM_MOUSEMOVE:
      OnHotTracking(place);
      break;
    case rt::WM_LBUTTONDOWN: {
      const std::int32_t row = RowAtCursor();
      // Only the look changes on the press; the selection follows with the click message. The
      // right button, in contrast, selects as soon as it goes down.
      if (row != current_row_) PaintRow(place, row, kRowPressed);
      break;
    }
    case rt::WM_RBUTTONDOWN:
    case kMsgClick:
      OnClick(place, message == rt::WM_RBUTTONDOWN);
      break;
    case rt::WM_MOUSEWHEEL:
      // The wheel is passed on to the vertical bar, and without one it has no effect.
      if (vertical_bar_->Key() != 0) {
        DispatchElementMessage(place.window.ElementWithKey(vertical_bar_->Key()), window, message, wparam,
                               lparam, 0);
      }
      break;
    case kMsgMadeInactive:
    case kMsgMadeActive:
      // The bars are elements of their own, so they are enabled and disabled along with the view.
      for (UiScrollBar* bar : {&*horizontal_bar_, &*vertical_bar_}) {
        if (bar->Key() != 0) bar->Enabled(message == kMsgMadeActive ? 1 : 0);
      }
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace tarvin::ui
