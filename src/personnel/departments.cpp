/*
 * Turns an edited department tree and its ordered renames into table writes. SaveDepartments opens
 * the tables in one change, stores the tree records, then runs the same rename pass over the
 * roster and, when there is one, the query result; a failed write rolls the change back. It does
 * not call the title checks, so a caller must have refused bad titles beforehand.
 */
#include "personnel/departments.h"

#include "core/category_path.h"
#include "core/composed_text.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "dialogs/tree_table.h"
#include "personnel/personnel_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"

namespace tarvin {

std::string RenamedDepartmentPath(std::string_view path, const DepartmentRename& rename) {
  if (rename.old_path.empty() || !IsInCategory(path, rename.old_path)) return std::string(path);
  // The rest keeps its leading "\": with 总部\销售 renamed to 总部\市场, 总部\销售\一组 becomes 总部\市场\一组, and
  // 总部\销售 itself has an empty rest.
  return rename.new_path + std::string(path.substr(rename.old_path.size()));
}

std::string DepartmentTitleMessage(std::string_view title) {
  if (const auto limit = FirstTooLong(DepartmentNodeFields(), {{1, title, "部门名称"}}))
    return TooLongMessage(*limit);
  return SeparatorFault(title, "\\");
}

std::string DepartmentSiblingMessage(const rt::TreeBox& tree, int parent, std::string_view title, int item) {
  // Skipping `item` lets a department keep its own title; -1 equals no index, so a new one is
  // compared with every child of `parent`.
  for (int k = 0; k < tree.Count(); ++k)
    if (k != item && tree.Parent(k) == parent && tree.Title(k) == title)
      return "同一级已有部门“" + std::string(title) + "”，请换一个名称";
  return {};
}

bool ApplyDepartmentRenames(rt::TableFile& roster, const std::vector<DepartmentRename>& renames,
                            const std::function<bool()>& fail_write) {
  bool written = true;
  // Order counts: after A to B, a later B to C must find the records the first pass moved.
  for (const DepartmentRename& rename : renames) {
    if (rename.old_path.empty() || rename.old_path == rename.new_path) continue;
    rt::TableFilter under;
    AddCategoryTerm(under, "部门", rename.old_path);
    const rt::Selection selection(under);
    // Next comes before each further Find, so a record just rewritten is not met again; an empty
    // roster counts as written.
    for (bool found = roster.First() && roster.Find(selection); written && found;
         found = roster.Next() && roster.Find(selection)) {
      written = (!fail_write || fail_write()) &&
                roster.Write("部门", RenamedDepartmentPath(roster.ReadText("部门"), rename));
    }
    if (!written) return false;
  }
  return true;
}

bool SaveDepartments(const DepartmentSavePaths& paths, std::string_view password, const rt::TreeBox& tree,
                     const std::vector<DepartmentRename>& renames, std::string& error,
                     const std::function<bool()>& fail_write) {
  std::vector<rt::TableChange::File> files = {{paths.departments, password}, {paths.roster, password}};
  // Also guards the later Table call, since the change holds the query result only when it was
  // opened with it.
  const bool with_query = !paths.query_result.empty() && rt::FileExists(paths.query_result);
  if (with_query) files.push_back({paths.query_result, password});
  rt::TableChange change;
  if (!change.Open(files)) {
    std::vector<std::string> opened;
    for (const rt::TableChange::File& file : files) opened.emplace_back(file.path);
    error = TablesUnopened(opened, password);
    return false;
  }
  std::string bytes;
  // The table whose write failed, named with the engine's reason.
  std::string unwritten;
  if (!dialogs::WriteTreeRecords(change.Table(paths.departments), tree, nullptr, &bytes))
    unwritten = paths.departments;
  else if (!ApplyDepartmentRenames(change.Table(paths.roster), renames, fail_write))
    unwritten = paths.roster;
  else if (with_query && !ApplyDepartmentRenames(change.Table(paths.query_result), renames, fail_write))
    unwritten = paths.query_result;
  if (!unwritten.empty()) {
    // The reason is taken before the rollback, which could replace the engine's own.
    error = TableUnwritten(unwritten);
    change.Rollback();
    return false;
  }
  // Nothing reads the item copy; it is written before the commit so a commit that fails is the
  // last word.
  rt::CreateFolder(rt::FolderPart(paths.tree_file));
  // The result is not checked: a failed copy does not stop the save.
  rt::WriteFileBytes(paths.tree_file, bytes);
  if (!change.Commit()) {
    error = TableUnwritten(paths.departments);
    return false;
  }
  return true;
}

}  // namespace tarvin
