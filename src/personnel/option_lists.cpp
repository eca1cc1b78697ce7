#include "personnel/option_lists.h"

#include "core/composed_text.h"
#include "core/settings_change.h"
#include "dialogs/tree_table.h"
#include "personnel/personnel_tables.h"
#include "personnel/roster_query.h"
#include "runtime/table/table.h"

namespace tarvin {

std::optional<std::vector<std::pair<std::string, std::string>>> OptionListEntries(const rt::TreeBox& tree,
                                                                                  std::string* refusal) {
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
  for (int k = 0; k < tree.Count(); ++k) {
    if (tree.Parent(k) < 0 || lists.empty()) {
      lists.emplace_back(tree.Title(k), std::vector<std::string>());
      continue;
    }
    lists.back().second.push_back(tree.Title(k));
  }
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [field, values] : lists) {
    std::optional<std::string> joined =
        JoinItems(values, "&", FieldSeparators(OptionNodeFields(), "标题"), refusal);
    if (!joined) return std::nullopt;
    entries.emplace_back(field, std::move(*joined));
  }
  return entries;
}

bool SaveOptionLists(const OptionListPaths& paths, std::string_view password, const rt::TreeBox& tree,
                     std::string& error) {
  const auto entries = OptionListEntries(tree, &error);
  if (!entries) return false;
  rt::TableFile options;
  if (!options.Open(paths.options, password) ||
      !dialogs::SaveTreeTable(options, tree, paths.tree_file, nullptr, &error)) {
    if (error.empty()) error = rt::TableLastError();
    return false;
  }
  options.Close();
  SettingsChange change = SettingsChange::Plain(paths.settings);
  for (const auto& [field, values] : *entries) change.Set(kOptionSection, field, values);
  if (change.Commit()) return true;
  error = change.Reason();
  return false;
}

}  // namespace tarvin
