/*
 * Prints a grid through its own preview, with margins and title taken from stored comma texts.
 * ApplyGridPrintSetup starts from the default texts, lets the settings file replace them, parses
 * both and hands the results to the grid before opening the preview.
 */
#include "dialogs/grid_print_setup.h"

#include <cmath>
#include <vector>

#include "dialogs/page_setup_text.h"
#include "runtime/grid/grid_print.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin::dialogs {

std::array<int, 7> ParseGridPrintSetup(std::string_view text) {
  const std::vector<std::string> items = FitItems(text, 7);
  std::array<int, 7> margins{};
  for (std::size_t k = 0; k < margins.size(); ++k) margins[k] = rt::TextToInt(items[k]);
  return margins;
}

GridPrintTitle ParseGridPrintTitle(std::string_view text) {
  std::vector<std::string> items = rt::Split(text, ",");
  // Up to three items are title, font and size in that order, with missing ones left empty.
  if (items.size() <= 3) {
    items.resize(3);
    return {items[0], items[1], items[2]};
  }
  // Titles are built from category names, which may hold a comma.
  const std::string size = items.back();
  // Size and font come off the end first, so "A,B,黑体,24" leaves A and B to be joined as the title
  // "A,B".
  items.pop_back();
  const std::string font = items.back();
  items.pop_back();
  return {rt::Join(items, ","), font, size};
}

std::string DefaultGridPrintTitle(std::string_view title) { return std::string(title) + ",黑体,24"; }

void ApplyGridPrintSetup(const GridRef& grid, std::string_view title, std::string_view settings_file,
                         std::string_view section) {
  std::string margins_text(kGridPrintSetupDefault);
  std::string title_text = DefaultGridPrintTitle(title);
  if (!settings_file.empty()) {
    // The defaults serve as fallbacks, so a stored title text wins over the caller's title.
    margins_text = rt::ReadIniItem(settings_file, section, kPageSetupKey, margins_text);
    title_text = rt::ReadIniItem(settings_file, section, kGridPrintTitleKey, title_text);
  }
  const rt::GridHandle handle = ResolveGrid(grid);
  if (handle == 0) return;
  const GridPrintTitle printed = ParseGridPrintTitle(title_text);
  rt::GridSetPrintTitle(handle, printed.title, printed.font, rt::TextToInt(printed.size));
  const std::array<int, 7> margins = ParseGridPrintSetup(margins_text);
  // The grid counts its margins from 1 and the array from 0, so margin 1 takes margins[0], 80 by
  // default.
  for (int k = 1; k <= 7; ++k) rt::GridSetPrintMargin(handle, k, margins[k - 1]);
  rt::GridSetPrintOption(handle, rt::kGridPrintPageNumbers, 1);
  rt::GridSetPrintOption(handle, rt::kGridPrintFit, 2);
  rt::GridSetPrintOption(handle, rt::kGridPrintOrientation, 1);
  rt::GridPrintPreview(handle);
}

}  // namespace tarvin::dialogs
