#pragma once
// Saving the department tree. Renames made in the department window are kept in order and
// applied at 保存 together with the tree: rsbm.edb is rewritten from the tree box and every
// roster 部门 under a renamed department follows, in one change over rsbm.edb and hmc.edb (and
// the query result lssj.edb when it exists), so closing without saving changes nothing and a
// failure changes nothing either. A department holds a path when it is that path or lies below
// it (IsInCategory): renaming 总部\销售 leaves 总部\销售部 alone.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/tree_box.h"
#include "runtime/table/table.h"

namespace tarvin {

struct DepartmentRename {
  std::string old_path;
  std::string new_path;
};

// The path after one rename: `path` itself or below `rename.old_path` gets the new start.
std::string RenamedDepartmentPath(std::string_view path, const DepartmentRename& rename);

// The refusal of a department title, or empty: one longer than its field (GBK bytes; cut, two
// departments could share a path), or holding "\" (it would split the path).
std::string DepartmentTitleMessage(std::string_view title);
// The refusal of a title that another child of `parent` (-1: the top level) already has, or empty;
// `item` is the department being named (-1 for a new one). Two departments of one path could never
// be told apart: their staff would share it.
std::string DepartmentSiblingMessage(const rt::TreeBox& tree, int parent, std::string_view title, int item);

// The roster part of a save: every 部门 under each renamed department, in order, on a roster the
// caller writes in a change. False at the first failed write.
bool ApplyDepartmentRenames(rt::TableFile& roster, const std::vector<DepartmentRename>& renames,
                            const std::function<bool()>& fail_write = {});

struct DepartmentSavePaths {
  std::string departments;  // <personnel folder>\rsbm.edb
  std::string roster;       // <personnel folder>\hmc.edb
  std::string tree_file;    // <program folder>\lsk\cmfl.dat, written for whoever reads it
  // <program folder>\lsk\lssj.edb, the roster's query result, when there is one: a card edited from
  // it writes its 部门 back into hmc.edb, so the renames follow there too.
  std::string query_result;
};

// Writes the tree and applies the renames, all or nothing. `fail_write`, when set, is asked
// before each roster write and fails it on false (for tests). On failure gives the engine's
// error text in `error`.
bool SaveDepartments(const DepartmentSavePaths& paths, std::string_view password, const rt::TreeBox& tree,
                     const std::vector<DepartmentRename>& renames, std::string& error,
                     const std::function<bool()>& fail_write = {});

}  // namespace tarvin
