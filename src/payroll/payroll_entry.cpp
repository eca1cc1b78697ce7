#include "payroll/payroll_entry.h"

namespace tarvin {

void PayrollModule::OpenPayroll(const std::string& personnel_folder, const std::string& payroll_folder,
                                const std::string& accounting_folder, const std::string& commission_folder,
                                int option_a, const std::string& goods_folder, int option_b,
                                const std::string& table_password, const std::string& shop_name,
                                const std::string& operator_name, int commission_fill_option,
                                rt::HWND owner_window) {
  context_ = {personnel_folder,       payroll_folder, accounting_folder, commission_folder, option_a,
              goods_folder,           option_b,       table_password,    shop_name,         operator_name,
              commission_fill_option, owner_window};
}

}  // namespace tarvin
