#pragma once
// Entry of the accounting sub-application: one routine opens every window of the books.
#include <string>

#include "core/shared_context.h"
#include "runtime/gdi/types.h"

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

// What the accounting module keeps from its last entry, in the order the entry receives it. The
// table password stays enciphered: the module deciphers it each time it opens a table.
struct AccountingContext {
  std::string settings_password;  // received but not read
  std::string key_text;
  std::string stored_table_password;  // KeyList item 1
  std::string accounting_folder;
  std::string operator_name;
  std::string shop_name;
  int option_a = 0;  // the main window passes 1
  std::string product_folder_name;
  rt::HWND owner_window = 0;
  int option_b = 0;  // the main window passes 0
  AccountingFunction command = AccountingFunction::kVoucherEntry;
  GeneralAccountList general_accounts;  // a copy of the caller's list
  friend bool operator==(const AccountingContext&, const AccountingContext&) = default;
};

class AccountingModule {
 public:
  // Opens the window of `command` modally, with no owner. Keeps the values; the windows open once
  // they exist.
  void OpenAccountingModule(const std::string& settings_password, const std::string& key_text,
                            const std::string& stored_table_password, const std::string& accounting_folder,
                            const std::string& operator_name, const std::string& shop_name, int option_a,
                            const std::string& product_folder_name, rt::HWND owner_window, int option_b,
                            AccountingFunction command, const GeneralAccountList& general_accounts);

  const AccountingContext& Context() const { return context_; }

 private:
  AccountingContext context_;
};

}  // namespace tarvin
