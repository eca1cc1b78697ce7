#pragma once
// Entry of the statistics sub-application: sales and purchase statistics, commission statistics,
// reconciliation hints, cashier history, fund-document query and shift handover.
#include <string>
#include <vector>

#include "core/rights.h"
#include "runtime/gdi/types.h"

namespace tarvin {

// What the statistics module keeps from its last entry, in the order the entry receives it.
struct StatisticsContext {
  std::string goods_folder;
  std::string sales_folder;
  std::string purchase_folder;
  std::string finance_folder;  // <program folder>\cwk
  int option_a = 0;            // the main window passes 1
  std::string accounting_folder;
  std::string commission_folder;
  std::string personnel_folder;
  std::string supplier_folder;
  std::string customer_folder;
  std::string product_folder_name;
  std::string table_password;
  std::string key_text;
  std::string settings_password;
  std::string operator_name;
  std::string shop_name;
  RightsList rights;
  rt::HWND owner_window = 0;
  std::string vertical_caption;
  std::string horizontal_caption;
  int option_b = 0;  // the main window passes 0
  int type = 0;
  int kind = 0;
  friend bool operator==(const StatisticsContext&, const StatisticsContext&) = default;
};

class StatisticsModule {
 public:
  // Type 1 the sales and 2 the purchase statistics, 3 and 4 the commission statistics; with type
  // 0, kind 1 the reconciliation-hint summary, 2 the cashier history, 3 the fund-document query,
  // 4 the shift handover. Keeps the values; the windows open once they exist.
  void OpenStatisticsModule(const std::string& goods_folder, const std::string& sales_folder,
                            const std::string& purchase_folder, const std::string& finance_folder,
                            int option_a, const std::string& accounting_folder,
                            const std::string& commission_folder, const std::string& personnel_folder,
                            const std::string& supplier_folder, const std::string& customer_folder,
                            const std::string& product_folder_name, const std::string& table_password,
                            const std::string& key_text, const std::string& settings_password,
                            const std::string& operator_name, const std::string& shop_name,
                            const std::vector<std::string>& rights_names,
                            const std::vector<int>& rights_flags, rt::HWND owner_window,
                            const std::string& vertical_caption, const std::string& horizontal_caption,
                            int option_b, int type, int kind);

  const StatisticsContext& Context() const { return context_; }

 private:
  StatisticsContext context_;
};

}  // namespace tarvin
