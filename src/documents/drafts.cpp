#include "documents/drafts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/cell_key.h"
#include "core/data_directory.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/reconciliation.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "documents/doc_numbering.h"
#include "documents/doc_staff.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/doc_workflow.h"
#include "documents/kit_texts.h"
#include "documents/settings/doc_settings.h"
#include "goods/goods_changes.h"
#include "goods/goods_record.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

using rt::FieldType;

namespace {

constexpr char kDraftNumberField[] = "单据号";

bool IsPlainDraft(double approval) { return std::abs(approval) <= 1e-7; }

bool FitsMode(std::string_view number, DocumentMode mode) {
  const std::string prefix = rt::Left(number, 2);
  const bool purchase = prefix == "CG" || prefix == "CD";
  switch (mode) {
    case DocumentMode::kSales:
      return true;
    case DocumentMode::kPurchase:
      return purchase;
    case DocumentMode::kStock:
      return !purchase;
  }
  return false;
}

// The fields a rewrite sets besides the number and the lines.
std::vector<rt::FieldValue> ValueFields(const DraftValues& values) {
  std::vector<rt::FieldValue> fields = {
      {"日期", rt::Value(values.date.DatePart())},
      {"基本", rt::Value(values.header)},
      {"单位名", rt::Value(values.party)},
  };
  if (values.order) {
    fields.emplace_back("结束日期", rt::Value(values.expiry.DatePart()));
    fields.emplace_back("定金", rt::Value(values.deposit));
  }
  return fields;
}

// A line's 实际编号 (its goods code and the cell's digits) after the code `from` became `to`.
std::string FollowActualCode(const std::string& actual, std::string_view from, std::string_view to) {
  if (!actual.starts_with(from)) return actual;
  const std::string_view digits = std::string_view(actual).substr(from.size());
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return actual;
  return std::string(to) + std::string(digits);
}

// A kit text's rows ("^"), each naming a component by its first slot ("*"); with `actual`, its
// second slot is the component's 实际编号.
std::string MapKitRows(std::string_view text, bool actual, const KeyNameMap& rename) {
  std::vector<std::string> rows = rt::Split(text, kKitItemSeparator);
  for (std::string& row : rows) {
    std::vector<std::string> slots = rt::Split(row, kKitFieldSeparator);
    if (slots.empty()) continue;
    const std::optional<std::string> renamed = rename(slots[0]);
    if (!renamed) continue;
    if (actual && slots.size() > 1) slots[1] = FollowActualCode(slots[1], slots[0], *renamed);
    slots[0] = *renamed;
    row = rt::Join(slots, kKitFieldSeparator);
  }
  return rt::Join(rows, kKitItemSeparator);
}

// The goods codes a document's lines (DocContentText) name: each line's 商品编号, its 实际编号
// following it, and a kit line's components in its kit texts, which posting finds them by.
std::string MapLineGoodsCodes(std::string_view content, const KeyNameMap& rename) {
  std::vector<std::string> lines = rt::Split(content, kContentItemSeparator);
  for (std::string& line : lines) {
    std::vector<std::string> cells = rt::Split(line, kContentCellSeparator);
    if (cells.size() <= static_cast<std::size_t>(line_col::kGoodsCode)) continue;
    std::string& code = cells[line_col::kGoodsCode];
    if (const std::optional<std::string> renamed = rename(code)) {
      if (cells.size() > static_cast<std::size_t>(line_col::kActualCode))
        cells[line_col::kActualCode] = FollowActualCode(cells[line_col::kActualCode], code, *renamed);
      code = *renamed;
    }
    if (cells.size() > static_cast<std::size_t>(line_col::kTotalAmount) &&
        IsKitLine(cells[line_col::kFlags])) {
      const bool matrix = ExtensionFlags::Parse(rt::Trim(cells[line_col::kFlags])).IsMatrix();
      cells[line_col::kStockQuantity] = MapKitComponentCodes(cells[line_col::kStockQuantity], matrix, rename);
      cells[line_col::kStockAmount] = MapKitRows(cells[line_col::kStockAmount], false, rename);
      cells[line_col::kTotalAmount] = MapKitRows(cells[line_col::kTotalAmount], true, rename);
    }
    line = rt::Join(cells, kContentCellSeparator);
  }
  return rt::Join(lines, kContentItemSeparator);
}

// A list of titles ("!") with each item passed through `title`.
std::string MapTitleList(std::string_view list, const std::function<std::string(const std::string&)>& title) {
  std::vector<std::string> items = rt::Split(list, kMatrixCellSeparator);
  for (std::string& item : items) item = title(item);
  return rt::Join(items, kMatrixCellSeparator);
}

// A kit text's rows naming components of `code` with the cell's colour and size in slots
// `colour` and `colour` + 1 (from 0), those passed through `rename`.
std::string MapKitCells(std::string_view text, std::string_view code, std::size_t colour,
                        const CellNameMap& rename) {
  std::vector<std::string> rows = rt::Split(text, kKitItemSeparator);
  for (std::string& row : rows) {
    std::vector<std::string> slots = rt::Split(row, kKitFieldSeparator);
    if (slots.size() <= colour + 1 || slots[0] != code) continue;
    const std::optional<CellTitles> renamed = rename({slots[colour], slots[colour + 1]});
    if (!renamed) continue;
    slots[colour] = renamed->colour;
    slots[colour + 1] = renamed->size;
    row = rt::Join(slots, kKitFieldSeparator);
  }
  return rt::Join(rows, kKitItemSeparator);
}

// The cells of goods item `code` a document's lines (DocContentText) name by their titles: each
// line's 颜色 and 尺码 with its lists of the item's colours (行标题) and its colour's sizes (列标题),
// and a kit line's components in its kit texts, which posting finds their cells by.
std::string MapLineHeads(std::string_view content, std::string_view code, const CellNameMap& rename) {
  std::vector<std::string> lines = rt::Split(content, kContentItemSeparator);
  for (std::string& line : lines) {
    std::vector<std::string> cells = rt::Split(line, kContentCellSeparator);
    if (cells.size() <= static_cast<std::size_t>(line_col::kFlags)) continue;
    if (IsKitLine(cells[line_col::kFlags])) {
      if (cells.size() > static_cast<std::size_t>(line_col::kTotalAmount)) {
        cells[line_col::kStockAmount] = MapKitCells(cells[line_col::kStockAmount], code, 4, rename);
        cells[line_col::kTotalAmount] = MapKitCells(cells[line_col::kTotalAmount], code, 3, rename);
      }
    } else if (cells[line_col::kGoodsCode] == code) {
      const std::string colour = cells[line_col::kColour];
      const auto colour_of = [&rename](const std::string& title) {
        const std::optional<CellTitles> renamed = rename({title, {}});
        return renamed ? renamed->colour : title;
      };
      const auto size_of = [&rename, &colour](const std::string& title) {
        const std::optional<CellTitles> renamed = rename({colour, title});
        return renamed ? renamed->size : title;
      };
      cells[line_col::kSize] = size_of(cells[line_col::kSize]);
      cells[line_col::kColour] = colour_of(colour);
      cells[line_col::kRowTitles] = MapTitleList(cells[line_col::kRowTitles], colour_of);
      if (cells.size() > static_cast<std::size_t>(line_col::kColumnTitles))
        cells[line_col::kColumnTitles] = MapTitleList(cells[line_col::kColumnTitles], size_of);
    }
    line = rt::Join(cells, kContentCellSeparator);
  }
  return rt::Join(lines, kContentItemSeparator);
}

// A holder of the cells of a goods item that documents' lines name by their titles (kGoodsHead).
KeyHolder LineHeads(std::string table, HolderScope scope) {
  KeyHolder holder;
  holder.kind = KeyKind::kGoodsHead;
  holder.scope = scope;
  holder.table = std::move(table);
  holder.field = "内容";
  holder.heads = [](const rt::TableFile&, std::string_view text, std::string_view code,
                    const CellNameMap& rename) { return MapLineHeads(text, code, rename); };
  holder.rows_go = false;
  return holder;
}

// An executed line's 颜色 or 尺码 (`size`) of the goods item it names in 编号. The size is declared
// first: it is renamed within the colour the line still names.
KeyHolder ExecutedLineHead(std::string table, bool size) {
  KeyHolder holder;
  holder.kind = KeyKind::kGoodsHead;
  holder.scope = HolderScope::kEveryYear;
  holder.table = std::move(table);
  holder.field = size ? "尺码" : "颜色";
  holder.where = {{"编号", "{C}"}};
  holder.heads = [size](const rt::TableFile& line, std::string_view text, std::string_view,
                        const CellNameMap& rename) {
    const std::optional<CellTitles> renamed =
        size ? rename({line.ReadText("颜色"), std::string(text)}) : rename({std::string(text), {}});
    if (!renamed) return std::string(text);
    return size ? renamed->size : renamed->colour;
  };
  // Each line names one cell; the table's lines are read once, through the size's holder.
  if (size)
    holder.line_cell = [](const rt::TableFile& line) {
      return CellTitles{line.ReadText("颜色"), line.ReadText("尺码")};
    };
  holder.rows_go = false;
  return holder;
}

// The type whose code leads a document number; 0 for none (a finance document's, a card's).
int TypeOfNumber(std::string_view number) {
  const std::string code = rt::Left(number, 2);
  for (int type = doc_type::kRetail; type <= doc_type::kCount; ++type)
    if (DocTypeCode(type) == code) return type;
  return 0;
}

constexpr std::string_view kLineTypeField = "单据类别";

// Drafts, headers and lines share the purchase area's holders: a field only some of them have.
bool HasField(const rt::TableFile& row, std::string_view name) {
  const std::vector<rt::FieldDesc>& fields = row.Fields();
  return std::any_of(fields.begin(), fields.end(), [name](const rt::FieldDesc& f) { return f.name == name; });
}

// The type of a purchase-area record: its number's code, else (a number typed without one) the
// 单据类别 an executed line keeps; 0 for a header or a draft of a typed number.
int TypeOfRecord(const rt::TableFile& row) {
  if (const int by_number = TypeOfNumber(row.ReadText(kDraftNumberField)); by_number != 0) return by_number;
  return HasField(row, kLineTypeField) ? static_cast<int>(row.ReadInt(kLineTypeField)) : 0;
}

// A pending purchase-area document under a typed number keeps its type only as its place in its
// window's type list (header item 1). The purchase and the stock windows share the drafts and number
// their lists apart: places 0 and 1 are a supplier's in both, 2 a supplier's (智能补货) or a transfer,
// 3 a loss, 4 an overflow. A place of both kinds names either: its name is held and followed as both.
std::optional<std::string> TypedDraftPlace(const rt::TableFile& row) {
  if (TypeOfNumber(row.ReadText(kDraftNumberField)) != 0) return std::nullopt;
  if (!HasField(row, "基本")) return std::nullopt;
  const std::vector<std::string> items = SplitDocHeaderText(row.ReadText("基本"));
  return items.empty() ? std::string() : rt::Trim(items[0]);
}

// A purchase-area document whose 单位名 is its supplier's; a transfer's or an overflow's is its other
// warehouse's, a loss's none.
bool NamesSupplier(const rt::TableFile& row) {
  if (const std::optional<std::string> place = TypedDraftPlace(row))
    return *place == "0" || *place == "1" || *place == "2";
  return IsSupplierType(TypeOfRecord(row));
}
bool NamesWarehouse(const rt::TableFile& row) {
  if (const std::optional<std::string> place = TypedDraftPlace(row)) return *place == "2" || *place == "4";
  return HasCounterpartWarehouse(TypeOfRecord(row));
}
// An executed header under a number typed without its type's code keeps no type: its lines say it
// (PurchaseAreaTypedKind narrows these to the numbers whose lines are of the kind).
bool NamesSupplierOrTyped(const rt::TableFile& row) {
  const int type = TypeOfRecord(row);
  return type == 0 || IsSupplierType(type);
}
bool NamesWarehouseOrTyped(const rt::TableFile& row) {
  const int type = TypeOfRecord(row);
  return type == 0 || HasCounterpartWarehouse(type);
}

// The holder of the names in a purchase-area document's 单位名 that `names_kind` says are the
// kind's, seeded with a document of `type`.
KeyHolder PurchaseAreaUnitNames(KeyKind kind, std::string table, bool (*names_kind)(const rt::TableFile&),
                                int type, HolderScope scope = HolderScope::kEveryYear) {
  KeyHolder holder;
  holder.kind = kind;
  holder.scope = scope;
  holder.table = std::move(table);
  holder.field = "单位名";
  holder.rows_go = false;
  holder.names = WholeNameWhere(names_kind);
  holder.seed = [type](rt::TableFile& table, const KeyRef& key, bool) {
    return table.AppendBlank() &&
           table.Write({{kDraftNumberField, DocTypeCode(type) + "990101t1"}, {"单位名", key.name}});
  };
  return holder;
}

// An executed purchase-area holder whose typed numbers are the kind's only where the document's
// lines (every year's, which keep their type) are of a type `of_kind` takes.
KeyHolder PurchaseAreaTypedKind(KeyHolder holder, std::string_view folder, bool (*of_kind)(int type)) {
  holder.kind_field = std::string(kDraftNumberField);
  holder.told_elsewhere = [](std::string_view number) { return TypeOfNumber(number) == 0; };
  holder.kind_records = [lines = std::string(folder) + "\\spltw", of_kind](std::string_view program_folder,
                                                                           std::string_view password,
                                                                           std::set<std::string>& records) {
    return FieldTextsOf(
        program_folder, password, HolderScope::kEveryYear, lines, kDraftNumberField,
        [of_kind](const rt::TableFile& row) {
          return TypeOfNumber(row.ReadText(kDraftNumberField)) == 0 &&
                 of_kind(static_cast<int>(row.ReadInt(kLineTypeField)));
        },
        records);
  };
  return holder;
}

// Executed documents are history, but statistics by unit and 对账 find a party's documents by the
// name they carry: a rename carries it into every year's header and lines, so her earlier documents
// stay hers under her new name. They keep nothing against a delete (the books' details do) and stay
// when the party goes. The same holds for their warehouse, and for the other warehouse a transfer
// or an overflow names as its unit.
void DeclareExecutedNames(KeyHolderRegistry& registry, std::string_view folder) {
  const auto names = [](KeyKind kind, const std::string& table, std::string field) {
    KeyHolder holder;
    holder.kind = kind;
    holder.scope = HolderScope::kEveryYear;
    holder.table = table;
    holder.field = std::move(field);
    holder.rows_go = false;
    return holder;
  };
  for (std::string_view base : {"spltt", "spltw"}) {
    const std::string table = std::string(folder) + "\\" + std::string(base);
    if (folder == area::kSalesDocuments) {
      // A return finds the sales it takes back by their customer's name: a deleted customer's sales
      // keep it from every new customer, who would take them over.
      KeyHolder sold = names(KeyKind::kCustomer, table, "单位名");
      sold.reserves_name = base == "spltt";
      registry.Declare(std::move(sold));
      // The attachment object (a customer in 业务附加管理) by which 业务附加统计 finds the sale.
      registry.Declare(names(KeyKind::kCustomer, table, "关联人"));
    } else {
      registry.Declare(PurchaseAreaTypedKind(
          PurchaseAreaUnitNames(KeyKind::kSupplier, table, NamesSupplierOrTyped, doc_type::kPurchase), folder,
          IsSupplierType));
      registry.Declare(PurchaseAreaTypedKind(
          PurchaseAreaUnitNames(KeyKind::kWarehouse, table, NamesWarehouseOrTyped, doc_type::kTransfer),
          folder, HasCounterpartWarehouse));
    }
    registry.Declare(names(KeyKind::kWarehouse, table, "仓库名"));
    // The 经手人 (提成人) by whom commission and its statistics count the sale: history that
    // follows a rename, as the party's name does, and keeps no employee from a delete. A deleted
    // one's name stays hers: payroll's commission fill finds her sales by it.
    KeyHolder staff = names(KeyKind::kEmployee, table, "提成人");
    staff.reserves_name = true;
    registry.Declare(std::move(staff));
  }
}

bool EveryDocument(const rt::TableFile&) { return true; }

// A header item (基本's items, BuildDocHeaderText) that names a key of the kind on the records
// `names_kind` takes.
struct HeaderItem {
  std::size_t index;
  bool (*names_kind)(const rt::TableFile&);
};
constexpr std::size_t kHeaderPartyItem = 1;
constexpr std::size_t kHeaderPartyCodeItem = 2;
constexpr std::size_t kHeaderWarehouseItem = 3;
constexpr std::size_t kHeaderStaffItem = 4;

// The operator who made a document (制单人): item 2 of an executed header's 综合, item 6 of a
// draft's 基本. History that follows his rename and keeps no operator from a delete: no window
// changes or deletes a document by its maker. A deleted one's name stays his (reserves_name).
constexpr std::size_t kSummaryMakerItem = 1;
constexpr std::size_t kHeaderMakerItem = 5;
KeyHolder MakerItem(std::string table, HolderScope scope, std::string field, std::size_t item, int type) {
  KeyHolder holder;
  holder.kind = KeyKind::kOperator;
  holder.reserves_name = true;
  holder.scope = scope;
  holder.table = std::move(table);
  holder.field = field;
  holder.rows_go = false;
  holder.names = [item](const rt::TableFile&, std::string_view text, const KeyNameMap& rename) {
    std::vector<std::string> parts = rt::Split(text, kContentItemSeparator);
    if (item < parts.size())
      if (const std::optional<std::string> renamed = rename(parts[item])) parts[item] = *renamed;
    return rt::Join(parts, kContentItemSeparator);
  };
  holder.seed = [field, item, type](rt::TableFile& table, const KeyRef& key, bool) {
    std::string text;
    if (item == kHeaderMakerItem) {
      DocHeader header;
      header.maker = key.name;
      text = BuildDocHeaderText(header);
    } else {
      // 经手人, 制单人, 备注, 提示信息, 联系电话, 折扣, 单位编号, 仓库编号 and 关联人 (" " when none).
      std::vector<std::string> items(9);
      items[item] = key.name;
      items.back() = " ";
      text = rt::Join(items, kContentItemSeparator);
    }
    return table.AppendBlank() &&
           table.Write({{kDraftNumberField, DocTypeCode(type) + "990101t1"}, {field, text}});
  };
  return holder;
}

// What a pending document says when it keeps a key from a delete: its number.
std::string InPendingDocument(const rt::TableFile& draft) {
  return "在未执行的单据“" + draft.ReadText(kDraftNumberField) + "”中";
}

// A pending document still needs the party and the warehouse it names: its 结账 books them. It
// keeps them from a delete until it is deleted or executed; executed documents are history.
KeyHolder HeldWhilePending(KeyHolder holder) {
  holder.any_row_holds = true;
  holder.phrase_of = InPendingDocument;
  holder.way_forward = std::string(kPendingLinesWayForward);
  return holder;
}

// The names a pending document's header carries: 结账 and the window's reopening read the party
// and the warehouse from these items, so a rename carries them as it carries 单位名.
KeyHolder DraftHeaderNames(KeyKind kind, std::string table, std::vector<HeaderItem> items, int type) {
  KeyHolder holder;
  holder.kind = kind;
  holder.table = std::move(table);
  holder.field = "基本";
  holder.rows_go = false;
  holder.names = [items](const rt::TableFile& row, std::string_view text, const KeyNameMap& rename) {
    std::vector<std::string> parts = SplitDocHeaderText(text);
    for (const HeaderItem& item : items)
      if (item.index < parts.size() && item.names_kind(row))
        if (const std::optional<std::string> renamed = rename(parts[item.index]))
          parts[item.index] = *renamed;
    return rt::Join(parts, kContentItemSeparator);
  };
  holder.seed = [items, type](rt::TableFile& drafts, const KeyRef& key, bool) {
    DocHeader header;
    header.party = items.front().index == kHeaderPartyItem ? key.name : "";
    header.party_code = items.front().index == kHeaderPartyCodeItem ? key.name : "";
    header.warehouse = items.front().index == kHeaderWarehouseItem ? key.name : "";
    header.staff = items.front().index == kHeaderStaffItem ? key.name : "";
    return drafts.AppendBlank() && drafts.Write({{kDraftNumberField, DocTypeCode(type) + "990101t1"},
                                                 {"基本", BuildDocHeaderText(header)}});
  };
  return HeldWhilePending(std::move(holder));
}

// The party and warehouse names of an area's pending documents, in 单位名 and in the header.
void DeclarePendingNames(KeyHolderRegistry& registry, std::string_view folder) {
  const std::string table = std::string(folder) + "\\lszdt";
  if (folder == area::kSalesDocuments) {
    registry.Declare(HeldWhilePending(PurchaseAreaUnitNames(KeyKind::kCustomer, table, EveryDocument,
                                                            doc_type::kWholesale, HolderScope::kProgram)));
    registry.Declare(DraftHeaderNames(KeyKind::kCustomer, table, {{kHeaderPartyItem, EveryDocument}},
                                      doc_type::kWholesale));
    // Reopening and 结账 find the party by the 单位编号 beside its name: a renumber carries it.
    registry.Declare(DraftHeaderNames(KeyKind::kCustomerNumber, table,
                                      {{kHeaderPartyCodeItem, EveryDocument}}, doc_type::kWholesale));
  } else {
    registry.Declare(HeldWhilePending(PurchaseAreaUnitNames(KeyKind::kSupplier, table, NamesSupplier,
                                                            doc_type::kPurchase, HolderScope::kProgram)));
    registry.Declare(HeldWhilePending(PurchaseAreaUnitNames(KeyKind::kWarehouse, table, NamesWarehouse,
                                                            doc_type::kTransfer, HolderScope::kProgram)));
    registry.Declare(DraftHeaderNames(KeyKind::kSupplier, table, {{kHeaderPartyItem, NamesSupplier}},
                                      doc_type::kPurchase));
    registry.Declare(DraftHeaderNames(KeyKind::kSupplierNumber, table,
                                      {{kHeaderPartyCodeItem, NamesSupplier}}, doc_type::kPurchase));
  }
  const bool sales = folder == area::kSalesDocuments;
  std::vector<HeaderItem> warehouses = {{kHeaderWarehouseItem, EveryDocument}};
  if (!sales) warehouses.push_back({kHeaderPartyItem, NamesWarehouse});
  registry.Declare(DraftHeaderNames(KeyKind::kWarehouse, table, std::move(warehouses),
                                    sales ? doc_type::kWholesale : doc_type::kPurchase));
  // 结账 posts the header's 经手人 as the document's 提成人.
  registry.Declare(DraftHeaderNames(KeyKind::kEmployee, table, {{kHeaderStaffItem, EveryDocument}},
                                    sales ? doc_type::kWholesale : doc_type::kPurchase));
}

}  // namespace

void RegisterDocumentTables(TableSchemaRegistry& registry) {
  // cgk has no template of its own: first run copies xsk into it in the shop modes.
  registry.Register({std::string(kDraftSchemaPath), DraftTableFields(), {}});
  // The staff picker's handler filter starts empty: the handler list offers the whole roster.
  registry.Register({"rsk\\jsyg", HandlerFilterFields(), {}});
}

void RegisterDocumentKeyHolders(KeyHolderRegistry& registry) {
  for (std::string_view folder : {area::kSalesDocuments, area::kPurchaseDocuments}) {
    KeyHolder draft;
    draft.kind = KeyKind::kDocumentNumber;
    draft.table = std::string(folder) + "\\lszdt";
    draft.field = kDraftNumberField;
    draft.record = true;
    registry.Declare(std::move(draft));
    // An executed document keeps its number used for good (KeyInUse); a pending record under the
    // same number still goes, since nothing could ever free it.
    KeyHolder executed;
    executed.kind = KeyKind::kDocumentNumber;
    executed.scope = HolderScope::kEveryYear;
    executed.table = std::string(folder) + "\\spltt";
    executed.field = kDraftNumberField;
    executed.rows_go = false;
    registry.Declare(std::move(executed));
    // The record of returns keeps the numbers of the returns and of the sales they took back, and
    // of each sale its points: history like the documents themselves.
    for (const char* field : {"单据号", "销售单号"}) {
      KeyHolder record;
      record.kind = KeyKind::kDocumentNumber;
      record.scope = HolderScope::kEveryYear;
      record.table = std::string(folder) + "\\" + std::string(kReturnRecordBase);
      record.field = field;
      record.rows_go = false;
      registry.Declare(std::move(record));
    }
    DeclareExecutedNames(registry, folder);
    DeclarePendingNames(registry, folder);
    const int type = folder == area::kSalesDocuments ? doc_type::kWholesale : doc_type::kPurchase;
    registry.Declare(
        MakerItem(std::string(folder) + "\\spltt", HolderScope::kEveryYear, "综合", kSummaryMakerItem, type));
    registry.Declare(
        MakerItem(std::string(folder) + "\\lszdt", HolderScope::kProgram, "基本", kHeaderMakerItem, type));
    // A pending document's lines name their goods by code: a later 结账 finds them by it. Executed
    // documents are history and keep the code they were posted with.
    KeyHolder lines;
    lines.kind = KeyKind::kGoodsCode;
    lines.table = std::string(folder) + "\\lszdt";
    lines.field = "内容";
    lines.names = [](const rt::TableFile&, std::string_view text, const KeyNameMap& rename) {
      return MapLineGoodsCodes(text, rename);
    };
    lines.any_row_holds = true;
    // Posting finds a matrix line's or kit component's cell by its colour and size: those heads
    // are kept while a line or a kit line's component names them.
    lines.cells = [](const rt::TableFile& draft, std::string_view code) {
      std::vector<CellTitles> cells;
      const auto names = [&](std::string_view goods, std::string_view flags, const std::string& colour,
                             const std::string& size) {
        const char kind = ExtensionFlags::Parse(rt::Trim(flags)).Flag(1);
        // A line whose colour is not chosen yet names no cell.
        if (goods == code && kind != '\0' && kind != '0' && !colour.empty()) cells.push_back({colour, size});
      };
      for (const DocLine& line : ParseDocContent(draft.ReadText("内容"))) {
        if (!IsKitLine(line[line_col::kFlags])) {
          names(line[line_col::kGoodsCode], line[line_col::kFlags], line[line_col::kColour],
                line[line_col::kSize]);
          continue;
        }
        for (const KitStockComponent& c : ParseKitStockText(line[line_col::kStockAmount]))
          names(c.code, c.flags, c.colour, c.size);
      }
      return cells;
    };
    lines.phrase_of = InPendingDocument;
    lines.way_forward = std::string(kPendingLinesWayForward);
    lines.rows_go = false;
    lines.seed = [](rt::TableFile& drafts, const KeyRef& key, bool) {
      DocLine line(line_col::kCount);
      line[line_col::kGoodsCode] = key.name;
      line[line_col::kActualCode] = CellLineCode(key.name, 1, 1);
      return drafts.AppendBlank() &&
             drafts.Write({{kDraftNumberField, "GD" + key.name}, {"内容", SerializeDocLines({line})}});
    };
    registry.Declare(std::move(lines));
    // Statistics by cell find an item's lines by their titles, and posting a draft's cell: a head
    // renamed reaches every line of the item, executed in any year or pending.
    registry.Declare(LineHeads(std::string(folder) + "\\lszdt", HolderScope::kProgram));
    registry.Declare(LineHeads(std::string(folder) + "\\spltt", HolderScope::kEveryYear));
    registry.Declare(ExecutedLineHead(std::string(folder) + "\\spltw", true));
    registry.Declare(ExecutedLineHead(std::string(folder) + "\\spltw", false));
  }
  // The purchase staff picker's filter lists employees by name: it follows a rename, and a deleted
  // employee leaves it, as nothing else is kept with the name there.
  KeyHolder handlers;
  handlers.kind = KeyKind::kEmployee;
  handlers.table = "rsk\\jsyg";
  handlers.field = "姓名";
  registry.Declare(std::move(handlers));
  // The reconciliation ledgers' rows of business documents name their customer or supplier. A
  // number typed without its type's code is the area's when the area's executed documents or
  // drafts (an order's deposit) hold it: the sales area's name customers, the purchase area's
  // suppliers.
  const auto untold = [](std::string_view number) { return TypeOfNumber(number) == 0; };
  const auto typed_in = [untold](std::string_view folder) {
    return LedgerNumbersOfKind{
        untold,
        [untold, folder = std::string(folder)](std::string_view program_folder, std::string_view password,
                                               std::set<std::string>& numbers) {
          const auto typed = [untold](const rt::TableFile& row) {
            return untold(row.ReadText(kDraftNumberField));
          };
          if (ReadResult read = FieldTextsOf(program_folder, password, HolderScope::kEveryYear,
                                             folder + "\\spltt", kDraftNumberField, typed, numbers);
              !read)
            return read;
          return FieldTextsOf(program_folder, password, HolderScope::kProgram, folder + "\\lszdt",
                              kDraftNumberField, typed, numbers);
        }};
  };
  DeclareLedgerPartyNames(
      registry, KeyKind::kCustomer,
      [untold](std::string_view number) { return IsSalesType(TypeOfNumber(number)) || untold(number); },
      DocTypeCode(doc_type::kWholesale) + "990101t1", {}, LedgerSide::kBoth, {},
      typed_in(area::kSalesDocuments));
  DeclareLedgerPartyNames(
      registry, KeyKind::kSupplier,
      [untold](std::string_view number) { return IsSupplierType(TypeOfNumber(number)) || untold(number); },
      DocTypeCode(doc_type::kPurchase) + "990101t1", {}, LedgerSide::kBoth, {},
      typed_in(area::kPurchaseDocuments));
  // The sweep's keys are customer orders of the sales area, whose deposits go through spdzd.
  const auto sales_drafts = [](const SharedContext& context) {
    return rt::JoinPath(AreaFolder(context.program_folder, area::kSalesDocuments), "lszdt.edb");
  };
  registry.DeclareSample(
      {KeyKind::kDocumentNumber,
       [sales_drafts](const SharedContext& context, int n) -> std::optional<KeyRef> {
         const std::string number = "XD990101t" + std::to_string(900 + n);
         DraftValues values;
         values.date = rt::DateTime::FromParts(1999, 1, 1);
         values.order = true;
         if (!AddDraftRecord(sales_drafts(context), TablePassword(context).View(), number, values))
           return std::nullopt;
         return KeyRef{{}, number, {}};
       }});
  // The ways forward: the pending documents that name a goods item are deleted as the document
  // window deletes them; an order whose deposit was handed over goes with the deposit booked back.
  registry.DeclareWayForward(
      {std::string(kPendingLinesWayForward), [](const SharedContext& context, const HolderPlace& place) {
         const std::vector<std::string> numbers =
             KeyRecordTexts(place, TablePassword(context).View(), kDraftNumberField);
         const bool sales = rt::ToOsPath(rt::FolderPart(place.path)) ==
                            rt::ToOsPath(AreaFolder(context.program_folder, area::kSalesDocuments));
         const std::string ledger =
             ReconciliationLedgerPath(context.program_folder, sales ? kIncomingLedger : kOutgoingLedger);
         for (const std::string& number : numbers)
           if (!DeletePendingRecord(context, place.path, number, ledger)) return false;
         return true;
       }});
  registry.DeclareWayForward(
      {std::string(kDepositBackWayForward), [](const SharedContext& context, const HolderPlace& place) {
         const bool incoming = rt::FileNamePart(place.path) == std::string(kIncomingArchiveLedger) + ".edb";
         const std::string ledger =
             ReconciliationLedgerPath(context.program_folder, incoming ? kIncomingLedger : kOutgoingLedger);
         for (std::string_view folder : {area::kSalesDocuments, area::kPurchaseDocuments}) {
           const std::string drafts = rt::JoinPath(AreaFolder(context.program_folder, folder), "lszdt.edb");
           if (!FindDraft(drafts, TablePassword(context).View(), place.key.name)) continue;
           return DeletePendingOrder(context, drafts, place.key.name, {ledger, place.path, true}).outcome ==
                  OrderDeleteOutcome::kDeleted;
         }
         return false;
       }});
  registry.DeclarePath({KeyKind::kDocumentNumber, "商品单据 删除", false,
                        [sales_drafts](const SharedContext& context, const KeyRef& key, const std::string&) {
                          std::string refusal;
                          const bool deleted = DeletePendingRecord(
                              context, sales_drafts(context), key.name,
                              ReconciliationLedgerPath(context.program_folder, kIncomingLedger), &refusal);
                          return KeyPathResult{deleted, deleted ? std::string() : refusal};
                        }});
  RegisterDocumentSettingsKeyHolders(registry);
}

bool AddDraftRecord(std::string_view path, std::string_view password, std::string_view number,
                    const DraftValues& values) {
  rt::TableFile table;
  if (!table.Open(path, password) || GoToNumber(table, number)) return false;
  const rt::Value expiry = values.order ? rt::Value(values.expiry.DatePart()) : rt::Value();
  const rt::Value deposit = values.order ? rt::Value(values.deposit) : rt::Value();
  return table.Append(
      {values.date.DatePart(), std::string(number), values.header, "", values.party, expiry, deposit, 0});
}

bool FindDraft(std::string_view path, std::string_view password, std::string_view number) {
  rt::TableFile table;
  return table.Open(path, password) && GoToNumber(table, number);
}

DraftWrite WriteDraftFields(rt::TableFile& table, std::string_view editing, std::string_view new_number,
                            std::vector<rt::FieldValue> fields) {
  if (new_number != editing && GoToNumber(table, new_number)) return DraftWrite::kDuplicate;
  if (!GoToNumber(table, editing)) return DraftWrite::kMissing;
  if (new_number != editing) fields.emplace_back(kDraftNumberField, rt::Value(new_number));
  return table.Write(fields) ? DraftWrite::kWritten : DraftWrite::kFailed;
}

DraftWrite WriteDraftRecord(std::string_view path, std::string_view password, std::string_view editing,
                            std::string_view new_number, const DraftValues& values, std::string* content) {
  rt::TableFile table;
  if (!table.Open(path, password)) return DraftWrite::kFailed;
  return WriteDraftRecord(table, editing, new_number, values, content);
}

DraftWrite WriteDraftRecord(rt::TableFile& table, std::string_view editing, std::string_view new_number,
                            const DraftValues& values, std::string* content) {
  // The stored lines go back as they are: a rename is the save 修改 makes, 审核 kept.
  const std::string stored = GoToNumber(table, editing) ? table.ReadText("内容") : std::string();
  if (content != nullptr) *content = stored;
  return SaveDraft(table, editing, new_number, values, stored);
}

DraftWrite SaveDraft(std::string_view path, std::string_view password, std::string_view editing,
                     std::string_view new_number, const DraftValues& values, std::string_view content) {
  rt::TableFile table;
  if (!table.Open(path, password)) return DraftWrite::kFailed;
  return SaveDraft(table, editing, new_number, values, content);
}

DraftWrite SaveDraft(rt::TableFile& table, std::string_view editing, std::string_view new_number,
                     const DraftValues& values, std::string_view content) {
  std::vector<rt::FieldValue> fields = ValueFields(values);
  fields.emplace_back("内容", rt::Value(content));
  return WriteDraftFields(table, editing, new_number, std::move(fields));
}

DraftWrite WriteDraftContent(std::string_view path, std::string_view password, std::string_view number,
                             std::string_view content) {
  rt::TableFile table;
  if (!table.Open(path, password)) return DraftWrite::kFailed;
  return WriteDraftFields(table, number, number, {{"内容", rt::Value(content)}});
}

DraftWrite WriteDraftTexts(std::string_view path, std::string_view password, std::string_view number,
                           std::string_view header, std::string_view content) {
  rt::TableFile table;
  if (!table.Open(path, password)) return DraftWrite::kFailed;
  return WriteDraftFields(table, number, number, {{"基本", rt::Value(header)}, {"内容", rt::Value(content)}});
}

std::optional<std::string> NextDraftNumber(const DraftNumbering& n, std::string* refusal) {
  const auto refuse = [refusal](std::string_view text) -> std::optional<std::string> {
    if (refusal != nullptr) *refusal = std::string(text);
    return std::nullopt;
  };
  const std::optional<std::int64_t> drafts = NextDocSerial(n.drafts, n.date);
  const std::optional<std::int64_t> executed = NextDocSerial(n.year_table, n.date);
  if (!drafts || !executed) return refuse(kDayNumbersFull);
  std::optional<std::int64_t> serial = std::max(*drafts, *executed);
  // A draft whose date was changed keeps its number, so the day's serial may already be taken.
  rt::TableFile table;
  const bool open = table.Open(n.drafts.table, n.drafts.password);
  std::string number = AutomaticDocNumber(n.code, n.boxes, std::to_string(*serial));
  for (;;) {
    bool held = open && GoToNumber(table, number);
    if (!held && n.taken) {
      const KeyUse use = n.taken(number);
      if (!use.read) return refuse(use.read.Reason());
      held = use.held;
    }
    if (!held) return number;
    serial = NumberAfter(static_cast<double>(*serial), kLastDocSerial);
    if (!serial) return refuse(kDayNumbersFull);
    number = AutomaticDocNumber(n.code, n.boxes, std::to_string(*serial));
  }
}

std::optional<std::string> LatestPlainDraft(std::string_view path, std::string_view password,
                                            DocumentMode mode) {
  rt::TableFile table;
  if (!table.Open(path, password)) return std::nullopt;
  for (int record = table.RecordCount(); record >= 1; --record) {
    if (!table.Goto(record)) break;
    const std::string number = table.ReadText(kDraftNumberField);
    if (IsPlainDraft(table.ReadNumber("审核")) && FitsMode(number, mode)) return number;
  }
  return std::nullopt;
}

std::optional<StoredDraft> ReadDraft(std::string_view path, std::string_view password,
                                     std::string_view number) {
  rt::TableFile table;
  if (!table.Open(path, password) || !GoToNumber(table, number)) return std::nullopt;
  return StoredDraft{table.ReadText("基本"), table.ReadText("内容"), table.ReadDate("结束日期"),
                     table.ReadNumber("定金"), table.ReadNumber("审核")};
}

std::string DraftNotOpenedText(std::string_view path, std::string_view password, std::string_view number,
                               bool* unread) {
  rt::TableFile table;
  const bool opened = table.Open(path, password);
  if (unread != nullptr) *unread = !opened;
  if (!opened) return UnreadText(TableUnread(path), "单据不能打开");
  return NoLongerPendingText(number);
}

std::string NoLongerPendingText(std::string_view number) {
  return "单据" + std::string(number) + "已执行或已删除，不再是待处理单据";
}

}  // namespace tarvin
