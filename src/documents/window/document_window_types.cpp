// The document type: captions, toolbar texts, enabled controls, the fixed warehouse, clearing
// the window and the date boxes with the year's tables.
#include "core/typed_figure.h"
#include "documents/doc_numbering.h"
#include "documents/settings/doc_settings.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/date_time.h"
#include "runtime/text/number_text.h"

namespace tarvin {

void DocumentWindow::ApplyDocType() {
  DocumentState& s = State();
  单据工具条.SetButtonCaption(doc_button::kLines, "商品明细");
  ClearDocumentWindow();
  s.draft.SetContent({});
  SetHeaderCell(0, 1, 单据类型框.ItemText(单据类型框.ListIndex()));
  s.draft.SetEditingStored(false);
  正在编辑单据框.SetText("");
  s.identity.SetType(DocTypeNumberOf(s.setup.DocTypes(), 1, HeaderCell(0, 1)));
  if (s.identity.Type() == doc_type::kReplenishment) {
    SetHeaderCell(0, 1, "");
    return;
  }
  SetDocTypeCaptions();
  ShowStamps(Stamp::kFinancePending, Stamp::kWarehousePending);
}

void DocumentWindow::SetDocTypeCaptions() {
  DocumentState& s = State();
  const int t = s.identity.Type();
  module_.SetYearPaths(年编辑框.Text());
  ShowDocTypeLabels(t);
  const DocTypeCaptions& captions = CaptionsOf(t);
  单据工具条.SetButtonCaption(doc_button::kWorkflow, captions.workflow);
  const bool stock_own = t >= doc_type::kStockIn && t <= doc_type::kOverflow;
  单据工具条.SetButtonCaption(
      doc_button::kExecute, stock_own && !s.setup.Settings().direct_execution ? kUnavailable
                            : s.setup.Settings().direct_stock_in              ? captions.execute
                                                                 : captions.execute_without_direct_stock_in);
  定金金额框.SetEnabled(IsOrderType(t));
  单位按钮.SetEnabled(t != doc_type::kLoss);
  仓库按钮.SetEnabled(t != doc_type::kOverflow);

  const bool fixed = s.setup.Settings().fixed_warehouse.value_or(false);
  if (t >= doc_type::kRetail && t <= doc_type::kCustomerOrder) {
    仓库按钮.SetEnabled(!fixed);
    if (!s.draft.EditingStored()) {
      单据工具条.SetButtonCaption(doc_button::kDelete, kUnavailable);
      SetHeaderCell(1, 1, "默认");
      SetQueryCell(0, 1, "");
      SetBottomCell(1, 3, "1");
    }
  }
  // A new purchase starts walk-in; a stored one (opened from a list) keeps its supplier, which 修改
  // would otherwise write over, and its deposit entry with it.
  if ((t == doc_type::kPurchase || t == doc_type::kPurchaseOrder || t == doc_type::kStockIn ||
       t == doc_type::kStockInReturn) &&
      !s.draft.EditingStored()) {
    SetHeaderCell(1, 1, "默认");
    SetQueryCell(0, 1, "");
  }
  if (fixed) {
    FixedWarehouse setting;
    {
      const rt::ScopedSecret password = module_.SettingsPassword();
      setting = ReadFixedWarehouse({module_.SettingsPath(), password.View()}, s.setup.Mode(), t);
    }
    仓库按钮.SetEnabled(setting.button_enabled);
    const NamedWarehouse warehouse =
        FixedWarehouseOf(setting, setting.code.empty() ? std::nullopt : CurrentWarehouses());
    SetHeaderCell(2, 1, warehouse.name);
    s.choice.SetWarehouse(warehouse.code);
    if (!warehouse.refusal.empty()) ShowMessage(warehouse.refusal, rt::kBoxExclamation);
  } else {
    仓库按钮.SetEnabled(t != doc_type::kReplenishment && t != doc_type::kOverflow);
  }
  if (s.setup.Mode() != DocumentMode::kSales) SetBottomCell(1, 3, "1");
}

void DocumentWindow::ShowDocTypeLabels(int type) {
  商品单据.SetCaption(DocTypeName(type) + "单");
  const DocTypeCaptions& captions = CaptionsOf(type);
  SetHeaderCell(1, 0, captions.party);
  SetHeaderCell(2, 0, captions.warehouse);
  SetHeaderCell(1, 2, captions.staff);
  SetBottomCell(1, 0, captions.deposit);
  if (State().setup.Mode() != DocumentMode::kSales)
    SetBottomCell(0, 4, type < doc_type::kTransfer ? "运费：" : "");
}

void DocumentWindow::ClearDocumentWindow() {
  // An executed document showed its own date: the next document takes the boxes' date again.
  if (viewing_executed_) ShowBoxesDate();
  viewing_executed_ = false;
  for (rt::Label* label : {&电话标签, &最高限额标签, &已挂金额标签}) label->SetCaption("");
  for (rt::EditBox* box : {&上次单据框, &库存成本框, &毛利润框, &原始金额框, &定金金额框, &正在编辑单据框})
    box->SetText("");
  // A deposit shown in another currency was the document's before: the next one's deposit typed to
  // the same figure is what it says.
  converted_deposit_.clear();
  // The payment boxes show the document's own checkout; a receipt of the next document must not
  // print the credit or card payment of one viewed before.
  for (rt::EditBox* box : {&应收金额, &现收金额, &挂账金额, &储卡金额, &积分金额, &赠送金额})
    box->SetText("");
  货币单位框.SetText("");
  for (int r = 0; r < 3; ++r) {
    SetHeaderCell(r, 1, "");
    SetHeaderCell(r, 3, "");
    for (int c = 1; c < 12; c += 2) SetQueryCell(r, c, "");
  }
  for (const auto& [r, c] : {std::pair{0, 1}, {0, 3}, {0, 5}, {1, 1}, {1, 3}, {2, 1}, {2, 3}, {2, 5}, {3, 1}})
    SetBottomCell(r, c, "");
  rt::GridSetRowCount(物流高级表.Grid(), 1);
  单据工具条.SetButtonCaption(doc_button::kWorkflow, kUnavailable);
  单据工具条.SetButtonCaption(doc_button::kExecute, kUnavailable);
  单据工具条.SetButtonCaption(doc_button::kModify, "修改");
  单据工具条.SetButtonCaption(doc_button::kDelete, "删除");
}

void DocumentWindow::ResetDocumentWindow() {
  // A date cell that holds no date of a kept year leaves the boxes and the year's tables as they are.
  const std::optional<rt::DateTime> date = ReadTypedDate(HeaderCell(0, 5));
  if (!date) return;
  const DocDateBoxes boxes = DateBoxesOf(*date);
  年编辑框.SetText(boxes.year);
  月编辑框.SetText(boxes.month);
  日编辑框.SetText(boxes.day);
  module_.SetYearPaths(boxes.year);
}

void DocumentWindow::ShowBoxesDate() {
  const DocDateBoxes boxes = DateBoxes();
  const int year = rt::TextToInt(boxes.year);
  const int month = rt::TextToInt(boxes.month);
  const int day = rt::TextToInt(boxes.day);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) return;
  SetHeaderCell(0, 5, rt::DateTime::FromParts(year, month, day).ToDateText());
}

DocDateBoxes DocumentWindow::DocumentDateBoxes() {
  const rt::DateTime own = CellDate(0, 5);
  return viewing_executed_ && !own.IsEmpty() ? DateBoxesOf(own) : DateBoxes();
}

void DocumentWindow::OnYearBoxChanged() { module_.SetYearPaths(年编辑框.Text()); }

void DocumentWindow::ShowStamps(Stamp finance, Stamp warehouse, std::optional<Stamp> execution) {
  财务图章.SetPictureBytes(StampPicture(finance));
  仓库图章.SetPictureBytes(StampPicture(warehouse));
  if (execution)
    执行图章.SetPictureBytes(StampPicture(*execution));
  else
    执行图章.ClearPicture();
}

}  // namespace tarvin
