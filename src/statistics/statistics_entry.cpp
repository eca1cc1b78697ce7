#include "statistics/statistics_entry.h"

namespace tarvin {

void StatisticsModule::OpenStatisticsModule(
    const std::string& goods_folder, const std::string& sales_folder, const std::string& purchase_folder,
    const std::string& finance_folder, int option_a, const std::string& accounting_folder,
    const std::string& commission_folder, const std::string& personnel_folder,
    const std::string& supplier_folder, const std::string& customer_folder,
    const std::string& product_folder_name, const std::string& table_password, const std::string& key_text,
    const std::string& settings_password, const std::string& operator_name, const std::string& shop_name,
    const std::vector<std::string>& rights_names, const std::vector<int>& rights_flags, rt::HWND owner_window,
    const std::string& vertical_caption, const std::string& horizontal_caption, int option_b, int type,
    int kind) {
  context_ = {goods_folder,
              sales_folder,
              purchase_folder,
              finance_folder,
              option_a,
              accounting_folder,
              commission_folder,
              personnel_folder,
              supplier_folder,
              customer_folder,
              product_folder_name,
              table_password,
              key_text,
              settings_password,
              operator_name,
              shop_name,
              {rights_names, rights_flags},
              owner_window,
              vertical_caption,
              horizontal_caption,
              option_b,
              type,
              kind};
}

}  // namespace tarvin
