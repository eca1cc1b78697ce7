#pragma once
// Saving the settings windows' pages: every write of a page goes through one SettingsWrites, which
// remembers whether all of them reached the file, and the page's message then says so. Both
// windows report a save the same way: their confirmation only when every write went through,
// otherwise "保存失败" with the error icon.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/basic_controls.h"
#include "runtime/grid/grid_types.h"
#include "runtime/win/win_types.h"

namespace tarvin {

class SettingsWrites {
 public:
  // The mode folder's plain zovo.ini (the run time's INI commands): every value is written, empty
  // ones too.
  static SettingsWrites Plain(std::string path);
  // tzrb.ini through WriteIniValue with the settings password, which must outlive this object. An
  // empty or blank value is never written (the file keeps what it had) and is no failure.
  static SettingsWrites Enciphered(std::string path, std::string_view password);

  void Write(std::string_view section, std::string_view key, std::string_view value);
  // True while every write so far went through.
  bool Ok() const { return ok_; }

 private:
  SettingsWrites(std::string path, std::string_view password, bool enciphered)
      : path_(std::move(path)), password_(password), enciphered_(enciphered) {}
  std::string path_;
  std::string_view password_;
  bool enciphered_ = false;
  bool ok_ = true;
};

// The message of a save: `done` with `done_icon` when every write went through, else "保存失败"
// with the error icon; both under `title` (empty: the message box's default title).
void ReportSave(const SettingsWrites& writes, std::string_view done, int done_icon, std::string_view title,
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
