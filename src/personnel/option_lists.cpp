/*
 * Turns the option tree into one joined text per top-level item and saves tree and texts together.
 * SaveOptionLists first runs OptionListEntries, so a value that cannot be joined stops the save
 * before a table is opened. It then writes the tree into the options table inside a change,
 * commits the settings keys, writes the item copy and commits the table last.
 */
#include "personnel/option_lists.h"

#include "core/composed_text.h"
#include "core/read_result.h"
#include "core/settings_change.h"
#include "dialogs/tree_table.h"
#include "personnel/personnel_tables.h"
#include "personnel/roster_query.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace tarvin {

std::optional<std::vector<std::pair<std::string, std::string>>> OptionListEntries(const rt::TreeBox& tree,
                                                                                  std::string* refusal) {
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
  for (int k = 0; k < tree.Count(); ++k) {
    // A top-level item starts a list and a deeper item, whatever its level, joins the latest one,
    // so the tree must list children after their parent: 性别, 男, 女 gives 性别 with "男&女". The empty
    // check keeps back() below from running on an empty vector.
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
  // The tree and the keys are one save: the table's writes wait for the settings file, and are
  // rolled back when it refuses them.
  rt::TableChange change;
  if (!change.Open({{paths.options, password}})) {
    error = TableUnread(paths.options).Reason();
    return false;
  }
  // Filled while the records are written, and used below as the content of the item copy.
  std::string bytes;
  if (!dialogs::WriteTreeRecords(change.Table(paths.options), tree, nullptr, &bytes)) {
    error = TableUnwritten(paths.options);
    change.Rollback();
    return false;
  }
  SettingsChange settings = SettingsChange::Plain(paths.settings);
  for (const auto& [field, values] : *entries) settings.Set(kOptionSection, field, values);
  if (!settings.Commit()) {
    error = settings.Reason();
    change.Rollback();
    return false;
  }
  rt::CreateFolder(rt::FolderPart(paths.tree_file));
  rt::WriteFileBytes(paths.tree_file, bytes);
  if (!change.Commit()) {
    error = TableUnwritten(paths.options);
    return false;
  }
  return true;
}

}  // namespace tarvin
