#include "dialogs/column_widths.h"

#include <algorithm>
#include <cmath>

#include "core/typed_figure.h"
#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin::dialogs {

std::string JoinTextArray(const std::vector<std::string>& items, std::string_view separator) {
  std::string joined = rt::Join(items, separator);
  if (!separator.empty() && rt::EndsWith(joined, separator)) joined += ' ';
  return joined;
}

void ApplyColumnWidths(rt::GridHandle grid, const std::vector<std::string>& widths,
                       const std::vector<std::string>& defaults, int use_defaults) {
  const std::vector<std::string>& chosen = use_defaults != 0 ? defaults : widths;
  const std::size_t count =
      std::min({widths.size(), chosen.size(), static_cast<std::size_t>(rt::GridColumnCount(grid))});
  for (std::size_t c = 0; c < count; ++c)
    rt::GridSetColumnWidth(grid, static_cast<int>(c), rt::TextToInt(chosen[c]));
}

void ScaleColumnWidths(rt::GridHandle grid, std::vector<std::string>& widths, std::string_view percent) {
  // The spin's own span; while the box reads as no figure ("-" half typed) the widths stay.
  const TypedFigure typed = ReadTypedFigureWithin(percent, FigureKind::kWholeNumber, -100, 100);
  if (!typed) return;
  const double p = *typed;
  const int count = std::min(rt::GridColumnCount(grid), static_cast<int>(widths.size()));
  for (int c = 0; c < count; ++c) {
    if (rt::GridColumnWidth(grid, c) == 0) continue;
    const double w = rt::TextToNumber(widths[c]);
    // In this order, in double precision, as the stored widths were always computed.
    const double scaled = std::floor((p / 100 + 1) * w);
    const int width = static_cast<int>(std::clamp(scaled, 0.0, 2147483647.0));
    rt::GridSetColumnWidth(grid, c, width);
    widths[c] = rt::IntToText(width);
  }
}

void OpenOverWidthLists(WidthListsState& state, std::string_view settings_file, std::string_view section,
                        GridRef grid, const std::vector<std::string>& default_widths,
                        std::vector<std::string>& widths, int& widths_reset_flag,
                        const std::function<void()>& show_modal) {
  state.settings_file = settings_file;
  state.section = section;
  state.grid = grid;
  state.widths = widths;
  state.default_widths = default_widths;
  widths_reset_flag = 0;
  show_modal();
  // The caller's list keeps step with its grid: it writes that list as its widths after a drag,
  // which must not take back a scale the window set (and perhaps saved) meanwhile.
  widths = state.widths;
}

void RestoreDefaultWidths(WidthListsState& state, int& widths_reset_flag) {
  state.widths = state.default_widths;
  ApplyColumnWidths(ResolveGrid(state.grid), state.widths, state.default_widths, 1);
  widths_reset_flag = 1;
}

}  // namespace tarvin::dialogs
