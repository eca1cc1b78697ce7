#pragma once
// The login module's state, shared by the login windows and the data administration windows. It
// holds what the login itself chooses; the folders, keys and owner window are read from the shared
// context when needed.
#include <string>

#include "core/rights.h"
#include "runtime/gdi/types.h"

namespace tarvin {

struct LoginModuleState {
  std::string operator_name;
  std::string group;  // the full 分组 of the chosen record
  // Number (from 1) of the record that authenticated the operator; 0 when not known. Two records
  // may share a 分组, and the rights are those of this very record.
  int group_record = 0;
  std::string unit_name;
  std::string unit_code;
  int mode = 0;
  RightsList rights;
  std::string industry_word;
  rt::HANDLE32 instance_handle = 0;
  bool relogin_marker = false;
};

}  // namespace tarvin
