#include "goods/category_refile.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "core/key_change.h"
#include "core/read_result.h"
#include "core/shared_context.h"
#include "goods/category_path.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_history.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"

namespace tarvin {

namespace {

// The tables a category write changes together: spkc.edb, tcb.edb and, for 清空重填, spxl.edb.
class CategoryChange {
 public:
  explicit CategoryChange(GoodsModule& module) : module_(module) {}

  // `readers`: more tables read inside the change (the goods code's holders beyond spkc and tcb).
  bool Open(bool with_categories = false, const std::vector<std::string>& readers = {}) {
    const rt::ScopedSecret password = module_.TablePassword();
    const GoodsTableSet& set = module_.TableSet();
    std::vector<rt::TableChange::File> list{{set.goods, password.View()}, {set.commission, password.View()}};
    if (with_categories) list.push_back({set.categories, password.View()});
    for (const std::string& path : readers) list.push_back({path, password.View()});
    if (change_.Open(list)) return true;
    std::vector<std::string> paths;
    for (const rt::TableChange::File& file : list) paths.emplace_back(file.path);
    opening_error_ = TablesUnopened(paths, password.View());
    return false;
  }
  rt::TableFile& Table(const std::string& path) { return change_.Table(path); }
  rt::TableFile& Goods() { return change_.Table(module_.TableSet().goods); }
  rt::TableFile& Commission() { return change_.Table(module_.TableSet().commission); }
  rt::TableFile& Categories() { return change_.Table(module_.TableSet().categories); }

  // A failed open, or a write the engine refused (said by the goods table, which every change
  // writes first): the table and the engine's reason.
  CategoryWriteResult Failed() {
    CategoryWriteResult result{
        false, opening_error_.empty() ? TableUnwritten(module_.TableSet().goods) : opening_error_, 0};
    change_.Rollback();
    return result;
  }
  CategoryWriteResult Commit(int changed) {
    if (!change_.Commit()) return {false, TableUnwritten(module_.TableSet().goods), 0};
    module_.GoodsChanged().Notify(RecordChange::kMany);
    return {true, {}, changed};
  }

 private:
  GoodsModule& module_;
  rt::TableChange change_;
  std::string opening_error_;
};

rt::Selection InCategory(std::string_view path) {
  rt::TableFilter filter;
  AddCategoryTerm(filter, "分类", path);
  return filter;
}

rt::Selection CategoryEquals(std::string_view path) {
  const std::string wanted(path);
  const auto equal = [wanted](const rt::TableFile& record) { return record.ReadText("分类") == wanted; };
  if (wanted.empty()) return rt::Selection(equal);
  return rt::Selection(rt::TableFilter().Equals("分类", wanted), equal);
}

// Gives every goods record the selection accepts the category `refile` makes of its old one, and
// notes each code's new category.
bool RefileSelected(rt::TableFile& goods, const rt::Selection& selection,
                    const std::function<std::string(const std::string&)>& refile,
                    std::map<std::string, std::string>& moved) {
  for (bool found = goods.First() && goods.Find(selection); found;
       found = goods.Next() && goods.Find(selection)) {
    const std::string old_category = goods.ReadText("分类");
    const std::string new_category = refile(old_category);
    if (new_category != old_category && !goods.Write("分类", new_category)) return false;
    moved.insert_or_assign(goods.ReadText("商品编号"), new_category);
  }
  return true;
}

// The commission rows of the moved goods take their new categories. A row copies its goods
// item's 分类, so the rows to look at are narrowed inside the engine by the category the goods
// were moved from (`from`; every row when null).
bool FollowCommissionRows(rt::TableFile& commission, const std::map<std::string, std::string>& moved,
                          const rt::Selection* from = nullptr) {
  if (moved.empty()) return true;
  const auto is_moved = [&moved](const rt::TableFile& row) {
    return moved.contains(row.ReadText("商品编号"));
  };
  const rt::Selection of_moved =
      from != nullptr ? rt::Selection(from->filter(), rt::Condition(is_moved)) : rt::Selection(is_moved);
  for (bool found = commission.First() && commission.Find(of_moved); found;
       found = commission.Next() && commission.Find(of_moved)) {
    const auto goods = moved.find(commission.ReadText("商品编号"));
    if (commission.ReadText("分类") != goods->second && !commission.Write("分类", goods->second))
      return false;
  }
  return true;
}

CategoryWriteResult Refile(GoodsModule& module, const rt::Selection& selection,
                           const std::function<std::string(const std::string&)>& refile) {
  CategoryChange change(module);
  if (!change.Open()) return change.Failed();
  std::map<std::string, std::string> moved;
  if (!RefileSelected(change.Goods(), selection, refile, moved) ||
      !FollowCommissionRows(change.Commission(), moved, &selection)) {
    return change.Failed();
  }
  return change.Commit(static_cast<int>(moved.size()));
}

bool SameFile(std::string_view a, std::string_view b) { return rt::ToOsPath(a) == rt::ToOsPath(b); }

// The declared holders of the goods code outside the goods and commission tables that can keep a
// code against a delete (each mode's pending documents' lines), one place per table file.
std::vector<HolderPlace> OtherCodeKeepers(GoodsModule& module) {
  const SharedContext& context = module.Context();
  const GoodsTableSet& set = module.TableSet();
  std::vector<HolderPlace> keepers;
  for (HolderPlace& place :
       HolderPlaces(context.key_holders, context.program_folder, KeyKind::kGoodsCode, KeyRef{})) {
    const KeyHolder& h = *place.holder;
    const bool can_keep = h.any_row_holds || !h.figures.empty() || h.holds;
    if (!can_keep || SameFile(place.path, set.goods) || SameFile(place.path, set.commission)) continue;
    keepers.push_back(std::move(place));
  }
  return keepers;
}

// The refusal of the first holder record that keeps one of the codes, read inside the change.
std::optional<std::string> CodesKeptBy(CategoryChange& change, std::vector<HolderPlace>& keepers,
                                       const std::set<std::string, std::less<>>& codes) {
  for (HolderPlace& place : keepers) {
    rt::TableFile& table = change.Table(place.path);
    const KeyHolder& h = *place.holder;
    const auto refusal = [&](const std::string& code) -> std::optional<std::string> {
      place.key.name = code;
      return KeyRefusalAt(place, KeyKind::kGoodsCode, table);
    };
    if (h.names) {
      // A text of its own form: one pass over the records, each text asked which codes it names.
      const rt::Selection where = WhereFilter(place);
      for (bool found = table.First() && table.Find(where); found;
           found = table.Next() && table.Find(where)) {
        std::optional<std::string> named;
        h.names(table, table.ReadText(h.field), [&](std::string_view name) -> std::optional<std::string> {
          if (!named && codes.contains(name)) named = std::string(name);
          return std::nullopt;
        });
        if (named)
          if (std::optional<std::string> refused = refusal(*named)) return refused;
      }
      continue;
    }
    for (const std::string& code : codes) {
      const rt::Selection selection = KeySelection(place, code);
      for (bool found = table.First() && table.Find(selection); found;
           found = table.Next() && table.Find(selection))
        if (std::optional<std::string> refused = refusal(code)) return refused;
    }
  }
  return std::nullopt;
}

}  // namespace

CategoryWriteResult RefileGoodsByPrefix(GoodsModule& module, std::string_view old_path,
                                        std::string_view new_path) {
  if (old_path.empty()) return {true, {}, 0};
  const std::size_t cut = old_path.size();
  const std::string target(new_path);
  return Refile(module, InCategory(old_path),
                [cut, &target](const std::string& category) { return target + category.substr(cut); });
}

CategoryWriteResult RefileGoodsExact(GoodsModule& module, std::string_view old_path,
                                     std::string_view new_path) {
  const std::string target(new_path);
  return Refile(module, CategoryEquals(old_path), [&target](const std::string&) { return target; });
}

bool CategoryHasGoods(GoodsModule& module, std::string_view path) {
  rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
  return goods != nullptr && goods->Count(InCategory(path)) > 0;
}

namespace {

// Why the goods `selection` accepts may not be deleted, read inside the change: a kit outside them
// holds one, one holds stock or a value, another declared holder keeps its code, or one was sold
// (KeptForReturns, the guard of every goods delete). Their codes go to `codes`.
std::optional<std::string> GoodsKeptFromDelete(GoodsModule& module, CategoryChange& change,
                                               std::vector<HolderPlace>& keepers,
                                               const rt::Selection& selection, GoodsRemoval removal,
                                               std::set<std::string, std::less<>>& codes) {
  rt::TableFile& goods = change.Goods();
  for (bool found = goods.First() && goods.Find(selection); found;
       found = goods.Next() && goods.Find(selection))
    codes.insert(goods.ReadText("商品编号"));
  // A kit elsewhere finds its components by code.
  if (const std::optional<std::string> kit = KitHoldingAnyOf(goods, codes))
    return WithWayForward(KitComponentDeleteRefusal(*kit), kKitComponentWayForward);
  // Stock deleted with its goods would leave the books' stock value (存货\{warehouse}) without
  // goods: refused, as a single item's delete is, pieces or a value alike.
  for (bool found = goods.First() && goods.Find(selection); found;
       found = goods.Next() && goods.Find(selection)) {
    if (RecordHoldsStockOrValue(goods))
      return WithWayForward(
          KeyHeldText(KeyKind::kGoodsCode, goods.ReadText("商品编号"), kGoodsStockHeldPhrase),
          kGoodsStockWayForward);
  }
  // Every other declared holder of the code (a pending document's line, whose 结账 finds its goods
  // by code) keeps the item, as it keeps a single item from its delete.
  if (std::optional<std::string> kept = CodesKeptBy(change, keepers, codes)) return kept;
  // After every holder's own refusal, as for a single item: a sold item stays for its returns.
  if (GoodsKept sold = KeptForReturns(module.Context(), codes, removal); sold.Keeps())
    return std::move(sold.said);
  return std::nullopt;
}

// The tables a goods delete reads beyond spkc and tcb: the places of the goods code's keepers, each
// file once (a change takes a file once, and two holders may keep codes in one table).
std::vector<std::string> ReadersOf(const std::vector<HolderPlace>& keepers) {
  std::vector<std::string> readers;
  for (const HolderPlace& place : keepers)
    if (std::none_of(readers.begin(), readers.end(),
                     [&place](const std::string& path) { return SameFile(path, place.path); }))
      readers.push_back(place.path);
  return readers;
}

}  // namespace

CategoryWriteResult DeleteGoodsOfCategory(GoodsModule& module, std::string_view path) {
  std::vector<HolderPlace> keepers = OtherCodeKeepers(module);
  CategoryChange change(module);
  if (!change.Open(false, ReadersOf(keepers))) return change.Failed();
  rt::TableFile& goods = change.Goods();
  const rt::Selection in_category = InCategory(path);
  std::set<std::string, std::less<>> codes;
  if (std::optional<std::string> kept =
          GoodsKeptFromDelete(module, change, keepers, in_category, GoodsRemoval::kWithCategory, codes)) {
    CategoryWriteResult refused = change.Failed();
    refused.table_error = std::move(*kept);
    return refused;
  }
  const rt::Selection of_deleted(
      [&codes](const rt::TableFile& row) { return codes.contains(row.ReadText("商品编号")); });
  const int count = goods.Count(in_category);
  if (!goods.MarkDeleted(in_category) || !goods.Purge() || !change.Commission().MarkDeleted(of_deleted) ||
      !change.Commission().Purge()) {
    return change.Failed();
  }
  return change.Commit(count);
}

CategoryWriteResult ClearCategoriesAndGoods(GoodsModule& module) {
  std::vector<HolderPlace> keepers = OtherCodeKeepers(module);
  CategoryChange change(module);
  if (!change.Open(true, ReadersOf(keepers))) return change.Failed();
  // Every goods item goes: what keeps one from a category's delete keeps them all.
  std::set<std::string, std::less<>> codes;
  if (std::optional<std::string> kept =
          GoodsKeptFromDelete(module, change, keepers, InCategory({}), GoodsRemoval::kEveryItem, codes)) {
    CategoryWriteResult refused = change.Failed();
    refused.table_error = std::move(*kept);
    return refused;
  }
  const int count = change.Goods().RecordCount();
  if (!change.Categories().RemoveAll() || !change.Goods().RemoveAll() || !change.Commission().RemoveAll())
    return change.Failed();
  return change.Commit(count);
}

bool StageCategoryGoods(GoodsModule& module, std::string_view path, std::vector<ListedGoods>& listed) {
  listed.clear();
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableFile* staging = module.CurrentTable(module.TableSet().staging);
  if (staging == nullptr || !staging->RemoveAll()) return false;
  if (!staging->AppendFrom(module.TableSet().goods, password.View(), InCategory(path))) return false;
  for (bool more = staging->First(); more; more = staging->Next())
    listed.push_back({staging->ReadText("商品编号"), staging->ReadText("商品名称")});
  return true;
}

CategoryWriteResult AdjustStagedGoods(GoodsModule& module, std::string_view current_path,
                                      const std::vector<int>& ticked_records, std::string_view target_path,
                                      AdjustmentFault fault) {
  // The ticked staged records name the goods to move by their codes.
  rt::TableFile* staging = module.CurrentTable(module.TableSet().staging);
  if (staging == nullptr) return {false, TableUnread(module.TableSet().staging).Reason(), 0};
  const std::set<int> ticked(ticked_records.begin(), ticked_records.end());
  std::set<std::string, std::less<>> ticked_codes;
  for (bool more = staging->First(); more; more = staging->Next())
    if (ticked.contains(staging->RecordNumber())) ticked_codes.insert(staging->ReadText("商品编号"));

  CategoryChange change(module);
  if (!change.Open()) return change.Failed();
  rt::TableFile& goods = change.Goods();
  // The category's goods as stored now, read whole inside the change: the staged copies are as the
  // list was filled, and another window may have changed, added or deleted goods since.
  const rt::Selection in_category = InCategory(current_path);
  std::vector<std::vector<rt::Value>> records;
  std::map<std::string, std::string> moved;
  const int fields = goods.FieldCount();
  for (bool found = goods.First() && goods.Find(in_category); found;
       found = goods.Next() && goods.Find(in_category)) {
    std::vector<rt::Value> values;
    for (int k = 1; k <= fields; ++k) values.push_back(goods.Read(k));
    const std::string code = goods.ReadText("商品编号");
    if (ticked_codes.contains(code)) {
      values[0] = rt::Value(std::string(target_path));
      moved.insert_or_assign(code, std::string(target_path));
    }
    records.push_back(std::move(values));
  }
  if (!goods.MarkDeleted(in_category)) return change.Failed();
  for (const std::vector<rt::Value>& values : records) {
    if (fault == AdjustmentFault::kAppend) {
      goods.Append(std::vector<rt::Value>(static_cast<std::size_t>(goods.FieldCount()) + 1));
      return change.Failed();
    }
    if (!goods.Append(values)) return change.Failed();
  }
  if (!goods.Purge() || !FollowCommissionRows(change.Commission(), moved, &in_category))
    return change.Failed();
  return change.Commit(static_cast<int>(moved.size()));
}

std::vector<ListedGoods> ListMisfiledGoods(GoodsModule& module, const std::vector<std::string>& leaf_paths) {
  std::vector<ListedGoods> misfiled;
  rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
  if (goods == nullptr || leaf_paths.empty()) return misfiled;
  const std::set<std::string> leaves(leaf_paths.begin(), leaf_paths.end());
  for (bool more = goods->First(); more; more = goods->Next())
    if (!leaves.contains(goods->ReadText("分类")))
      misfiled.push_back({goods->ReadText("商品编号"), goods->ReadText("商品名称")});
  return misfiled;
}

CategoryWriteResult RepairGoodsCategory(GoodsModule& module, const std::vector<std::string>& codes,
                                        std::string_view target_path) {
  CategoryChange change(module);
  if (!change.Open()) return change.Failed();
  rt::TableFile& goods = change.Goods();
  std::map<std::string, std::string> moved;
  for (const std::string& code : codes) {
    if (!goods.First() || !goods.Find(rt::TableFilter().Equals("商品编号", code))) continue;
    if (!goods.Write("分类", std::string(target_path))) return change.Failed();
    moved.insert_or_assign(code, std::string(target_path));
  }
  if (!FollowCommissionRows(change.Commission(), moved)) return change.Failed();
  return change.Commit(static_cast<int>(moved.size()));
}

}  // namespace tarvin
