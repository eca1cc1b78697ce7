#pragma once
// The window "总分类账" (AccountingFunction 3): the ledger of one general-ledger account over a span
// of months, from the summary journal zzk.edb and the opening records of bb.edb. The account list
// shows the context's general accounts; 查询框 filters it by quick code (GBK bytes), and the hidden
// 数组列表 keeps each shown account's record number, so a chosen account is found with its own
// 方向 whatever the filter left. 打印 prints without a dialog or page setup, 预览 previews.
#include <optional>
#include <string>

#include "accounting/ledgers/ledger_window_base.h"
#include "runtime/controls/list_controls.h"
#include "ui/elements/ui_item_view.h"

namespace tarvin {

class GeneralLedgerWindow : public LedgerWindowBase {
 public:
  static constexpr std::string_view kCaption = "总分类账";
  static constexpr int kListWidth = 160;

  GeneralLedgerWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~GeneralLedgerWindow() override;

  void FillGeneralLedgerAccountList();
  void FilterGeneralLedgerAccounts();
  void ResetGeneralLedgerAccountList();
  // 打开 and a click on an account: checks the boxes and the choice, then computes.
  void GeneralLedgerOpen();
  void ComputeGeneralLedger(const GeneralAccountRow& account, const LedgerPeriod& period);
  void PrintGeneralLedger();
  void PreviewGeneralLedger();

  // The chosen account's row of the context's list, found by its record number.
  std::optional<GeneralAccountRow> ChosenAccount();
  const LedgerHeader& Header() const { return header_; }
  const OpeningSums& Opening() const { return opening_; }
  const LedgerLines& Lines() const { return lines_; }

  ui::UiItemView 科目列表;
  rt::EditBox 查询框;
  rt::ListBox 数组列表;

 protected:
  void CreateOwn() override;
  void OnTile(int index) override;
  void LayOutOwn(int width, int height) override;
  void InitializeReport() override;
  void FetchReportRecords() override;
  int ListWidth() const override { return kListWidth; }
  int ViewerTop() const override { return 138; }

 private:
  void AddAccount(const GeneralAccountRow& row);

  LedgerHeader header_{};
  OpeningSums opening_;
  LedgerLines lines_;
};

}  // namespace tarvin
