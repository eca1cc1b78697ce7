#include "accounting/chart/accounting_entry.h"

namespace tarvin {

void AccountingModule::OpenAccountingModule(const std::string& settings_password, const std::string& key_text,
                                            const std::string& stored_table_password,
                                            const std::string& accounting_folder,
                                            const std::string& operator_name, const std::string& shop_name,
                                            int option_a, const std::string& product_folder_name,
                                            rt::HWND owner_window, int option_b, AccountingFunction command,
                                            const GeneralAccountList& general_accounts) {
  context_ = {settings_password, key_text,        stored_table_password, accounting_folder, operator_name,
              shop_name,         option_a,        product_folder_name,   owner_window,      option_b,
              command,           general_accounts};
}

}  // namespace tarvin
