// The line-entry window's input boxes: the live quick-code listing while typing in 综合框, and the
// keys that move between the quick search and the barcode area.
#include "documents/documents_entry.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/line_entry/stopped_sale.h"
#include "documents/window/document_window.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"

namespace tarvin {

void LineEntryWindow::BindInputKeys() {
  综合框.On(rt::Event::kGotFocus, [this] {
    if (!综合框.Text().empty()) 综合框.SelectAll();
  });
  综合框.On(rt::Event::kChanged, [this] { OnQuickBoxChanged(); });
  综合框.On(rt::Event::kChar, [this](rt::ControlEvent& e) { DispatchQuickLookup(e.key); });
  综合框.On(rt::Event::kKeyDown, [this](rt::ControlEvent& e) {
    if (e.key == 39) 按钮1.SetFocus();
    const rt::GridHandle lines = 单据编辑表.Grid();
    if (e.key == 38 && rt::GridCursorRow(lines) >= 0) rt::GridMoveCursor(lines, rt::GridCursorRow(lines), 5);
  });
  按钮1.On(rt::Event::kChar, [this](rt::ControlEvent& e) {
    if (e.key == 37) {
      编辑框1.SetText("");
      编辑框1.SetFocus();
    } else if (e.key == 13) {
      快捷条码框.SetVisible(true);
      编辑框1.SetFocus();
    }
  });
  编辑框1.On(rt::Event::kChar, [this](rt::ControlEvent& e) {
    if (e.key == 13) ShowBarcodeTable();
  });
  条码钮.On(rt::Event::kClick, [this] { ShowBarcodeTable(); });
  编辑框1.On(rt::Event::kKeyUp, [this](rt::ControlEvent& e) {
    if (e.key == 39) 条码钮1.SetFocus();
    if (e.key == 37) 组合框1.SetFocus();
  });
  组合框1.On(rt::Event::kKeyDown, [this](rt::ControlEvent& e) {
    if (e.key == 39) 编辑框1.SetFocus();
  });
  条码钮1.On(rt::Event::kKeyDown, [this](rt::ControlEvent& e) {
    if (e.key == 13) 条码钮1.Click();
    // A button moves the focus to its sibling on an arrow key; the left arrow's key up must
    // reach this button to go back to 编辑框1.
    if (e.key == 37) e.key = 0;
  });
  条码钮1.On(rt::Event::kKeyUp, [this](rt::ControlEvent& e) {
    if (e.key == 37) 编辑框1.SetFocus();
  });
}

void LineEntryWindow::OnQuickBoxChanged() {
  if (综合标.Caption() != "快捷" || 综合框.Text().empty() || EntryBusyFlag() != kEntryIdle) return;
  // A change during a running listing restarts it once that scan has stopped; scans never nest
  // over the open table.
  if (quick_listing_running_) {
    quick_listing_restart_ = true;
    return;
  }
  ListGoodsByQuickCode();
}

void LineEntryWindow::ListGoodsByQuickCode() {
  quick_listing_running_ = true;
  const rt::GridHandle navigator = 明细导航表.Grid();
  do {
    quick_listing_restart_ = false;
    const std::string prefix = 综合框.Text();
    if (prefix.empty()) break;
    rt::GridSetRowCount(navigator, 1);
    rt::TableFile goods;
    if (!OpenGoodsForLookup(goods)) break;
    // 扩展方式, then columns 0 to 12 that the table has (a warehouse without its columns lists
    // empty cells); the picture column stays empty here.
    const std::vector<std::string> navigator_fields = NavigatorFields(module_.State().choice.Warehouse());
    std::vector<std::string> fields = {"扩展方式"};
    std::vector<std::size_t> value_of(13, 0);
    for (std::size_t c = 0; c < value_of.size(); ++c) {
      for (const rt::FieldDesc& field : goods.Fields()) {
        if (field.name != navigator_fields[c]) continue;
        value_of[c] = fields.size();
        fields.push_back(field.name);
        break;
      }
    }
    for (const rt::FieldRow& goods_row : tarvin::ReadGoodsByQuickCode(goods, prefix, fields)) {
      // Stopped goods are listed only where they are not sold (a customer return, purchases and
      // stock); kits are, in every area.
      if (StoppedSaleRefused(module_.State().identity.Type(), goods_row.values[0].ToText())) continue;
      const int row = rt::GridAppendRow(navigator);
      for (std::size_t c = 0; c < value_of.size(); ++c) {
        if (value_of[c] != 0)
          rt::GridSetCellText(navigator, row, static_cast<int>(c), goods_row.values[value_of[c]].ToText());
      }
      rt::ProcessPendingEvents();
      if (quick_listing_restart_ || !明细窗体.Exists()) break;
    }
  } while (quick_listing_restart_ && 明细窗体.Exists());
  quick_listing_running_ = false;
}

}  // namespace tarvin
