#pragma once
// The window "三栏明细账" (AccountingFunction 5): the debit, credit and balance ledger of a
// general-ledger account or of one of its detail accounts over a span of months, from the voucher
// lines of pz.edb and the opening records of bb.edb or mxbb.edb. A detail's lines are matched on
// 核算科目 + 明细科目 in the span and in the earlier months alike, so the voucher window's detail
// lines (empty 总账科目) count everywhere. 打印 and 预览 apply the page setup of 总账格式 first.
#include <optional>
#include <string>
#include <vector>

#include "accounting/ledgers/ledger_window_base.h"
#include "ui/elements/ui_item_view.h"

namespace tarvin {

inline constexpr std::string_view kLedgerPageSection = "总账格式";
inline constexpr std::string_view kLedgerPageDefault = "27,9,15,15,0.8,0.5,1,A4,29.7,21";

class ThreeColumnLedgerWindow : public LedgerWindowBase {
 public:
  static constexpr std::string_view kCaption = "三栏明细账";
  static constexpr int kListWidth = 150;

  ThreeColumnLedgerWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~ThreeColumnLedgerWindow() override;

  void FillGeneralAccounts();
  void FillDetailAccountList();
  void FilterThreeColumnAccountList();
  void ResetThreeColumnAccountList();
  void ComputeThreeColumnLedger();
  void ComputeDetailLedger();
  // 打开: "没有选择打开科目" without a general account; the detail's ledger when one is chosen.
  void OpenChosenLedger();
  void PrintLedger();
  void PreviewLedger();

  const LedgerHeader& Header() const { return header_; }
  const OpeningSums& Opening() const { return opening_; }
  const LedgerLines& Lines() const { return lines_; }

  ui::UiItemView 总账列表;
  ui::UiItemView 明细列表;
  rt::EditBox 查询框;

 protected:
  // The messages about the period come in the run time's standard box.
  void Refuse(std::string_view text) override;
  void CreateOwn() override;
  void OnTile(int index) override;
  void LayOutOwn(int width, int height) override;
  void InitializeReport() override;
  void FetchReportRecords() override;
  int ListWidth() const override { return kListWidth; }
  int ViewerTop() const override { return 138; }

 private:
  std::optional<GeneralAccountRow> ChosenGeneral();
  std::string ChosenDetail();
  void Compute(const GeneralAccountRow& row, const std::string& detail, const LedgerPeriod& period);

  std::vector<GeneralAccountRow> shown_;  // the accounts 总账列表 shows, row by row
  LedgerHeader header_{};
  OpeningSums opening_;
  LedgerLines lines_;
};

}  // namespace tarvin
