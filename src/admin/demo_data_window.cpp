#include "admin/admin_entry.h"

namespace tarvin {

// Not built yet: generates nothing.
bool AdminModule::OpenDemoDataWindow(const std::string&, const std::string&, const std::string&,
                                     const std::string&, int, std::string* error) {
  if (error != nullptr) *error = "演示数据未生成";
  return false;
}

}  // namespace tarvin
