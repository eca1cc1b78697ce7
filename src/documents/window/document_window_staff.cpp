// The staff of a document: the staff list, the staff and association choices of the pop-up list,
// and every line's commission re-rated after such a choice on a sales document.
#include <cmath>

#include "core/commission_mode.h"
#include "core/money.h"
#include "core/read_result.h"
#include "documents/doc_kit_rates.h"
#include "documents/doc_staff.h"
#include "documents/kit_texts.h"
#include "documents/line_commission.h"
#include "documents/party_info.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

// Puts a staff member or an association on the document and makes its lines agree with the choice.
// The staff list and the association list share one pop-up box, whose last item empties the cell.
// A choice writes the staff, association and discount cells, and FollowStaffChoice then lets
// RecomputeDocumentCommission decide what happens to the lines. They are re-rated and stored, or
// only follow the discount, or the cells go back to what they held. The discount must be saved
// before a choice writes the cells, because the re-rating compares the new one with it.
void DocumentWindow::ShowPopupList(const rt::Control& button, int mode,
                                   const std::vector<std::string>& items) {
  // Under the cell the button ends, as wide as the staff column, the last item "清空本栏".
  const int width = rt::GridColumnWidth(基本表.Grid(), 3);
  const rt::RECT place = FormRect(button);
  变动列表框.Move(place.right - width, place.bottom + 6, width, kPopupListHeight);
  // The staff list passes 3 and the association list 4: one box serves both, and the mode is what
  // tells them apart.
  State().choice.SetPopupListMode(mode);
  变动列表框.SetItems(items);
  变动列表框.AddItem("清空本栏");
  变动列表框.SetFocus();
  变动列表框.SetListIndex(0);
  变动列表框.SetTopIndex(0);
}

void DocumentWindow::OpenStaffList() {
  DocumentState& s = State();
  if (!经手按钮.Enabled() || CheckoutOpen() || ViewingExecuted()) return;
  // A second click on the button closes the list and reads nothing.
  if (变动列表框.Visible()) {
    变动列表框.SetVisible(false);
    return;
  }
  单位列表框.SetVisible(false);
  单位变仓库框.SetVisible(false);
  if (s.setup.Mode() == DocumentMode::kSales) {
    // Scheme "2" is the one RecomputeDocumentCommission rates by region, so it needs a real party;
    // "默认" is what a new sales document starts with.
    const std::string scheme = ReadCommissionMode(module_.Context().commission_folder);
    if (scheme == "3") {
      rt::StandardMessageBox("提成已关闭，请到提成设置中打开！", rt::kBoxQuestion, "提示", 商品单据.Handle());
      return;
    }
    if (scheme == "2" && HeaderCell(1, 1) == "默认")
      return ShowMessage("要确保提成准确，必须首先选择销售单位", rt::kBoxQuestion);
  }
  std::vector<std::string> names;
  ReadResult read;
  {
    // The password lives only for this read and is gone before a message box can wait on the
    // operator.
    const rt::ScopedSecret password = module_.TablePassword();
    read = StaffCandidates(module_.Context().personnel_folder, password.View(), s.identity.Type(), names);
  }
  // Without this return the list would open with 清空本栏 alone, as if there were no staff.
  if (!read) return ShowMessage(UnreadText(read, "员工不能列出"), rt::kBoxCritical);
  ShowPopupList(经手按钮, 3, names);
  变动列表框.SetVisible(true);
  变动列表框.BringToFront();
}

// Goes by position, not by text: with three names 清空本栏 has index 3 and the count is 4. It holds
// only while ShowPopupList adds that item last.
bool DocumentWindow::ChoseLastPopupItem() { return 变动列表框.ListIndex() == 变动列表框.Count() - 1; }

// Must be called before a choice writes its cells, since FollowStaffChoice puts these three texts
// back when the rate table cannot be read.
DocumentWindow::StaffChoiceCells DocumentWindow::TakeStaffChoiceCells() {
  return {HeaderCell(1, 3), HeaderCell(2, 3), BottomCell(1, 3)};
}

// Call it after the new cells are written. A document that is not re-rated still has to carry the
// discount and be saved, which LinesFollowChoice does; a re-rated one has been through both
// already.
void DocumentWindow::FollowStaffChoice(const StaffChoiceCells& before) {
  switch (RecomputeDocumentCommission()) {
    case Rerating::kNotRated:
      return LinesFollowChoice();
    case Rerating::kRated:
      return;
    case Rerating::kUnread:
      // Lines rated for the earlier choice stay with it: the choice is not taken.
      SetHeaderCell(1, 3, before.staff);
      SetHeaderCell(2, 3, before.association);
      SetBottomCell(1, 3, before.discount);
      return;
  }
}

void DocumentWindow::ChooseStaff() {
  DocumentState& s = State();
  // The discount as it stood before the choice: RecomputeDocumentCommission rewrites the line
  // amounts only if the cell differs from it afterwards.
  s.choice.SaveDiscount(rt::TextToNumber(BottomCell(1, 3)));
  if (!ChoseLastPopupItem()) {
    const StaffChoiceCells before = TakeStaffChoiceCells();
    SetHeaderCell(1, 3, 变动列表框.ItemText(变动列表框.ListIndex()));
    // The association belonged to the earlier staff and also enters the region the rates are
    // picked by, so it is emptied before the lines are re-rated.
    SetHeaderCell(2, 3, "");
    变动列表框.SetVisible(false);
    FollowStaffChoice(before);
    return;
  }
  SetHeaderCell(1, 3, "");
  SetHeaderCell(2, 3, "");
  // With no staff or association left, the discount falls back to the level figure in query cell
  // (2,5).
  SetBottomCell(1, 3, QueryCell(2, 5));
  变动列表框.SetVisible(false);
  // The rates go before LinesFollowChoice saves the draft, or the old commission would be stored
  // without a staff member. No rate table is read here, so there is nothing to put back.
  ClearLineCommission();
  LinesFollowChoice();
}

void DocumentWindow::ChooseAssociation() {
  DocumentState& s = State();
  s.choice.SaveDiscount(rt::TextToNumber(BottomCell(1, 3)));
  const StaffChoiceCells before = TakeStaffChoiceCells();
  const int index = 变动列表框.ListIndex();
  SetHeaderCell(2, 3, 变动列表框.ItemText(index));
  变动列表框.SetVisible(false);
  if (!ChoseLastPopupItem()) {
    // The list index serves as an index into the pairs only because OpenAssociationList lists all
    // of them, in order, when no staff is set. With a staff member set the list is filtered and
    // the two no longer match, but then the staff cell is kept.
    if (HeaderCell(1, 3).empty() && index >= 0 &&
        static_cast<std::size_t>(index) < s.setup.Associations().pairs.size())
      SetHeaderCell(1, 3, s.setup.Associations().pairs[static_cast<std::size_t>(index)][1]);
  } else {
    变动列表框.SetListIndex(-1);
    // The text 清空本栏 was written into the cell above like any item and is taken out again here.
    SetHeaderCell(2, 3, "");
  }
  if (HeaderCell(1, 1) == HeaderCell(2, 3)) {
    // A party that is itself the association gets the level discount times 2 less the reduction: a
    // reduction of 1.1 and a level of 0.8 give 0.9 × 0.8 = 0.72, and a reduction of 1 leaves the
    // level as it is.
    const double reduction = rt::TextToNumber(附加降比.Caption());
    const double level_discount = rt::TextToNumber(QueryCell(2, 5));
    SetBottomCell(1, 3, rt::NumberToText(RoundFigure((2 - reduction) * level_discount, 2)));
  } else {
    SetBottomCell(1, 3, QueryCell(2, 5));
  }
  FollowStaffChoice(before);
}

// Row 0 holds the titles, so the loop starts at 1. For a kit, the kTotalAmount cell holds the text
// of its components, not a figure.
void DocumentWindow::ClearLineCommission() {
  const rt::GridHandle grid = 物流高级表.Grid();
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    rt::GridSetCellText(grid, row, line_col::kRate, "");
    rt::GridSetCellText(grid, row, line_col::kCommission, "");
    // A kit's components are posted with their own rates: they lose them with the kit's.
    if (IsKitLine(rt::GridCellText(grid, row, line_col::kFlags)))
      rt::GridSetCellText(grid, row, line_col::kTotalAmount,
                          KitLineWithoutRates(rt::GridCellText(grid, row, line_col::kTotalAmount)));
  }
  // The commission total is posted as the document's 提成额: it follows the emptied lines.
  提成总数.SetText(MoneyText(SumLines(grid).commission));
}

// kUnread is returned only before anything has changed, so the caller can put the cells back. Once
// lines may have changed the answer is kRated, even if the draft was not stored, because the old
// cells would no longer fit the lines.
DocumentWindow::Rerating DocumentWindow::RecomputeDocumentCommission() {
  DocumentState& s = State();
  if (!HasLines() || ViewingExecuted()) return Rerating::kNotRated;
  if (s.setup.Mode() != DocumentMode::kSales ||
      ReadCommissionMode(module_.Context().commission_folder) != "2")
    return Rerating::kNotRated;
  const rt::ScopedSecret password = module_.TablePassword();
  // Rates never read would leave every line with its old rate under the new staff: the rate table
  // is read before anything changes.
  const std::string rates_path = rt::JoinPath(module_.Context().commission_folder, "tcb.edb");
  rt::TableFile rates;
  if (!rates.Open(rates_path, password.View())) {
    ShowMessage(UnreadText(TableUnread(rates_path), "提成不能计算"), rt::kBoxCritical);
    return Rerating::kUnread;
  }
  // A discount outside 0 to 1 becomes 1, so 1.2 and -0.1 both end as 1; the 1e-7 lets rounding at
  // either end pass.
  const double discount = rt::TextToNumber(BottomCell(1, 3));
  if (discount - 1 > 1e-7 || discount < -1e-7) SetBottomCell(1, 3, "1");
  // The amounts take the new discount before the rates are stamped, since commission is rate times
  // amount. A change from 0.9 to 0.72 rewrites them; an unchanged discount leaves them alone.
  if (std::abs(rt::TextToNumber(BottomCell(1, 3)) - s.choice.SavedDiscount()) > 1e-7 &&
      !ApplyDiscountToLines())
    return Rerating::kRated;
  RestampCommissionRates(rates);
  SumDocLines();
  // The write below stores the draft's content, not the grid, so the new rates must be serialized
  // first.
  SerializeDocLines();
  if (const std::string stale = StaleWarehouseRefusal(); !stale.empty()) {
    ShowMessage(stale, rt::kBoxQuestion);
    return Rerating::kRated;
  }
  const DraftWrite written = WriteDraftTexts(s.setup.DraftTable(), password.View(), 正在编辑单据框.Text(),
                                             BuildDocHeaderText(), s.draft.Content());
  // A draft that is gone from the table gets its own message, apart from a write that failed.
  if (written == DraftWrite::kMissing)
    ShowMessage(NoLongerPendingText(正在编辑单据框.Text()), rt::kBoxQuestion);
  else if (written != DraftWrite::kWritten)
    ShowMessage(FailureText(module_.TablesFailure({s.setup.DraftTable()}), "数据保存失败"), rt::kBoxQuestion);
  return Rerating::kRated;
}

void DocumentWindow::LinesFollowChoice() {
  if (!HasLines() || ViewingExecuted()) return;
  // A posted document stores both the discount and the lines' amounts: they must agree.
  if (State().setup.Mode() == DocumentMode::kSales) {
    SetBottomCell(1, 3, DiscountInRange(BottomCell(1, 3)));
    // Lines that already carry the discount are not rewritten. If applying it does not succeed,
    // the draft is not saved, so discount and amounts are never stored apart.
    if (!LinesCarryDiscount(rt::TextToNumber(BottomCell(1, 3))) && !ApplyDiscountToLines()) return;
  }
  SumDocLines();
  SaveDraftFromWindow();
}

void DocumentWindow::RestampCommissionRates(rt::TableFile& rates) {
  const rt::GridHandle grid = 物流高级表.Grid();
  const DocumentState& s = State();
  // Built once, so that all lines are rated for the same region, association and reduction.
  const CommissionRegion region{&module_.ReloadSalesRegions(), QueryCell(1, 5), HeaderCell(2, 3),
                                s.setup.Associations().reduction};
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    if (IsKitLine(rt::GridCellText(grid, row, line_col::kFlags))) {
      RerateKitLine(rates, row, region);
      continue;
    }
    const std::optional<GoodsRate> rate =
        FindGoodsRate(rates, rt::GridCellText(grid, row, line_col::kGoodsCode));
    // Goods without an entry in the rate table keep the rate and commission they have.
    if (!rate) continue;
    if (rate->matrix) {
      // The rate of the line's own cell, as line entry picked it.
      rt::GridSetCellText(grid, row, line_col::kRateText, rate->rates);
      const std::optional<std::string> picked =
          PickMatrixCommissionRate(rate->rates, rt::TextToInt(rt::GridCellText(grid, row, line_col::kRow)),
                                   rt::TextToInt(rt::GridCellText(grid, row, line_col::kColumn)), region);
      // No rate for this row and column empties the cell, so the earlier staff's rate does not
      // stay on the line.
      rt::GridSetCellText(grid, row, line_col::kRate, picked.value_or(""));
    } else {
      rt::GridSetCellText(grid, row, line_col::kRate, SplitCommission(rate->rates));
    }
    StampLineCommission(row);
  }
}

// Needs the line's rate and its discounted amount in place: a rate of 0.05 on 240 gives 12.
void DocumentWindow::StampLineCommission(int row) {
  const rt::GridHandle grid = 物流高级表.Grid();
  const double amount = rt::TextToNumber(rt::GridCellText(grid, row, line_col::kAmount));
  const double commission = rt::TextToNumber(rt::GridCellText(grid, row, line_col::kRate)) * amount;
  rt::GridSetCellText(grid, row, line_col::kCommission, MoneyText(commission));
}

void DocumentWindow::RerateKitLine(rt::TableFile& rates, int row, const CommissionRegion& region) {
  // The components as line entry rated them, so posting stores the commission the total shows.
  const rt::GridHandle grid = 物流高级表.Grid();
  // The qualified name is needed: unqualified, it would find this method instead of the free
  // function. The last argument says whether a staff member is set.
  const std::optional<KitLineRates> rerated = tarvin::RerateKitLine(
      rates, rt::GridCellText(grid, row, line_col::kTotalAmount),
      rt::GridCellText(grid, row, line_col::kStockAmount), region, !HeaderCell(1, 3).empty());
  if (!rerated) return;
  // The components' text and the kit's rate come from one result and are written together, so what
  // is posted and what is shown agree.
  rt::GridSetCellText(grid, row, line_col::kTotalAmount, rerated->line_text);
  rt::GridSetCellText(grid, row, line_col::kRate, rerated->kit_rate);
  StampLineCommission(row);
}

}  // namespace tarvin
