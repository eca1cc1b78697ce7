#pragma once
// Looks from a table. Each window's elements' looks (colours with their alpha, gradients, fonts,
// row colours, grid column kinds) are written once, as rows of a table per window taken from what
// the window's description gives, and LookDifferences reads every row's element on the live window
// and compares. An element is found as a person sees it, by its kind and caption (a list or an
// edit box by its place among the window's lists or boxes, a grid or run-time control by its
// name), through the window's element list or its controls, never through the window class's
// members: the check reads the window as it was drawn, so a look the creation code forgot or took
// back fails its row. A grid's cells are read through the grid control as it shows them (a cell's
// own format, else the grid's).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/win/win_types.h"
#include "runtime/win/window.h"
#include "ui/core/caption_button.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/elements/ui_item_view.h"

namespace look_table {

// kGridCells: a block of a grid's cells (the grid's colours 0xBBGGRR, without alpha); kControl: a
// run-time control (a label or panel) by its name, its colours 0xBBGGRR; kWindow: the window
// itself (its `which` unused).
enum class Part { kLabel, kButton, kTile, kEditBox, kList, kGridColumn, kGridCells, kControl, kWindow };
enum class Look {
  kTextColour,
  kGradientMode,
  kBackground1,
  kBackground2,
  kBackground,  // an edit box's, a grid cell's, a control's
  kFrame,       // an edit box's frame colour
  kHeaderColour,
  kRowColour,  // every row of a list
  kFontSize,
  kFontStyle,       // a grid cell's: rt::kGridBold …
  kColumnKind,      // rt::kGridColumn…
  kFontName,        // compares LookRow::font_name
  kColumnDecimals,  // a number column's decimal places
  kAlignment,       // a grid cell's (rt::GridSetAlignment), a label's (UiLabelOptions::alignment)
  kEnabled,         // 1 drawn in full colour, 0 greyed out: a label's or button's
  kThemeColour,     // the window's, 0xBBGGRR, as it answers a message box asking for it
  kCaptionButtons,  // the window's: the sum of the codes of its caption buttons
  kTransparent,     // 1 when a run-time label lets its parent show through, else 0
};

// Cells of a grid, corners included; a corner below 0 counts from the grid's end (-1 the last row
// or column, -2 the one before), so a table can name "the totals row" or "the rows above it".
struct CellBlock {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

struct LookRow {
  Part part;
  std::string which;  // the caption; a list's or edit box's place from 1; a grid's or control's name
  Look look;
  std::int64_t value;
  int column = -1;  // a grid's column
  CellBlock cells{};
  std::string font_name{};
};

// Every cell of the block shows the look.
inline LookRow Cells(std::string grid, CellBlock cells, Look look, std::int64_t value) {
  return {Part::kGridCells, std::move(grid), look, value, -1, cells};
}
inline LookRow Cell(std::string grid, int row, int column, Look look, std::int64_t value) {
  return Cells(std::move(grid), {row, column, row, column}, look, value);
}
// A font's name alone: of an element (its caption or place) or of a block of a grid's cells.
inline LookRow FontName(Part part, std::string which, std::string name, CellBlock cells = {}) {
  return {part, std::move(which), Look::kFontName, 0, -1, cells, std::move(name)};
}

// A colour as the tables write it, (colour, alpha): the program's colour 0xBBGGRR at an alpha,
// made into an ARGB value by the UI library's own routine.
inline std::int64_t At(std::uint32_t colour, int alpha) { return tarvin::ui::ColorToArgb(colour, alpha); }

namespace detail {

inline const char* LookName(Look look) {
  static const char* const kNames[] = {
      "text colour",     "gradient mode", "background 1", "background 2", "background",      "frame",
      "header colour",   "row colour",    "font size",    "font style",   "column kind",     "font name",
      "column decimals", "alignment",     "enabled",      "theme colour", "caption buttons", "transparent"};
  return kNames[static_cast<int>(look)];
}

// The caption a person reads on the element (the getters do not redraw).
inline std::string Caption(const tarvin::ui::UiElement* element) {
  namespace ui = tarvin::ui;
  auto* shown = const_cast<ui::UiElement*>(element);
  if (auto* label = dynamic_cast<ui::UiLabel*>(shown)) return label->SetText();
  if (auto* button = dynamic_cast<ui::UiButton*>(shown)) return button->Text();
  if (auto* tile = dynamic_cast<ui::IconTile*>(shown)) return tile->Text();
  return element->text();
}

template <typename Element>
const Element* Nth(rt::HWND window, const std::string& which, bool by_place) {
  int seen = 0;
  for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(window)) {
    const auto* element = dynamic_cast<const Element*>(record->element);
    if (element == nullptr) continue;
    if (by_place ? std::to_string(++seen) == which : Caption(element) == which) return element;
  }
  return nullptr;
}

inline std::int64_t Font(const std::optional<float>& size) {
  return size ? static_cast<std::int64_t>(*size) : -1;
}
inline std::int64_t Style(const std::optional<int>& style) { return style ? *style : -1; }

// A grid cell's look as the grid shows it.
inline std::optional<std::int64_t> CellLook(rt::GridHandle grid, int row, int column, Look look) {
  switch (look) {
    case Look::kTextColour:
      return rt::GridCellTextColour(grid, row, column);
    case Look::kBackground:
      return rt::GridCellBackColour(grid, row, column);
    case Look::kFontSize:
      return rt::GridCellFontSize(grid, row, column);
    case Look::kFontStyle:
      return rt::GridCellFontStyle(grid, row, column);
    case Look::kAlignment:
      return rt::GridCellAlignment(grid, row, column);
    default:
      return std::nullopt;
  }
}

// Whether an element is drawn in full colour (1) or greyed out (0).
inline std::int64_t EnabledFlag(const tarvin::ui::UiElement* element) {
  return const_cast<tarvin::ui::UiElement*>(element)->Enabled() != 0 ? 1 : 0;
}

// The window's own looks: its theme colour, the caption buttons it shows.
inline std::optional<std::int64_t> WindowLook(rt::HWND window, Look look) {
  // A window without a custom-drawn host has no theme to answer with.
  if (look == Look::kThemeColour && tarvin::ui::ElementsOnWindow(window).empty()) return std::nullopt;
  if (look == Look::kThemeColour)
    return static_cast<std::int64_t>(rt::SendMessageA(window, tarvin::ui::kMsgGetThemeColour, 0, 0));
  if (look != Look::kCaptionButtons) return std::nullopt;
  std::int64_t codes = 0;
  for (const tarvin::ui::UiElementRecord* record : tarvin::ui::ElementsOnWindow(window))
    if (const auto* button = dynamic_cast<const tarvin::ui::CaptionButton*>(record->element))
      codes += button->Code();
  return codes;
}

// The element's font name, or nullopt when the element is not there or has no name of its own.
inline std::optional<std::string> ShownFontName(rt::HWND window, const LookRow& row) {
  namespace ui = tarvin::ui;
  switch (row.part) {
    case Part::kLabel:
      if (const auto* label = Nth<ui::UiLabel>(window, row.which, false)) return label->Look().font_name;
      return std::nullopt;
    case Part::kButton:
      if (const auto* button = Nth<ui::UiButton>(window, row.which, false)) return button->Look().font_name;
      return std::nullopt;
    case Part::kEditBox:
      if (const auto* box = Nth<ui::UiEditBox>(window, row.which, true)) return box->Look().font_name;
      return std::nullopt;
    case Part::kList:  // the family it draws with, the instance's UI font when it was given none
      if (const auto* list = Nth<ui::UiItemView>(window, row.which, true))
        return ui::GetFontFamilyName(list->font());
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The look as shown, or nullopt when the element or the look is not there.
inline std::optional<std::int64_t> Shown(rt::HWND window, const LookRow& row) {
  namespace ui = tarvin::ui;
  switch (row.part) {
    case Part::kLabel: {
      const auto* label = Nth<ui::UiLabel>(window, row.which, false);
      if (!label) return std::nullopt;
      const ui::UiLabelOptions& look = label->Look();
      switch (row.look) {
        case Look::kTextColour:
          return label->text_colour();
        case Look::kGradientMode:
          return look.gradient_mode;
        case Look::kBackground1:
          return look.background1;
        case Look::kBackground2:
          return look.background2;
        case Look::kFontSize:
          return Font(look.font_size);
        case Look::kFontStyle:
          return Style(look.font_style);
        case Look::kAlignment:
          return look.alignment;
        case Look::kEnabled:
          return EnabledFlag(label);
        default:
          return std::nullopt;
      }
    }
    case Part::kButton: {
      const auto* button = Nth<ui::UiButton>(window, row.which, false);
      if (!button) return std::nullopt;
      if (row.look == Look::kTextColour) return button->Look().text_colour;
      if (row.look == Look::kFontSize) return Font(button->Look().font_size);
      if (row.look == Look::kFontStyle) return Style(button->Look().font_style);
      if (row.look == Look::kEnabled) return EnabledFlag(button);
      return std::nullopt;
    }
    case Part::kTile: {
      const auto* tile = Nth<ui::IconTile>(window, row.which, false);
      if (!tile) return std::nullopt;
      if (row.look == Look::kTextColour) return tile->text_colour();
      if (row.look == Look::kFontSize) return Font(tile->font_size());
      if (row.look == Look::kFontStyle) return Style(tile->font_style());
      return std::nullopt;
    }
    case Part::kEditBox: {
      const auto* box = Nth<ui::UiEditBox>(window, row.which, true);
      if (!box) return std::nullopt;
      const ui::UiEditBoxOptions& look = box->Look();
      switch (row.look) {
        case Look::kTextColour:
          return look.text_colour;
        case Look::kBackground:
          return look.background;
        case Look::kFrame:
          return look.frame;
        case Look::kFontSize:
          return Font(look.font_size);
        case Look::kFontStyle:
          return Style(look.font_style);
        default:
          return std::nullopt;
      }
    }
    case Part::kList: {
      const auto* list = Nth<ui::UiItemView>(window, row.which, true);
      if (!list) return std::nullopt;
      if (row.look == Look::kTextColour) return list->text_colour();
      if (row.look == Look::kHeaderColour) return list->header_colour();
      if (row.look != Look::kRowColour || list->rows().empty()) return std::nullopt;
      // One colour for every row, or none.
      const rt::ARGB first = list->rows().front().text_colour;
      for (const ui::UiItemView::Row& each : list->rows())
        if (each.text_colour != first) return std::nullopt;
      return first;
    }
    case Part::kGridColumn: {
      const rt::HWND grid = rt::test::FindControl(window, row.which);
      if (grid == 0) return std::nullopt;
      if (row.look == Look::kColumnDecimals) return rt::GridColumnDecimals(grid, row.column);
      if (row.look != Look::kColumnKind) return std::nullopt;
      return rt::GridColumnKind(grid, row.column);
    }
    case Part::kControl: {
      const rt::HWND control = rt::test::FindControl(window, row.which);
      if (control == 0) return std::nullopt;
      if (row.look == Look::kTextColour) return rt::test::ControlForeColour(control);
      if (row.look == Look::kBackground) return rt::test::ControlBackColour(control);
      if (row.look == Look::kTransparent) return rt::test::ControlTransparent(control) ? 1 : 0;
      return std::nullopt;
    }
    case Part::kGridCells:  // cell by cell, in GridDifferences
      return std::nullopt;
    case Part::kWindow:
      return WindowLook(window, row.look);
  }
  return std::nullopt;
}

inline std::string Said(const std::optional<std::string>& shown) { return shown ? *shown : "nothing"; }
inline std::string Said(const std::optional<std::int64_t>& shown) {
  return shown ? std::to_string(*shown) : "nothing";
}

// A block's cells that do not show the row's look, at most one per grid row (a wrong row says so
// once): "窗底表 (0,1) font name: shown 宋体, written 黑体".
inline void GridDifferences(rt::HWND window, const LookRow& row, std::vector<std::string>& differences) {
  const rt::HWND grid = rt::test::FindControl(window, row.which);
  const int rows = grid ? rt::GridRowCount(grid) : 0;
  const int columns = grid ? rt::GridColumnCount(grid) : 0;
  const auto from_end = [](int at, int count) { return at < 0 ? count + at : at; };
  const int top = from_end(row.cells.top, rows), bottom = from_end(row.cells.bottom, rows);
  const int left = from_end(row.cells.left, columns), right = from_end(row.cells.right, columns);
  const auto said = [&](int r, int c, const std::string& shown, const std::string& written) {
    differences.push_back(row.which + " (" + std::to_string(r) + "," + std::to_string(c) + ") " +
                          LookName(row.look) + ": shown " + shown + ", written " + written);
  };
  if (grid == 0 || top < 0 || left < 0 || bottom < top || right < left || bottom >= rows ||
      right >= columns) {
    return said(row.cells.top, row.cells.left, "no such cells",
                row.look == Look::kFontName ? row.font_name : std::to_string(row.value));
  }
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (row.look == Look::kFontName) {
        const std::string shown = rt::GridCellFontName(grid, r, c);
        if (shown == row.font_name) continue;
        said(r, c, shown, row.font_name);
        break;
      }
      const std::optional<std::int64_t> shown = CellLook(grid, r, c, row.look);
      if (shown == row.value) continue;
      said(r, c, Said(shown), std::to_string(row.value));
      break;
    }
  }
}

}  // namespace detail

// Each row the window does not show as written: "年度 gradient mode: shown -1, written 1".
inline std::vector<std::string> LookDifferences(rt::HWND window, const std::vector<LookRow>& rows) {
  std::vector<std::string> differences;
  for (const LookRow& row : rows) {
    if (row.part == Part::kGridCells) {
      detail::GridDifferences(window, row, differences);
      continue;
    }
    std::string shown, written;
    if (row.look == Look::kFontName) {
      const std::optional<std::string> name = detail::ShownFontName(window, row);
      if (name == row.font_name) continue;
      shown = detail::Said(name);
      written = row.font_name;
    } else {
      const std::optional<std::int64_t> value = detail::Shown(window, row);
      if (value == row.value) continue;
      shown = detail::Said(value);
      written = std::to_string(row.value);
    }
    differences.push_back(row.which +
                          (row.column >= 0 ? " column " + std::to_string(row.column) : std::string()) + " " +
                          detail::LookName(row.look) + ": shown " + shown + ", written " + written);
  }
  return differences;
}

}  // namespace look_table
