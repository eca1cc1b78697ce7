#pragma once
// Column widths as the calling windows keep them: one text per grid column, in column order,
// stored under 设置列宽 joined by ",". Every loop stops at the end of the shorter list and at the
// grid's last column, so nothing reads or writes out of range; no grid means no column.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/grid_reference.h"
#include "runtime/grid/grid_types.h"

namespace tarvin::dialogs {

inline constexpr std::string_view kColumnWidthsKey = "设置列宽";

// The items joined by the separator; when the result ends with the separator (a last empty item)
// one space follows it, so the item keeps its place. No items give an empty text.
std::string JoinTextArray(const std::vector<std::string>& items, std::string_view separator);

// Sets column c to entry c of `defaults` (use_defaults not 0) or of `widths`, truncated to a whole
// number, for every entry of `widths`.
void ApplyColumnWidths(rt::GridHandle grid, const std::vector<std::string>& widths,
                       const std::vector<std::string>& defaults, int use_defaults);

// Scales every shown column by `percent` (a text; empty counts as 0): the new width is the largest
// whole number not above (percent / 100 + 1) × its entry, set on the grid and written back into
// the entry. Hidden columns (width 0) and their entries stay; a width never goes below 0.
void ScaleColumnWidths(rt::GridHandle grid, std::vector<std::string>& widths, std::string_view percent);

// What a print-settings window holds of its caller while it is open: where it stores, the grid,
// and its own copies of the caller's width lists.
struct WidthListsState {
  std::string settings_file;
  std::string section;
  GridRef grid;
  std::vector<std::string> widths;
  std::vector<std::string> default_widths;
};

// The openers' protocol: copies the arguments into the state, clears the flag, runs the modal
// window and gives the caller the widths its grid now shows: its defaults when they were
// restored (the flag is 1), scaled by what the percentage did, else its list as it was.
void OpenOverWidthLists(WidthListsState& state, std::string_view settings_file, std::string_view section,
                        GridRef grid, const std::vector<std::string>& default_widths,
                        std::vector<std::string>& widths, int& widths_reset_flag,
                        const std::function<void()>& show_modal);

// 恢复列宽默认值: the held widths become the defaults, on the grid too, and the flag 1.
void RestoreDefaultWidths(WidthListsState& state, int& widths_reset_flag);

}  // namespace tarvin::dialogs
