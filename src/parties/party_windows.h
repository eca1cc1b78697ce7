#pragma once
// What the sub-application's windows share beyond the grid routines: the fixed modal dialog's
// form, the column-width cycle of the list windows (a hand drag noted, the list written at close),
// and what the supplier and other-receivables windows do alike (floating panel, quick search,
// scratch table, rows written and removed, messages).
#include <string_view>
#include <vector>

#include "dialogs/window_routines.h"
#include "parties/party_grid.h"
#include "parties/party_records.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/table/table.h"

namespace tarvin {

// The fixed modal dialog's form: fixed size, no minimise or maximise button, owned by `owner`.
using dialogs::FixedDialogOptions;

// The operator's column widths: a drag sets the column's item and marks the list changed; at close
// a changed list is written to [section] 设置列宽 of the settings file.
struct ColumnWidthCycle {
  WidthList current;
  WidthList defaults;
  bool changed = false;

  void Dragged(int column, int width);
  void SaveIfChanged(std::string_view settings_file, std::string_view section) const;
};

// The floating two-page panel of the supplier and other-receivables windows with its "×" button:
// showing a page hides the other.
struct PartyPanel {
  rt::TabControl& tabs;
  rt::Button& close;

  void Show(int page);
  void Hide();
  // Centred in a client area of this size, the button at the panel's top-right corner.
  void Centre(int width, int height);
};

// A list grid with its title row only, not editable; a query grid of two titled columns.
void SetUpPartyGrid(rt::GridHandle grid);
void SetUpQueryGrid(rt::GridHandle grid, std::string_view number_title, std::string_view name_title);

// The quick search: one row (单位编号, 单位名称) per party whose 快捷方式 begins with the prefix's
// bytes (letter case counts), columns at 20 % and 76 % of `query_width`. Nothing for an empty prefix.
void FillQuickSearch(const CustomerModule& module, std::string_view table, std::string_view prefix,
                     rt::GridHandle query, int query_width);
// The party of the query grid's current row (none on the title row).
rt::Selection QueriedParty(rt::GridHandle query);
// What a query says, after the engine's reason, when its scratch table cannot be made.
inline constexpr std::string_view kScratchFailed = "不能建立查询用的临时表";
// Replaces lsk\lsbyk.edb with the accepted parties of the table. When the table is missing or
// the copy fails, the copy is removed (nothing to list) and a box says why, naming the table.
void CopyToScratch(const CustomerModule& module, std::string_view table, const rt::Selection& selection);
std::string ScratchTableOf(const CustomerModule& module);

// Writes a party's texts into a grid row, each column following its text (FitColumnWidth mode).
void WritePartyRow(rt::GridHandle grid, int row, const PartyTexts& texts, WidthList& widths, int mode);
// Removes a row; the cursor goes to the row that took its place, or the new last row.
void RemovePartyRow(rt::GridHandle grid, int row);
void ShowPartyMessage(const PartyMessage& message, rt::HWND owner);

// A box of the record page and the list column it shows.
struct PartyBox {
  rt::EditBox* box;
  int column;
};

// A notice of a write made elsewhere (a posting, a finance document), on the list of the supplier
// or other-receivables window: the row of the number shows the stored record again, or goes when
// the record is gone; kMany re-reads every row. No row is added, as the list shows a selection
// (a category, a query) a new record may not belong to. The record page's boxes that still show
// the cursor row as it was follow it (empty when the record went), so a later 修改 writes no stale
// value back; a box the operator has edited keeps its text. When the cursor row's party went, no
// row stays chosen: a 修改 or 删除 then asks for a row instead of acting on its neighbour.
void FollowPartyChange(const CustomerModule& module, PartyKind kind, rt::GridHandle grid, WidthList& widths,
                       const std::vector<PartyBox>& boxes, RecordChange change, std::string_view number);

// The record commands of the supplier and other-receivables windows over their list grid; each
// reports a refusal or failure in a box owned by `owner`.
struct PartyRecordCommands {
  CustomerModule& module;
  PartyKind kind;
  rt::GridHandle grid;
  WidthList& widths;
  rt::HWND owner;
  bool close_tables_after_write = false;  // an add or delete closes the run time's open tables
  bool report_modify = false;             // a modify says how it went, success included
  // Set while the command's own write runs: the window's listener leaves the row to the command.
  bool* writing = nullptr;
  // The box the balance is typed in: a refused balance is typed again there.
  rt::EditBox* balance_box = nullptr;

  // Adds the party of the boxes and appends its stored row with the cursor on it; false when not
  // added.
  bool Add(const PartyTexts& boxes) const;
  // Rewrites the cursor row's party from the boxes; the row then shows the stored record.
  void Modify(const PartyTexts& boxes) const;
  // Deletes the cursor row's party and removes its row; false when nothing was deleted.
  bool Delete() const;
};

// Moves the cursor one party row up (step -1) or down (step 1), to `column` or, when it is -1, the
// cursor's own column; false at either end or without a cursor row.
bool StepPartyRow(rt::GridHandle grid, int step, int column);

// The record page's toolbar 供应工具条1: 保存, 修改, 删除, two buttons without caption, 上一条, a
// separator, 下一条; and its commands on a window with Add, Modify, Delete, Previous and Next.
void AddRecordButtons(rt::Toolbar& toolbar);
template <typename Window>
void RunRecordCommand(Window& window, int button) {
  switch (button) {
    case 0:
      return window.Add();
    case 1:
      return window.Modify();
    case 2:
      return window.Delete();
    case 5:
      return window.Previous();
    case 7:
      return window.Next();
    default:
      return;
  }
}

}  // namespace tarvin
