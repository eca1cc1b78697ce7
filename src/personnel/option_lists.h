#pragma once
// The preset option lists: a tree of roster fields (top level) with their values below, kept in
// rssz.edb (with the item copy lsk\ggfl.dat) and, for the editor and the query, as one key per
// field in section 人事可选 of the personnel folder's zovo.ini ("男&女"). Values are joined with
// "&" (JoinItems), so a value holding "&" is refused rather than read back as two.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/controls/tree_box.h"

namespace tarvin {

// Field and joined values per top-level item, in tree order (a field without values gets "");
// nothing when a value holds "&", and `refusal` (when given) names it.
std::optional<std::vector<std::pair<std::string, std::string>>> OptionListEntries(
    const rt::TreeBox& tree, std::string* refusal = nullptr);

struct OptionListPaths {
  std::string options;    // <personnel folder>\rssz.edb
  std::string tree_file;  // <program folder>\lsk\ggfl.dat
  std::string settings;   // <personnel folder>\zovo.ini
};

// 保存: the tree into rssz.edb and every field's key. True only when every write succeeded;
// otherwise `error` says which failed (the engine's or the settings file's text). A value holding
// "&" is refused with its reason before anything is written.
bool SaveOptionLists(const OptionListPaths& paths, std::string_view password, const rt::TreeBox& tree,
                     std::string& error);

}  // namespace tarvin
