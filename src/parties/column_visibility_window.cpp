/*
 * Lets the operator choose which columns of a grid are shown, a hidden column being one of width
 * 0. Create takes the column names from the grid's header row and the ticks from the settings
 * file; the ticks then change nothing outside the window until Save turns them into widths. Save
 * writes the settings file first, and only when that succeeds sets the grid and the width list
 * held by reference.
 */
#include "parties/column_visibility_window.h"

#include <utility>
#include <vector>

#include "core/read_result.h"
#include "goods/goods_texts.h"
#include "parties/party_windows.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The list's entries, one per column (extra entries dropped, missing ones empty).
WidthList FittedEntries(std::string_view text, int columns) {
  WidthList entries = SplitPieces(text, ",");
  // With 4 columns, "60,0" becomes "60", "0", "", "", and the last two count as hidden. The clamp
  // keeps a negative count from turning into a huge size.
  entries.resize(static_cast<std::size_t>(std::max(columns, 0)));
  return entries;
}

// An entry the grid shows as width 0: "0", or blank (a list shorter than the grid, padded), which
// the caller's grid applies as 0 too.
bool HiddenEntry(std::string_view entry) { return entry == "0" || rt::Trim(entry).empty(); }

}  // namespace

ColumnVisibilityWindow::ColumnVisibilityWindow(ColumnVisibilityRequest request, WidthList& widths)
    : request_(std::move(request)), widths_(widths) {}

ColumnVisibilityWindow::~ColumnVisibilityWindow() { form.Destroy(); }

bool ColumnVisibilityWindow::Create() {
  // The controls are built inside this handler, so it is registered before form.Create, and the
  // list is filled only after that call has succeeded.
  form.On(rt::Event::kCreated, [this] {
    const rt::HWND window = form.Handle();
    分组框1.Create(window, "分组框1", 8, 8, 204, 330, "选择需要显示栏");
    选择列表框.Create(分组框1.Handle(), "选择列表框", 8, 20, 188, 300);
    全部选择框.Create(window, "全部选择框", 16, 346, 80, 20, "全选");
    默认选择框.Create(window, "默认选择框", 110, 346, 80, 20, "默认");
    保存按钮.Create(window, "保存按钮", 70, 378, 80, 28, "保存");
  });
  全部选择框.On(rt::Event::kClick, [this] { AllClicked(); });
  默认选择框.On(rt::Event::kClick, [this] { DefaultClicked(); });
  保存按钮.On(rt::Event::kClick, [this] { Save(); });
  if (!form.Create("表格列显示与否设置", "表格列显示与否设置",
                   FixedDialogOptions(kWidth, kHeight, request_.window)))
    return false;
  const int columns = rt::GridColumnCount(request_.grid);
  // Item index equals column index, which TickFrom and Save both rely on.
  for (int c = 0; c < columns; ++c) 选择列表框.AddItem(rt::GridCellText(request_.grid, 0, c));
  TickFrom(rt::ReadIniItem(request_.settings_file, request_.section, request_.key, request_.default_text));
  return true;
}

void ColumnVisibilityWindow::TickFrom(std::string_view text) {
  const WidthList entries = FittedEntries(text, 选择列表框.Count());
  for (std::size_t i = 0; i < entries.size(); ++i)
    选择列表框.SetTicked(static_cast<int>(i), !HiddenEntry(entries[i]));
}

void ColumnVisibilityWindow::AllClicked() {
  const bool all = 全部选择框.Value() == 1;
  if (all) 默认选择框.SetValue(0);
  for (int i = 0; i < 选择列表框.Count(); ++i) 选择列表框.SetTicked(i, all);
}

void ColumnVisibilityWindow::DefaultClicked() {
  // Clearing 默认 leaves the ticks as they are; only setting it reloads them.
  if (默认选择框.Value() != 1) return;
  全部选择框.SetValue(0);
  TickFrom(request_.default_text);
}

void ColumnVisibilityWindow::Save() {
  const int columns = 选择列表框.Count();
  WidthList widths = widths_;
  // The list only ever grows here, so entries beyond the grid's columns are kept. Added entries
  // are empty and count as hidden.
  if (static_cast<int>(widths.size()) < columns) widths.resize(static_cast<std::size_t>(columns));
  std::vector<std::pair<int, int>> changed;  // column, its new width
  for (int c = 0; c < columns; ++c) {
    std::string& entry = widths[static_cast<std::size_t>(c)];
    if (!选择列表框.Ticked(c)) {
      entry = std::string(1, '0');  // a literal here trips a false -Wrestrict in GCC 12
      changed.emplace_back(c, 0);
      continue;
    }
    // A ticked column that already has a width keeps it. Widths "80,0,60" with restore widths
    // "80,100,60" and only the last column unticked give "80,100,0", and just columns 1 and 2 are
    // set on the grid.
    if (!HiddenEntry(entry)) continue;
    const std::size_t k = static_cast<std::size_t>(c);
    entry = k < request_.restore_widths.size() ? request_.restore_widths[k] : std::string();
    changed.emplace_back(c, rt::TextToInt(entry));
  }
  // A choice the file does not keep would come back as before at the next opening: said, and the
  // grid left as it is.
  if (!rt::WriteIniItem(request_.settings_file, request_.section, request_.key, JoinTextArray(widths, ","))) {
    rt::StandardMessageBox(FailureText(FileUnwritten(request_.settings_file, {}), "保存失败"),
                           rt::kBoxOk | rt::kBoxCritical, {}, form.Handle());
    return;
  }
  for (const auto& [column, width] : changed) rt::GridSetColumnWidth(request_.grid, column, width);
  widths_ = std::move(widths);
  form.Close();
}

void ColumnVisibilityOpen(ColumnVisibilityRequest request, WidthList& widths) {
  // Declared before the window, which keeps a reference to it and so must be destroyed first.
  // Without a successful save the copy comes back unchanged.
  WidthList copy = widths;
  ColumnVisibilityWindow window(std::move(request), copy);
  if (!window.Create()) return;
  window.form.ShowModal();
  widths = std::move(copy);
}

}  // namespace tarvin
