#include "personnel/personnel_entry.h"

namespace tarvin {

void PersonnelModule::OpenPersonnelRecords(const std::string& personnel_folder, const std::string& key_text,
                                           const std::string& password_blob, const std::string& shop_name,
                                           rt::HWND owner_window) {
  context_ = {personnel_folder, key_text, password_blob, shop_name, owner_window};
}

}  // namespace tarvin
