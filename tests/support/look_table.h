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
#include <gtest/gtest.h>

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

// Each difference a look check found, as a failure of the running test.
inline void ExpectNoDifferences(const std::vector<std::string>& differences) {
  for (const std::string& difference : differences) ADD_FAILURE() << difference;
}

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

// ---- Drawn looks: skinned popup menus ---------------------------------------------------------
// A skinned popup menu has no element: its window shows a picture the UI library painted once,
// in a normal and a hovered look. Its rows are read from the pixels the menu window shows while
// it runs (inside the popup-menu loop a test script expects), an item found by its label (the text
// before a Tab). A colour is written as the table writes it, At(colour, alpha); the check composes
// it over what lies under it (the menu's ground, the hovered bar) and compares the pixels, so a
// colour or alpha taken back fails its row. A separator is compared by what it adds across its
// width; a frame's line, which lies on the edge of the fill it frames, over that fill at the
// coverage that fits; a text, an arrow or a check mark by its strongest pixel.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/win/menu.h"
#include "runtime/win/window.h"

namespace look_table {

enum class MenuLook {
  kGround,        // the menu's ground (an item not needed: read beside the first item)
  kFrame,         // the 1-pixel frame round the menu
  kColumn,        // the column down the menu's left side
  kText,          // an item's label and accelerator text
  kHoveredBar,    // the bar under a hovered item
  kHoveredFrame,  // the bar's 1-pixel frame
  kHoveredText,   // a hovered item's texts
  kSeparator,     // the line of the separator below the item
  kArrow,         // the arrow of an item that opens a sub-menu
  kCheck,         // the check mark of a checked item
  kHoveredArrow,
  kHoveredCheck,
};

struct MenuRow {
  std::string item;  // the label; empty for the menu-wide looks
  MenuLook look;
  std::int64_t value;  // At(colour, alpha)
};

namespace detail {

struct Premultiplied {
  double a = 0, r = 0, g = 0, b = 0;  // 0..255 each, colour channels premultiplied
};
inline Premultiplied FromPixel(rt::ARGB p) {
  return {static_cast<double>((p >> 24) & 0xFF), static_cast<double>((p >> 16) & 0xFF),
          static_cast<double>((p >> 8) & 0xFF), static_cast<double>(p & 0xFF)};
}
// A colour at its alpha (a straight ARGB value) laid over a premultiplied pixel, at a coverage.
inline Premultiplied Over(std::int64_t argb, const Premultiplied& under, double coverage = 1.0) {
  const double a = static_cast<double>((argb >> 24) & 0xFF) / 255.0 * coverage;
  const auto channel = [&](int shift, double below) {
    return static_cast<double>((argb >> shift) & 0xFF) * a + below * (1 - a);
  };
  return {255.0 * a + under.a * (1 - a), channel(16, under.r), channel(8, under.g), channel(0, under.b)};
}
inline double Distance(const Premultiplied& x, const Premultiplied& y) {
  return std::max({std::abs(x.a - y.a), std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}
// "(alpha red green blue)", premultiplied.
inline std::string Said(const Premultiplied& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f %.0f %.0f %.0f)", p.a, p.r, p.g, p.b);
  return text;
}

// An item of the running menu: its rectangle in the menu window's pixels.
struct MenuItemPlace {
  int x = 0, y = 0, width = 0, height = 0;
  rt::RECT screen{};
};
inline std::optional<MenuItemPlace> MenuItemAt(rt::HWND window, int position) {
  const auto menu = static_cast<rt::HMENU>(rt::SendMessageA(window, rt::MN_GETHMENU, 0, 0));
  rt::RECT w{};
  MenuItemPlace place;
  if (position < 0 || position >= rt::GetMenuItemCount(menu) || !rt::GetWindowRect(window, &w) ||
      !rt::GetMenuItemRect(window, menu, static_cast<rt::UINT>(position), &place.screen)) {
    return std::nullopt;
  }
  place.x = place.screen.left - w.left;
  place.y = place.screen.top - w.top;
  place.width = place.screen.right - place.screen.left;
  place.height = place.screen.bottom - place.screen.top;
  return place;
}
// The item with that label, or the one `below` it.
inline std::optional<MenuItemPlace> FindMenuItem(rt::HWND window, const std::string& label, int below = 0) {
  const auto menu = static_cast<rt::HMENU>(rt::SendMessageA(window, rt::MN_GETHMENU, 0, 0));
  for (int p = 0; p < rt::GetMenuItemCount(menu); ++p) {
    char buffer[261] = {};
    const int n = rt::GetMenuStringA(menu, static_cast<rt::UINT>(p), buffer, 260, rt::MF_BYPOSITION);
    const std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (!text.empty() && text.substr(0, text.find('\t')) == label) return MenuItemAt(window, p + below);
  }
  return std::nullopt;
}

// The strongest pixel of a box: the one farthest from the ground it is drawn on.
inline Premultiplied Strongest(const rt::test::WindowPixels& shown, int left, int top, int right, int bottom,
                               const Premultiplied& ground) {
  Premultiplied strongest = ground;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Premultiplied p = FromPixel(shown.At(x, y));
      if (Distance(p, ground) > Distance(strongest, ground)) strongest = p;
    }
  }
  return strongest;
}

// What a line adds to its ground across its width: the pixels from `from` to `to` (across the
// line) less the ground, summed, as (alpha, red, green, blue); and what a full-coverage line of
// the colour adds.
inline Premultiplied Added(const std::vector<Premultiplied>& across, const Premultiplied& ground) {
  Premultiplied sum;
  for (const Premultiplied& p : across) {
    sum.a += p.a - ground.a;
    sum.r += p.r - ground.r;
    sum.g += p.g - ground.g;
    sum.b += p.b - ground.b;
  }
  return sum;
}
inline Premultiplied LineAdds(std::int64_t argb, const Premultiplied& ground) {
  const Premultiplied full = Over(argb, ground);
  return {full.a - ground.a, full.r - ground.r, full.g - ground.g, full.b - ground.b};
}

// The pixel of a line drawn along the edge of a fill, which the pixel holds only in part: the
// line's colour over the fill at the coverage that fits the pixel best (the fill over `base`).
inline Premultiplied LineOverEdge(std::int64_t line, std::int64_t fill, const Premultiplied& base,
                                  const Premultiplied& seen) {
  Premultiplied best = Over(line, Over(fill, base, 0));
  for (int k = 1; k <= 100; ++k) {
    const Premultiplied candidate = Over(line, Over(fill, base, k / 100.0));
    if (Distance(candidate, seen) < Distance(best, seen)) best = candidate;
  }
  return best;
}

inline const char* MenuLookName(MenuLook look) {
  static const char* const kNames[] = {"ground",      "frame",         "column",        "text",
                                       "hovered bar", "hovered frame", "hovered text",  "separator",
                                       "arrow",       "check mark",    "hovered arrow", "hovered check mark"};
  return kNames[static_cast<int>(look)];
}

}  // namespace detail

// Each row the running menu in `window` (the popup-menu loop's window) does not show as written:
// "凭证制作 hovered bar: shown (240 42 121 200), written (252 42 121 200)". Hovered looks
// are read with the pointer on the item, then the pointer leaves the menu again.
inline std::vector<std::string> MenuLookDifferences(rt::HWND window, const std::vector<MenuRow>& rows) {
  using detail::Premultiplied;
  std::vector<std::string> differences;
  rt::RECT w{};
  rt::GetWindowRect(window, &w);
  const int width = w.right - w.left, height = w.bottom - w.top;
  // Menu-wide looks are read on the first item's top row, where no text is drawn.
  const std::optional<detail::MenuItemPlace> first = detail::MenuItemAt(window, 0);
  const int top_row = first ? first->y + 1 : height / 2;
  // The ground every look is laid on: the menu's own ground as its row writes it.
  Premultiplied ground;
  for (const MenuRow& row : rows)
    if (row.look == MenuLook::kGround) ground = detail::Over(row.value, {});
  // The column's ground, under a check mark.
  Premultiplied column = ground;
  for (const MenuRow& row : rows)
    if (row.look == MenuLook::kColumn) column = detail::Over(row.value, ground);
  const auto said = [&](const MenuRow& row, const std::string& shown, const std::string& written) {
    differences.push_back((row.item.empty() ? std::string("menu") : row.item) + " " +
                          detail::MenuLookName(row.look) + ": shown " + shown + ", written " + written);
  };
  const auto compare = [&](const MenuRow& row, const Premultiplied& shown, const Premultiplied& written,
                           double tolerance) {
    if (detail::Distance(shown, written) > tolerance) said(row, detail::Said(shown), detail::Said(written));
  };
  // The pointer away from every menu: no item hovered.
  const auto leave = [&] {
    rt::test::MouseAtScreen(rt::test::MouseAction::kMove, w.right + 40, w.bottom + 40);
  };
  leave();
  for (const MenuRow& row : rows) {
    const bool hovered = row.look == MenuLook::kHoveredBar || row.look == MenuLook::kHoveredFrame ||
                         row.look == MenuLook::kHoveredText || row.look == MenuLook::kHoveredArrow ||
                         row.look == MenuLook::kHoveredCheck;
    std::optional<detail::MenuItemPlace> item;
    if (!row.item.empty()) {
      item = detail::FindMenuItem(window, row.item, row.look == MenuLook::kSeparator ? 1 : 0);
      if (!item) {
        said(row, "no such item", detail::Said(detail::Over(row.value, ground)));
        continue;
      }
    }
    if (hovered) {
      rt::test::MouseAtScreen(rt::test::MouseAction::kMove, (item->screen.left + item->screen.right) / 2,
                              (item->screen.top + item->screen.bottom) / 2);
    }
    const rt::test::WindowPixels shown(window);
    const auto pixel = [&](int x, int y) { return detail::FromPixel(shown.At(x, y)); };
    // The hovered bar's ground, as its row writes it, for the bar's frame and text.
    Premultiplied bar = ground;
    for (const MenuRow& other : rows)
      if (other.item == row.item && other.look == MenuLook::kHoveredBar)
        bar = detail::Over(other.value, ground);
    switch (row.look) {
      case MenuLook::kGround:
        compare(row, pixel(width / 2, top_row), ground, 3);
        break;
      case MenuLook::kFrame: {
        // The frame's right line, on the ground's edge.
        const Premultiplied seen = pixel(width - 1, top_row);
        std::int64_t fill = 0;
        for (const MenuRow& other : rows)
          if (other.look == MenuLook::kGround) fill = other.value;
        compare(row, seen, detail::LineOverEdge(row.value, fill, {}, seen), 3);
        break;
      }
      case MenuLook::kColumn:
        compare(row, pixel(12, top_row), detail::Over(row.value, ground), 3);
        break;
      case MenuLook::kText:
        compare(row,
                detail::Strongest(shown, item->x + 28, item->y, item->x + item->width - 7,
                                  item->y + item->height, ground),
                detail::Over(row.value, ground), 12);
        break;
      case MenuLook::kHoveredBar:
        compare(row, pixel(item->x + item->width / 2, item->y + 2), bar, 3);
        break;
      case MenuLook::kHoveredFrame: {
        // The frame's top line, on the bar's edge.
        const Premultiplied seen = pixel(item->x + item->width / 2, item->y);
        std::int64_t fill = 0;
        for (const MenuRow& other : rows)
          if (other.item == row.item && other.look == MenuLook::kHoveredBar) fill = other.value;
        compare(row, seen, detail::LineOverEdge(row.value, fill, ground, seen), 3);
        break;
      }
      case MenuLook::kHoveredText:
        compare(row,
                detail::Strongest(shown, item->x + 28, item->y + 2, item->x + item->width - 7,
                                  item->y + item->height - 2, bar),
                detail::Over(row.value, bar), 12);
        break;
      case MenuLook::kArrow:
      case MenuLook::kHoveredArrow:
      case MenuLook::kCheck:
      case MenuLook::kHoveredCheck: {
        // Both are filled and outlined in their colour: where the outline's edge lies over the
        // fill a pixel takes the colour once and a part more.
        const bool arrow = row.look == MenuLook::kArrow || row.look == MenuLook::kHoveredArrow;
        const bool normal = row.look == MenuLook::kArrow || row.look == MenuLook::kCheck;
        const Premultiplied& under = normal ? (arrow ? ground : column) : bar;
        // The arrow counted from the menu's left edge: the item's width less 7 to less 3, about
        // its middle; the check mark in a 9-pixel box 5 pixels into the item.
        const int middle = item->y + item->height / 2 - 1, top = item->y + (item->height - 10) / 2;
        const Premultiplied seen =
            arrow ? detail::Strongest(shown, item->width - 8, middle - 5, item->width - 1, middle + 6, under)
                  : detail::Strongest(shown, item->x + 3, top - 2, item->x + 17, top + 11, under);
        compare(row, seen, detail::LineOverEdge(row.value, row.value, under, seen), 4);
        break;
      }
      case MenuLook::kSeparator: {
        std::vector<Premultiplied> across;
        for (int y = item->y + 1; y <= item->y + 5; ++y) across.push_back(pixel(item->width / 2, y));
        compare(row, detail::Added(across, ground), detail::LineAdds(row.value, ground), 4);
        break;
      }
    }
    if (hovered) leave();
  }
  return differences;
}

}  // namespace look_table

// ---- Colours a run-time control keeps: a grid's own colours, a colour picker's ------------------
// A grid's colours by role (its lines, ground, text, 点燃 row, header; not a cell's own) and the
// colour a picker shows, each as 0xBBGGRR, the control found by its name on the live window.
#include "runtime/controls/testing/picker_colour.h"

namespace look_table {

struct ColourSettingRow {
  std::string control;                 // the grid's or picker's name
  std::optional<rt::GridColour> role;  // a grid's colour of that role; none: a picker's colour
  std::uint32_t colour;
};

// Each row the window's control does not keep as written: "会计设置表 colour role 3: shown
// 0xFFFFFF, written 0xFAE6D5".
inline std::vector<std::string> ColourSettingDifferences(rt::HWND window,
                                                         const std::vector<ColourSettingRow>& rows) {
  const auto hex = [](std::optional<std::uint32_t> colour) {
    char text[16] = "nothing";
    if (colour) std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(*colour));
    return std::string(text);
  };
  std::vector<std::string> differences;
  for (const ColourSettingRow& row : rows) {
    const rt::HWND control = rt::test::FindControl(window, row.control);
    std::optional<std::uint32_t> shown;
    if (control != 0 && row.role) {
      shown = rt::GridColourOf(control, *row.role);
    } else if (control != 0) {
      shown = rt::test::PickerColour(control);
    }
    if (shown == row.colour) continue;
    differences.push_back(
        row.control +
        (row.role ? " colour role " + std::to_string(static_cast<int>(*row.role)) : std::string()) +
        ": shown " + hex(shown) + ", written " + hex(row.colour));
  }
  return differences;
}

}  // namespace look_table

// ---- Drawn looks: the tab strip -----------------------------------------------------------------
// The tab strip keeps its colours to itself and paints them over whatever lies under it, so its
// rows are read from the window's pixels: once as shown, once with the strip left out (the same
// window repainted without it, then with it again). A colour At(colour, alpha) is composed over
// what lies under it and compared; the body's frame line over the edge of the body's fill.
#include "ui/core/window_host.h"
#include "ui/elements/ui_tab_strip.h"

namespace look_table {

enum class TabLook {
  kBody,    // the page area's fill (no tab)
  kFill,    // a tab's fill, low in the tab, where its gradient has faded
  kText,    // a tab's caption
  kBorder,  // the line along the body's far side (no tab); its white inner line is the strip's own
};

struct TabRow {
  std::string tab;  // the tab's caption; empty for the body's looks
  TabLook look;
  std::int64_t value;  // At(colour, alpha)
};

// Each row the window's tab strip does not show as written: "数据导出 fill: shown (255 …), written (…)".
// The window's host repaints it without the strip and with it again.
inline std::vector<std::string> TabStripLookDifferences(tarvin::ui::WindowHost& host, rt::HWND window,
                                                        const std::vector<TabRow>& rows) {
  namespace ui = tarvin::ui;
  using detail::Premultiplied;
  std::vector<std::string> differences;
  ui::UiTabStrip* strip = nullptr;
  for (const ui::UiElementRecord* record : ui::ElementsOnWindow(window))
    if (!strip) strip = dynamic_cast<ui::UiTabStrip*>(record->element);
  if (strip == nullptr) return {"no tab strip on the window"};
  strip->Visible(0);
  host.SetBackground();
  const rt::test::WindowPixels under(window);
  strip->Visible(1);
  host.SetBackground();
  const rt::test::WindowPixels shown(window);
  const auto at = [](const rt::test::WindowPixels& pixels, int x, int y) {
    return detail::FromPixel(pixels.At(x, y));
  };
  const rt::RectF body = strip->body(), band = strip->band();
  const auto said = [&](const TabRow& row, const Premultiplied& seen, const Premultiplied& written) {
    static const char* const kNames[] = {"body", "fill", "text", "border"};
    differences.push_back((row.tab.empty() ? std::string("strip") : row.tab) + " " +
                          kNames[static_cast<int>(row.look)] + ": shown " + detail::Said(seen) +
                          ", written " + detail::Said(written));
  };
  const auto compare = [&](const TabRow& row, const Premultiplied& seen, const Premultiplied& written,
                           double tolerance) {
    if (detail::Distance(seen, written) > tolerance) said(row, seen, written);
  };
  for (const TabRow& row : rows) {
    if (row.tab.empty()) {
      const int x = static_cast<int>(body.x) + 8;
      if (row.look == TabLook::kBody) {
        // Along the body's left and bottom margins, where no page item lies, the pixel where the
        // fill changes most what lies under it (on a skin as light as the fill it shows nowhere).
        const int left = static_cast<int>(body.x), top = static_cast<int>(body.y);
        const int right = static_cast<int>(body.x + body.width),
                  bottom = static_cast<int>(body.y + body.height);
        int best_x = x, best_y = bottom - 8;
        double most = -1;
        for (int mx = left + 2; mx < right - 2; ++mx) {
          for (int my = top + 2; my < bottom - 2; ++my) {
            if (mx >= left + 12 && my <= bottom - 12) continue;
            const double change =
                detail::Distance(detail::Over(row.value, at(under, mx, my)), at(under, mx, my));
            if (change > most) most = change, best_x = mx, best_y = my;
          }
        }
        compare(row, at(shown, best_x, best_y), detail::Over(row.value, at(under, best_x, best_y)), 3);
        continue;
      }
      // The frame's line along the body's far row, on the edge of the body's fill.
      std::int64_t fill = 0;
      for (const TabRow& other : rows)
        if (other.tab.empty() && other.look == TabLook::kBody) fill = other.value;
      const int line = static_cast<int>(body.y + body.height) - 1;
      const Premultiplied seen = at(shown, x, line);
      compare(row, seen, detail::LineOverEdge(row.value, fill, at(under, x, line), seen), 3);
      continue;
    }
    std::int32_t number = 0;
    for (std::size_t i = 0; i < strip->tabs().size(); ++i)
      if (strip->tabs()[i].text == row.tab) number = static_cast<std::int32_t>(i) + 1;
    if (number == 0 || static_cast<std::size_t>(number) > strip->tab_rects().size()) {
      differences.push_back(row.tab + ": no such tab");
      continue;
    }
    // The tab on the window (a band across the top or bottom).
    rt::RectF r = strip->tab_rects()[static_cast<std::size_t>(number) - 1];
    r.x = r.x - static_cast<float>(strip->scroll_offset()) + band.x;
    r.y = band.y;
    const int left = static_cast<int>(r.x), top = static_cast<int>(r.y);
    const int right = static_cast<int>(r.x + r.width), bottom = static_cast<int>(r.y + r.height);
    std::int64_t fill = 0;
    for (const TabRow& other : rows)
      if (other.tab == row.tab && other.look == TabLook::kFill) fill = other.value;
    if (row.look == TabLook::kFill) {
      // Low in the tab, beside its caption, where its gradient has faded: the pixel where the fill
      // changes most what lies under it.
      int best_x = left + 3, best_y = bottom - 3;
      double most = -1;
      for (int mx = left + 2; mx < right - 2; ++mx) {
        if (mx > left + 4 && mx < right - 4) continue;
        for (int my = bottom - 2; my < bottom; ++my) {
          const double change =
              detail::Distance(detail::Over(row.value, at(under, mx, my)), at(under, mx, my));
          if (change > most) most = change, best_x = mx, best_y = my;
        }
      }
      compare(row, at(shown, best_x, best_y), detail::Over(row.value, at(under, best_x, best_y)), 8);
    } else if (row.look == TabLook::kText) {
      const Premultiplied ground = detail::Over(fill, at(under, left + 3, bottom - 3));
      compare(row, detail::Strongest(shown, left + 5, top + 5, right - 5, bottom - 1, ground),
              detail::Over(row.value, ground), 12);
    }
  }
  return differences;
}

}  // namespace look_table
