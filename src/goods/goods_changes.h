#pragma once
// The goods editor's and the goods navigator's writes: a goods item added, rewritten or deleted.
// Each keeps the goods table spkc.edb, the list's view table lsk\lssjk.edb and the commission
// table tck\tcb.edb in step through one change across the three tables: all of it is written or
// none. A code change and a delete go through ChangeKey (core/key_change.h), so every holder of the
// goods code the registry declares (kits, commission rows, pending documents' lines) follows in the
// same change or keeps the item from being deleted. Records are found by goods code inside the change, never
// by a list row; once the change has committed the module's "goods changed" signal tells every open view. The
// windows run their checks and messages; these routines only read and write.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "goods/head_keys.h"
#include "goods/parameter_heads.h"
#include "runtime/table/table.h"

namespace tarvin {

class GoodsModule;

// The longest goods code the goods record's 商品编号 keeps, in bytes, and the longest 商品名称.
inline constexpr int kGoodsCodeLength = 20;
inline constexpr int kGoodsNameLength = 40;
// 助记码 keeps the first 10 bytes of a quick code (made from a name of up to 40, or typed): it is
// a prefix the lookups list goods by, never a key, so it is stored cut as the table always kept it
// (the engine refuses an over-long text in a field it indexes).
inline constexpr int kQuickCodeLength = 10;
std::string StoredQuickCode(std::string_view quick_code);

// What the editor writes into the first 17 fields of a goods record (提成比例 and 综合 stay).
struct GoodsEntry {
  std::string category;
  std::string code;
  std::string name;
  std::string quick_code;
  std::string upper_limit;  // as typed; stored as a number (empty = 0)
  std::string lower_limit;
  std::string flags;
  std::string units;
  std::string header;
  std::string content;
  friend bool operator==(const GoodsEntry&, const GoodsEntry&) = default;
};

// The entry of the current record of a goods or view table, as a window loads it.
GoodsEntry ReadGoodsEntry(const rt::TableFile& table);
// The values an entry writes into the first 17 fields (numbers for the limits).
std::vector<rt::FieldValue> GoodsEntryValues(const GoodsEntry& entry);

// How the per-cell fields 合计数量 … 图片 and the warehouses' stock fields are written.
struct CellFieldPlan {
  RangeTicks ticks{};
  bool kit = false;
  bool plain = false;   // no parameter heads: 总条码 holds the goods code
  std::string blank{};  // an empty matrix of the item's shape, or the empty text
  // Rewrites only: the texts the item keeps (CellTexts: five cell fields, then 数量 and 金额 of
  // each warehouse in field order), where an empty entry of a ticked field takes the blank.
  std::vector<std::string> cell_texts{};
  // Rewrites only: the same texts as the window loaded them. An entry the window left as loaded
  // is taken from the stored record instead, so stock another window saved meanwhile stays.
  std::vector<std::string> loaded_cell_texts{};
  // Rewrites only: the heads the window renamed since it loaded the item. Their cells' lines in the
  // documents (executed in any year, and drafts) follow in the same change.
  std::vector<HeadRename> head_renames{};
};

enum class GoodsWriteOutcome {
  kDone,
  kNotFound,     // no goods record has the code (delete) or the record is gone (rewrite)
  kDuplicate,    // another goods record has the code (add) or the new code (rewrite); nothing changed
  kStockHidden,  // rewrite: the stored item holds stock that unticking 数量 would hide
  kStockOfKit,   // rewrite: the stored item holds stock that making it a kit would drop
  kHeldByKit,    // delete: a kit holds the item as a component; nothing was changed
  kHeld,         // delete: stock or a pending document holds the item; rewrite: a head dropped
                 // holds stock or a pending line names it (head_keys.h), or a figure
                 // kept as one would be made per cell; nothing changed
  kFailed,       // a table could not be written; nothing was changed
};
struct GoodsWriteResult {
  GoodsWriteOutcome outcome = GoodsWriteOutcome::kFailed;
  std::string table_error;        // the table engine's text of a failure
  std::vector<int> view_records;  // delete: the view records removed, ascending
  std::string refusal;            // kHeldByKit, kHeld, an add's kDuplicate: what the box says
};
// What a delete refused with kHeldByKit says ("{P}" for the kit stands in the declared holder),
// before its way forward.
std::string KitComponentDeleteRefusal(std::string_view kit);
// What a rewrite that would make a kit's component a kit itself is refused with (kHeld), before
// its way forward kKitComponentWayForward.
std::string KitComponentKitRefusal(std::string_view kit);
// The ways forward of the goods' refusals (WayForward in core/key_holders.h). Stock leaves a goods
// item or a warehouse as the documents move it; a value left without pieces (a sale at cost) only
// goes by the editor, which takes the figures of every warehouse.
inline constexpr std::string_view kKitComponentWayForward = "请先从套件中去掉该商品，或删除该套件";
inline constexpr std::string_view kGoodsStockWayForward =
    "请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和金额改为0";
// A rewrite refused with kHeld because pieces or a value kept as one figure (a plain item's, a
// matrix item's amount) would be made per cell, where they name no colour and size.
inline constexpr std::string_view kFigureWithoutCellRefusal =
    "该商品尚有库存，不能改为按参数分别记录其数量或金额";
inline constexpr std::string_view kWarehouseStockWayForward =
    "请先将该仓库的商品调出、售出或报损，或在商品录入中将其在该仓库的库存数量和金额改为0";
// A goods item a document line cannot take until its record is set up (its units, its flags, a
// kit's contents): set up where it is kept.
inline constexpr std::string_view kGoodsUnitsWayForward = "请先在商品录入中设置其计量单位";
inline constexpr std::string_view kGoodsSetupWayForward = "请先在商品录入中补全其设置";
inline constexpr std::string_view kKitContentsWayForward = "请先在套件合成中设置其内容";

// The commission row of a goods item stays in step with it: a goods item that is not a kit has the
// row of `old_code` rewritten in place (or appended with the empty rates when it has none); a kit or
// a deleted item (no entry) loses every row of its code. A rewritten row keeps its rates while they
// fit the item (matrix or not, and as many rows and columns, as the row says), through a new code
// too; another matrix shape takes the empty rates. Per-cell rates of renamed heads follow them
// through `renamed` (the rewrite's KeyChange::heads_to).
bool KeepCommissionRow(rt::TableFile& commission, std::string_view old_code, const GoodsEntry* entry,
                       std::string_view blank_rates, const CellNameMap& renamed = {});

// Whether a goods record other than `except_record` has the code.
bool GoodsCodeInUse(rt::TableFile& goods, std::string_view code, int except_record = 0);

// How a writer gives a code that finds goods: as an item's 商品编号 (kGoodsCode; kPlainGoodsCode for
// an item without heads, which the counter also scans by its code) or as a 货号 in its 总条码 or its
// cells (kArticleCode).
enum class GoodsCodeUse { kGoodsCode, kPlainGoodsCode, kArticleCode };
// Who else holds the code: another record as its 商品编号, or another item as a 货号.
enum class GoodsCodeClash { kNone, kGoodsCode, kArticleCode };
// The one check of every writer of 商品编号, 总条码 and 货号 (the editor, the import and its copy,
// the stock sheet and 生成货号, the basic stock editor): whether another item than the one whose
// code is `own_code` (empty for an item not stored yet) holds the code so that it would name two
// items. A goods code clashes with another record's code, and a plain one with another item's 货号;
// a 货号 clashes with another item's 货号 and with the code of another item without heads (scanned
// by its code). An empty code clashes with nothing.
GoodsCodeClash GoodsCodeClashOf(rt::TableFile& goods, std::string_view code, std::string_view own_code,
                                GoodsCodeUse use);
// What a refusal of such a code says: "编号“X”重复，请修改", "“X”已是其他商品的货号，请修改" or, for a
// 货号 that is another item's code, "“X”已是其他商品的编号，请修改".
std::string GoodsCodeClashRefusal(std::string_view code, GoodsCodeClash clash, GoodsCodeUse use);
// Whether a new item may not take the code: a goods item has it as its code, or is scanned by it
// (an article code in a cell or its whole 总条码), which a plain item's code becomes.
bool NewGoodsCodeTaken(rt::TableFile& goods, std::string_view code);
// What a refusal of such a code says: "编号“X”重复，请修改" or the article code's refusal.
std::string NewGoodsCodeRefusal(rt::TableFile& goods, std::string_view code);

// Appends the goods item, with empty cell and stock texts of the plan's shape, to the goods
// table and to the view table, and gives it its commission row (none for a kit). A code another
// item has ("编号重复，请修改"), or for a plain item one a scan finds in another item
// (ArticleCodeHeldRefusal), is refused inside the change: kDuplicate, the text in `refusal`,
// nothing written.
GoodsWriteResult AddGoodsItem(GoodsModule& module, const GoodsEntry& entry, const CellFieldPlan& plan);
// Rewrites the goods record of `old_code` and its view records, found and re-read inside the
// change: only the fields whose text differs from `loaded` (the entry as the window loaded it) and
// the cell texts the window reshaped are written; the others keep what is stored. The commission
// row of the old code follows (removed for a kit, added when missing). A code no longer stored
// writes nothing (kNotFound); so does a new code another record has (kDuplicate), a change of
// ticks that would hide or drop stock the stored item holds (kStockHidden, kStockOfKit), heads
// that would drop a cell's stock or value, or a cell a pending line names by its titles (kHeld,
// the refusal naming the head and what holds it; goods/head_keys.h), and pieces or a value kept as
// one figure that the new ticks would keep per cell (kHeld, kFigureWithoutCellRefusal). A field
// made per cell that the record kept otherwise starts as the blank matrix.
// `hint` names where the window last saw the records (0: unknown); a hinted record is taken only
// when its code is still the old code, else the code is searched for.
struct GoodsRecordHint {
  int goods = 0;
  int view = 0;
};
GoodsWriteResult RewriteGoodsItem(GoodsModule& module, std::string_view old_code, const GoodsEntry& loaded,
                                  const GoodsEntry& entry, const CellFieldPlan& plan,
                                  GoodsRecordHint hint = {});
// Deletes every goods record, view record and commission row of the code, unless a holder of the
// code keeps it: a kit that names it (kHeldByKit), its stock or stock value, a pending document's
// line (kHeld, the refusal naming it), or a sale of it (kHeld, KeptForReturns in goods_history.h).
GoodsWriteResult DeleteGoodsItem(GoodsModule& module, std::string_view code);

// The stock of the first goods item with the code, from its 合计数量 (StockTextTotal); 0 for an
// unknown code.
double StockOnHand(rt::TableFile& goods, std::string_view code);
// Whether the current goods record holds stock: a cell of its 合计数量 or of a warehouse's 数量
// holds a quantity other than 0 (QuantityTextHoldsFigure, so never for a kit).
bool RecordHoldsStock(const rt::TableFile& goods);
// Whether the current goods record holds stock or a value of stock: RecordHoldsStock, or an amount
// other than 0 in 合计金额 or a warehouse's 金额 (a value a sale at cost leaves without pieces).
bool RecordHoldsStockOrValue(const rt::TableFile& goods);
// What a refusal says of an item that RecordHoldsStockOrValue keeps.
inline constexpr std::string_view kGoodsStockHeldPhrase = "尚有库存";

// A kit's composition (its 合计数量) with the code of each component row passed through `rename`
// (a new code, or none to keep it). A row starts the text or follows "^", in a matrix kit also "&"
// or "!"; its code runs to its "*".
std::string MapKitComponentCodes(std::string_view text, bool matrix_kit, const KeyNameMap& rename);
// A kit's composition with each component row of `old_code` naming `new_code`.
std::string RenameKitComponent(std::string_view text, bool matrix_kit, std::string_view old_code,
                               std::string_view new_code);
// The name of the first kit of the table whose components name the code. Kits take a component's
// cell by its row and column positions, so those positions may not shift under them.
std::optional<std::string> KitHoldingComponent(rt::TableFile& goods, std::string_view code);
// Whether the current goods record is a kit whose components name one of the codes.
bool KitNamesAnyOf(const rt::TableFile& goods, const std::set<std::string, std::less<>>& codes);
// The name of the first kit, not itself one of `codes`, whose components name one of them: what
// deleting those goods together would leave without a component.
std::optional<std::string> KitHoldingAnyOf(rt::TableFile& goods,
                                           const std::set<std::string, std::less<>>& codes);
// The kits of the table (every record) take a component's new code; the codes of the kits changed
// are added to `kits`. False when one cannot be written.
bool FollowKitComponents(rt::TableFile& table, std::string_view old_code, std::string_view new_code,
                         std::vector<std::string>* kits = nullptr);

// A code one higher: a digit string is counted up exactly (its leading zeros dropped, as reading
// it as a number would), any other text is read as a number.
std::string NextCodeText(std::string_view code);
// The code first offered to a new item of a category: `prefix` (the category's code path) and the
// number after the highest that the category's own goods carry after it, never below `counted`
// (the list's count rule), so the code of a deleted item is not offered again. Codes that are not
// the prefix and digits do not count; without room in the 20-byte code, the counted one.
std::string FirstCategoryCode(std::string_view prefix, const std::vector<std::string>& own_codes,
                              std::int64_t counted);
// The first of `first` and the next `tries` − 1 codes (NextCodeText) that no goods record has, as
// its code or as an article code; empty when all are taken.
// A code `also_taken` names (one the executed documents hold) is passed over as well.
std::string FreeGoodsCode(rt::TableFile& goods, std::string first, int tries = 5,
                          const std::function<bool(std::string_view code)>& also_taken = {});

}  // namespace tarvin
