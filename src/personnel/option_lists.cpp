#include "personnel/option_lists.h"

#include "dialogs/tree_table.h"
#include "personnel/roster_query.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"

namespace tarvin {

std::vector<std::pair<std::string, std::string>> OptionListEntries(const rt::TreeBox& tree) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int k = 0; k < tree.Count(); ++k) {
    if (tree.Parent(k) < 0 || entries.empty()) {
      entries.emplace_back(tree.Title(k), std::string());
      continue;
    }
    std::string& values = entries.back().second;
    values += (values.empty() ? "" : "&") + tree.Title(k);
  }
  return entries;
}

bool SaveOptionLists(const OptionListPaths& paths, std::string_view password, const rt::TreeBox& tree,
                     std::string& error) {
  rt::TableFile options;
  if (!options.Open(paths.options, password) || !dialogs::SaveTreeTable(options, tree, paths.tree_file)) {
    error = rt::TableLastError();
    return false;
  }
  options.Close();
  for (const auto& [field, values] : OptionListEntries(tree)) {
    if (!rt::WriteIniItem(paths.settings, kOptionSection, field, values)) {
      error = rt::IniLastError().empty() ? "“" + field + "”无法写入设置文件" : rt::IniLastError();
      return false;
    }
  }
  return true;
}

}  // namespace tarvin
