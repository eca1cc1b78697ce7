// The voucher window's writing commands: 保存, 修改 and 删除.
#include <cmath>

#include "accounting/vouchers/allocation_windows.h"
#include "accounting/vouchers/voucher_constants.h"
#include "accounting/vouchers/voucher_print_windows.h"
#include "accounting/vouchers/voucher_report.h"
#include "accounting/vouchers/voucher_window.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

std::nullopt_t VoucherEntryWindow::RefuseBox(int index, std::string_view label, const TypedFigure& figure) {
  Say(TypedFigureRefusal(label, figure));
  EditBox(index);
  return std::nullopt;
}

std::optional<VoucherEntryWindow::Header> VoucherEntryWindow::ReadHeader(bool number_required) {
  if (BoxText(1).empty() || BoxText(2).empty() || ChosenMonth() == 0) {
    Say("请填写时间");
    return std::nullopt;
  }
  const TypedFigure year = ReadTypedFigure(BoxText(1), FigureKind::kYear);
  if (!year) return RefuseBox(1, "年", year);
  const TypedFigure month = ReadTypedFigure(BoxText(2), FigureKind::kMonth);
  if (!month) return RefuseBox(2, "月", month);
  // The month is the box's, as the year is: the list chooses the month shown, and a month typed
  // over it is where the voucher goes (the list then leaves it, as for another year).
  const TypedFigure day = ReadTypedDay(BoxText(3), year.Int(), month.Int());
  if (!day) return RefuseBox(3, "日", day);
  // A whole number of at least 1: 2.5 would be stored as a second 2.
  const std::optional<double> blank_number = number_required ? std::nullopt : std::optional<double>(0.0);
  const TypedFigure number = ReadTypedFigure(BoxText(4), FigureKind::kWholeNumber, blank_number);
  if (number_required && (rt::IsBlank(BoxText(4)) || (number && *number < 1))) {
    Say("请填写凭证号码");
    EditBox(4);
    return std::nullopt;
  }
  if (!number || *number < 0) return RefuseBox(4, "凭证号", number);
  // Automatic numbering goes on after the month's highest number, so a typed one leaves it room. A
  // stored voucher numbered higher by older data keeps its number.
  const bool own_number = shown_key_ && shown_key_->号 == number.Int();
  if (*number > kLargestTypedVoucherNumber && !own_number)
    return RefuseBox(
        4, "凭证号",
        ReadTypedFigureWithin(BoxText(4), FigureKind::kWholeNumber, 1, kLargestTypedVoucherNumber));
  const TypedFigure attachments = ReadTypedFigure(BoxText(5), FigureKind::kWholeNumber, 0.0);
  if (!attachments || *attachments < 0) return RefuseBox(5, "附件", attachments);
  return Header{{year.Int(), month.Int(), number.Int()}, day.Int(), attachments.Int()};
}

bool VoucherEntryWindow::ListsPeriodOf(const VoucherKey& key) const {
  return key.年 == paths_.copies_year && key.月 == paths_.copies_month;
}

std::optional<VoucherEntryWindow::Header> VoucherEntryWindow::HeaderKey(bool modify) {
  std::optional<Header> header = ReadHeader(true);
  if (!header) return std::nullopt;
  // The maker of a stored voucher is the one its lines name, not the editable box. The box is what
  // is stored as 制单: another name there would hand the voucher to someone else for good.
  const std::string& operator_name = module_.Context().operator_name;
  const std::string maker = modify || shown_key_ ? shown_maker_ : 电子制单框.Text();
  if (maker != operator_name || 电子制单框.Text() != operator_name) {
    Say(WithWayForward("不能修改他人制作的凭证", kOwnVoucherWayForward));
    return std::nullopt;
  }
  return header;
}

bool VoucherEntryWindow::AmountCellsRead() {
  const rt::GridHandle grid = 凭证表.Grid();
  for (int row = kFirstRow; row < rt::GridRowCount(grid); ++row) {
    for (const int column : {kDebit, kCredit}) {
      const TypedFigure amount = ReadVoucherAmount(rt::GridCellText(grid, row, column));
      if (amount) continue;
      const std::string label =
          "第" + std::to_string(row - kFirstRow + 1) + "行" + (column == kDebit ? "借方金额" : "贷方金额");
      Say(TypedFigureRefusal(label, amount));
      rt::GridMoveCursor(grid, row, column);
      凭证表.SetFocus();
      return false;
    }
  }
  return true;
}

VoucherDraft VoucherEntryWindow::ReadDraft(const Header& header) {
  const rt::GridHandle grid = 凭证表.Grid();
  VoucherDraft draft;
  draft.key = header.key;
  // The hidden columns hold stored values, read as stored texts.
  const auto stored = [&](int row, int column) {
    return rt::TextToNumber(rt::GridCellText(grid, row, column));
  };
  const auto amount = [&](int row, int column) {
    return VoucherAmountOfCell(rt::GridCellText(grid, row, column));
  };
  for (int row = kFirstRow; row < rt::GridRowCount(grid); ++row) {
    VoucherLineRecord line;
    line.日 = header.day;
    line.行次 = static_cast<int>(stored(row, kRowNumber));
    line.颜色 = rt::GridCellText(grid, row, kColour);
    line.摘要 = rt::GridCellText(grid, row, kSummary);
    line.总账科目 = rt::GridCellText(grid, row, kAccount);
    line.核算科目 = rt::GridCellText(grid, row, kPostingAccount);
    line.明细科目 = rt::GridCellText(grid, row, kDetail);
    line.借方金额 = amount(row, kDebit);
    line.贷方金额 = amount(row, kCredit);
    line.方向 = rt::GridCellText(grid, row, kDirection);
    line.备用金额一 = stored(row, 13);
    line.备用金额二 = stored(row, 14);
    line.附件 = header.attachments;
    line.会计主管 = 电子主管框.Text();
    line.出纳 = 电子出纳框.Text();
    line.审核 = 电子审核框.Text();
    line.制单 = 电子制单框.Text();
    line.余额 = stored(row, 20);
    line.对账信息 = rt::GridCellText(grid, row, 21);
    line.单据编号 = rt::GridCellText(grid, row, 22);
    line.工资结构 = rt::GridCellText(grid, row, 23);
    line.系统生成 = rt::GridCellTicked(grid, row, kSystemMade);
    draft.rows.push_back(std::move(line));
  }
  return draft;
}

// A refused save keeps the allocation rows: they belong to the voucher still on screen, whose
// other lines are split next ("请分摊以后再保存"); showing another voucher or 新建 discards them.
void VoucherEntryWindow::SaveNewVoucher(const VoucherProbe& probe) { SaveNew(probe); }

void VoucherEntryWindow::ModifyVoucher(const VoucherProbe& probe) { Modify(probe); }

bool VoucherEntryWindow::SaveNew(const VoucherProbe& probe) {
  if (system_made_) {
    Say(kSystemMadeNoChange);
    return false;
  }
  const std::optional<Header> header = HeaderKey(false);
  if (!header || !AmountCellsRead()) return false;
  const VoucherKey& key = header->key;
  const rt::GridHandle grid = 凭证表.Grid();
  bool any_line = false;
  for (int row = kFirstRow; row < rt::GridRowCount(grid); ++row) {
    if (rt::GridCellText(grid, row, kDirection).empty()) continue;
    any_line = true;
    rt::GridSetCellText(grid, row, 0, std::to_string(key.年));
    rt::GridSetCellText(grid, row, 1, std::to_string(key.月));
    rt::GridSetCellText(grid, row, 2, std::to_string(header->day));
    rt::GridSetCellText(grid, row, 3, std::to_string(key.号));
    if (rt::GridCellText(grid, row, kColour) == "真假" &&
        rt::GridCellTextColour(grid, row, kDebit) == kHeaderLineColour) {
      rt::GridSetCellText(grid, row, kColour, "真");
    }
  }
  if (!ComputeVoucherTotals()) {
    Say("借贷不相等，请修改,有明细科目时必须符合规则");
    return false;
  }
  const VoucherDraft draft = ReadDraft(*header);
  if (!any_line) {
    // Rows with an amount and no account still say so; an empty grid stores nothing.
    if (const std::string refusal = CheckVoucherDraft(draft, {}); !refusal.empty()) Say(refusal);
    return false;
  }
  if (const std::string gone = GoneDetailRefusal(module_, draft); !gone.empty()) {
    Say(gone);
    return false;
  }
  VoucherWriteResult result;
  {
    const rt::BusyGuard busy(form.Handle());
    result = WriteVoucher(module_, paths_, draft, std::nullopt, probe);
  }
  if (result.ok) {
    // The list holds the period its copies were built for; a voucher saved under a retyped year
    // belongs to another.
    凭证号列表.CurrentRow(ListsPeriodOf(key) ? 凭证号列表.InsertRow(std::to_string(key.号)) : 0);
    shown_key_ = key;
    shown_maker_ = module_.Context().operator_name;
    system_made_ = false;
  }
  Report(result);
  return result.ok;
}

bool VoucherEntryWindow::Modify(const VoucherProbe& probe) {
  if (system_made_) {
    Say(kSystemMadeNoChange);
    return false;
  }
  // Nothing stored is shown: there is nothing to change.
  if (!shown_key_) return false;
  const std::optional<Header> header = HeaderKey(true);
  if (!header || !AmountCellsRead()) return false;
  const VoucherKey& key = header->key;
  const rt::GridHandle grid = 凭证表.Grid();
  bool any_line = false;
  for (int row = kFirstRow; row < rt::GridRowCount(grid); ++row) {
    if (rt::GridCellText(grid, row, kDirection).empty()) continue;
    any_line = true;
    rt::GridSetCellText(grid, row, 0, std::to_string(key.年));
    rt::GridSetCellText(grid, row, 1, std::to_string(key.月));
    rt::GridSetCellText(grid, row, 2, std::to_string(header->day));
    rt::GridSetCellText(grid, row, 3, std::to_string(key.号));
  }
  if (!ComputeVoucherTotals()) {
    Say("借贷不相等");
    return false;
  }
  const VoucherDraft draft = ReadDraft(*header);
  if (!any_line) {
    // With every line removed, a 修改 would delete the voucher behind 删除's confirmation and
    // leave its number listed: like 保存, it stores nothing.
    if (const std::string refusal = CheckVoucherDraft(draft, {}); !refusal.empty()) Say(refusal);
    return false;
  }
  if (const std::string gone = GoneDetailRefusal(module_, draft); !gone.empty()) {
    Say(gone);
    return false;
  }
  VoucherWriteResult result;
  {
    const rt::BusyGuard busy(form.Handle());
    result = WriteVoucher(module_, paths_, draft, shown_key_, probe);
  }
  if (result.ok) {
    // The listed row is the old number's, if the list holds its period; the new number is listed
    // only where the list holds the new period.
    const int row = ListsPeriodOf(*shown_key_) ? 凭证号列表.FindRowByText(std::to_string(shown_key_->号)) : 0;
    if (!ListsPeriodOf(key)) {
      if (row > 0) 凭证号列表.DeleteRow(row);
      凭证号列表.CurrentRow(0);
    } else if (row > 0) {
      凭证号列表.CellText(row, 1, std::to_string(key.号));
      凭证号列表.CurrentRow(row);
    } else {
      凭证号列表.CurrentRow(凭证号列表.InsertRow(std::to_string(key.号)));
    }
    shown_key_ = key;
  }
  Report(result);
  return result.ok;
}

void VoucherEntryWindow::DeleteVoucher(const VoucherProbe& probe) {
  if (system_made_) {
    Say("该凭证为系统自动生成，不能删除");
    return;
  }
  // Only the stored voucher on screen is deleted, whatever the number box says.
  if (!shown_key_) return;
  if (shown_maker_ != module_.Context().operator_name) {
    Say(WithWayForward("凭证删除权属于填制人", kOwnVoucherDeleteWayForward));
    return;
  }
  const VoucherKey key = *shown_key_;
  const std::int32_t answer =
      ui::ShowMessageBox(ui_.Ui(), form.Handle(), "将要删除" + std::to_string(key.号) + "号凭证，请确认。",
                         {.kind = ui::kBoxConfirm});
  if (answer == ui::kAnswerCancel) return;
  VoucherWriteResult result;
  {
    const rt::BusyGuard busy(form.Handle());
    result = DeleteStoredVoucher(module_, paths_, key, probe);
  }
  if (!result.ok) {
    Report(result);
    return;
  }
  // The list holds its own period's numbers: a voucher saved under another year was never listed,
  // and the listed one of the same number stays.
  const int position = ListsPeriodOf(key) ? 凭证号列表.FindRowByText(std::to_string(key.号)) : 0;
  if (position > 0) 凭证号列表.DeleteRow(position);
  ForgetShown();
  Report(result);
  if (凭证号列表.RowCount() == 0) {
    NewVoucher();
  } else if (position > 0 && position <= 凭证号列表.RowCount()) {
    凭证号列表.CurrentRow(position);
    ShowVoucher(position);
  } else {
    ClearGrid();
  }
}

void VoucherEntryWindow::StartLineAllocation() {
  const rt::GridHandle grid = 凭证表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (rt::GridCellText(grid, row, kColour) != "真假") {
    跟随框.SetVisible(false);
    科目列表框.SetVisible(false);
    return;
  }
  // A line that heads detail lines is split by its details, not here.
  if (row + 1 < rt::GridRowCount(grid) && rt::GridCellText(grid, row + 1, kAccount).empty() &&
      !rt::GridCellText(grid, row + 1, kDetail).empty()) {
    return;
  }
  if (!AmountCellsRead()) return;
  const double debit = VoucherAmountOfCell(rt::GridCellText(grid, row, kDebit));
  const double credit = VoucherAmountOfCell(rt::GridCellText(grid, row, kCredit));
  const std::string account = rt::GridCellText(grid, row, kAccount);
  const std::string structure = AllocationTablePath(paths_.unit, account, "fzpzmb");
  const std::optional<AllocationRefusal> refusal =
      CheckLineAllocation(debit, credit, rt::GridCellTicked(grid, row, kSystemMade),
                          !structure.empty() && rt::FileExists(structure));
  if (refusal) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), refusal->text,
                       {.kind = ui::kBoxConfirm, .title = refusal->title});
    return;
  }
  const std::optional<Header> header = ReadHeader(false);
  if (!header) return;
  // The stored rows the working table starts from are the shown voucher's, even when its number
  // box was retyped for a renumbering; a new voucher starts from none, whatever number it has.
  const VoucherKey key = shown_key_.value_or(header->key);
  rt::GridSetTextColour(grid, row, kDebit, row, kCredit, kMultiColumnLineColour);
  const LineAllocationHandOff hand_off{.年 = key.年,
                                       .月 = key.月,
                                       .日 = header->day,
                                       .号 = key.号,
                                       .行次 = rt::TextToInt(rt::GridCellText(grid, row, kRowNumber)),
                                       .方向 = rt::GridCellText(grid, row, kDirection),
                                       .摘要 = rt::GridCellText(grid, row, kSummary),
                                       .借方金额 = debit,
                                       .贷方金额 = credit,
                                       .AllocationAccount = account};
  // Without its working table the split cannot start; the operator learns why here, not only
  // from the save's refusal later.
  if (!PrepareWorkingAllocation(module_, paths_, hand_off, shown_key_.has_value())) {
    Say(FailureText(module_.TablesFailure({AllocationTablePath(paths_.unit, account)},
                                          paths_.WorkingAllocation(account)),
                    account + "的分摊表无法准备，不能分摊"),
        16);
    return;
  }
  AllocationWindow window(ui_, module_, paths_, hand_off);
  if (window.Create()) window.ShowModal();
}

rt::HWND VoucherEntryWindow::PrintCurrentVoucher() {
  const int row = 凭证号列表.CurrentRow();
  const int number =
      row >= 1 && row <= 凭证号列表.RowCount() ? rt::TextToInt(凭证号列表.CellText(row, 1)) : 0;
  // A voucher table that cannot be read, or a print copy that cannot be written, says why.
  const auto failed = [this](const std::string& reason) {
    Say(FailureText(reason, "打印失败"), 16);
    return rt::HWND{};
  };
  rt::TableFile vouchers;
  if (!module_.OpenAccountingTable(paths_.vouchers, vouchers))
    return failed(TableUnread(paths_.vouchers).Reason());
  // The number list belongs to the period the copies were built for, whatever the boxes say now.
  const rt::TableFilter key = VoucherKeyFilter(paths_.copies_year, paths_.copies_month, number);
  const int lines = row < 1 ? 0 : vouchers.Count(key);
  if (lines < 0) return failed(TableUnread(paths_.vouchers).Reason());
  if (lines == 0) {
    Say("凭证号不存在，请先保存");
    return 0;
  }
  const std::string copy = rt::JoinPath(paths_.lsk, "pzdyk.edb");
  if (!CopyVoucherPrintLines(module_, vouchers, copy, key)) return failed(TableUnwritten(copy));
  return OpenVoucherReport(module_, copy, rt::JoinPath(paths_.unit, "zovo.ini"), true,
                           [this](std::string_view reason) { Say(reason, 16); });
}

void VoucherEntryWindow::OpenVoucherPrintWindow() {
  VoucherPrintWindow window(ui_, module_);
  if (window.Create()) window.ShowModal();
}

void VoucherEntryWindow::OpenVoucherPrintSettings() {
  VoucherPrintSettingsWindow window(ui_, module_);
  if (window.Create()) window.ShowModal();
}

}  // namespace tarvin
