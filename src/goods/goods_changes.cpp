#include "goods/goods_changes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "core/key_change.h"
#include "core/key_holders.h"
#include "core/number_after.h"
#include "core/read_result.h"
#include "goods/article_code.h"
#include "goods/goods_entry.h"
#include "goods/goods_history.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "goods/head_keys.h"
#include "goods/kit_cells.h"
#include "goods/kit_list.h"
#include "goods/matrix_text.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr const char* kCellFields[] = {"合计数量", "合计金额", "价格", "总条码", "图片"};
constexpr std::size_t kArticleCodeEntry = 3;

// One of fields 10 to 14 as a write: 总条码 through its one writer.
rt::FieldValue CellFieldValue(std::size_t entry, std::string text) {
  if (entry == kArticleCodeEntry) return ArticleCodeValue(std::move(text));
  return {rt::FieldRef(kCellFields[entry]), rt::Value(std::move(text))};
}

// The goods tables a write changes together.
class GoodsTablesChange {
 public:
  explicit GoodsTablesChange(GoodsModule& module) : module_(module) {}

  bool Open() {
    const rt::ScopedSecret password = module_.TablePassword();
    const GoodsTableSet& set = module_.TableSet();
    if (change_.Open(
            {{set.goods, password.View()}, {set.view, password.View()}, {set.commission, password.View()}}))
      return true;
    opening_error_ = TablesUnopened({set.goods, set.view, set.commission}, password.View());
    return false;
  }
  rt::TableFile& Goods() { return change_.Table(module_.TableSet().goods); }
  rt::TableFile& View() { return change_.Table(module_.TableSet().view); }
  rt::TableFile& Commission() { return change_.Table(module_.TableSet().commission); }
  const std::string& GoodsPath() const { return module_.TableSet().goods; }
  bool Commit() { return change_.Commit(); }

  // A failed open, or a write of the table at `path` the engine refused: said with the table and
  // the engine's reason.
  GoodsWriteResult Failed(std::string_view path = {}) {
    GoodsWriteResult result{
        GoodsWriteOutcome::kFailed, opening_error_.empty() ? TableUnwritten(path) : opening_error_, {}};
    change_.Rollback();
    return result;
  }

 private:
  GoodsModule& module_;
  rt::TableChange change_;
  std::string opening_error_;
};

// The stock fields of the goods table: 17 + j for j = 1 … 2 × warehouses, as far as it has them.
int StockFieldCount(const rt::TableFile& goods, std::size_t warehouses) {
  return std::min(static_cast<int>(2 * warehouses), goods.FieldCount() - kGoodsFixedFieldCount);
}

// Fields 10 to 14 and the stock fields of the current record, as the save writes a new item.
std::vector<rt::FieldValue> NewCellValues(const rt::TableFile& goods, std::size_t warehouses,
                                          const CellFieldPlan& plan) {
  std::vector<rt::FieldValue> values;
  if (plan.kit) return values;
  for (std::size_t i = 0; i < 5; ++i)
    if (plan.ticks[i]) values.push_back(CellFieldValue(i, plan.blank));
  for (int j = 1; j <= StockFieldCount(goods, warehouses); ++j) {
    const bool ticked = j % 2 == 1 ? plan.ticks[0] : plan.ticks[1];
    values.emplace_back(kGoodsFixedFieldCount + j, ticked ? plan.blank : std::string());
  }
  return values;
}

// One field of a rewrite: the window's text when it changed it since loading, else the stored one.
const std::string& Taken(const std::vector<std::string>& working, const std::vector<std::string>& loaded,
                         std::size_t entry, const std::string& stored) {
  static const std::string kEmpty;
  const std::string& mine = entry < working.size() ? working[entry] : kEmpty;
  const std::string& was = entry < loaded.size() ? loaded[entry] : kEmpty;
  return mine != was ? mine : stored;
}

// Whether the flags keep CellTexts entry `entry` (合计数量, 合计金额, 价格, 总条码, 图片, then each
// warehouse's 数量 and 金额) as a matrix text, one figure per cell; otherwise it is one figure (a
// plain item's stock, a matrix item's amount) or a text kept since its tick was cleared, which
// head edits did not reshape.
bool KeptPerCell(const ExtensionFlags& flags, std::size_t entry) {
  if (!flags.IsMatrix() || flags.IsKit()) return false;
  if (entry >= 5) return (entry - 5) % 2 == 0 || flags.AmountsPerCell();
  return entry == 0 || flags.Flag(static_cast<int>(entry) + 1) == '1';
}

// Whether the rewrite would make per cell a figure the stored record keeps as one (pieces or a
// value of a plain item, or a matrix item's amount): it names no cell, and would land in the first.
bool FigureWouldLoseItsCell(const rt::TableFile& goods, std::size_t warehouses, const CellFieldPlan& plan) {
  const ExtensionFlags stored = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  if (stored.IsKit() || plan.kit || !plan.ticks[0]) return false;
  const auto holds = [&](rt::FieldRef field, std::size_t entry) {
    const bool amount = entry == 1 || (entry >= 5 && (entry - 5) % 2 == 1);
    if ((amount && !plan.ticks[1]) || KeptPerCell(stored, entry)) return false;
    const std::string text = goods.ReadText(field);
    return amount ? AmountTextHoldsFigure(text, stored) : QuantityTextHoldsFigure(text, stored);
  };
  if (holds(rt::FieldRef(kCellFields[0]), 0) || holds(rt::FieldRef(kCellFields[1]), 1)) return true;
  for (int j = 1; j <= StockFieldCount(goods, warehouses); ++j)
    if (holds(rt::FieldRef(kGoodsFixedFieldCount + j), 4 + static_cast<std::size_t>(j))) return true;
  return false;
}

// The per-cell and stock fields of a rewrite, against the current (re-read) record: the texts the
// window reshaped, the stored ones for the rest, a ticked field's empty text taking the blank; a
// kit keeps only 合计数量. A field made per cell that the record did not keep per cell starts
// blank; a plain item's 总条码 keeps the 货号 typed for it (PlainArticleCode). Only fields whose
// text changes are given.
std::vector<rt::FieldValue> RewrittenCellValues(const rt::TableFile& table, std::size_t warehouses,
                                                const CellFieldPlan& plan, const std::string& old_code,
                                                const std::string& code) {
  std::vector<rt::FieldValue> values;
  const ExtensionFlags stored_flags = ExtensionFlags::Parse(table.ReadText("扩展方式"));
  // A kit's 合计数量 holds its components: made an item again, it starts with no stock, never with
  // the list read as a figure ("101*…" would be 101 pieces).
  const bool kit_undone = stored_flags.IsKit() && !plan.kit;
  const auto put = [&](rt::FieldRef field, std::size_t entry, bool ticked, bool emptied) {
    const std::string stored = table.ReadText(field);
    std::string text = emptied || (kit_undone && entry == 0)
                           ? std::string()
                           : Taken(plan.cell_texts, plan.loaded_cell_texts, entry, stored);
    if (!emptied && !plan.kit && ticked && plan.ticks[0] && !KeptPerCell(stored_flags, entry)) text.clear();
    if (!emptied && ticked && text.empty()) text = plan.blank;
    if (plan.plain && entry == kArticleCodeEntry) text = PlainArticleCode(text, old_code, code);
    if (text == stored) return;
    values.push_back(entry < 5 ? CellFieldValue(entry, std::move(text))
                               : rt::FieldValue(field, std::move(text)));
  };
  // An item made a kit starts with no components: its stock text ("0" once sold out) would read as
  // a component coded "0".
  for (std::size_t i = 0; i < 5; ++i)
    put(rt::FieldRef(kCellFields[i]), i, plan.ticks[i], plan.kit && (i > 0 || !stored_flags.IsKit()));
  for (int j = 1; j <= StockFieldCount(table, warehouses); ++j) {
    const bool ticked = j % 2 == 1 ? plan.ticks[0] : plan.ticks[1];
    put(rt::FieldRef(kGoodsFixedFieldCount + j), 4 + static_cast<std::size_t>(j), ticked, plan.kit);
  }
  return values;
}

// The first 17 fields of a rewrite: those the window changed since loading.
std::vector<rt::FieldValue> ChangedGoodsEntryValues(const GoodsEntry& loaded, const GoodsEntry& entry) {
  std::vector<rt::FieldValue> values;
  const std::vector<rt::FieldValue> was = GoodsEntryValues(loaded);
  const std::vector<rt::FieldValue> now = GoodsEntryValues(entry);
  for (std::size_t i = 0; i < now.size(); ++i)
    if (!(now[i].value == was[i].value)) values.push_back(now[i]);
  return values;
}

// The codes of the kits whose composition names the code.
std::vector<std::string> KitsNaming(rt::TableFile& goods, std::string_view code) {
  std::vector<std::string> kits;
  const std::set<std::string, std::less<>> codes = {std::string(code)};
  for (bool more = goods.First(); more; more = goods.Next())
    if (KitNamesAnyOf(goods, codes)) kits.push_back(goods.ReadText("商品编号"));
  return kits;
}

// Whether record `record` of the table is there and holds the code (it becomes current).
bool HoldsCode(rt::TableFile& table, int record, std::string_view code) {
  return record > 0 && table.Goto(record) && table.ReadText("商品编号") == code;
}

// The rewrite of one re-read record (goods or view): the changed entry fields and cell fields.
bool RewriteRecord(rt::TableFile& table, std::size_t warehouses, const GoodsEntry& loaded,
                   const GoodsEntry& entry, const CellFieldPlan& plan) {
  std::vector<rt::FieldValue> values = ChangedGoodsEntryValues(loaded, entry);
  for (rt::FieldValue& cell : RewrittenCellValues(table, warehouses, plan, loaded.code, entry.code))
    values.push_back(std::move(cell));
  return values.empty() || table.Write(values);
}

bool WriteItem(rt::TableFile& table, const GoodsEntry& entry, const CellFieldPlan& plan,
               std::vector<rt::FieldValue> cells) {
  std::vector<rt::FieldValue> values = GoodsEntryValues(entry);
  for (rt::FieldValue& cell : cells) values.push_back(std::move(cell));
  // A new plain item is scanned by its code.
  if (plan.plain) values.push_back(ArticleCodeValue(PlainArticleCode({}, {}, entry.code)));
  return table.Write(values);
}

}  // namespace

GoodsEntry ReadGoodsEntry(const rt::TableFile& table) {
  return {.category = table.ReadText("分类"),
          .code = table.ReadText("商品编号"),
          .name = table.ReadText("商品名称"),
          .quick_code = table.ReadText("助记码"),
          .upper_limit = table.ReadText("库存上限"),
          .lower_limit = table.ReadText("库存下限"),
          .flags = table.ReadText("扩展方式"),
          .units = table.ReadText("单位"),
          .header = table.ReadText("表头"),
          .content = table.ReadText("内容")};
}

std::string StoredQuickCode(std::string_view quick_code) { return rt::CutGbk(quick_code, kQuickCodeLength); }

std::vector<rt::FieldValue> GoodsEntryValues(const GoodsEntry& entry) {
  return {{"分类", entry.category},
          {"商品编号", entry.code},
          {"商品名称", entry.name},
          {"助记码", StoredQuickCode(entry.quick_code)},
          {"库存上限", rt::TextToNumber(entry.upper_limit)},
          {"库存下限", rt::TextToNumber(entry.lower_limit)},
          {"扩展方式", entry.flags},
          {"单位", entry.units},
          {"表头", entry.header},
          {"内容", entry.content}};
}

namespace {

// A rewrite drops no head that holds: a cell holding stock or a value that the new heads no longer
// carry, or a cell a pending line names by titles the new heads lack (deleted or renamed). False
// with the refusal in `refusal`.
bool RefuseLostHeads(rt::TableChange& tables, const std::vector<HolderPlace>& cell_places,
                     std::string_view code, const StockSnapshot& before, const StockSnapshot& after,
                     const CellNameMap& renamed, std::string& refusal) {
  if (const std::optional<CellTitles> dropped = DroppedStockCell(before, after)) {
    refusal = HeadStockRefusal(*dropped);
    return false;
  }
  // A pending line of a renamed head follows it in the change.
  const auto lost = [&after, &renamed](const CellTitles& cell) {
    const CellTitles titles = renamed ? renamed(cell).value_or(cell) : cell;
    const MatrixPosition now = CellOfTitles(after.flags, after.header, after.content, titles);
    return !after.flags.IsMatrix() || now.row == 0 || now.column == 0;
  };
  const auto table_of = [&tables](const HolderPlace& place) { return &tables.Table(place.path); };
  if (const std::optional<HeldCell> held = FirstHeldCell(cell_places, table_of, code, lost)) {
    refusal = HeldCellRefusal(code, *held);
    return false;
  }
  return true;
}

// The current commission row's rates for the entry, or none when they go back to empty. One rate
// per region stands at no cell, so it stays through any head edit. Per-cell rates (方式) are laid
// out by the row's stored heads: each cell of the entry takes the rate of the stored cell with its
// colour and size, so a head added, deleted or moved leaves every rate on its own colour and size
// and a new cell starts empty. A renamed colour or size is found by its new title (`renamed`, the
// rewrite's head renames: CellNowAt), so its rate stays on the cell its lines follow, through a
// delete in the same save and a swap of two titles; without renames, by its place as long as every
// cell keeps its place (a new code is the same item, so its rates follow it too).
std::optional<std::string> RatesUnderEntry(const rt::TableFile& commission, const GoodsEntry& entry,
                                           const CellNameMap& renamed) {
  const std::string rates = commission.ReadText("提成比例");
  if (!commission.ReadLogical("方式")) return rates;
  const ExtensionFlags stored_flags = ExtensionFlags::Parse(commission.ReadText("扩展方式"));
  const ExtensionFlags flags = ExtensionFlags::Parse(entry.flags);
  if (!stored_flags.IsMatrix() || !flags.IsMatrix()) return std::nullopt;
  const std::string stored_header = commission.ReadText("表头");
  const std::string stored_content = commission.ReadText("内容");
  if (!renamed &&
      HeadsKeepPlaces(stored_flags, stored_header, stored_content, flags, entry.header, entry.content))
    return rates;
  const MatrixHeader stored = ParseMatrixHeader(stored_header);
  const MatrixHeader now = ParseMatrixHeader(entry.header);
  const StockSnapshot heads{flags, entry.header, entry.content, {}};
  std::vector<std::string> regions = rt::Split(rates, "/");
  for (std::string& region : regions) {
    if (rt::Trim(region).empty()) continue;
    const TextGrid before = SplitText2D(region, "&", "!", stored.RowCount(), stored.ColumnCount());
    TextGrid after(static_cast<std::size_t>(now.RowCount()),
                   std::vector<std::string>(static_cast<std::size_t>(now.ColumnCount())));
    for (int i = 1; i <= stored.RowCount(); ++i) {
      for (int j = 1; j <= stored.ColumnCount(); ++j) {
        const CellTitles titles = TitlesOfCell(stored_flags, stored_header, stored_content, i, j);
        if (titles.size.empty()) continue;
        const MatrixPosition to = CellNowAt(heads, renamed, titles);
        if (to.row == 0 || to.column == 0) continue;
        after[static_cast<std::size_t>(to.row - 1)][static_cast<std::size_t>(to.column - 1)] =
            before[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
      }
    }
    region = JoinText2D(after, "&", "!");
  }
  return rt::Join(regions, "/");
}

}  // namespace

bool KeepCommissionRow(rt::TableFile& commission, std::string_view old_code, const GoodsEntry* entry,
                       std::string_view blank_rates, const CellNameMap& renamed) {
  const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(old_code));
  if (entry == nullptr || ExtensionFlags::Parse(entry->flags).IsKit()) {
    return commission.MarkDeleted(of_code) && commission.Purge();
  }
  const bool found = commission.First() && commission.Find(of_code);
  const std::optional<std::string> rates =
      found ? RatesUnderEntry(commission, *entry, renamed) : std::nullopt;
  if (!found && !commission.AppendBlank()) return false;
  std::vector<rt::FieldValue> values = {{"分类", entry->category}, {"商品编号", entry->code},
                                        {"商品名称", entry->name}, {"扩展方式", entry->flags},
                                        {"表头", entry->header},   {"内容", entry->content}};
  // The owner's rates stay through every edit of the item; only per-cell rates of an item that is no
  // longer kept per colour and size go back to empty, rated per region again: a 方式 left set would
  // keep the rates window's 扩展 ticked on an item without a matrix, its region cells locked.
  values.push_back({"提成比例", rates ? *rates : std::string(blank_rates)});
  if (!rates) values.push_back({"方式", false});
  return commission.Write(values);
}

bool GoodsCodeInUse(rt::TableFile& goods, std::string_view code, int except_record) {
  const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(code));
  for (bool found = goods.First() && goods.Find(of_code); found; found = goods.Next() && goods.Find(of_code))
    if (goods.RecordNumber() != except_record) return true;
  return false;
}

GoodsWriteResult AddGoodsItem(GoodsModule& module, const GoodsEntry& entry, const CellFieldPlan& plan) {
  // A code the executed documents hold is their item's for good; no new item takes it.
  if (std::string fault = GoodsCodeHistoryFault(module.Context(), entry.code); !fault.empty())
    return {GoodsWriteOutcome::kDuplicate, {}, {}, std::move(fault)};
  GoodsTablesChange change(module);
  if (!change.Open()) return change.Failed();
  rt::TableFile& goods = change.Goods();
  // The code is a key: checked in the change that writes it, whoever called. A plain item is
  // scanned by its code too, so another item's article code is taken for it.
  const GoodsCodeUse use = plan.plain ? GoodsCodeUse::kPlainGoodsCode : GoodsCodeUse::kGoodsCode;
  const GoodsCodeClash clash = GoodsCodeClashOf(goods, entry.code, {}, use);
  if (clash == GoodsCodeClash::kGoodsCode) return {GoodsWriteOutcome::kDuplicate, {}, {}, "编号重复，请修改"};
  if (clash != GoodsCodeClash::kNone)
    return {GoodsWriteOutcome::kDuplicate, {}, {}, GoodsCodeClashRefusal(entry.code, clash, use)};
  const std::size_t warehouses = module.Warehouses().size();
  const GoodsTableSet& set = module.TableSet();
  if (!goods.AppendBlank() || !WriteItem(goods, entry, plan, NewCellValues(goods, warehouses, plan)))
    return change.Failed(set.goods);
  if (!change.View().AppendFrom(change.GoodsPath(), {}, rt::TableFilter().Equals("商品编号", entry.code)))
    return change.Failed(set.view);
  if (!KeepCommissionRow(change.Commission(), entry.code, &entry, module.BlankRegionRates()))
    return change.Failed(set.commission);
  if (!change.Commit()) return {GoodsWriteOutcome::kFailed, TableUnwritten(set.goods), {}};
  module.GoodsChanged().Notify(RecordChange::kWritten, entry.code);
  return {GoodsWriteOutcome::kDone, {}, {}};
}

GoodsWriteResult RewriteGoodsItem(GoodsModule& module, std::string_view old_code, const GoodsEntry& loaded,
                                  const GoodsEntry& entry, const CellFieldPlan& plan, GoodsRecordHint hint) {
  const GoodsTableSet& set = module.TableSet();
  const std::size_t warehouses = module.Warehouses().size();
  const bool new_code = entry.code != old_code;
  // The executed documents keep the codes they were posted with: a code their lines hold is not
  // given to this item either.
  if (new_code) {
    if (std::string fault = GoodsCodeHistoryFault(module.Context(), entry.code); !fault.empty())
      return {GoodsWriteOutcome::kHeld, {}, {}, std::move(fault)};
    // Nor does a sold item take a new one: its returns find it by the code its sales were posted with.
    GoodsKept kept = KeptForReturns(module.Context(), {std::string(old_code)}, GoodsRemoval::kRecode);
    if (!kept.read) return {GoodsWriteOutcome::kFailed, std::move(kept.said), {}};
    if (kept.held) return {GoodsWriteOutcome::kHeld, {}, {}, std::move(kept.said)};
  }
  GoodsWriteOutcome refused = GoodsWriteOutcome::kDone;
  std::string refusal;
  std::vector<std::string> kits;
  // The code is the goods item's key: a new one reaches every holder of the old one, and one that
  // another item holds is refused, in the change that rewrites the record.
  KeyChange change;
  change.kind = KeyKind::kGoodsCode;
  change.keys = {KeyRef{{}, std::string(old_code), {}}};
  change.rename_to = entry.code;
  change.own_tables = {set.goods, set.view, set.commission};
  // The heads are keys too: the pending lines that name cells by their titles are read inside.
  const std::vector<HolderPlace> cell_places = CellHolderPlaces(module.Context());
  for (const HolderPlace& place : cell_places) change.own_tables.push_back(place.path);
  // Renamed heads: the lines that name their cells follow (the window's renames, as they stand
  // between the heads it loaded and those it writes).
  const auto heads_of = [](const GoodsEntry& item) {
    return StockSnapshot{ExtensionFlags::Parse(item.flags), item.header, item.content, {}};
  };
  const std::vector<HeadRename> renames =
      CarriedHeadRenames(plan.head_renames, heads_of(loaded), heads_of(entry));
  if (!renames.empty()) change.heads_to = HeadRenameMap(renames);
  // A deleted head's lines never change again, so their titles are read before the change.
  for (const HeadRename& r : renames)
    if (std::optional<std::string> kept = KeptHeadRefusal(module.Context(), old_code, heads_of(loaded), r))
      return {GoodsWriteOutcome::kHeld, {}, {}, std::move(*kept)};
  change.work = [&](rt::TableChange& tables) {
    rt::TableFile& goods = tables.Table(set.goods);
    const int record = HoldsCode(goods, hint.goods, old_code) ? hint.goods : FindGoodsByCode(goods, old_code);
    if (record == 0 || !goods.Goto(record)) {
      refused = GoodsWriteOutcome::kNotFound;
      return false;
    }
    const ExtensionFlags stored = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
    // A kit keeps no stock fields: a value left without pieces would go with them.
    if (plan.kit && !stored.IsKit() && RecordHoldsStockOrValue(goods)) {
      refused = GoodsWriteOutcome::kStockOfKit;
      return false;
    }
    if (!stored.IsKit() && RecordHoldsStock(goods)) {
      if (plan.kit) refused = GoodsWriteOutcome::kStockOfKit;
      // A record without flag 1 (an older build's, "本商品设置不完整") shows in the editor as
      // plain: its 修改 completes the flags and hides no cell's stock.
      else if (stored.IsMatrix() && stored.Flag(1) != '\0' && !plan.ticks[0])
        refused = GoodsWriteOutcome::kStockHidden;
      if (refused != GoodsWriteOutcome::kDone) return false;
    }
    // A sale of a kit takes each component's stock: a component made a kit would have its
    // composition counted as stock by every sale of the kit that names it.
    if (plan.kit && !stored.IsKit()) {
      if (const std::optional<std::string> kit = KitHoldingComponent(goods, old_code)) {
        refused = GoodsWriteOutcome::kHeld;
        refusal = WithWayForward(KitComponentKitRefusal(*kit), kKitComponentWayForward);
        return false;
      }
      if (!goods.Goto(record)) return false;
    }
    if (FigureWouldLoseItsCell(goods, warehouses, plan)) {
      refused = GoodsWriteOutcome::kHeld;
      refusal = std::string(kFigureWithoutCellRefusal) + "\n" + std::string(kGoodsStockWayForward);
      return false;
    }
    const StockSnapshot before = ReadStockSnapshot(goods);
    if (!RewriteRecord(goods, warehouses, loaded, entry, plan)) return false;
    const StockSnapshot after = ReadStockSnapshot(goods);
    if (!RefuseLostHeads(tables, cell_places, old_code, before, after, change.heads_to, refusal)) {
      refused = GoodsWriteOutcome::kHeld;
      return false;
    }
    rt::TableFile& view = tables.Table(set.view);
    if (HoldsCode(view, hint.view, old_code)) {
      if (!RewriteRecord(view, warehouses, loaded, entry, plan)) return false;
    } else {
      const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(old_code));
      for (bool found = view.First() && view.Find(of_code); found; found = view.Next() && view.Find(of_code))
        if (!RewriteRecord(view, warehouses, loaded, entry, plan)) return false;
    }
    if (!KeepCommissionRow(tables.Table(set.commission), old_code, &entry, module.BlankRegionRates(),
                           change.heads_to))
      return false;
    // The kits take the item's cells by place: they follow its heads, or the change is refused.
    std::optional<KitCellLoss> lost;
    for (rt::TableFile* kits_table : {&goods, &view}) {
      if (FollowKitCells(*kits_table, old_code, before, after, change.heads_to, lost)) continue;
      if (lost) {
        refused = GoodsWriteOutcome::kHeld;
        refusal = KitCellRefusal(*lost);
      }
      return false;
    }
    if (!new_code) return true;
    // The kits that name the old code are rewritten as its holders; the list's copy of them is
    // the module's own.
    kits = KitsNaming(goods, old_code);
    return FollowKitComponents(view, old_code, entry.code);
  };
  const KeyChangeResult result = ChangeKey(module.Context(), change);
  switch (result.outcome) {
    case KeyOutcome::kDone:
      break;
    case KeyOutcome::kMissing:
      return {GoodsWriteOutcome::kNotFound, {}, {}};
    case KeyOutcome::kTaken:
      return {GoodsWriteOutcome::kDuplicate, {}, {}};
    case KeyOutcome::kTooLong:
    case KeyOutcome::kHeld:
    case KeyOutcome::kFailed:
      if (refused != GoodsWriteOutcome::kDone) return {refused, {}, {}, refusal};
      return {GoodsWriteOutcome::kFailed, result.refusal, {}};
  }
  for (const std::string& kit : kits) module.GoodsChanged().Notify(RecordChange::kWritten, kit);
  if (new_code) module.GoodsChanged().Notify(RecordChange::kWritten, old_code);
  module.GoodsChanged().Notify(RecordChange::kWritten, entry.code);
  return {GoodsWriteOutcome::kDone, {}, {}};
}

std::string KitComponentDeleteRefusal(std::string_view kit) {
  return "该商品是套件“" + std::string(kit) + "”的组件，不能删除";
}

std::string KitComponentKitRefusal(std::string_view kit) {
  return "该商品是套件“" + std::string(kit) + "”的组件，不能设为套件";
}

GoodsWriteResult DeleteGoodsItem(GoodsModule& module, std::string_view code) {
  const GoodsTableSet& set = module.TableSet();
  GoodsWriteResult result{GoodsWriteOutcome::kDone, {}, {}};
  // The record and its commission rows go as holders of the code; a kit that names it, its stock
  // or a pending document's line keeps it. The list's copy is the module's own.
  KeyChange change;
  change.kind = KeyKind::kGoodsCode;
  change.keys = {KeyRef{{}, std::string(code), {}}};
  change.own_tables = {set.goods, set.view, set.commission};
  // After every holder's own refusal: a sold item is kept for the returns of its sales.
  GoodsKept kept;
  change.work = [&](rt::TableChange& tables) {
    kept = KeptForReturns(module.Context(), {std::string(code)}, GoodsRemoval::kDelete);
    if (kept.Keeps()) return false;
    rt::TableFile& view = tables.Table(set.view);
    const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(code));
    for (bool found = view.First() && view.Find(of_code); found; found = view.Next() && view.Find(of_code))
      result.view_records.push_back(view.RecordNumber());
    return view.MarkDeleted(of_code) && view.Purge();
  };
  const KeyChangeResult deleted = ChangeKey(module.Context(), change);
  switch (deleted.outcome) {
    case KeyOutcome::kDone:
      break;
    case KeyOutcome::kMissing:
      return {GoodsWriteOutcome::kNotFound, {}, {}};
    case KeyOutcome::kHeld: {
      // A kit's composition is the one holder whose refusal is the system's own text.
      const bool kit = deleted.held_by != nullptr && deleted.held_by->field == "合计数量";
      GoodsWriteResult refused{kit ? GoodsWriteOutcome::kHeldByKit : GoodsWriteOutcome::kHeld, {}, {}};
      refused.refusal = deleted.refusal;
      return refused;
    }
    case KeyOutcome::kTaken:
    case KeyOutcome::kTooLong:
    case KeyOutcome::kFailed:
      if (!kept.read) return {GoodsWriteOutcome::kFailed, kept.said, {}};
      if (kept.held) return {GoodsWriteOutcome::kHeld, {}, {}, kept.said};
      return {GoodsWriteOutcome::kFailed, deleted.refusal, {}};
  }
  module.GoodsChanged().Notify(RecordChange::kRemoved, code);
  return result;
}

double StockOnHand(rt::TableFile& goods, std::string_view code) {
  if (FindGoodsByCode(goods, code) == 0) return 0;
  return StockTextTotal(goods.ReadText("合计数量"), ExtensionFlags::Parse(goods.ReadText("扩展方式")));
}

bool RecordHoldsStock(const rt::TableFile& goods) {
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  if (QuantityTextHoldsFigure(goods.ReadText("合计数量"), flags)) return true;
  for (int j = 1; kGoodsFixedFieldCount + j <= goods.FieldCount(); j += 2)
    if (QuantityTextHoldsFigure(goods.ReadText(kGoodsFixedFieldCount + j), flags)) return true;
  return false;
}

bool RecordHoldsStockOrValue(const rt::TableFile& goods) {
  if (RecordHoldsStock(goods)) return true;
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  if (AmountTextHoldsFigure(goods.ReadText("合计金额"), flags)) return true;
  for (int j = 2; kGoodsFixedFieldCount + j <= goods.FieldCount(); j += 2)
    if (AmountTextHoldsFigure(goods.ReadText(kGoodsFixedFieldCount + j), flags)) return true;
  return false;
}

std::string MapKitComponentCodes(std::string_view text, bool matrix_kit, const KeyNameMap& rename) {
  return MapKitComponentRows(text, matrix_kit, [&](std::string_view row) -> std::optional<std::string> {
    KitComponent component = ParseKitComponent(row);
    // A row the list's writer would not give back as it stands is no component row.
    if (FormatKitComponent(component, component.with_choices()) != row) return std::nullopt;
    std::optional<std::string> renamed = rename(component.code);
    if (!renamed) return std::nullopt;
    component.code = std::move(*renamed);
    return FormatKitComponent(component, component.with_choices());
  });
}

std::string RenameKitComponent(std::string_view text, bool matrix_kit, std::string_view old_code,
                               std::string_view new_code) {
  return MapKitComponentCodes(text, matrix_kit, [&](std::string_view code) -> std::optional<std::string> {
    if (code != old_code) return std::nullopt;
    return std::string(new_code);
  });
}

std::optional<std::string> KitHoldingComponent(rt::TableFile& goods, std::string_view code) {
  return KitHoldingAnyOf(goods, {std::string(code)});
}

bool KitNamesAnyOf(const rt::TableFile& goods, const std::set<std::string, std::less<>>& codes) {
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  if (!flags.IsKit()) return false;
  bool names = false;
  MapKitComponentCodes(goods.ReadText("合计数量"), flags.IsMatrix(),
                       [&](std::string_view component) -> std::optional<std::string> {
                         names = names || codes.contains(component);
                         return std::nullopt;
                       });
  return names;
}

std::optional<std::string> KitHoldingAnyOf(rt::TableFile& goods,
                                           const std::set<std::string, std::less<>>& codes) {
  for (bool more = goods.First(); more; more = goods.Next())
    if (!codes.contains(goods.ReadText("商品编号")) && KitNamesAnyOf(goods, codes))
      return goods.ReadText("商品名称");
  return std::nullopt;
}

bool FollowKitComponents(rt::TableFile& table, std::string_view old_code, std::string_view new_code,
                         std::vector<std::string>* kits) {
  for (bool more = table.First(); more; more = table.Next()) {
    const ExtensionFlags flags = ExtensionFlags::Parse(table.ReadText("扩展方式"));
    if (!flags.IsKit()) continue;
    const std::string components = table.ReadText("合计数量");
    const std::string renamed = RenameKitComponent(components, flags.IsMatrix(), old_code, new_code);
    if (renamed == components) continue;
    if (!table.Write("合计数量", renamed)) return false;
    if (kits != nullptr) kits->push_back(table.ReadText("商品编号"));
  }
  return true;
}

std::string NextCodeText(std::string_view code) {
  const bool digits = !code.empty() && code.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) return rt::NumberToText(rt::TextToNumber(code) + 1);
  std::string number(code.substr(std::min(code.find_first_not_of('0'), code.size())));
  for (std::size_t i = number.size(); i-- > 0;) {
    if (number[i] != '9') {
      ++number[i];
      return number;
    }
    number[i] = '0';
  }
  return "1" + number;
}

std::string FirstCategoryCode(std::string_view prefix, const std::vector<std::string>& own_codes,
                              std::int64_t counted) {
  constexpr std::size_t kCodeLength = 20;
  // Fifteen digits still count by one in a double.
  const std::size_t digits = std::min<std::size_t>(kCodeLength - std::min(prefix.size(), kCodeLength), 15);
  if (digits == 0) return std::string(prefix) + std::to_string(counted);
  double highest = static_cast<double>(counted) - 1;
  for (const std::string& code : own_codes) {
    if (code.size() <= prefix.size() || code.size() - prefix.size() > digits || !code.starts_with(prefix))
      continue;
    const std::string_view number = std::string_view(code).substr(prefix.size());
    if (number.find_first_not_of("0123456789") != std::string_view::npos) continue;
    highest = std::max(highest, rt::TextToNumber(number));
  }
  const std::optional<std::int64_t> next =
      NumberAfter(highest, static_cast<std::int64_t>(std::pow(10.0, static_cast<double>(digits))) - 1);
  return std::string(prefix) + std::to_string(next.value_or(counted));
}

GoodsCodeClash GoodsCodeClashOf(rt::TableFile& goods, std::string_view code, std::string_view own_code,
                                GoodsCodeUse use) {
  if (code.empty()) return GoodsCodeClash::kNone;
  // Another record's code: a goods code always clashes with it, a 货号 when that item has no heads
  // (its code is scanned too).
  const auto code_holder = [&] {
    if (code == own_code) return false;
    const int holder = FindGoodsByCode(goods, code);
    if (holder == 0 || !goods.Goto(holder)) return false;
    return use != GoodsCodeUse::kArticleCode || !ExtensionFlags::Parse(goods.ReadText("扩展方式")).IsMatrix();
  };
  // A code held as an article code would sell its holder at a scan.
  const auto article_holder = [&] {
    return use != GoodsCodeUse::kGoodsCode && ArticleCodeHeldByOther(goods, code, own_code);
  };
  // Each use names first the clash of its own kind.
  if (use == GoodsCodeUse::kArticleCode) {
    if (article_holder()) return GoodsCodeClash::kArticleCode;
    if (code_holder()) return GoodsCodeClash::kGoodsCode;
  } else {
    if (code_holder()) return GoodsCodeClash::kGoodsCode;
    if (article_holder()) return GoodsCodeClash::kArticleCode;
  }
  return GoodsCodeClash::kNone;
}

std::string GoodsCodeClashRefusal(std::string_view code, GoodsCodeClash clash, GoodsCodeUse use) {
  if (clash == GoodsCodeClash::kArticleCode) return ArticleCodeHeldRefusal(code);
  if (use == GoodsCodeUse::kArticleCode) return "“" + std::string(code) + "”已是其他商品的编号，请修改";
  return "编号“" + std::string(code) + "”重复，请修改";
}

bool NewGoodsCodeTaken(rt::TableFile& goods, std::string_view code) {
  // A new item may still be plain: its code is scanned too.
  return GoodsCodeClashOf(goods, code, {}, GoodsCodeUse::kPlainGoodsCode) != GoodsCodeClash::kNone;
}

std::string NewGoodsCodeRefusal(rt::TableFile& goods, std::string_view code) {
  return GoodsCodeClashRefusal(code, GoodsCodeClashOf(goods, code, {}, GoodsCodeUse::kPlainGoodsCode),
                               GoodsCodeUse::kPlainGoodsCode);
}

std::string FreeGoodsCode(rt::TableFile& goods, std::string first, int tries,
                          const std::function<bool(std::string_view code)>& also_taken) {
  for (int i = 0; i < tries; ++i) {
    if (!NewGoodsCodeTaken(goods, first) && (!also_taken || !also_taken(first))) return first;
    first = NextCodeText(first);
  }
  return {};
}

}  // namespace tarvin
