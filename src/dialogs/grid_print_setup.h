#pragma once
// The grid control's own direct print with stored settings: 边距文本 holds seven margins in the
// grid's print unit (left, right, top, bottom, header, footer, gap under the title; a different
// text from table printing's, kept in sections of its own) and 标题二项 the title, its font name
// and size. ApplyGridPrintSetup is the whole print command of the windows that print this way.
#include <array>
#include <string>
#include <string_view>

#include "dialogs/grid_reference.h"

namespace tarvin::dialogs {

inline constexpr std::string_view kGridPrintSetupDefault = "80,30,80,20,60,60,30";
inline constexpr std::string_view kGridPrintTitleKey = "标题二项";

// Seven whole numbers of a margins text, brought to seven items; empty or non-numeric items are 0.
std::array<int, 7> ParseGridPrintSetup(std::string_view text);

// The title, font name and size of a title text. A title may hold ",": with more than three
// items the last two are the font and the size and the rest, joined again, is the title.
struct GridPrintTitle {
  std::string title;
  std::string font;
  std::string size;  // as stored; read as a whole number where it is used
};
GridPrintTitle ParseGridPrintTitle(std::string_view text);
// The title text when none is stored: the caller's title in 黑体 24.
std::string DefaultGridPrintTitle(std::string_view title);

// Reads both texts from the settings file and section (the defaults when `settings_file` is
// empty or a key is missing), hands the title, font and seven margins to the grid with page
// numbers, shrunk to the page's width, portrait, and opens the grid's print preview. A missing
// grid opens nothing.
void ApplyGridPrintSetup(const GridRef& grid, std::string_view title, std::string_view settings_file = {},
                         std::string_view section = {});

}  // namespace tarvin::dialogs
