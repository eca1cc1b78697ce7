#include "commission/commission_entry.h"

namespace tarvin {

void CommissionModule::OpenCommissionSettings(const std::string& goods_folder,
                                              const std::string& customer_folder,
                                              const std::string& commission_folder,
                                              const std::string& table_password,
                                              const std::string& settings_password, int kind) {
  context_ = {goods_folder, customer_folder, commission_folder, table_password, settings_password, kind};
}

}  // namespace tarvin
