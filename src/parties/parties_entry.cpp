#include "parties/parties_entry.h"

namespace tarvin {

void CustomerModule::OpenCustomerModule(const std::string& table_password, const std::string& customer_folder,
                                        const std::string& goods_folder, const std::string& accounting_folder,
                                        const std::string& operator_name,
                                        const std::array<int, 3>& rights_flags, int option_a,
                                        const std::string& shop_name, const std::string& supplier_folder,
                                        PartyKind kind) {
  state_ = {table_password, customer_folder, goods_folder, accounting_folder, operator_name,
            rights_flags,   option_a,        shop_name,    supplier_folder,   kind};
}

}  // namespace tarvin
