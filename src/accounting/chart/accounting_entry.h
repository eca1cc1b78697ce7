#pragma once
// Entry of the accounting sub-application: one routine opens every window of the books, and the
// routines every accounting window uses to open the unit's tables and read its general accounts.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/sub_application_module.h"
#include "dialogs/print_services.h"
#include "runtime/table/table.h"

namespace tarvin {

// The window an accounting command opens.
enum class AccountingFunction {
  kVoucherEntry = 1,
  kVoucherSummary = 2,     // 科目汇总表
  kGeneralLedger = 3,      // 总分类账
  kChartOfAccounts = 4,    // 科目设置
  kThreeColumnLedger = 5,  // 三栏明细账
  kMultiColumnLedger = 6,  // 多栏帐薄打印
  kReportCentre = 7,       // 报表管理
  kAuxiliaryReports = 8,   // 辅助报表
  kReportEditor = 9,       // 报表编辑
  kOpeningBalances = 10,   // 上年初始化
};

class AccountingModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Keeps `command` and `import_enabled` (which lets the chart of accounts offer its import; the
  // shell never sets it), closes every table of the run time's table set, then opens the window
  // registered for the command modally, with no owner, and returns when it has closed. A command
  // without a window does nothing more. The windows read the unit folder, operator, shop name and
  // general accounts from the context.
  void OpenAccountingModule(AccountingFunction command, bool import_enabled = false);

  // The window libraries register their windows here (RegisterAccountingWindows).
  using WindowOpener = std::function<void(AccountingModule&)>;
  void RegisterWindow(AccountingFunction command, WindowOpener opener);
  // Windows one accounting window opens from another (年末余额结转 from 科目汇总表), registered by
  // the library that has them. False, doing nothing, while none is registered under the name.
  void RegisterNamedWindow(std::string name, WindowOpener opener);
  bool OpenNamedWindow(std::string_view name);

  // Opens a table of the accounting unit with the installation's table password, made for the
  // open and wiped right after it. False when the table does not open.
  bool OpenAccountingTable(const std::string& path, rt::TableFile& table) const;
  // The general-ledger accounts of a zzkm.edb, one row per record in record order: 总账科目,
  // 方向, 快捷方式 and the record number as text; an empty table gives the one row "", "真", "",
  // "1". False, leaving the list as it was, when the table does not open.
  bool LoadGeneralAccountList(const std::string& path, GeneralAccountList& list) const;

  AccountingFunction Command() const { return command_; }
  bool ImportEnabled() const { return import_enabled_; }
  // The unit folder (the context's accounting folder) and its table `name` ("zzkm.edb" …).
  const std::string& UnitFolder() const { return Context().accounting_folder; }
  std::string UnitTable(std::string_view name) const;
  // The unit's voucher table: the accounting folder + "\pz.edb".
  std::string VoucherTablePath() const;

  // The fund type new detail accounts take: "真", "假" or empty until the first-level editor sets
  // it.
  const std::string& CurrentFundDirection() const { return current_fund_direction_; }
  void SetCurrentFundDirection(std::string direction) { current_fund_direction_ = std::move(direction); }
  // The sub-application's table printing, print-settings window and wait window.
  dialogs::PrintServices& Print() { return print_services_; }

 private:
  AccountingFunction command_ = AccountingFunction::kVoucherEntry;
  bool import_enabled_ = false;
  std::string current_fund_direction_;
  std::map<AccountingFunction, WindowOpener> openers_;
  std::map<std::string, WindowOpener, std::less<>> named_openers_;
  dialogs::PrintServices print_services_;
};

}  // namespace tarvin
