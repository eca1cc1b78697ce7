#include "stock/warehouse_changes.h"

#include <cmath>
#include <optional>
#include <set>

#include "core/money.h"
#include "core/number_after.h"
#include "core/typed_figure.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "goods/matrix_text.h"
#include "runtime/controls/dialogs.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

WarehouseChangeResult Outcome(WarehouseOutcome outcome) { return {outcome, {}, {}}; }

// The name (40 bytes of 仓库名称) and keeper (20 of 仓库保管) a command would write; a name cut to
// its field could match another warehouse's.
std::optional<TextLimit> WarehouseTextTooLong(const rt::TableFile& warehouses, std::string_view name,
                                              std::string_view keeper) {
  return FirstTooLong(warehouses.Fields(), {{2, name, "仓库名称"}, {3, keeper, "仓库保管"}});
}

WarehouseChangeResult FromRebuild(const RebuildOutcome& rebuild, WarehouseOutcome done) {
  switch (rebuild.result) {
    case RebuildResult::kBackupFailed:
      return Outcome(WarehouseOutcome::kBackupFailed);
    case RebuildResult::kCreateFailed:
      return {WarehouseOutcome::kCreateFailed, rebuild.table_error, {}};
    case RebuildResult::kViewFailed:
      return {WarehouseOutcome::kViewFailed, rebuild.table_error, {}};
    case RebuildResult::kDone:
      break;
  }
  return Outcome(done);
}

bool HoldsCode(const rt::TableFile& warehouses, int code) {
  return warehouses.Count(rt::TableFilter().Equals("编号", code)) > 0;
}

// Deletes the last warehouse record for good (undoes an addition).
void RemoveLastWarehouse(GoodsModule& module) {
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableFile warehouses;
  if (!warehouses.Open(module.TableSet().warehouses, password.View())) return;
  if (warehouses.Goto(warehouses.RecordCount()) && warehouses.MarkDeleted()) warehouses.Purge();
}

}  // namespace

WarehouseMessage MessageOf(WarehouseOutcome outcome) {
  switch (outcome) {
    case WarehouseOutcome::kAdded:
    case WarehouseOutcome::kDeleted:
      return {};
    case WarehouseOutcome::kRenamed:
      return {"修改成功", rt::kBoxQuestion};
    case WarehouseOutcome::kEmptyName:
      return {"内容不能为空", rt::kBoxQuestion};
    case WarehouseOutcome::kBadCode:
      return {"仓库编号必须是401到499之间的整数，请修改", rt::kBoxCritical};
    case WarehouseOutcome::kDuplicateCode:
      return {"编号重复，请修改", rt::kBoxCritical};
    case WarehouseOutcome::kDuplicateName:
      return {"仓库名称重复，请修改", rt::kBoxCritical};
    case WarehouseOutcome::kAddFailed:
      return {"添加失败", rt::kBoxCritical};
    case WarehouseOutcome::kRenameFailed:
      return {"修改失败", rt::kBoxCritical};
    case WarehouseOutcome::kDefaultWarehouse:
      return {"默认仓库不能删除", rt::kBoxQuestion};
    case WarehouseOutcome::kHasBalance:
      return {"该仓库尚有余额，只有仓库余额为0时才能删除仓库", rt::kBoxCritical};
    case WarehouseOutcome::kDeleteFailed:
      return {"删除失败", rt::kBoxCritical};
    case WarehouseOutcome::kBackupFailed:
      return {"备份失败", rt::kBoxCritical};
    case WarehouseOutcome::kCreateFailed:
      return {"创建失败", rt::kBoxCritical};
    case WarehouseOutcome::kViewFailed:
      return {"保存失败", rt::kBoxCritical};
    case WarehouseOutcome::kTooLong:
      return {"内容过长，请修改", rt::kBoxExclamation};
  }
  return {};
}

WarehouseMessage MessageOf(const WarehouseChangeResult& result) {
  if (result.outcome == WarehouseOutcome::kTooLong)
    return {TooLongMessage(result.too_long), rt::kBoxExclamation};
  return MessageOf(result.outcome);
}

std::string NextFreeCode(rt::TableFile& table, std::string_view field, int low, int high) {
  std::set<long long> codes;
  for (bool more = table.First(); more; more = table.Next())
    codes.insert(std::llround(table.ReadNumber(field)));
  if (codes.empty()) return std::to_string(low);
  const long long largest = *codes.rbegin();
  const std::optional<std::int64_t> next = NumberAfter(static_cast<double>(largest), high);
  if (!next) return {};
  for (long long code = *codes.begin(); code < largest; ++code)
    if (codes.count(code) == 0) return std::to_string(code);
  return std::to_string(*next);
}

WarehouseChangeResult AddWarehouse(GoodsModule& module, std::string_view code_text, std::string_view name,
                                   std::string_view keeper, const std::function<bool(RebuildStep)>& fail_at) {
  if (name.empty()) return Outcome(WarehouseOutcome::kEmptyName);
  // The code is typed: full-width digits read as the code they show, anything else is no code.
  const TypedFigure typed = ReadTypedFigure(code_text, FigureKind::kWholeNumber);
  const std::optional<int> code =
      typed ? WarehouseCodeOf(rt::IntToText(static_cast<std::int64_t>(*typed))) : std::nullopt;
  if (!code) return Outcome(WarehouseOutcome::kBadCode);
  rt::TableFile* warehouses = module.CurrentTable(module.TableSet().warehouses);
  if (warehouses == nullptr) return Outcome(WarehouseOutcome::kAddFailed);
  if (const std::optional<TextLimit> limit = WarehouseTextTooLong(*warehouses, name, keeper))
    return {WarehouseOutcome::kTooLong, {}, *limit};
  if (HoldsCode(*warehouses, *code)) return Outcome(WarehouseOutcome::kDuplicateCode);
  if (warehouses->Count(rt::TableFilter().Equals("仓库名称", std::string(name))) > 0)
    return Outcome(WarehouseOutcome::kDuplicateName);
  if (!warehouses->Append({*code, std::string(name), std::string(keeper)}))
    return Outcome(WarehouseOutcome::kAddFailed);
  const RebuildOptions options{std::to_string(*code), [&module] { RemoveLastWarehouse(module); }, fail_at};
  return FromRebuild(RebuildGoodsTable(module, options), WarehouseOutcome::kAdded);
}

WarehouseChangeResult RenameWarehouse(GoodsModule& module, int record, std::string_view name,
                                      std::string_view keeper) {
  if (name.empty()) return Outcome(WarehouseOutcome::kEmptyName);
  rt::TableFile* warehouses = module.CurrentTable(module.TableSet().warehouses);
  if (warehouses != nullptr)
    if (const std::optional<TextLimit> limit = WarehouseTextTooLong(*warehouses, name, keeper))
      return {WarehouseOutcome::kTooLong, {}, *limit};
  const bool written =
      warehouses != nullptr && warehouses->Goto(record) &&
      warehouses->Write({{"仓库名称", std::string(name)}, {"仓库保管", std::string(keeper)}});
  module.LoadWarehouseList();
  return Outcome(written ? WarehouseOutcome::kRenamed : WarehouseOutcome::kRenameFailed);
}

WarehouseChangeResult DeleteWarehouse(GoodsModule& module, std::string_view code_text,
                                      const std::function<bool(RebuildStep)>& fail_at) {
  const std::optional<int> code = WarehouseCodeOf(code_text);
  if (code == kDefaultWarehouse) return Outcome(WarehouseOutcome::kDefaultWarehouse);
  if (!code) return Outcome(WarehouseOutcome::kDeleteFailed);
  const GoodsTableSet& tables = module.TableSet();
  if (rt::TableFile* goods = module.CurrentTable(tables.goods);
      goods != nullptr && WarehouseHasBalance(*goods, code_text))
    return Outcome(WarehouseOutcome::kHasBalance);
  rt::TableFile* warehouses = module.CurrentTable(tables.warehouses);
  // A failed rebuild puts this copy back, so the warehouses keep matching the goods table's pairs.
  if (warehouses == nullptr || !rt::CopyTableFiles(tables.warehouses, tables.warehouses_backup))
    return Outcome(WarehouseOutcome::kDeleteFailed);
  if (!warehouses->First() || !warehouses->Find(rt::TableFilter().Equals("编号", *code)) ||
      !warehouses->MarkDeleted() || !warehouses->Purge()) {
    return Outcome(WarehouseOutcome::kDeleteFailed);
  }
  const RebuildOptions options{
      {}, [&tables] { rt::CopyTableFiles(tables.warehouses_backup, tables.warehouses); }, fail_at};
  return FromRebuild(RebuildGoodsTable(module, options), WarehouseOutcome::kDeleted);
}

bool WarehouseHasBalance(rt::TableFile& goods, std::string_view code) {
  const std::optional<StockColumnPair> pair = StockColumnPairOf(code, 1);
  if (!pair || !goods.First()) return false;
  return goods.Find([&](const rt::TableFile& record) {
    const ExtensionFlags flags = ExtensionFlags::Parse(record.ReadText("扩展方式"));
    return QuantityTextHoldsFigure(record.ReadText(pair->quantity), flags);
  });
}

}  // namespace tarvin
