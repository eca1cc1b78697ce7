#include "finance_docs/finance_docs_entry.h"

namespace tarvin {

void FinanceDocumentsModule::OpenFinanceDocuments(
    const std::string& goods_folder, const std::string& finance_folder, const std::string& accounting_folder,
    const std::string& customer_folder, const std::string& supplier_folder,
    const std::string& personnel_folder, const std::string& table_password,
    const std::string& settings_password, const std::string& operator_name, const std::string& shop_name,
    const std::string& product_folder_name, rt::HWND owner_window, FinanceDocMode mode) {
  context_ = {goods_folder,
              finance_folder,
              accounting_folder,
              customer_folder,
              supplier_folder,
              personnel_folder,
              table_password,
              settings_password,
              operator_name,
              shop_name,
              product_folder_name,
              owner_window,
              mode};
}

}  // namespace tarvin
