#pragma once
// Entry of the goods and stock sub-application: warehouses, goods entry, stock editing and kits.
#include <string>

#include "runtime/gdi/types.h"

namespace tarvin {

// What the goods module keeps from its last entry, in the order the entry receives it; every
// entry overwrites it. Passwords are the deciphered texts.
struct GoodsModuleState {
  std::string goods_folder;
  std::string accounting_folder;
  std::string supplier_folder;
  std::string product_folder_name;
  std::string table_password;
  std::string settings_password;
  std::string operator_name;
  std::string shop_name;
  rt::HWND owner_window = 0;
  int option_a = 0;  // the main window passes 1
  std::string vertical_caption;
  std::string horizontal_caption;
  std::string key_text;
  int option_b = 0;  // the main window passes 0
  int type = 0;
  int kind = 0;
  friend bool operator==(const GoodsModuleState&, const GoodsModuleState&) = default;
};

class GoodsModule {
 public:
  // Type 1 the warehouses, 2 goods entry, 3 stock editing (kind 1 the navigator, 2 the
  // basic-parameter editor, 3 the navigator in advanced-parameter mode), 4 kit composition; each
  // modal. Keeps the values; its windows open once they exist.
  void GoodsModuleEntry(const std::string& goods_folder, const std::string& accounting_folder,
                        const std::string& supplier_folder, const std::string& product_folder_name,
                        const std::string& table_password, const std::string& settings_password,
                        const std::string& operator_name, const std::string& shop_name, rt::HWND owner_window,
                        int option_a, const std::string& vertical_caption,
                        const std::string& horizontal_caption, const std::string& key_text, int option_b,
                        int type, int kind);

  const GoodsModuleState& State() const { return state_; }

 private:
  GoodsModuleState state_;
};

}  // namespace tarvin
