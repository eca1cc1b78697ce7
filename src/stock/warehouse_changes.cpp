/*
 * Carries out the adding, renaming and deleting of a warehouse and words each result for a message
 * box. Adding and deleting check their input, then give RebuildGoodsTable callbacks that change
 * the warehouse records inside the rebuild's own table change. A rename goes straight to ChangeKey
 * instead. Each command returns a WarehouseChangeResult, which MessageOf turns into text and icon.
 * The registration at the end runs the same commands on a module opened for one call, so rules
 * added to a command hold there too.
 */
#include "stock/warehouse_changes.h"

#include <cmath>
#include <optional>
#include <set>

#include "core/key_change.h"
#include "core/money.h"
#include "core/number_after.h"
#include "core/read_result.h"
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

WarehouseChangeResult Outcome(WarehouseOutcome outcome) { return {outcome, {}, {}, {}}; }

// A failure with its table and the engine's reason.
WarehouseChangeResult Failed(WarehouseOutcome outcome, std::string reason) {
  return {outcome, std::move(reason), {}, {}};
}

// Another warehouse has the name, or a deleted one's history keeps it (`kept` says which).
WarehouseChangeResult Taken(std::string_view kept) {
  if (kept.empty()) return Outcome(WarehouseOutcome::kDuplicateName);
  // The whole message travels in `refusal`, which MessageOf shows in place of the outcome's own
  // text.
  return {WarehouseOutcome::kDuplicateName,
          {},
          {},
          NameTakenText(MessageOf(WarehouseOutcome::kDuplicateName).text, kept)};
}

// The name (40 bytes of 仓库名称) and keeper (20 of 仓库保管) a command would write; a name cut to
// its field could match another warehouse's.
std::optional<TextLimit> WarehouseTextTooLong(const rt::TableFile& warehouses, std::string_view name,
                                              std::string_view keeper) {
  return FirstTooLong(warehouses.Fields(), {{2, name, "仓库名称"}, {3, keeper, "仓库保管"}});
}

// Shared by adding and deleting: `done` is the outcome the caller wants for a finished rebuild.
// The three failures return from inside the switch with the rebuild's table error, so only kDone
// reaches the last line.
WarehouseChangeResult FromRebuild(const RebuildOutcome& rebuild, WarehouseOutcome done) {
  switch (rebuild.result) {
    case RebuildResult::kBackupFailed:
      return Failed(WarehouseOutcome::kBackupFailed, rebuild.table_error);
    case RebuildResult::kCreateFailed:
      return {WarehouseOutcome::kCreateFailed, rebuild.table_error, {}, {}};
    case RebuildResult::kViewFailed:
      return {WarehouseOutcome::kViewFailed, rebuild.table_error, {}, {}};
    case RebuildResult::kDone:
      break;
  }
  return Outcome(done);
}

bool HoldsCode(const rt::TableFile& warehouses, int code) {
  return warehouses.Count(rt::TableFilter().Equals("编号", code)) > 0;
}

}  // namespace

// The icon chosen here also steers the overload below, which puts a table error in front of
// kBoxCritical texts only. Changing an icon can therefore change what the box says.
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
    case WarehouseOutcome::kHeld:
      return {"修改失败", rt::kBoxCritical};
  }
  return {};
}

// The first match wins: a text that is too long names its field and limit, a refusal is shown
// whole, and anything else gets the outcome's fixed text. So kAddFailed with a table error reads
// as that error joined to 添加失败, while kEmptyName, a question box, keeps its text as it is.
WarehouseMessage MessageOf(const WarehouseChangeResult& result) {
  if (result.outcome == WarehouseOutcome::kTooLong)
    return {TooLongMessage(result.too_long), rt::kBoxExclamation};
  if (!result.refusal.empty()) return {result.refusal, rt::kBoxCritical};
  WarehouseMessage message = MessageOf(result.outcome);
  // A failure says its table and why before its word, in the one box.
  if (message.flags == rt::kBoxCritical) message.text = FailureText(result.table_error, message.text);
  return message;
}

std::string NextFreeCode(rt::TableFile& table, std::string_view field, int low, int high) {
  // The set sorts the codes and merges duplicates, so its first element is the smallest code and
  // its last the largest, whatever order the records are in.
  std::set<long long> codes;
  for (bool more = table.First(); more; more = table.Next())
    codes.insert(std::llround(table.ReadNumber(field)));
  if (codes.empty()) return std::to_string(low);
  const long long largest = *codes.rbegin();
  // This comes before the search for a gap, so a largest code at `high` ends in an empty result.
  // With a `high` of 499, codes 401 and 499 give nothing, although 402 is free.
  const std::optional<std::int64_t> next = NumberAfter(static_cast<double>(largest), high);
  if (!next) return {};
  // The search starts at the smallest code held, not at `low`. Codes 401, 402 and 404 give 403;
  // codes 403 and 405 give 404, although 401 is free too; codes 401 and 402 have no gap and give
  // 403 from the line below.
  for (long long code = *codes.begin(); code < largest; ++code)
    if (codes.count(code) == 0) return std::to_string(code);
  return std::to_string(*next);
}

// The first check that fails decides the outcome, in this order: empty name, code, readable table,
// text lengths, code in use, name in use. The function itself writes nothing before it calls
// RebuildGoodsTable, so a refusal by these checks leaves no record behind.
WarehouseChangeResult AddWarehouse(GoodsModule& module, std::string_view code_text, std::string_view name,
                                   std::string_view keeper, const std::function<bool(RebuildStep)>& fail_at) {
  if (name.empty()) return Outcome(WarehouseOutcome::kEmptyName);
  // The code is typed: full-width digits read as the code they show, anything else is no code.
  const TypedFigure typed = ReadTypedFigure(code_text, FigureKind::kWholeNumber);
  // The figure is turned back into plain digits because WarehouseCodeOf takes text: a typed ４０２
  // reaches it as 402. Text without a figure and a code that WarehouseCodeOf turns down both end
  // as kBadCode.
  const std::optional<int> code =
      typed ? WarehouseCodeOf(rt::IntToText(static_cast<std::int64_t>(*typed))) : std::nullopt;
  if (!code) return Outcome(WarehouseOutcome::kBadCode);
  rt::TableFile* warehouses = module.CurrentTable(module.TableSet().warehouses);
  if (warehouses == nullptr)
    return Failed(WarehouseOutcome::kAddFailed, TableUnread(module.TableSet().warehouses).Reason());
  if (const std::optional<TextLimit> limit = WarehouseTextTooLong(*warehouses, name, keeper))
    return {WarehouseOutcome::kTooLong, {}, *limit, {}};
  if (HoldsCode(*warehouses, *code)) return Outcome(WarehouseOutcome::kDuplicateCode);
  if (warehouses->Count(rt::TableFilter().Equals("仓库名称", std::string(name))) > 0)
    return Outcome(WarehouseOutcome::kDuplicateName);
  // The count above sees only names in present records. This check also finds a name that a
  // deleted warehouse's history keeps; `kept` is filled in that case and makes Taken choose the
  // longer message.
  if (std::string kept; KeyNameTakenIn(module.Context(), KeyKind::kWarehouse, *warehouses, name, {}, &kept))
    return Taken(kept);
  // The record is appended in the change that puts the rebuilt goods table in place.
  RebuildOptions options;
  // Built from the checked number and not from the typed text, so the pair in the goods table and
  // the record appended below carry the same code.
  options.added_code = std::to_string(*code);
  options.fail_at = fail_at;
  // The values follow the order of the table's fields: code, name, keeper. The lambda captures
  // locals by reference, so it may run only while AddWarehouse is still active.
  options.write_warehouses = [&](rt::TableFile& table) {
    return table.Append({*code, std::string(name), std::string(keeper)});
  };
  return FromRebuild(RebuildGoodsTable(module, options), WarehouseOutcome::kAdded);
}

WarehouseChangeResult RenameWarehouse(GoodsModule& module, std::string_view code, std::string_view name,
                                      std::string_view keeper) {
  if (name.empty()) return Outcome(WarehouseOutcome::kEmptyName);
  const std::string path = module.TableSet().warehouses;
  rt::TableFile* warehouses = module.CurrentTable(path);
  // The length check needs the table's fields, so an unreadable table skips it here and is
  // reported a few lines down. A text that is too long is reported even when the code is not
  // valid.
  if (warehouses != nullptr)
    if (const std::optional<TextLimit> limit = WarehouseTextTooLong(*warehouses, name, keeper))
      return {WarehouseOutcome::kTooLong, {}, *limit, {}};
  const std::optional<int> number = WarehouseCodeOf(code);
  if (warehouses == nullptr) return Failed(WarehouseOutcome::kRenameFailed, TableUnread(path).Reason());
  if (!number) return Outcome(WarehouseOutcome::kRenameFailed);
  KeyChange change;
  change.kind = KeyKind::kWarehouse;
  // The warehouse is identified by its code alone, written as plain digits from the checked
  // number.
  change.keys = {KeyRef{rt::IntToText(*number), {}, {}}};
  change.rename_to = std::string(name);
  change.own_tables = {path};
  change.work = [&](rt::TableChange& tables) {
    // The table is taken from the change and not from the module's open handle, so this write
    // stands or falls with what ChangeKey changes for the holders of the name.
    rt::TableFile& table = tables.Table(path);
    // An empty table fails at First and an unknown code at Find. Either makes the work return
    // false before Write is reached.
    return table.First() && table.Find(rt::TableFilter().Equals("编号", *number)) &&
           table.Write({{"仓库名称", std::string(name)}, {"仓库保管", std::string(keeper)}});
  };
  const KeyChangeResult result = ChangeKey(module.Context(), change);
  // Reloaded before the outcome is looked at, so the module's list is read afresh after a failed
  // rename as well.
  module.LoadWarehouseList();
  switch (result.outcome) {
    case KeyOutcome::kDone:
      return Outcome(WarehouseOutcome::kRenamed);
    case KeyOutcome::kTaken:
      return Taken(result.refusal);
    case KeyOutcome::kTooLong:
      return {WarehouseOutcome::kTooLong, {}, result.too_long, {}};
    case KeyOutcome::kHeld:
      return {WarehouseOutcome::kHeld, {}, {}, result.refusal};
    case KeyOutcome::kMissing:
    case KeyOutcome::kFailed:
      break;
  }
  // For kMissing and kFailed the routine's refusal text goes in as the table error, so MessageOf
  // puts it together with 修改失败 instead of showing it alone.
  return Failed(WarehouseOutcome::kRenameFailed, result.refusal);
}

// Two routines are nested here. RebuildGoodsTable calls in_change with a function that puts the
// rebuilt table in place; in_change runs ChangeKey, and ChangeKey's work calls that function.
// `ran`, `placed` and `deleted` record how far this got, and the tests after the rebuild use them
// to pick the reason to report.
WarehouseChangeResult DeleteWarehouse(GoodsModule& module, std::string_view code_text,
                                      const std::function<bool(RebuildStep)>& fail_at) {
  const std::optional<int> code = WarehouseCodeOf(code_text);
  // A code that could not be read is an empty optional, which never equals the default warehouse,
  // so it falls through to the next test.
  if (code == kDefaultWarehouse) return Outcome(WarehouseOutcome::kDefaultWarehouse);
  if (!code) return Outcome(WarehouseOutcome::kDeleteFailed);
  if (module.CurrentTable(module.TableSet().warehouses) == nullptr)
    return Failed(WarehouseOutcome::kDeleteFailed, TableUnread(module.TableSet().warehouses).Reason());
  // The record, its detail's records and the goods table without its pair go in one change: every
  // reader takes a warehouse's figures from the pair at its place in the list, so the list and the
  // pairs never stand apart, not even after a kill. Stock or books that hold it keep it.
  KeyChangeResult deleted;
  std::optional<bool> placed;  // none: the change stopped before the goods table
  bool ran = false;            // false: the tables refused it before it began
  RebuildOptions options;
  options.removed_code = rt::IntToText(*code);
  options.fail_at = fail_at;
  options.in_change = [&](const RebuildOptions::PutInPlace& put_in_place) {
    ran = true;
    KeyChange change;
    change.kind = KeyKind::kWarehouse;
    change.keys = {KeyRef{rt::IntToText(*code), {}, {}}};
    change.own_tables = {module.TableSet().warehouses};
    change.moves = true;
    change.replaced_tables = {module.TableSet().goods};
    change.work = [&](rt::TableChange& tables) {
      // Only reached when ChangeKey gets as far as the work. Until then `placed` stays empty,
      // which the test after the rebuild tells apart from false.
      placed = put_in_place(tables);
      return *placed;
    };
    deleted = ChangeKey(module.Context(), change);
    return deleted.outcome == KeyOutcome::kDone;
  };
  const RebuildOutcome rebuilt = RebuildGoodsTable(module, options);
  // in_change was never entered, so `deleted` still holds its defaults and only the rebuild can
  // give the reason.
  if (!ran && rebuilt.result == RebuildResult::kCreateFailed)
    return Failed(WarehouseOutcome::kDeleteFailed, rebuilt.table_error);
  // Tested ahead of the rebuild's result: in_change returns false for a held warehouse, so the
  // rebuild did not finish either, and its own result would hide what holds the warehouse.
  if (deleted.outcome == KeyOutcome::kHeld) return {WarehouseOutcome::kHasBalance, {}, {}, deleted.refusal};
  // The change failed on its own, not on the goods table.
  if (rebuilt.result == RebuildResult::kCreateFailed && deleted.outcome != KeyOutcome::kDone &&
      placed != false)
    return Failed(WarehouseOutcome::kDeleteFailed, deleted.refusal);
  return FromRebuild(rebuilt, WarehouseOutcome::kDeleted);
}

namespace {

// The warehouse window's commands on a module of their own, its tables as the goods entry opens them.
template <typename Command>
KeyPathResult WithGoodsTables(const SharedContext& context, const Command& command) {
  // The module lives for this one command, and its tables are closed before the result is turned
  // into an answer.
  GoodsModule module(context);
  module.GoodsModuleEntry(99, 0);
  const WarehouseChangeResult result = command(module);
  module.CloseAllTables();
  // Success is read from the outcome and not from the text, because a rename that worked has a
  // message too (修改成功).
  const bool done =
      result.outcome == WarehouseOutcome::kRenamed || result.outcome == WarehouseOutcome::kDeleted;
  return {done, MessageOf(result).text};
}

}  // namespace

void RegisterStockKeyHolders(KeyHolderRegistry& registry) {
  registry.DeclareSample(
      {KeyKind::kWarehouse, [](const SharedContext& context, int n) -> std::optional<KeyRef> {
         GoodsModule module(context);
         module.GoodsModuleEntry(99, 0);
         rt::TableFile* warehouses = module.CurrentTable(module.TableSet().warehouses);
         const std::string code =
             warehouses == nullptr ? std::string()
                                   : NextFreeCode(*warehouses, "编号", kDefaultWarehouse, kLastWarehouseCode);
         const std::string name = "扫查仓库" + std::to_string(n);
         // The sample is a real warehouse added by the ordinary command, with `n` in its name to
         // tell samples apart: 2 gives 扫查仓库2. An unreadable table or a full code range leaves no
         // code, and the add is then not tried.
         const bool added =
             !code.empty() && AddWarehouse(module, code, name, "").outcome == WarehouseOutcome::kAdded;
         module.CloseAllTables();
         if (!added) return std::nullopt;
         return KeyRef{code, name, {}};
       }});
  registry.DeclarePath({KeyKind::kWarehouse, "仓库增减 修改", true,
                        [](const SharedContext& context, const KeyRef& key, const std::string& to) {
                          return WithGoodsTables(context, [&](GoodsModule& module) {
                            return RenameWarehouse(module, key.code, to, "");
                          });
                        }});
  registry.DeclarePath({KeyKind::kWarehouse, "仓库增减 删除", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          return WithGoodsTables(context, [&](GoodsModule& module) {
                            return DeleteWarehouse(module, key.code);
                          });
                        }});
}

}  // namespace tarvin
