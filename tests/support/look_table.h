#pragma once
// Looks from a table. Each window's elements' looks (colours with their alpha, gradients, fonts,
// row colours, grid column kinds) are written once, as rows of a table per window taken from what
// the window's description gives, and LookDifferences reads every row's element on the live window
// and compares. An element is found as a person sees it, by its kind and caption (a list or an
// edit box by its place among the window's lists or boxes, a grid by its name), through the
// window's element list, never through the window class's members: the check reads the window as
// it was drawn, so a look the creation code forgot or took back fails its row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/win/win_types.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_model.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/elements/ui_item_view.h"

namespace look_table {

enum class Part { kLabel, kButton, kTile, kEditBox, kList, kGridColumn };
enum class Look {
  kTextColour,
  kGradientMode,
  kBackground1,
  kBackground2,
  kBackground,  // an edit box's
  kFrame,       // an edit box's frame colour
  kHeaderColour,
  kRowColour,  // every row of a list
  kFontSize,
  kFontStyle,
  kColumnKind,  // rt::kGridColumn…
};

struct LookRow {
  Part part;
  std::string which;  // the caption; a list's or edit box's place from 1; a grid's name
  Look look;
  std::int64_t value;
  int column = -1;  // a grid's column
};

// A colour as the tables write it, (colour, alpha): the program's colour 0xBBGGRR at an alpha,
// made into an ARGB value by the UI library's own routine.
inline std::int64_t At(std::uint32_t colour, int alpha) { return tarvin::ui::ColorToArgb(colour, alpha); }

namespace detail {

inline const char* LookName(Look look) {
  static const char* const kNames[] = {"text colour", "gradient mode", "background 1",  "background 2",
                                       "background",  "frame",         "header colour", "row colour",
                                       "font size",   "font style",    "column kind"};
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
      if (grid == 0 || row.look != Look::kColumnKind) return std::nullopt;
      return rt::GridColumnKind(grid, row.column);
    }
  }
  return std::nullopt;
}

}  // namespace detail

// Each row the window does not show as written: "年度 gradient mode: shown -1, written 1".
inline std::vector<std::string> LookDifferences(rt::HWND window, const std::vector<LookRow>& rows) {
  std::vector<std::string> differences;
  for (const LookRow& row : rows) {
    const std::optional<std::int64_t> shown = detail::Shown(window, row);
    if (shown == row.value) continue;
    std::string said = row.which +
                       (row.column >= 0 ? " column " + std::to_string(row.column) : std::string()) + " " +
                       detail::LookName(row.look) + ": shown ";
    said += shown ? std::to_string(*shown) : std::string("nothing");
    differences.push_back(said + ", written " + std::to_string(row.value));
  }
  return differences;
}

}  // namespace look_table
