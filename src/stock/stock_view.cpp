/*
 * Decides which goods a stock list holds and turns their stored fields into list text. Filling the
 * view table runs each goods record through the kind test and then the category test, while the
 * text helpers work from the same parsed flags. The warehouse functions keep a list position and a
 * warehouse code in step when the stored warehouses change.
 */
#include "stock/stock_view.h"

#include <vector>

#include "goods/goods_texts.h"
#include "goods/matrix_text.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

std::string StockViewTitle(StockViewKind kind) {
  switch (kind) {
    case StockViewKind::kAll:
      return "商品总库存表";
    case StockViewKind::kBasic:
      return "基本参数库存表";
    case StockViewKind::kTwoLevel:
      return "二类结构库存表";
    case StockViewKind::kAdvanced:
      return "高级参数库存表";
  }
  return {};
}

// Kits are rejected before the kind is looked at, so even kAll leaves them out. A goods item whose
// flag 1 is none of 0, 1 or 2 shows in kAll alone.
bool InStockView(std::string_view flags, StockViewKind kind) {
  const ExtensionFlags parsed = ExtensionFlags::Parse(flags);
  if (parsed.IsKit()) return false;
  switch (kind) {
    case StockViewKind::kAll:
      return true;
    case StockViewKind::kBasic:
      return parsed.Flag(1) == '0';
    case StockViewKind::kTwoLevel:
      return parsed.Flag(1) == '1';
    case StockViewKind::kAdvanced:
      return parsed.Flag(1) == '2';
  }
  return false;
}

bool HasEightFlags(std::string_view flags) {
  return !flags.empty() && SplitPieces(flags, kFlagSeparator).size() == 8;
}

ReadResult FillStockViewTable(GoodsModule& module, StockViewKind kind, const CategoryTest& in_category) {
  // An unread goods table leaves its working copies unmade: the goods table is what to name.
  if (module.CurrentTable(module.TableSet().goods) == nullptr) return TableUnread(module.TableSet().goods);
  rt::TableFile* view = module.CurrentTable(module.TableSet().view);
  if (view == nullptr || !view->RemoveAll()) return TableUnread(module.TableSet().view);
  const rt::Selection selection([kind, &in_category](const rt::TableFile& goods) {
    return InStockView(goods.ReadText("扩展方式"), kind) &&
           (!in_category || in_category(goods.ReadText("分类")));
  });
  // The secret stays in scope until the append has finished, because View() only lends it.
  const rt::ScopedSecret password = module.TablePassword();
  if (!view->AppendFrom(module.TableSet().goods, password.View(), selection)) {
    // Nothing of the goods half read may show as the category's stock.
    const ReadResult unread = TableUnread(module.TableSet().goods);
    // The result is built before this second emptying, whose own outcome is ignored, so the caller
    // still hears about the goods table.
    view->RemoveAll();
    return unread;
  }
  return ReadResult::Loaded();
}

std::string StockFieldTotal(std::string_view value, int flag_number, std::string_view flags) {
  return rt::NumberToText(StockTextTotal(value, ExtensionFlags::Parse(flags), flag_number));
}

std::string ListUnit(std::string_view units, std::string_view flags) {
  if (ExtensionFlags::Parse(flags).SeveralUnits())
    return BaseUnitOf(units, kUnitsItemSeparator, kUnitsPartSeparator);
  return std::string(units);
}

// The index is 1-based but the vector is 0-based: index 3 takes the code from element 2 and passes
// 3 on. With two warehouses, index 3 gives nullopt.
std::optional<StockColumnPair> WarehousePair(const GoodsModule& module, int warehouse_index) {
  const WarehouseList& warehouses = module.Warehouses();
  if (warehouse_index < 1 || static_cast<std::size_t>(warehouse_index) > warehouses.size())
    return std::nullopt;
  return StockColumnPairOf(warehouses[static_cast<std::size_t>(warehouse_index) - 1].code, warehouse_index);
}

std::optional<WarehouseList> StoredWarehouses(GoodsModule& module) {
  rt::TableFile* table = module.CurrentTable(module.TableSet().warehouses);
  const std::optional<std::vector<rt::FieldRow>> rows =
      table != nullptr ? table->ReadFields({"编号", "仓库名称"}) : std::nullopt;
  // An unread and an empty table end alike, so a returned list has at least one entry and place 0
  // is valid in it.
  if (!rows || rows->empty()) return std::nullopt;
  WarehouseList list;
  for (const rt::FieldRow& row : *rows) list.push_back({row.values[0].ToText(), row.values[1].ToText()});
  if (list != module.Warehouses()) module.LoadWarehouseList();
  return list;
}

// Matches by code, not name, so a renamed warehouse stays chosen. With A, B, C shown and place 2
// chosen, deleting B gives 1. An empty `now` also gives 0, so check for that before indexing.
int RechosenWarehouse(const WarehouseList& shown, int chosen, const WarehouseList& now) {
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= shown.size()) return 0;
  const std::string& code = shown[static_cast<std::size_t>(chosen)].code;
  for (std::size_t place = 0; place < now.size(); ++place)
    if (now[place].code == code) return static_cast<int>(place);
  return 0;
}

}  // namespace tarvin
