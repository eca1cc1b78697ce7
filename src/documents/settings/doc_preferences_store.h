#pragma once
// Saving the settings windows' pages: each page gathers its items in one SettingsChange and writes
// them as one change of its file, so the file holds all of them or none. Both windows report a save
// the same way: their confirmation when the change was written, otherwise the writer's reason with
// the error icon.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_change.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/grid/grid_types.h"
#include "runtime/win/win_types.h"

namespace tarvin {

// Writes the page's change and says how it went: `done` with `done_icon` when it was written (no
// message when `done` is empty), else the writer's reason with the error icon; both under `title`
// (empty: the message box's default title). True when it was written.
bool SaveAndReport(SettingsChange& change, std::string_view done, int done_icon, std::string_view title,
                   rt::HWND owner);

// Whether none of the items holds the separator a page joins them by. Items are never escaped, so
// one holding it would shift every item after it when the list is read back: the page refuses its
// save with a message naming the character and writes nothing.
bool ItemsFreeOf(std::string_view separator, std::initializer_list<const std::vector<std::string>*> lists,
                 rt::HWND owner);

// The editable two-column grids of (name, value) rows under a title row: the discounts and the
// currencies.
void SetUpPairGrid(rt::GridHandle grid, int name_width, int value_width);
// One row per name; a name without a value gets an empty one.
void FillPairGrid(rt::GridHandle grid, std::string_view name_title, std::string_view value_title,
                  const std::vector<std::string>& names, const std::vector<std::string>& values);
struct PairColumns {
  std::vector<std::string> names;
  std::vector<std::string> values;
};
// The cells of the rows below the title row.
PairColumns ReadPairGrid(rt::GridHandle grid);

// The labels beside controls that have no name of their own, owned by their window.
class CaptionLabels {
 public:
  void Add(rt::HWND parent, int x, int y, int width, std::string_view text);

 private:
  std::vector<std::unique_ptr<rt::Label>> labels_;
};

}  // namespace tarvin
