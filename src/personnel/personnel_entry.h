#pragma once
// Entry of the personnel records sub-application.
#include <string>

#include "runtime/gdi/types.h"

namespace tarvin {

// What the personnel module keeps from its entry. The table password stays enciphered: the module
// deciphers it each time it opens a table.
struct PersonnelContext {
  std::string personnel_folder;
  std::string key_text;
  std::string password_blob;  // KeyList item 1
  std::string shop_name;
  rt::HWND owner_window = 0;
  friend bool operator==(const PersonnelContext&, const PersonnelContext&) = default;
};

class PersonnelModule {
 public:
  // Opens the roster window "花名册" not modally, with no owner. Keeps the values; the window
  // opens once it exists.
  void OpenPersonnelRecords(const std::string& personnel_folder, const std::string& key_text,
                            const std::string& password_blob, const std::string& shop_name,
                            rt::HWND owner_window);

  const PersonnelContext& Context() const { return context_; }

 private:
  PersonnelContext context_;
};

}  // namespace tarvin
