#include "goods/goods_tables.h"

#include <functional>
#include <optional>

#include "core/category_path.h"
#include "core/entry_fields.h"
#include "goods/article_code.h"
#include "goods/category_refile.h"
#include "goods/category_tree.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/matrix_text.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {

using rt::FieldType;

std::vector<rt::FieldDesc> TreeTableFields(bool with_code, std::string_view path_separator) {
  std::vector<rt::FieldDesc> fields = {
      {"标题", FieldType::Text, kTreeTitleLength, std::string(path_separator), true},
      {"图片索引", FieldType::Integer},
      {"选中图片", FieldType::Integer},
      {"项目数值", FieldType::Integer},
      {"标志", FieldType::Integer},
      {"层次", FieldType::Integer},
  };
  if (with_code) fields.push_back({"编号", FieldType::Integer});
  return fields;
}

std::vector<rt::FieldDesc> GroupTreeFields() { return TreeTableFields(false, kCategorySeparator); }

const std::vector<rt::FieldDesc>& WarehouseFields() {
  static const std::vector<rt::FieldDesc> fields = {{"编号", FieldType::Integer},
                                                    {"仓库名称", FieldType::Text, 40, {}, true},
                                                    {"仓库保管", FieldType::Text, 20}};
  return fields;
}

const std::vector<rt::FieldDesc>& ClassValueFields() {
  static const std::vector<rt::FieldDesc> fields = [] {
    rt::FieldDesc value{"二", FieldType::Text, kClassValueLength, {}, true};
    // A value becomes a colour or size of the goods that take it (the goods editor's 导入): an item
    // of 表头, or of its row in 内容.
    value.flows = Flows({GoesTo({"spk\\spkc", BuildGoodsFieldList(), "表头"}),
                         GoesTo({"spk\\spkc", BuildGoodsFieldList(), "内容"})});
    return std::vector<rt::FieldDesc>{{"一", FieldType::Text, kClassPathLength, "/"},
                                      value,
                                      {"三", FieldType::Text, 20},
                                      {"四", FieldType::Text, 120}};
  }();
  return fields;
}

const std::vector<rt::FieldDesc>& CommissionRateFields() {
  // Category paths, headers, cell names and one rate per sales region have no length limit.
  static const std::vector<rt::FieldDesc> fields = {
      {"分类", FieldType::Memo},         {"商品编号", FieldType::Text, 20}, {"商品名称", FieldType::Text, 40},
      {"扩展方式", FieldType::Text, 20}, {"表头", FieldType::Memo},         {"内容", FieldType::Memo},
      {"提成比例", FieldType::Memo},     {"方式", FieldType::Logical}};
  return fields;
}

void RegisterGoodsTables(TableSchemaRegistry& registry) {
  registry.Register({"spk\\spkc", BuildGoodsFieldList(), {}});
  for (const ShopShapedTable& shape : ShopShapedGoodsTables()) registry.DeclareShape(shape);
  registry.Register({"spk\\cksz", WarehouseFields(), {}});
  registry.Register({"spk\\spxl", TreeTableFields(true, kCategorySeparator), {}});
  registry.Register({"spk\\cmfl", TreeTableFields(false, kClassSeparator), {}});
  registry.Register({"spk\\flsz", TreeTableFields(false, kClassSeparator), {}});
  registry.Register({"spk\\spcm", ClassValueFields(), {}});
  registry.Register({"tck\\tcb", CommissionRateFields(), {}});
}

void RegisterGoodsKeyHolders(KeyHolderRegistry& registry) {
  KeyHolder record;
  record.kind = KeyKind::kWarehouse;
  record.table = "spk\\cksz";
  record.field = "仓库名称";
  record.code_field = "编号";
  record.record = true;
  registry.Declare(std::move(record));
  // Every goods record holds a warehouse through its pair of columns, named by the code.
  KeyHolder stock;
  stock.kind = KeyKind::kWarehouse;
  stock.table = "spk\\spkc";
  stock.holds = [](const rt::TableFile& goods, const KeyRef& warehouse) {
    const std::optional<StockColumnPair> pair = StockColumnPairOf(warehouse.code, 1);
    if (!pair) return false;
    const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
    return QuantityTextHoldsFigure(goods.ReadText(pair->quantity), flags) ||
           AmountTextHoldsFigure(goods.ReadText(pair->amount), flags);
  };
  stock.refusal = "该仓库尚有余额，只有仓库余额为0时才能删除仓库";
  stock.way_forward = std::string(kWarehouseStockWayForward);
  stock.rows_go = false;
  stock.seed = [](rt::TableFile& goods, const KeyRef& warehouse, bool with_figure) {
    const std::optional<StockColumnPair> pair = StockColumnPairOf(warehouse.code, 1);
    if (!with_figure) return true;
    // A value without pieces: what a sale at cost leaves.
    return pair && goods.AppendBlank() &&
           goods.Write({{"商品编号", "CK" + warehouse.code},
                        {"商品名称", "仓库存货" + warehouse.code},
                        {"扩展方式", ExtensionFlags().Text()},
                        {rt::FieldRef(pair->amount), "16"}});
  };
  registry.Declare(std::move(stock));
  KeyHolder books;
  books.kind = KeyKind::kWarehouse;
  books.detail_of = "存货";
  books.owner_window = "仓库增减";
  registry.Declare(std::move(books));
  RegisterGoodsCodeHolders(registry);
}

namespace {

constexpr char kCodeField[] = "商品编号";

// The codes of the goods records of `place` that `holding` picks among those that hold its key.
std::vector<std::string> CodesHolding(const SharedContext& context, const HolderPlace& place,
                                      const std::function<bool(const rt::TableFile&)>& holding = {}) {
  return KeyRecordTexts(place, TablePassword(context).View(), kCodeField, holding);
}

// The goods code's sweep runs the goods windows' record routines on a module of their own, its
// tables as the goods entry opens them.
template <typename Command>
auto WithGoodsModule(const SharedContext& context, const Command& command) {
  GoodsModule module(context);
  module.GoodsModuleEntry(99, 0);
  auto result = command(module);
  module.CloseAllTables();
  return result;
}

// 商品录入's save of the item with the per-cell and stock fields `cleared` picks emptied, as the
// owner clears them in its grid: the texts the item keeps are the stored ones.
bool ClearGoodsFigures(const SharedContext& context, const std::string& code,
                       const std::function<bool(std::string_view field)>& cleared) {
  return WithGoodsModule(context, [&](GoodsModule& module) {
    rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
    const int record = goods == nullptr ? 0 : FindGoodsByCode(*goods, code);
    if (record == 0 || !goods->Goto(record)) return false;
    const GoodsEntry loaded = ReadGoodsEntry(*goods);
    CellFieldPlan plan{.plain = !ExtensionFlags::Parse(loaded.flags).IsMatrix()};
    const auto take = [&](rt::FieldRef field, std::string_view name) {
      plan.loaded_cell_texts.push_back(goods->ReadText(field));
      plan.cell_texts.push_back(cleared(name) ? std::string() : plan.loaded_cell_texts.back());
    };
    for (const char* field : {"合计数量", "合计金额", "价格", "总条码", "图片"})
      take(rt::FieldRef(field), field);
    const std::vector<rt::FieldDesc> fields = goods->Fields();
    for (std::size_t i = kGoodsFixedFieldCount; i < fields.size(); ++i)
      take(rt::FieldRef(static_cast<int>(i) + 1), fields[i].name);
    return RewriteGoodsItem(module, code, loaded, loaded, plan, {record, 0}).outcome ==
           GoodsWriteOutcome::kDone;
  });
}

void DeclareGoodsWaysForward(KeyHolderRegistry& registry) {
  // The kits that name the item are deleted as 商品录入 deletes them.
  registry.DeclareWayForward(
      {std::string(kKitComponentWayForward), [](const SharedContext& context, const HolderPlace& place) {
         for (const std::string& kit : CodesHolding(context, place))
           if (WithGoodsModule(context, [&](GoodsModule& module) {
                 return DeleteGoodsItem(module, kit);
               }).outcome != GoodsWriteOutcome::kDone)
             return false;
         return true;
       }});
  registry.DeclareWayForward(
      {std::string(kGoodsStockWayForward), [](const SharedContext& context, const HolderPlace& place) {
         // The totals and every warehouse's figures; the price, bar code and picture stay.
         const auto stock = [](std::string_view field) {
           return field != "价格" && field != "总条码" && field != "图片";
         };
         for (const std::string& code : CodesHolding(context, place, RecordHoldsStockOrValue))
           if (!ClearGoodsFigures(context, code, stock)) return false;
         return true;
       }});
  registry.DeclareWayForward(
      {std::string(kWarehouseStockWayForward), [](const SharedContext& context, const HolderPlace& place) {
         const std::optional<StockColumnPair> pair = StockColumnPairOf(place.key.code, 1);
         if (!pair) return false;
         const auto holding = [&place](const rt::TableFile& row) {
           return place.holder->holds(row, place.key);
         };
         const auto in_warehouse = [&pair](std::string_view field) {
           return field == pair->quantity || field == pair->amount;
         };
         for (const std::string& code : CodesHolding(context, place, holding))
           if (!ClearGoodsFigures(context, code, in_warehouse)) return false;
         return true;
       }});
}

KeyPathResult PathResult(const GoodsWriteResult& result) {
  const bool done = result.outcome == GoodsWriteOutcome::kDone;
  return {done, done ? std::string() : result.refusal.empty() ? result.table_error : result.refusal};
}

KeyPathResult PathResult(const CategoryWriteResult& result) { return {result.done, result.table_error}; }

// A sample key: a plain goods item of the shipped unit, added as the goods editor's 保存 adds it.
std::optional<KeyRef> AddSampleGoods(const SharedContext& context, std::string category, std::string code,
                                     std::string name, std::string quick_code) {
  const GoodsEntry entry{.category = std::move(category),
                         .code = std::move(code),
                         .name = std::move(name),
                         .quick_code = std::move(quick_code),
                         .flags = ExtensionFlags().Text(),
                         .units = "件",
                         .header = "&"};
  const GoodsWriteResult added = WithGoodsModule(
      context, [&](GoodsModule& module) { return AddGoodsItem(module, entry, {.plain = true}); });
  if (added.outcome != GoodsWriteOutcome::kDone) return std::nullopt;
  return KeyRef{{}, entry.code, {}};
}

// The sample of goods filed under a category of their own, which the category editor's deletes
// reach: its title is no key name, so the key's name is not in it.
constexpr char kCategorisedSample[] = "分类中的商品";

// The category editor's deletes of goods: a top-level category deleted with its goods (删除, 是),
// and every category and goods item emptied (清空重填, 确定).
void DeclareCategoryGoodsPaths(KeyHolderRegistry& registry) {
  registry.DeclareSample({KeyKind::kGoodsCode,
                          [](const SharedContext& context, int n) {
                            return AddSampleGoods(context, "扫查分类" + std::to_string(n),
                                                  "SF" + std::to_string(n), "分类扫查商品", "flsc");
                          },
                          kCategorisedSample});
  KeyPath category;
  category.kind = KeyKind::kGoodsCode;
  category.name = "商品分类 删除";
  category.sample = kCategorisedSample;
  category.run = [](const SharedContext& context, const KeyRef& key, const std::string&) {
    return WithGoodsModule(context, [&](GoodsModule& module) {
      rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
      if (goods == nullptr || FindGoodsByCode(*goods, key.name) == 0)
        return KeyPathResult{false, "没有此商品"};
      // The editor deletes goods with a top-level category only; one below refiles them upwards.
      const std::vector<std::string> titles = PathTitles(goods->ReadText("分类"));
      if (titles.empty() || titles.front().empty())
        return KeyPathResult{false, "商品“" + key.name + "”不在任何分类中"};
      return PathResult(DeleteGoodsOfCategory(module, titles.front()));
    });
  };
  registry.DeclarePath(std::move(category));
  KeyPath clear;
  clear.kind = KeyKind::kGoodsCode;
  clear.name = "商品分类 清空重填";
  clear.every_key = true;
  clear.run = [](const SharedContext& context, const KeyRef&, const std::string&) {
    return WithGoodsModule(context,
                           [](GoodsModule& module) { return PathResult(ClearCategoriesAndGoods(module)); });
  };
  registry.DeclarePath(std::move(clear));
}

}  // namespace

void RegisterGoodsCodeHolders(KeyHolderRegistry& registry) {
  KeyHolder item;
  item.kind = KeyKind::kGoodsCode;
  item.table = "spk\\spkc";
  item.field = kCodeField;
  item.record = true;
  // A kit finds its components by code: without this one its lines would leave it out and its
  // posting would find no goods item. Declared before the stock, so its refusal comes first.
  KeyHolder kits;
  kits.kind = KeyKind::kGoodsCode;
  kits.table = item.table;
  kits.field = "合计数量";
  kits.names = [](const rt::TableFile& row, std::string_view text, const KeyNameMap& rename) {
    const ExtensionFlags flags = ExtensionFlags::Parse(row.ReadText("扩展方式"));
    return flags.IsKit() ? MapKitComponentCodes(text, flags.IsMatrix(), rename) : std::string(text);
  };
  kits.any_row_holds = true;
  kits.phrase_of = [](const rt::TableFile& kit) { return kit.ReadText("商品名称"); };
  kits.refusal = KitComponentDeleteRefusal("{P}");
  kits.way_forward = std::string(kKitComponentWayForward);
  kits.rows_go = false;
  kits.seed = [](rt::TableFile& goods, const KeyRef& key, bool) {
    return goods.AppendBlank() && goods.Write({{kCodeField, key.name + "套"},
                                               {"商品名称", "套装" + key.name},
                                               {"扩展方式", "0|0|0|0|0|0|0|1"},
                                               {"合计数量", key.name + "*1*1*2"}});
  };
  // Pieces or a value in any warehouse: deleted with the item, 存货\{warehouse} would keep a value
  // no goods item holds.
  KeyHolder stock;
  stock.kind = KeyKind::kGoodsCode;
  stock.table = item.table;
  stock.field = kCodeField;
  stock.holds = [](const rt::TableFile& goods, const KeyRef&) { return RecordHoldsStockOrValue(goods); };
  stock.phrase = std::string(kGoodsStockHeldPhrase);
  stock.way_forward = std::string(kGoodsStockWayForward);
  stock.rows_go = false;
  stock.seed = [](rt::TableFile& goods, const KeyRef& key, bool with_figure) {
    if (!with_figure) return true;
    // A value without pieces in the first warehouse of the item: what a sale at cost leaves.
    const int record = FindGoodsByCode(goods, key.name);
    return goods.FieldCount() >= kGoodsFixedFieldCount + 2 && record != 0 && goods.Goto(record) &&
           goods.Write({{rt::FieldRef(kGoodsFixedFieldCount + 2), "16"}});
  };
  registry.Declare(std::move(item));
  registry.Declare(std::move(kits));
  registry.Declare(std::move(stock));
  // A plain item is scanned by its code: its 总条码 is the code, and follows it. A matrix item's
  // article codes are its cells' own.
  KeyHolder article;
  article.kind = KeyKind::kGoodsCode;
  article.table = "spk\\spkc";
  article.field = "总条码";
  article.names = WholeNameWhere(
      [](const rt::TableFile& row) { return !ExtensionFlags::Parse(row.ReadText("扩展方式")).IsMatrix(); });
  article.rows_go = false;
  article.seed = [](rt::TableFile& goods, const KeyRef& key, bool) {
    return goods.AppendBlank() && goods.Write({{kCodeField, key.name + "条"},
                                               {"商品名称", "条码" + key.name},
                                               {"扩展方式", ExtensionFlags().Text()},
                                               ArticleCodeValue(key.name)});
  };
  registry.Declare(std::move(article));
  // The commission rates go with the item.
  KeyHolder rates;
  rates.kind = KeyKind::kGoodsCode;
  rates.table = "tck\\tcb";
  rates.field = kCodeField;
  registry.Declare(std::move(rates));

  DeclareGoodsWaysForward(registry);
  registry.DeclareSample({KeyKind::kGoodsCode, [](const SharedContext& context, int n) {
                            return AddSampleGoods(context, {}, "SC" + std::to_string(n), "扫查商品", "scsp");
                          }});
  registry.DeclarePath({KeyKind::kGoodsCode, "商品录入 修改", true,
                        [](const SharedContext& context, const KeyRef& key, const std::string& to) {
                          return WithGoodsModule(context, [&](GoodsModule& module) {
                            rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
                            if (goods == nullptr || FindGoodsByCode(*goods, key.name) == 0)
                              return KeyPathResult{false, "没有此商品"};
                            const GoodsEntry loaded = ReadGoodsEntry(*goods);
                            GoodsEntry entry = loaded;
                            entry.code = to;
                            const bool plain = !ExtensionFlags::Parse(loaded.flags).IsMatrix();
                            return PathResult(
                                RewriteGoodsItem(module, key.name, loaded, entry, {.plain = plain}));
                          });
                        }});
  registry.DeclarePath({KeyKind::kGoodsCode, "商品录入 删除", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          return WithGoodsModule(context, [&](GoodsModule& module) {
                            return PathResult(DeleteGoodsItem(module, key.name));
                          });
                        }});
  DeclareCategoryGoodsPaths(registry);
}

namespace {

// The pair of every warehouse of cksz.edb beside the goods table: a goods table lacking one would
// list that warehouse's stock as blank everywhere. Its backups keep the pairs of their day.
std::vector<rt::FieldDesc> WarehousePairsBeside(std::string_view path, std::string_view password) {
  if (!rt::EqualsIgnoreCase(rt::FileNamePart(path), "spkc.edb")) return {};
  rt::TableFile warehouses;
  if (!warehouses.Open(rt::JoinPath(rt::FolderPart(path), "cksz.edb"), password)) return {};
  std::vector<rt::FieldDesc> pairs;
  int place = 0;
  for (bool more = warehouses.First(); more; more = warehouses.Next()) {
    const std::optional<StockColumnPair> pair = StockColumnPairOf(warehouses.ReadText("编号"), ++place);
    if (!pair) continue;
    pairs.push_back({pair->quantity, rt::FieldType::Memo});
    pairs.push_back({pair->amount, rt::FieldType::Memo});
  }
  return pairs;
}

}  // namespace

const std::vector<ShopShapedTable>& ShopShapedGoodsTables() {
  static const std::vector<ShopShapedTable> tables = {{"spk",
                                                       {"spkc.edb", "spkcbak.edb", "spkcbk.edb"},
                                                       false,
                                                       BuildGoodsFieldList(),
                                                       true,
                                                       {rt::FieldType::Memo},
                                                       &WarehousePairsBeside}};
  return tables;
}

bool CreateGoodsTable(std::string_view path, std::string_view password,
                      const std::vector<rt::FieldDesc>& fields) {
  if (!rt::CreateTable(path, fields)) return false;
  if (password.empty()) return true;
  rt::TableFile table;
  return table.Open(path, "") && table.ChangePassword(password);
}

bool MakeScratchTables(rt::TableFile& goods, const GoodsTableSet& tables, std::string_view password) {
  bool made = MakeViewTable(goods, tables, password);
  made = goods.CreateEmptyCopy(tables.print_copy, password) && made;
  std::vector<rt::FieldDesc> code_only;
  for (const rt::FieldDesc& field : goods.Fields())
    if (field.name == "商品编号") code_only.push_back(field);
  return !code_only.empty() && CreateGoodsTable(tables.import_codes, password, code_only) && made;
}

bool MakeViewTable(rt::TableFile& goods, const GoodsTableSet& tables, std::string_view password) {
  return goods.CreateEmptyCopy(tables.view, password) && goods.CreateEmptyCopy(tables.staging, password);
}

}  // namespace tarvin
