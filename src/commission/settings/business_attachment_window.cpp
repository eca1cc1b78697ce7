/*
 * Edits two tables through two grids: Create builds the controls, lays out the grids and then
 * fills them from the tables, and the toolbar clicks bound in BindEvents change the grid rows.
 * Until a save, edits live only in the grids. Both saves end in GridRowsToTable, which writes a
 * grid back by position, so row order and column order are part of the stored data. Customers can
 * also come in bulk: the import fills a tick list on a panel, and the ticked names become new
 * association rows.
 */
#include "commission/settings/business_attachment_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commission/commission_tables.h"
#include "commission/settings/commission_people.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "dialogs/typed_cells.h"
#include "documents/posting/stored_document.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// Rows 0 and 1 of the ratio grid are headings, row 2 is the fixed ratio and row 3 the first band.
// LoadRatios relies on kFixedRow being equal to kRatioHeaderRows: the first record it appends must
// land on the fixed row.
constexpr int kRatioHeaderRows = 2;
constexpr int kFixedRow = 2, kFirstBandRow = 3;
// Each column number is also the position of its field less one, for loading and saving alike, so
// moving a column means moving its field too.
constexpr int kLabelColumn = 0, kStartColumn = 1, kEndColumn = 2, kReductionColumn = 3, kRatioColumn = 4;
constexpr int kObjectColumn = 0, kPersonColumn = 1, kMethodColumn = 2;

}  // namespace

// Decides by position alone, for the grid's edit event and for the check in SaveRatios. Row 2,
// column 3 is open because the fixed ratio has a reduction; row 3, column 3 is closed because a
// band has none. Heading rows fail both tests, and column 0 is in neither list.
bool AttachmentRatioCellEditable(int row, int column) {
  if (row == kFixedRow) return column == kReductionColumn || column == kRatioColumn;
  return row > kFixedRow && (column == kStartColumn || column == kEndColumn || column == kRatioColumn);
}

// Works in three steps: refuse a cell that does not fit, copy the rows into records, then replace
// the table. The first two leave the table untouched, so a refusal costs the user nothing already
// stored.
void GridRowsToTable(std::string_view path, std::string_view password, rt::GridHandle grid,
                     int extra_header_rows, const AppendProbe& probe) {
  // A customer's name cut to its field would name another customer, or none.
  if (const std::optional<dialogs::CellRefusal> refusal =
          FirstRefusedCell(path, password, grid, 1 + extra_header_rows)) {
    rt::StandardMessageBox(refusal->message, rt::kBoxExclamation);
    dialogs::FocusRefusedCell(grid, *refusal);
    return;
  }
  std::vector<std::vector<rt::Value>> records;
  // One heading row is counted here and the caller adds the others: the ratio grid passes 1 and
  // starts at row 2, the association grid passes 0 and starts at row 1. Blank rows are not
  // skipped; they become records too.
  for (int row = 1 + extra_header_rows; row < rt::GridRowCount(grid); ++row) {
    std::vector<rt::Value>& record = records.emplace_back();
    for (int column = 0; column < rt::GridColumnCount(grid); ++column)
      record.emplace_back(rt::GridCellText(grid, row, column));
  }
  if (!ReplaceAllRecords(path, password, records, probe)) {
    rt::StandardMessageBox(FailureText(TablesUnopened({std::string(path)}, password), "保存失败！"),
                           rt::kBoxCritical);
    return;
  }
  rt::StandardMessageBox("保存成功！");
}

BusinessAttachmentWindow::~BusinessAttachmentWindow() { 业务附加管理.Destroy(); }

// Returns false only when the form itself cannot be made. A table or list that cannot be read is
// reported and the rest still loads, so the window can open with one grid filled and the other
// not.
bool BusinessAttachmentWindow::Create() {
  if (!业务附加管理.Create("业务附加管理", "业务附加管理", {.width = kWidth, .height = kHeight}))
    return false;
  CreateControls();
  BindEvents();
  const rt::GridHandle associations = 关联表.Grid();
  rt::GridSetColumnCount(associations, 3);
  // Leaves just the heading row, below which LoadAssociations appends; the headings have to be set
  // up before the records are read.
  rt::GridSetRowCount(associations, 1);
  rt::GridSetFixedRows(associations, 1);
  rt::GridSetFixedColumns(associations, 0);
  rt::GridSetEditable(associations, true);
  rt::GridSetCellText(associations, 0, kObjectColumn, "附加对象名称");
  rt::GridSetCellText(associations, 0, kPersonColumn, "相关提成人");
  rt::GridSetCellText(associations, 0, kMethodColumn, "分成方式");
  // Persons and methods are chosen from the list each edit refills.
  rt::GridSetColumnKind(associations, kPersonColumn, rt::kGridColumnDropDown);
  rt::GridSetColumnKind(associations, kMethodColumn, rt::kGridColumnDropDown);
  // The object goes on into the sales that choose it, as the field declares.
  LimitColumnToFields(关联表, kObjectColumn, {{"tck\\glyg", AttachmentAssociationFields(), "附加对象名称"}});
  // Has to come before LoadRatios, which keeps this starting layout when the table holds no
  // records.
  LayOutRatioGrid();

  // These lists belong to the module and are shared, so reading them here also refreshes what
  // other users of the module's lists see.
  CommissionPeopleLists& lists = module_.PeopleLists();
  if (const ReadResult read =
          ReadFieldTexts(RosterPath(module_), module_.TablePassword().View(), "姓名", lists.roster_names);
      !read)
    Unread(read, "花名册不能列出");
  if (const ReadResult read = ReloadCommissionPeopleList(module_, lists); !read)
    Unread(read, "提成人不能列出");
  LoadAssociations();
  LoadRatios();
  Layout();
  return true;
}

void BusinessAttachmentWindow::CreateControls() {
  const rt::HWND window = 业务附加管理.Handle();
  分组框33.Create(window, "分组框33", 8, 4, 384, 440, "编辑业务附加比例");
  const rt::HWND ratios = 分组框33.Handle();
  比例表.Create(ratios, "比例表", 8, 20, 368, 340);
  标签2.Create(ratios, "标签2", 8, 366, 368, 20, "一个点填0.01，降低主体20%要填0.8");
  工具条33.Create(ratios, "工具条33", 8, 392, 368, 38);
  // The order of the captions has to match kAddButton, kDeleteButton and the constants after them,
  // because the click handlers tell the buttons apart by index alone.
  for (const char* caption : {"增加", "删除", "保存", "打印"}) 工具条33.AddButton(caption);
  分组框44.Create(window, "分组框44", 400, 4, 392, 440, "编辑业务附加对象");
  const rt::HWND objects = 分组框44.Handle();
  关联表.Create(objects, "关联表", 8, 20, 376, 366);
  工具条44.Create(objects, "工具条44", 8, 392, 376, 38);
  for (const char* caption : {"增加", "删除", "保存", "打印", "导入"}) 工具条44.AddButton(caption);
  // The panel lies over the right part of the association grid and stays hidden until an import
  // shows it.
  图片框1.Create(objects, "图片框1", 168, 40, 210, 340, true);
  const rt::HWND panel = 图片框1.Handle();
  标签1.Create(panel, "标签1", 4, 4, 170, 20, "  批量添加附加对象");
  超级按钮1.Create(panel, "超级按钮1", 184, 2, 20, 20, "×");
  选择列表框1.Create(panel, "选择列表框1", 4, 28, 200, 270);
  按钮1.Create(panel, "按钮1", 60, 304, 90, 28, "添加");
  图片框1.SetVisible(false);
}

void BusinessAttachmentWindow::BindEvents() {
  // Key preview lets the form see F1 while a grid or another control has the focus.
  业务附加管理.SetKeyPreview(true);
  业务附加管理.On(rt::Event::kKeyDown, [this](rt::ControlEvent& event) {
    if (event.key != rt::VK_F1) return;
    event.key = 0;
    module_.Context().help.Request({"提成说明", 1});
  });
  业务附加管理.On(rt::Event::kResized, [this] { Layout(); });
  工具条33.On(rt::Event::kClick, [this](rt::ControlEvent& event) {
    if (event.item == kAddButton) AddBand();
    if (event.item == kDeleteButton) DeleteBand();
    if (event.item == kSaveButton) SaveRatios();
  });
  工具条44.On(rt::Event::kClick, [this](rt::ControlEvent& event) {
    if (event.item == kAddButton) AddAssociation();
    if (event.item == kDeleteButton) DeleteAssociation();
    if (event.item == kSaveButton) SaveAssociations();
    if (event.item == kImportButton) ImportAssociatedCustomers();
  });
  // In this event the item is the grid row, whereas in the toolbar events above it is the button
  // index. Cancelling stops typing in cells that do not apply to their row.
  比例表.On(rt::GridEvent(rt::kGridAboutToEdit), [](rt::ControlEvent& event) {
    if (!AttachmentRatioCellEditable(event.item, event.column)) event.cancel = true;
  });
  关联表.On(rt::GridEvent(rt::kGridAboutToEdit),
            [this](rt::ControlEvent& event) { OfferAssociationList(event.column); });
  按钮1.On(rt::Event::kClick, [this] { AddCheckedCustomers(); });
  // Closing only hides the panel: the listed names and their ticks remain, and the next import
  // adds to them.
  超级按钮1.On(rt::Event::kClick, [this] { 图片框1.SetVisible(false); });
}

// Builds the grid as it looks with no stored ratios: two heading rows, the fixed ratio and one
// empty band. The headings 降低主体 and 分成比例 stand over the fields 降低 and 比例, so the heading text
// cannot serve as a field name.
void BusinessAttachmentWindow::LayOutRatioGrid() {
  const rt::GridHandle grid = 比例表.Grid();
  rt::GridSetColumnCount(grid, 5);
  rt::GridSetRowCount(grid, 4);
  rt::GridSetFixedRows(grid, kRatioHeaderRows);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, true);
  // Each column is stored in the field of its place, the figures as typed.
  for (int column = kLabelColumn; column <= kRatioColumn; ++column) {
    // The field is looked up by column number, which ties the order of AttachmentRatioFields to
    // the order of the grid's columns.
    const std::string& field = AttachmentRatioFields()[static_cast<std::size_t>(column)].name;
    LimitColumnToFields(比例表, column, {{"tck\\fcbl", AttachmentRatioFields(), field}});
  }
  rt::GridSetCellText(grid, 0, kLabelColumn, "类别");
  rt::GridMerge(grid, 0, kLabelColumn, 1, kLabelColumn);
  rt::GridSetCellText(grid, 0, kStartColumn, "金额区间");
  rt::GridMerge(grid, 0, kStartColumn, 0, kEndColumn);
  rt::GridSetCellText(grid, 0, kReductionColumn, "降低主体");
  rt::GridMerge(grid, 0, kReductionColumn, 1, kReductionColumn);
  rt::GridSetCellText(grid, 0, kRatioColumn, "分成比例");
  rt::GridMerge(grid, 0, kRatioColumn, 1, kRatioColumn);
  rt::GridSetCellText(grid, 1, kStartColumn, "起点（含）");
  rt::GridSetCellText(grid, 1, kEndColumn, "最高（不含）");
  rt::GridSetCellText(grid, kFixedRow, kLabelColumn, "固定比例");
  rt::GridSetCellText(grid, kFirstBandRow, kLabelColumn, "分段比例1");
  rt::GridSetBackColour(grid, kFirstBandRow, kLabelColumn, kFirstBandRow, kLabelColumn, kBandLabelColour);
  // The colour only shows that the fixed ratio has no bounds; AttachmentRatioCellEditable is what
  // refuses the typing.
  rt::GridSetBackColour(grid, kFixedRow, kStartColumn, kFixedRow, kEndColumn, kNotApplicableColour);
}

// Sets a band's colours only. The label text is left to the caller: AddBand composes a new one,
// while LoadRatios takes the stored one.
void BusinessAttachmentWindow::MarkBandRow(int row) {
  const rt::GridHandle grid = 比例表.Grid();
  rt::GridSetBackColour(grid, row, kLabelColumn, row, kLabelColumn, kBandLabelColour);
  rt::GridSetBackColour(grid, row, kReductionColumn, row, kReductionColumn, kNotApplicableColour);
}

void BusinessAttachmentWindow::Unread(const ReadResult& read, std::string_view words) {
  rt::StandardMessageBox(UnreadText(read, words), rt::kBoxCritical, {}, 业务附加管理.Handle());
}

void BusinessAttachmentWindow::LoadRatios() {
  rt::TableFile table;
  const std::string path = rt::JoinPath(module_.Context().commission_folder, "fcbl.edb");
  // Each 保存 replaces its whole table: it fails on a table that cannot be opened, never empties it.
  if (!table.Open(path, module_.TablePassword().View())) return Unread(TableUnread(path), "分成比例不能列出");
  // With no records, the fixed row and first band from LayOutRatioGrid stay, so the user has rows
  // to fill in.
  if (table.RecordCount() <= 0) return;
  const rt::GridHandle grid = 比例表.Grid();
  // Drops the two starting rows so that the first record is appended at row 2. Without this the
  // stored rows would follow the empty ones, and the fixed ratio would be shown and saved as a
  // band.
  rt::GridSetRowCount(grid, kRatioHeaderRows);
  for (bool more = table.First(); more; more = table.Next()) {
    const int row = rt::GridAppendRow(grid);
    // The row's position, not its 类别 text, makes it the fixed ratio; the first record is therefore
    // taken as the fixed ratio whatever its label says.
    if (row == kFixedRow) {
      rt::GridSetBackColour(grid, row, kStartColumn, row, kEndColumn, kNotApplicableColour);
    } else {
      MarkBandRow(row);
    }
    // The bands' amounts, stored below the cent by an older build, show and are saved as their cent.
    for (int field = 1; field <= std::min(table.FieldCount(), 5); ++field) {
      // Fields count from 1 and columns from 0, so fields 2 and 3 are the bounds. The label,
      // reduction and ratio are shown exactly as stored.
      const bool amount = field - 1 == kStartColumn || field - 1 == kEndColumn;
      rt::GridSetCellText(grid, row, field - 1,
                          amount ? CentsTextOf(table.ReadText(field)) : table.ReadText(field));
    }
  }
}

void BusinessAttachmentWindow::LoadAssociations() {
  rt::TableFile table;
  const std::string path = rt::JoinPath(module_.Context().commission_folder, "glyg.edb");
  if (!table.Open(path, module_.TablePassword().View())) return Unread(TableUnread(path), "附加对象不能列出");
  const rt::GridHandle grid = 关联表.Grid();
  // Appends without clearing first, which suits its single call from Create; a second call would
  // list every association twice.
  for (bool more = table.First(); more; more = table.Next()) {
    const int row = rt::GridAppendRow(grid);
    for (int field = 1; field <= std::min(table.FieldCount(), 3); ++field)
      rt::GridSetCellText(grid, row, field - 1, table.ReadText(field));
  }
}

// Runs once in Create and again on each resize. Integer division rounds each share down, so the
// columns never exceed the grid: a width of 376 gives 206, 75 and 75, which is 356.
void BusinessAttachmentWindow::Layout() {
  const rt::GridHandle associations = 关联表.Grid();
  const int a = 关联表.Width();
  rt::GridSetColumnWidth(associations, kObjectColumn, a * 55 / 100);
  rt::GridSetColumnWidth(associations, kPersonColumn, a * 20 / 100);
  rt::GridSetColumnWidth(associations, kMethodColumn, a * 20 / 100);
  const rt::GridHandle ratios = 比例表.Grid();
  const int r = 比例表.Width();
  const int shares[] = {20, 19, 24, 17, 17};
  for (int column = 0; column < 5; ++column) rt::GridSetColumnWidth(ratios, column, r * shares[column] / 100);
}

void BusinessAttachmentWindow::AddBand() {
  const rt::GridHandle grid = 比例表.Grid();
  const int row = rt::GridAppendRow(grid);
  MarkBandRow(row);
  // The count is taken after the append and less the two headings and the fixed row. A grid of 4
  // rows grows to 5, and the new band is labelled 分段比例2.
  rt::GridSetCellText(grid, row, kLabelColumn, "分段比例" + std::to_string(rt::GridRowCount(grid) - 3));
}

void BusinessAttachmentWindow::DeleteBand() {
  const rt::GridHandle grid = 比例表.Grid();
  const int row = rt::GridCursorRow(grid);
  // The fixed ratio and the first band cannot be deleted, so the rows that loading and saving find
  // by position keep their places.
  if (row > kFirstBandRow) rt::GridDeleteRow(grid, row);
}

void BusinessAttachmentWindow::SaveRatios(const AppendProbe& probe) {
  // The ratios are kept as texts that the document window and payroll read as numbers: "20%" or
  // "1,000" typed here would be read as 20 and 1.
  const std::vector<dialogs::FigureColumn> columns = {{kStartColumn, FigureKind::kAmount, "起点", 0.0},
                                                      {kEndColumn, FigureKind::kAmount, "最高", 0.0},
                                                      {kReductionColumn, FigureKind::kRate, "降低主体", 0.0},
                                                      {kRatioColumn, FigureKind::kRate, "分成比例", 0.0}};
  // Figures are checked before GridRowsToTable checks the text lengths, so a refused figure stops
  // the save with nothing written. The check starts at the fixed row, below both heading rows.
  if (const std::optional<dialogs::CellRefusal> refusal =
          dialogs::ReadFigureCells(比例表.Grid(), kFixedRow, columns, AttachmentRatioCellEditable)) {
    rt::StandardMessageBox(refusal->message, rt::kBoxExclamation);
    dialogs::FocusRefusedCell(比例表.Grid(), *refusal);
    return;
  }
  GridRowsToTable(rt::JoinPath(module_.Context().commission_folder, "fcbl.edb"),
                  module_.TablePassword().View(), 比例表.Grid(), 1, probe);
}

// Runs just before a cell is edited. The list is addressed by grid and not by column, so it is
// emptied and refilled each time; otherwise the persons would still be offered under the method
// column.
void BusinessAttachmentWindow::OfferAssociationList(int column) {
  const rt::GridHandle grid = 关联表.Grid();
  if (column != kPersonColumn && column != kMethodColumn) return;
  rt::GridClearList(grid);
  if (column == kPersonColumn) {
    for (const std::string& name : module_.PeopleLists().commission_people) rt::GridAddListItem(grid, name);
    return;
  }
  rt::GridAddListItem(grid, "固定比例");
  rt::GridAddListItem(grid, "分段比例");
}

void BusinessAttachmentWindow::AddAssociation() { rt::GridAppendRow(关联表.Grid()); }

void BusinessAttachmentWindow::DeleteAssociation() {
  const rt::GridHandle grid = 关联表.Grid();
  const int row = rt::GridCursorRow(grid);
  // Row 0 is the heading and must stay, since saving starts at row 1.
  if (row >= 1) rt::GridDeleteRow(grid, row);
}

void BusinessAttachmentWindow::SaveAssociations(const AppendProbe& probe) {
  GridRowsToTable(rt::JoinPath(module_.Context().commission_folder, "glyg.edb"),
                  module_.TablePassword().View(), 关联表.Grid(), 0, probe);
}

// Reads everything before it touches the panel. The names gather in a local list, so a failure
// halfway through the levels leaves both the panel and its list as they were.
void BusinessAttachmentWindow::ImportAssociatedCustomers() {
  const rt::ScopedSecret password = module_.TablePassword();
  const std::string customers = module_.ProgramArea("khk");
  // A table that cannot be read is said: an empty list would read as "no customer may be attached".
  const std::string levels_path = rt::JoinPath(customers, "khjb.edb");
  rt::TableFile table;
  if (!table.Open(levels_path, password.View())) return Unread(TableUnread(levels_path), "客户不能导入");
  const auto attachable = table.ReadFields({"级别名称"}, rt::TableFilter().Equals("可否附加", "可"));
  if (!attachable) return Unread(TableUnread(levels_path), "客户不能导入");
  std::vector<std::string> names;
  const std::string customers_path = rt::JoinPath(customers, "khsz.edb");
  // The same table object is opened again for the customers, which is why the attachable levels
  // were read out first. With no attachable level the customer table is not needed, and the panel
  // is shown with nothing added.
  if (!attachable->empty() && !table.Open(customers_path, password.View()))
    return Unread(TableUnread(customers_path), "客户不能导入");
  for (const rt::FieldRow& level : *attachable) {
    const auto rows =
        table.ReadFields({"单位名称"}, rt::TableFilter().Equals("级别", level.values[0].ToText()));
    if (!rows) return Unread(TableUnread(customers_path), "客户不能导入");
    for (const rt::FieldRow& name : *rows) names.push_back(name.values[0].ToText());
  }
  图片框1.SetVisible(true);
  for (const std::string& name : names) 选择列表框1.AddItem(name);
}

// Fills only the customer's name; the person and the method of each new row are left for the user
// to choose. An added name keeps its tick, so pressing the button again finds it in the grid and
// unticks it.
void BusinessAttachmentWindow::AddCheckedCustomers() {
  if (选择列表框1.Count() == 0) {
    图片框1.SetVisible(false);
    return;
  }
  const rt::GridHandle grid = 关联表.Grid();
  // A customer listed by each 导入 is one object: a copy ticked again, or one already in the grid,
  // is unticked and not added a second time.
  const auto listed = [&](const std::string& name) {
    // Looks through the grid as it stands at that moment, including rows added earlier in the same
    // pass. If one name is ticked twice, the first copy adds the row and the second finds it.
    // Names must match exactly.
    for (int row = 1; row < rt::GridRowCount(grid); ++row)
      if (rt::GridCellText(grid, row, kObjectColumn) == name) return true;
    return false;
  };
  for (int item = 0; item < 选择列表框1.Count(); ++item) {
    if (!选择列表框1.Ticked(item)) continue;
    if (listed(选择列表框1.ItemText(item))) {
      选择列表框1.SetTicked(item, false);
      continue;
    }
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, kObjectColumn, 选择列表框1.ItemText(item));
  }
}

}  // namespace tarvin
