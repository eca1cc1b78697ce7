#include "goods/navigator_list.h"

#include <string_view>

#include "goods/category_path.h"
#include "goods/goods_entry.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_rows.h"

namespace tarvin {

namespace {

// Flag n (from 1) of 扩展方式 already split at "|"; a missing or empty flag reads "0".
std::string_view FlagOf(const std::vector<std::string>& flags, int n) {
  const std::size_t at = static_cast<std::size_t>(n) - 1;
  return at < flags.size() && !flags[at].empty() ? std::string_view(flags[at]) : std::string_view("0");
}

std::uint32_t KindColour(std::string_view kind) {
  if (kind == "1") return 0x0000FF;
  if (kind == "2") return 0xFF0000;
  return 0x000000;
}

}  // namespace

std::uint32_t MatrixKindColour(std::string_view flags) {
  return KindColour(FlagOf(SplitPieces(flags, kFlagSeparator), 1));
}

void BuildGoodsNavigatorHeader(rt::GridHandle grid, std::string_view vertical_caption,
                               std::string_view horizontal_caption) {
  rt::GridSetFixedRows(grid, kNavigatorHeaderRows);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetRowCount(grid, kNavigatorHeaderRows);
  rt::GridSetColumnCount(grid, kNavigatorColumns);
  for (int column : {0, 1, 2, 3, 4, 7, 8}) rt::GridMerge(grid, 0, column, 1, column);
  rt::GridMerge(grid, 0, 5, 0, 6);
  rt::GridMerge(grid, 0, 9, 0, 13);
  const std::string titles = "商品编号/商品名称/扩展/助记码/分类/计量单位/停售/套件/管理范围/" +
                             std::string(vertical_caption) + "/" + std::string(horizontal_caption);
  const std::vector<std::string> row0 = SplitPieces(titles, "/");
  for (int column = 0; column < 7 && column < static_cast<int>(row0.size()); ++column)
    rt::GridSetCellText(grid, 0, column, row0[static_cast<std::size_t>(column)]);
  const std::vector<std::string> row1 = SplitPieces("数量/金额/价格/货号/描述", "/");
  for (int i = 0; i < 5; ++i) rt::GridSetCellText(grid, 1, 9 + i, row1[static_cast<std::size_t>(i)]);
  rt::GridSetCellText(grid, 1, 5, "基本");
  rt::GridSetCellText(grid, 1, 6, "全部");
  rt::GridSetCellText(grid, 0, 7, "停售");
  rt::GridSetCellText(grid, 0, 8, "套件");
  rt::GridSetCellText(grid, 0, 9, "管理范围");
  rt::GridSetCellText(grid, 0, kListRowItems, vertical_caption);
  rt::GridSetCellText(grid, 0, kListColumnItems, horizontal_caption);
  FormatGridHeader(grid, kNavigatorHeaderRows);
  for (int column = kListStopped; column <= kListDescriptions; ++column)
    rt::GridSetColumnKind(grid, column, rt::kGridColumnCheckBox);
}

NavigatorRow NavigatorRowOf(const rt::TableFile& goods_record) {
  return {goods_record.ReadText("分类"),     goods_record.ReadText("商品编号"),
          goods_record.ReadText("商品名称"), goods_record.ReadText("助记码"),
          goods_record.ReadText("扩展方式"), goods_record.ReadText("单位"),
          goods_record.ReadText("表头")};
}

namespace {

// The cells of one list row, gathered for GridSetRows.
void AddNavigatorRow(rt::GridRows& rows, const NavigatorRow& values) {
  rows.AddRow();
  rows.SetText(kListCode, values.code);
  rows.SetText(kListName, values.name);
  rows.SetText(kListFlags, values.flags);
  rows.SetText(kListQuickCode, values.quick_code);
  rows.SetText(kListCategoryTitle, LastPathTitle(values.category));
  rows.SetText(kListBaseUnit, BaseUnitOf(values.units, kUnitsItemSeparator, kUnitsPartSeparator));
  rows.SetText(kListUnitNames, JoinUnitNames(values.units, kUnitsItemSeparator, kUnitsPartSeparator));
  // The flags and the header are split once for the row's cells (a list of 50,000 rows spent a
  // third of its own time splitting the same texts again per cell).
  const std::vector<std::string> flags = SplitPieces(values.flags, kFlagSeparator);
  rows.SetLogical(kListStopped, FlagOf(flags, 7) == "1");
  rows.SetLogical(kListKit, FlagOf(flags, 8) == "1");
  for (int n = 1; n <= 5; ++n) rows.SetLogical(kListQuantities + n - 1, FlagOf(flags, n) != "0");
  const std::vector<std::string> axes = SplitPieces(values.header, kMatrixRowSeparator);
  rows.SetText(kListRowItems, axes.size() > 0 ? std::string_view(axes[0]) : std::string_view());
  rows.SetText(kListColumnItems, axes.size() > 1 ? std::string_view(axes[1]) : std::string_view());
  rows.SetText(kListCategory, values.category);
  rows.SetTextColour(kListKit, KindColour(FlagOf(flags, 1)));
}

// Rows stored per block: the block's texts stay small and its memory is used again.
constexpr int kRowsPerBlock = 1024;

}  // namespace

void WriteNavigatorRow(rt::GridHandle grid, int row, const NavigatorRow& values) {
  rt::GridRows rows;
  AddNavigatorRow(rows, values);
  rt::GridSetRows(grid, row, rows);
}

void FillGoodsNavigator(rt::GridHandle grid, rt::TableFile& view) {
  rt::GridSetRowCount(grid, kNavigatorHeaderRows);
  const int count = view.RecordCount();
  if (count <= 0) return;
  rt::GridSetRowCount(grid, RowOfViewRecord(count) + 1);
  // The seven listed fields of every record in one pass, each record made into its row's cells at
  // once; blocks of consecutive rows go into the grid in one call each.
  rt::GridRows rows;
  int first_row = 0;
  const auto store = [&] {
    if (rows.RowCount() > 0) rt::GridSetRows(grid, first_row, rows);
    rows.Clear();
  };
  const bool read = view.VisitFields(
      {"分类", "商品编号", "商品名称", "助记码", "扩展方式", "单位", "表头"}, {},
      [&](const rt::FieldRow& record) {
        const int row = RowOfViewRecord(record.record);
        if (rows.RowCount() == kRowsPerBlock || (rows.RowCount() > 0 && row != first_row + rows.RowCount()))
          store();
        if (rows.RowCount() == 0) first_row = row;
        const std::vector<rt::Value>& v = record.values;
        AddNavigatorRow(rows, {v[0].ToText(), v[1].ToText(), v[2].ToText(), v[3].ToText(), v[4].ToText(),
                               v[5].ToText(), v[6].ToText()});
        return true;
      });
  store();
  if (read) return;
  // A view table without one of the fields lists it empty, as a record-by-record read does.
  for (bool more = view.First(); more; more = view.Next())
    WriteNavigatorRow(grid, RowOfViewRecord(view.RecordNumber()), NavigatorRowOf(view));
}

namespace {

// The view table made anew from the goods table: a fresh file renamed into place costs a fraction
// of deleting every row first. A failure (a handle of the view elsewhere) leaves the old file.
bool RemakeViewTable(GoodsModule& module, const rt::TableFilter& filter) {
  const GoodsTableSet& set = module.TableSet();
  rt::TableFile* view = module.CurrentTable(set.view);
  if (view == nullptr) return false;
  std::vector<std::string> fields;
  for (const rt::FieldDesc& field : view->Fields()) fields.push_back(field.name);
  module.Tables().Close();
  rt::TableFile* goods = module.CurrentTable(set.goods);
  bool made = false;
  if (goods != nullptr) {
    const rt::ScopedSecret password = module.TablePassword();
    made = goods->CopyTo(set.view, filter, fields, password.View());
  }
  return module.CurrentTable(set.view) != nullptr && made;
}

// Emptied and refilled in one write group: a failure leaves the view table as the list shows it.
bool RefillViewTable(GoodsModule& module, const rt::TableFilter& filter) {
  rt::TableFile* view = module.CurrentTable(module.TableSet().view);
  if (view == nullptr || !view->Begin()) return false;
  bool copied = view->RemoveAll();
  if (copied) {
    const rt::ScopedSecret password = module.TablePassword();
    copied = view->AppendFrom(module.TableSet().goods, password.View(), filter);
  }
  if (!copied || !view->Commit()) {
    view->Rollback();
    return false;
  }
  return true;
}

}  // namespace

bool ShowGoodsOfCategory(GoodsModule& module, rt::GridHandle grid, std::string_view path) {
  rt::TableFilter filter;
  AddCategoryTerm(filter, "分类", path);
  if (!RemakeViewTable(module, filter) && !RefillViewTable(module, filter)) return false;
  rt::TableFile* view = module.CurrentTable(module.TableSet().view);
  if (view == nullptr) return false;
  FillGoodsNavigator(grid, *view);
  return true;
}

}  // namespace tarvin
