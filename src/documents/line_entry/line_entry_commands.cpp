// The line-entry window's hot keys, command buttons, quick search, goods detail and saving.
#include "core/commission_mode.h"
#include "core/money.h"
#include "core/read_result.h"
#include "documents/doc_texts.h"
#include "documents/documents_entry.h"
#include "documents/kit_texts.h"
#include "documents/line_arithmetic.h"
#include "documents/line_commission.h"
#include "documents/line_entry/kit_expand.h"
#include "documents/line_entry/line_cells.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/window/doc_hot_keys.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/rtf_text.h"
#include "runtime/text/text.h"

namespace tarvin {

void LineEntryWindow::OnEntryHotKey(int id) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  switch (DocHotKeyNumber(module_.State().hot_keys.Keys(), id)) {
    case 1:
      明细分类框.SetFocus();
      break;
    case 2:
      明细导航表.SetFocus();
      rt::GridMoveCursor(明细导航表.Grid(), 1, 0);
      break;
    case 3: {
      单据编辑表.SetFocus();
      const int row = rt::GridCursorRow(lines);
      rt::GridMoveCursor(lines, row >= 0 ? row : rt::GridRowCount(lines) - 1, line_col::kColour);
      break;
    }
    case 4:
      ShowQuickSearch(quick_mode::kArticleCode);
      break;
    case 5:
      ShowQuickSearch(quick_mode::kQuickCode);
      break;
    case 6:
      ShowQuickSearch(quick_mode::kName);
      break;
    case 7:
      ShowQuickSearch(quick_mode::kGoodsCode);
      break;
    case 8:
      SaveEntryLines();
      break;
    default:
      break;
  }
}

void LineEntryWindow::ShowQuickSearch(int mode) {
  static constexpr const char* kCaptions[] = {"货号", "快捷", "名称", "编号"};
  if (mode < 1 || mode > 4) return;
  综合标.SetCaption(kCaptions[mode - 1]);
  综合框.SetFocus();
  const int bottom = 明细快捷框.Top() - 快捷分组框.Height() - 10;
  const int top =
      快捷分组框.Top() < bottom ? 单据编辑框.Top() + rt::GridRowCount(单据编辑表.Grid()) * 22 + 8 : bottom;
  快捷分组框.Move(快捷分组框.Left(), top);
  快捷分组框.SetVisible(true);
}

bool LineEntryWindow::SaveEntryLines() {
  DocumentState& s = module_.State();
  合计标签.SetFocus();
  // The focus move does not end a cell's edit at once (its button and Enter in another box reach
  // here too): the typed text is taken and its line recomputed before the lines are read; a
  // refused one keeps the window.
  if (!单据编辑表.FinishEdit()) return false;
  const std::string stored = s.draft.Content();
  s.draft.SetContent(SerializeDocLines(单据编辑表.Grid()));
  DraftWrite written = DraftWrite::kFailed;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    written = WriteDraftContent(s.setup.DraftTable(), password.View(), document_.EditingNumber(),
                                s.draft.Content());
  }
  if (written != DraftWrite::kWritten) {
    // The lines live only in this window until they reach the draft: 退出 then gives the document
    // window back the lines it had, as after any quit.
    s.draft.SetContent(stored);
    // A document executed or deleted elsewhere while its lines were entered is said by its number.
    rt::StandardMessageBox(written == DraftWrite::kMissing
                               ? NoLongerPendingText(document_.EditingNumber())
                               : FailureText(module_.TablesFailure({s.setup.DraftTable()}), "数据保存失败"),
                           rt::kBoxOk | rt::kBoxCritical, {}, 明细窗体.Handle());
    return false;
  }
  明细窗体.Close();
  return true;
}

void LineEntryWindow::OnEntryCommandButton(rt::HWND button) {
  std::string caption;
  for (const auto& copy : command_buttons_)
    if (copy->Handle() == button) caption = copy->Caption();
  if (caption.empty()) return;  // the hidden template itself
  const std::vector<std::string> captions = EntryButtonCaptions();
  for (std::size_t n = 0; n < captions.size(); ++n)
    if (captions[n] == caption) return RunEntryCommand(static_cast<int>(n) + 1);
}

void LineEntryWindow::RunEntryCommand(int command) {
  switch (command) {
    case 1:
      DeleteEntryLine();
      break;
    case 2:
      SaveEntryLines();
      break;
    case 3:
      if (module_.Hooks().help_request) module_.Hooks().help_request("Tarvin软件说明书", 523);
      break;
    case 4:
      if (详情框.Visible()) {
        详情框.SetVisible(false);
      } else {
        详情框.SetVisible(true);
        const int row = rt::GridCursorRow(单据编辑表.Grid());
        if (row >= 1) ShowGoodsDetail(rt::GridCellText(单据编辑表.Grid(), row, line_col::kCellDetail));
      }
      break;
    case 5:
      明细窗体.Close();
      break;
    default:
      break;
  }
}

void LineEntryWindow::DeleteEntryLine() {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const int row = rt::GridCursorRow(lines);
  if (row >= 1) rt::GridDeleteRow(lines, row);
  rt::GridMoveCursor(lines, -1, -1);
  document_.SumDocLines();
  ShowLinesTotal();
}

int LineEntryWindow::ConfirmDuplicateLine(std::string_view key, int row) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  // 实际编号 runs code, row and column together ("P1" plain and "P" at row 1, size 11 both give
  // "P111"), so the three parts must match as well.
  const auto same_cell = [&](int r) {
    for (int c : {line_col::kGoodsCode, line_col::kRow, line_col::kColumn})
      if (rt::GridCellText(lines, r, c) != rt::GridCellText(lines, row, c)) return false;
    return true;
  };
  bool duplicate = false;
  for (int r = 1; r < rt::GridRowCount(lines) && !duplicate; ++r)
    duplicate = r != row && rt::GridCellText(lines, r, line_col::kActualCode) == key && same_cell(r);
  if (!duplicate) return 0;
  if (rt::StandardMessageBox("单据存在，需要重复添加吗", rt::kBoxYesNo, "询问", 明细窗体.Handle()) ==
      rt::kAnswerYes)
    return 0;
  rt::GridDeleteRow(lines, row);
  if (快捷分组框.Visible()) 综合框.SetFocus();
  return 1;
}

void LineEntryWindow::ShowLinesTotal() {
  合计标签.SetCaption(MoneyText(LinesAmountTotal(单据编辑表.Grid())));
}

void LineEntryWindow::StampCommissionRate(int row) {
  const DocumentState& s = module_.State();
  const rt::GridHandle lines = 单据编辑表.Grid();
  // A kit's rate is its components', worked out as it is expanded (which says an unread table).
  if (IsKitLine(rt::GridCellText(lines, row, line_col::kFlags))) return;
  const CommissionRegion region{&module_.ReloadSalesRegions(), document_.QueryCell(1, 5),
                                document_.HeaderCell(2, 3), s.setup.Associations().reduction};
  LineCommissionLookup lookup;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    lookup = LookupLineCommission(module_.Context().commission_folder, password.View(),
                                  rt::GridCellText(lines, row, line_col::kGoodsCode),
                                  document_.HeaderCell(1, 3), region);
  }
  if (!lookup.read) {
    SayRatesUnread(lookup.read);
    return;
  }
  if (!lookup.commission || RegionsUnreadForRates()) return;
  const LineCommission& commission = *lookup.commission;
  if (commission.rate_text.empty())
    rt::GridSetCellText(lines, row, line_col::kRate, commission.rate);
  else
    rt::GridSetCellText(lines, row, line_col::kRateText, commission.rate_text);
}

bool LineEntryWindow::RegionsUnreadForRates() {
  if (module_.SalesRegionsRead()) return false;
  if (document_.HeaderCell(1, 3).empty() || ReadCommissionMode(module_.Context().commission_folder) != "2")
    return false;
  // The customer's region is found in the region list: without it a rate would be none, silently.
  SayRatesUnread(module_.SalesRegionsRead());
  return true;
}

void LineEntryWindow::SayRatesUnread(const ReadResult& read) {
  rt::StandardMessageBox(UnreadText(read, "提成不能计算"), rt::kBoxOk | rt::kBoxCritical, {},
                         明细窗体.Handle());
}

void LineEntryWindow::PickMatrixCommissionRate(int row, int x, int y) {
  const DocumentState& s = module_.State();
  const rt::GridHandle lines = 单据编辑表.Grid();
  const CommissionRegion region{&module_.ReloadSalesRegions(), document_.QueryCell(1, 5),
                                document_.HeaderCell(2, 3), s.setup.Associations().reduction};
  // Only a line holding rates by cell is rated here; unrated, it keeps no rate of a cell it left.
  if (rt::GridCellText(lines, row, line_col::kRateText).empty()) return;
  if (RegionsUnreadForRates()) {
    rt::GridSetCellText(lines, row, line_col::kRate, "");
    return;
  }
  if (const std::optional<std::string> rate =
          tarvin::PickMatrixCommissionRate(rt::GridCellText(lines, row, line_col::kRateText), x, y, region))
    rt::GridSetCellText(lines, row, line_col::kRate, *rate);
}

void LineEntryWindow::ExpandKitLine(int row) {
  const DocumentState& s = module_.State();
  const rt::GridHandle lines = 单据编辑表.Grid();
  const KitSources sources{rt::JoinPath(module_.Context().goods_folder, "spkc.edb"),
                           module_.Context().commission_folder,
                           s.choice.Warehouse(),
                           document_.HeaderCell(1, 3),
                           {&module_.ReloadSalesRegions(), document_.QueryCell(1, 5),
                            document_.HeaderCell(2, 3), s.setup.Associations().reduction}};
  // Unexpanded (a list it cannot read, a table unread), the line keeps nothing of a cell it stood
  // on before: those texts would post that cell's components and price under this cell's code.
  // Posting refuses a kit line without them.
  std::optional<KitExpansion> kit;
  if (!RegionsUnreadForRates()) {
    ReadResult rates_read = ReadResult::Loaded();
    {
      const rt::ScopedSecret password = module_.TablePassword();
      kit = ExpandKitComponents(rt::GridCellText(lines, row, line_col::kStockQuantity), sources,
                                password.View(), rates_read);
    }
    if (!rates_read) {
      kit.reset();
      // The goods table unread leaves the components unknown; tcb.edb unread, their rates.
      if (rates_read.Reason().find(ShownFileName(sources.goods_table)) != std::string::npos)
        rt::StandardMessageBox(UnreadText(rates_read, "套件不能计算"), rt::kBoxOk | rt::kBoxCritical, {},
                               明细窗体.Handle());
      else
        SayRatesUnread(rates_read);
    }
  }
  const KitExpansion k = kit.value_or(KitExpansion{});
  const std::pair<int, const std::string*> cells[] = {{line_col::kStockAmount, &k.stock_text},
                                                      {line_col::kBasePrice, &k.price},
                                                      {line_col::kBaseCost, &k.cost},
                                                      {line_col::kRate, &k.rate},
                                                      {line_col::kTotalAmount, &k.line_text}};
  for (const auto& [column, text] : cells) rt::GridSetCellText(lines, row, column, *text);
}

void LineEntryWindow::ShowGoodsDetail(std::string_view detail_text) {
  if (!详情框.Visible()) return;
  图片框3.ClearPicture();
  for (rt::RichTextBox* box : {&超级编辑框1, &超级编辑框2, &超级编辑框3, &超级编辑框4}) box->SetText("");
  const std::vector<std::string> items = rt::Split(detail_text, "※");
  if (items.size() != 6) return;
  编辑框1.SetText(items[0]);
  std::string bytes;
  if (!items[0].empty() && rt::ReadFileBytes(items[0], bytes)) 图片框3.SetPictureBytes(bytes);
  rt::RichTextBox* boxes[] = {&超级编辑框1, &超级编辑框2, &超级编辑框3, &超级编辑框4};
  // Texts stored as RTF by an older goods editor show as their plain text.
  for (std::size_t i = 0; i < 4; ++i) boxes[i]->SetText(rt::RtfToText(items[i + 1]));
  const std::vector<std::string> tabs = rt::Split(items[5], "|");
  if (tabs.size() > 2)
    for (int t = 0; t < 3; ++t) 高级选择夹1.SetCaption(t, tabs[static_cast<std::size_t>(t)]);
}

}  // namespace tarvin
