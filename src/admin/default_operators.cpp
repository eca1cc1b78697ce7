// The operator tables of a new data directory: the group tree tzrb\ztfl.edb and the operator table
// tzrb\pswd.edb with the default administrator.
#include "accounting/chart/accounting_units.h"
#include "admin/admin_entry.h"
#include "admin/rights_vocabulary.h"
#include "core/data_directory.h"
#include "core/key_settings.h"
#include "core/operator_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace tarvin {
namespace {

constexpr std::string_view kAdministratorGroup = "管理员";
constexpr std::string_view kSalesGroup = "营业员";
constexpr std::string_view kDefaultAdministrator = "yyy";

bool HasOnlyAdministrators(int operating_mode) {
  return operating_mode == 21 || operating_mode == 22 || operating_mode == 31;
}

}  // namespace

bool AdminModule::CreateDefaultOperators(int operating_mode) {
  const std::string& folder = Context().program_folder;
  const rt::ScopedSecret password = TablePassword();
  // The group tree starts as a copy of the data set's goods parameter tree, which has its layout.
  const std::string tree_path = rt::JoinPath(AreaFolder(folder, area::kOperatorTables), "ztfl.edb");
  const std::string template_tree = rt::JoinPath(AreaFolder(folder, area::kTemplates), "spk\\flsz.edb");
  if (!rt::CopyTableFiles(template_tree, tree_path)) return false;
  {
    rt::TableFile tree;
    if (!tree.Open(tree_path, password.View()) || !tree.RemoveAll()) return false;
    // 标题, 图片索引, 选中图片, 项目数值, 标志, 层次.
    if (!tree.Append({kAdministratorGroup, rt::Value(), rt::Value(), 1, 3, 1})) return false;
    if (!HasOnlyAdministrators(operating_mode) &&
        !tree.Append({kSalesGroup, rt::Value(), rt::Value(), 2, rt::Value(), 1}))
      return false;
  }

  OperatorGroupRecord administrator;
  administrator.group = kAdministratorGroup;
  administrator.names = kDefaultAdministrator;
  const GrantedRights rights = AllRightsOfMode(operating_mode);
  administrator.operations = rights.names;
  administrator.rights = rights.flags;
  // The template unit ys\hsk\1001 is the one unit a new mode-21 installation has.
  if (operating_mode == 21)
    administrator.units = std::string(kTemplateUnitName) + "!" + std::to_string(kTemplateUnitCode);
  if (!SetOperatorPassword(administrator, kDefaultAdministrator, DefaultOperatorPassword(folder)))
    return false;
  rt::TableFile operators;
  if (!operators.Open(Context().operator_table_path, "") || !operators.RemoveAll()) return false;
  if (!AppendOperatorGroupRecord(operators, administrator)) return false;
  if (!operators.ChangePassword(password.View())) return false;
  return operating_mode != 21 ||
         CreateTemplateUnitList(rt::JoinPath(AreaFolder(folder, area::kOperatorTables), "hsdw.edb"),
                                password.View());
}

}  // namespace tarvin
