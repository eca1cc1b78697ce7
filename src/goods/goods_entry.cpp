#include "goods/goods_entry.h"

namespace tarvin {

void GoodsModule::GoodsModuleEntry(const std::string& goods_folder, const std::string& accounting_folder,
                                   const std::string& supplier_folder, const std::string& product_folder_name,
                                   const std::string& table_password, const std::string& settings_password,
                                   const std::string& operator_name, const std::string& shop_name,
                                   rt::HWND owner_window, int option_a, const std::string& vertical_caption,
                                   const std::string& horizontal_caption, const std::string& key_text,
                                   int option_b, int type, int kind) {
  state_ = {goods_folder,
            accounting_folder,
            supplier_folder,
            product_folder_name,
            table_password,
            settings_password,
            operator_name,
            shop_name,
            owner_window,
            option_a,
            vertical_caption,
            horizontal_caption,
            key_text,
            option_b,
            type,
            kind};
}

}  // namespace tarvin
