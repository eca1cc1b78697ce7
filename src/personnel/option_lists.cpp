#include "personnel/option_lists.h"

#include "core/settings_change.h"
#include "dialogs/tree_table.h"
#include "personnel/roster_query.h"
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
  if (!options.Open(paths.options, password) ||
      !dialogs::SaveTreeTable(options, tree, paths.tree_file, nullptr, &error)) {
    if (error.empty()) error = rt::TableLastError();
    return false;
  }
  options.Close();
  SettingsChange change = SettingsChange::Plain(paths.settings);
  for (const auto& [field, values] : OptionListEntries(tree)) change.Set(kOptionSection, field, values);
  if (change.Commit()) return true;
  error = change.Reason();
  return false;
}

}  // namespace tarvin
