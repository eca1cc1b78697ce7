// The barcode table of line entry: the per-cell article codes of one goods item as a table of
// colours by sizes. It only shows codes; it adds no line.
#include "dialogs/grid_header_builder.h"
#include "documents/documents_entry.h"
#include "documents/line_entry/line_entry_window.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"

namespace tarvin {

// Looks up one goods record by the text in 编辑框1 and rebuilds 条码表 from the codes stored in it. The
// caption chosen in 组合框1 serves as the field name, so its entries must match field names of the
// goods table. Failed lookups return early with the focus back in 编辑框1 and the grid untouched.
void LineEntryWindow::ShowBarcodeTable() {
  const std::string value = 编辑框1.Text();
  if (value.empty()) {
    rt::StandardMessageBox("请填写查询字符", rt::kBoxOk | rt::kBoxInformation, {}, 明细窗体.Handle());
    编辑框1.SetFocus();
    return;
  }
  rt::TableFile goods;
  if (!OpenGoodsForLookup(goods)) {
    编辑框1.SetFocus();
    return;
  }
  // Find runs only if First succeeds.
  const bool found =
      goods.First() && goods.Find(rt::Selection(rt::TableFilter().Equals(组合框1.Text(), rt::Value(value))));
  if (!found) {
    goods.Close();
    rt::StandardMessageBox("对象不存在", rt::kBoxOk | rt::kBoxInformation, {}, 明细窗体.Handle());
    编辑框1.SetFocus();
    return;
  }
  const rt::GridHandle table = 条码表.Grid();
  const std::string codes = goods.ReadText("总条码");
  // Both conditions matter: an item with codes per cell but none stored takes the else branch.
  if (ExtensionFlags::Parse(goods.ReadText("扩展方式")).CodesPerCell() && !codes.empty()) {
    const std::string header = goods.ReadText("表头");
    dialogs::BuildGridHeader(明细窗体.Handle(), table, codes, "商品条码", dialogs::kHeaderPlain, "&", "!",
                             SplitTextItem(header, 1, "&"), SplitTextItem(header, 2, "&"), "!", 0, 0);
    // Rows and columns count from 0, so with 5 rows this hides row 4.
    rt::GridSetRowHeight(table, rt::GridRowCount(table) - 1, 0);
    rt::GridSetColumnWidth(table, rt::GridColumnCount(table) - 1, 0);
  } else {
    // Clears the codes of the item shown before.
    rt::GridClear(table);
    rt::GridSetRowCount(table, 1);
    rt::GridSetColumnCount(table, 1);
  }
  goods.Close();
  条码钮1.SetFocus();
}

}  // namespace tarvin
