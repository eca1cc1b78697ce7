#pragma once
// The one wording for a record a window still holds that another window deleted since: the save
// that finds the record gone refuses, naming its kind and the name the window shows.
#include <string>
#include <string_view>

namespace tarvin {

// "仓库“二店”已不存在，不能保存".
inline std::string GoneRecordRefusal(std::string_view kind, std::string_view name) {
  return std::string(kind) + "“" + std::string(name) + "”已不存在，不能保存";
}

}  // namespace tarvin
