#pragma once
// Goods import's data routines: new goods items made as copies of an existing goods item (the
// template), keeping its units, heads, flags and limits and starting with empty stock, prices and
// per-cell values. Codes stay unique among every goods item's code and article code (a plain copy
// is scanned by its code); each copy that is not a kit gets its commission row, as a save does.
// The window (goods/windows/goods_import_window.h) shows the messages.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"

namespace tarvin {

class GoodsModule;

// An empty matrix text of the header's shape, totals row and column included: (rows + 1) rows of
// (columns + 1) cells, the last cell of each row a single space. A header "&" gives " ".
std::string BlankMatrixFromHeader(std::string_view header);

enum class ImportCopyOutcome {
  kReady,
  kIncomplete,   // no category path: "本条商品设置不完整，请修改设置后再导入"
  kBadCategory,  // no category has the path's last title: "商品分类不正确，请修改分类"
  kNoTemplate,   // no goods item has the template code: "商品不存在！"
  kUnread,       // the categories or the goods table does not open: `unread` says which and why
};

struct ImportCopy {
  ImportCopyOutcome outcome = ImportCopyOutcome::kNoTemplate;
  std::string unread;                       // TableUnread's reason, with kUnread
  std::string category_code;                // 编号 of the first category titled as the path's last title
  std::vector<rt::Value> values;            // every field of the copy, in field order
  std::vector<std::string> category_codes;  // the codes of the goods filed exactly under the path
  std::string last_category_code;           // the code of the category's last goods, in table order
};
// The message of a copy whose outcome is not kReady.
std::string ImportCopyMessage(const ImportCopy& copy);

// The template's copy for goods filed under `category_path`: fields 合计数量 … 图片 and the
// stock fields hold the blank matrix where the template's flag for them is "1", else nothing.
ImportCopy PrepareImportCopy(GoodsModule& module, std::string_view template_code,
                             std::string_view category_path);

// The first code for new goods of the category: automatic numbering (K + "101", "102" … after the
// category's goods, then on), or manual numbering (the category's highest numeric code); a code any
// goods item has moves on to the next.
std::string NextCategoryGoodsCode(rt::TableFile& goods, const ImportCopy& copy, bool automatic);
// The k-th code of a batch starting at `base` (k from 1): base + k − 1 as a whole number when the
// base reads as a number, else the base followed by k.
std::string BatchCode(std::string_view base, int k);

struct ImportedGoods {
  std::string code;
  std::string name;
};
struct ImportResult {
  bool done = false;
  std::string table_error;
};
// Appends one copy per item under `category`, with its code, name and quick code, and the
// commission rows, in one change of spkc.edb and tcb.edb. A code a goods item has as its code or
// article code (an earlier copy of the batch too) adds nothing, its refusal in `table_error`.
ImportResult ImportGoodsCopies(GoodsModule& module, const ImportCopy& copy,
                               const std::vector<ImportedGoods>& items, std::string_view category);

}  // namespace tarvin
