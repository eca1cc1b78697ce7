/*
 * Loads the sales-total bands into an editable grid and writes the whole grid back as the new
 * content of the table. Create builds the controls and calls LoadGrid, which also records in read_
 * whether the table could be read. Adding and deleting rows touches the grid alone.
 * SaveSalesTotalBands depends on read_, checks the typed cells, replaces the records and then runs
 * LoadGrid again, so the grid ends up showing what was stored.
 */
#include "commission/settings/sales_total_bands_window.h"

#include <vector>

#include "commission/sales_total_bands.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/typed_cells.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

SalesTotalBandsWindow::~SalesTotalBandsWindow() { 按销售总额设置提成标准.Destroy(); }

std::string SalesTotalBandsWindow::TablePath() const {
  return rt::JoinPath(module_.Context().commission_folder, "zetc.edb");
}

bool SalesTotalBandsWindow::Create() {
  // The controls need the form's handle, so they are made in its created event. The handler must
  // be set before the form's Create call, and the grid can be configured only after it.
  按销售总额设置提成标准.On(rt::Event::kCreated, [this] {
    const rt::HWND form = 按销售总额设置提成标准.Handle();
    标签1.Create(form, "标签1", 8, 6, 422, 32, "提成比例要填写实数，如20%要填为0.2，5个点指5%，应填为0.05。");
    总额提成高级表.Create(form, "总额提成高级表", 8, 40, 422, 178);
    按钮2.Create(form, "按钮2", 40, 222, 90, 26, "添加行");
    按钮3.Create(form, "按钮3", 174, 222, 90, 26, "删除行");
    按钮1.Create(form, "按钮1", 308, 222, 90, 26, "保存");
  });
  按钮2.On(rt::Event::kClick, [this] { AddRow(); });
  按钮3.On(rt::Event::kClick, [this] { DeleteRow(); });
  按钮1.On(rt::Event::kClick, [this] { SaveSalesTotalBands(); });
  if (!按销售总额设置提成标准.Create("按销售总额设置提成标准", "按销售总额设置提成标准",
                                     dialogs::FixedDialogOptions(kWidth, kHeight)))
    return false;
  const rt::GridHandle grid = 总额提成高级表.Handle();
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetColumnCount(grid, 3);
  rt::GridSetEditable(grid, true);
  // Multiplying before dividing matters in integers: 422 * 30 / 100 is 126, while 30 / 100 first
  // would give 0. Three columns take 378 of the 422.
  const int width = 422 * 30 / 100;
  for (int c = 0; c < 3; ++c) {
    rt::GridSetColumnWidth(grid, c, width);
    MarkColumnFieldless(总额提成高级表, c, kFigureBox);
  }
  LoadGrid();
  return true;
}

void SalesTotalBandsWindow::LoadGrid() {
  const rt::GridHandle grid = 总额提成高级表.Handle();
  // Back to the header row alone, so that a reload after a save does not append the bands to the
  // old ones.
  rt::GridSetRowCount(grid, 1);
  rt::GridSetCellText(grid, 0, 0, "最低销售金额>（元）");
  rt::GridSetCellText(grid, 0, 1, "最高销售金额≤（元）");
  rt::GridSetCellText(grid, 0, 2, "提成比例");
  const SalesTotalBands bands =
      LoadSalesTotalBands(module_.Context().commission_folder, module_.TablePassword().View(), &read_);
  // The window stays usable after a failed read, but the result kept in read_ makes a later save
  // refuse.
  if (!read_) rt::StandardMessageBox(UnreadText(read_, "提成标准不能列出"), rt::kBoxCritical);
  for (const SalesTotalBand& band : bands) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, MoneyText(band.start));
    rt::GridSetCellText(grid, row, 1, MoneyText(band.end));
    rt::GridSetCellText(grid, row, 2, rt::NumberToText(band.rate));
  }
}

// The new row is blank; if it is left so, the save stores it as a band of 0, 0 and rate 0.
void SalesTotalBandsWindow::AddRow() { rt::GridAppendRow(总额提成高级表.Handle()); }

void SalesTotalBandsWindow::DeleteRow() {
  const rt::GridHandle grid = 总额提成高级表.Handle();
  const int row = rt::GridCursorRow(grid);
  // Row 0 is the header and must stay. The upper limit covers a cursor that no longer points at an
  // existing row.
  if (row < 1 || row >= rt::GridRowCount(grid)) {
    rt::StandardMessageBox("请选择删除行");
    return;
  }
  rt::GridDeleteRow(grid, row);
}

void SalesTotalBandsWindow::SaveSalesTotalBands(const AppendProbe& probe) {
  // The save replaces every record, so after a failed read it would wipe out bands the user has
  // not seen.
  if (!read_) {
    rt::StandardMessageBox(UnreadText(read_, "提成标准不能保存"), rt::kBoxCritical);
    return;
  }
  const rt::GridHandle grid = 总额提成高级表.Handle();
  // "1,000" is a bound of 1000 and "20%" no rate at all (the label says 0.2): each cell is read as
  // typed, an empty one as 0, before the table is touched.
  const std::vector<dialogs::FigureColumn> columns = {{0, FigureKind::kAmount, "最低销售金额", 0.0},
                                                      {1, FigureKind::kAmount, "最高销售金额", 0.0},
                                                      {2, FigureKind::kRate, "提成比例", 0.0}};
  if (const std::optional<dialogs::CellRefusal> refusal = dialogs::ReadFigureCells(grid, 1, columns)) {
    rt::StandardMessageBox(refusal->message, rt::kBoxExclamation);
    dialogs::FocusRefusedCell(grid, *refusal);
    return;
  }
  // The whole set is collected first, each record in the column order lowest amount, highest
  // amount, rate, so the table is replaced in a single call.
  std::vector<std::vector<rt::Value>> records;
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    records.push_back({rt::TextToNumber(rt::GridCellText(grid, row, 0)),
                       rt::TextToNumber(rt::GridCellText(grid, row, 1)),
                       rt::TextToNumber(rt::GridCellText(grid, row, 2))});
  }
  // On failure the grid is not reloaded, which keeps the typed rows for another try.
  if (!ReplaceAllRecords(TablePath(), module_.TablePassword().View(), records, probe)) {
    rt::StandardMessageBox(FailureText(module_.TablesFailure({TablePath()}), "保存失败！"), rt::kBoxCritical);
    return;
  }
  // Reading back also renews read_: if this read fails, the next save is refused.
  LoadGrid();
  rt::StandardMessageBox("完成");
}

}  // namespace tarvin
