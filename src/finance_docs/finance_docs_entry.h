#pragma once
// Entry of the finance-documents sub-application: receipts, payments, loans and expense claims.
#include <string>

#include "runtime/gdi/types.h"

namespace tarvin {

enum class FinanceDocMode { kBusiness = 0, kVoucherMaking = 1 };

// What the finance-document window keeps from its last entry, in the order the entry receives it.
struct FinanceModuleContext {
  std::string goods_folder;
  std::string finance_folder;  // <program folder>\cwk
  std::string accounting_folder;
  std::string customer_folder;
  std::string supplier_folder;
  std::string personnel_folder;
  std::string table_password;
  std::string settings_password;
  std::string operator_name;
  std::string shop_name;
  std::string product_folder_name;
  rt::HWND owner_window = 0;
  FinanceDocMode mode = FinanceDocMode::kBusiness;
  friend bool operator==(const FinanceModuleContext&, const FinanceModuleContext&) = default;
};

class FinanceDocumentsModule {
 public:
  // Opens the window "财务单据" not modally, owned by the main window. Keeps the values; the window
  // opens once it exists.
  void OpenFinanceDocuments(const std::string& goods_folder, const std::string& finance_folder,
                            const std::string& accounting_folder, const std::string& customer_folder,
                            const std::string& supplier_folder, const std::string& personnel_folder,
                            const std::string& table_password, const std::string& settings_password,
                            const std::string& operator_name, const std::string& shop_name,
                            const std::string& product_folder_name, rt::HWND owner_window,
                            FinanceDocMode mode);

  const FinanceModuleContext& Context() const { return context_; }

 private:
  FinanceModuleContext context_;
};

}  // namespace tarvin
