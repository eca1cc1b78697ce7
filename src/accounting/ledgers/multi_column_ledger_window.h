#pragma once
// The window "多栏帐薄打印" (AccountingFunction 6): the multi-column ledger of an account of
// dlkm.edb over a span of months (multi_column_ledger.h), shown in 查询显示器1 through the
// multi-column templates. 打印 applies the page setup of 多栏格式 and previews; 打印设置 opens the
// page-setup window on that section.
#include <string>
#include <vector>

#include "accounting/ledgers/ledger_window_base.h"
#include "accounting/ledgers/multi_column_ledger.h"
#include "core/settings_options.h"
#include "ui/elements/ui_item_view.h"

namespace tarvin {

// The page setup 打印设置 saves for 打印: its margins, 页眉 and 页脚 (one key, each option changed
// through its own box).
void RegisterMultiColumnPrintOptions(SettingsOptionRegistry& registry);

class MultiColumnLedgerWindow : public LedgerWindowBase {
 public:
  static constexpr std::string_view kCaption = "多栏帐薄打印";
  static constexpr int kListWidth = 160;

  MultiColumnLedgerWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~MultiColumnLedgerWindow() override;

  void OpenMultiColumnLedger();
  void PrintMultiColumnLedger();
  void OpenMultiColumnPageSetup();

  const std::vector<std::string>& Directions() const { return directions_; }
  const MultiColumnLedger& Ledger() const { return ledger_; }
  const LedgerHeader& Header() const { return header_; }

  ui::UiItemView 科目列表;

 protected:
  void CreateOwn() override;
  void OnTile(int index) override;
  void LayOutOwn(int width, int height) override;
  void InitializeReport() override;
  void FetchReportRecords() override;
  int ListWidth() const override { return kListWidth; }

 private:
  std::vector<std::string> directions_;  // the 方向 of each list item's first dlkm record
  MultiColumnLedger ledger_;
  LedgerHeader header_{};
};

}  // namespace tarvin
