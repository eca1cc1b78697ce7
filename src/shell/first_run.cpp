#include "shell/first_run.h"

#include "accounting/chart/accounting_units.h"
#include "admin/admin_entry.h"
#include "admin/auto_backup.h"
#include "core/data_directory.h"
#include "core/main_settings_defaults.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "runtime/files/files.h"
#include "shell/program_tables.h"
#include "shell/starting_set.h"

namespace tarvin {
namespace {

constexpr int kDemoKind = 1;
constexpr std::string_view kFirstRunMarker = "13";

bool MakeTemplateDataSet(const SharedContext& context, int operating_mode, std::string* failed_step) {
  const std::string templates = AreaFolder(context.program_folder, area::kTemplates);
  for (const std::string_view name : kBackedUpFolders) {
    // cgk is no template of its own: the shop modes start it as a copy of xsk.
    if (name == area::kPurchaseDocuments) continue;
    if (!rt::CreateFolder(rt::JoinPath(templates, name))) {
      if (failed_step != nullptr) *failed_step = "创建模板数据文件夹 ys\\" + std::string(name);
      return false;
    }
  }
  TableSchemaRegistry registry;
  RegisterProgramTables(registry);
  // Mode 21 keeps its books in unit folders made from the template unit.
  if (operating_mode == 21)
    RegisterUnitTemplateTables(registry, rt::JoinPath(context.program_folder, kChartSettingsFile));
  std::string error;
  const rt::ScopedSecret password = TablePassword(context);
  if (!MakeMissingTables(registry, templates, password.View(), &error)) {
    if (failed_step != nullptr) *failed_step = "建立模板数据表（" + error + "）";
    return false;
  }
  if (FillStartingSet(templates, password.View(), &error)) return true;
  if (failed_step != nullptr) *failed_step = "填写模板数据（" + error + "）";
  return false;
}

}  // namespace

bool FirstRunDue(std::string_view program_folder) {
  if (rt::FileExists(rt::JoinPath(program_folder, kFirstRunFlagName))) return true;
  for (const char* key_file : {"tzrb\\tzrb.edb", "spk\\spkc.edb", "hsk\\pz.edb"})
    if (rt::FileExists(rt::JoinPath(program_folder, key_file))) return false;
  return true;
}

bool RunFirstRun(const SharedContext& context, AdminModule& admin, std::string* failed_step,
                 int operating_mode) {
  const std::string flag = rt::JoinPath(context.program_folder, kFirstRunFlagName);
  if (!rt::WriteFileBytes(flag, "")) {
    if (failed_step != nullptr) *failed_step = "创建标记文件 " + std::string(kFirstRunFlagName);
    return false;
  }
  if (!MakeTemplateDataSet(context, operating_mode, failed_step)) return false;
  if (!admin.FirstRunSetup(operating_mode, kDemoKind, failed_step)) return false;
  {
    const rt::ScopedSecret password = SettingsPassword(context);
    if (!WriteMissingMainSettings(MainSettingsPath(context.program_folder), password.View())) {
      if (failed_step != nullptr) *failed_step = "写入主设置文件 tzrb.ini";
      return false;
    }
  }
  if (!admin.WriteFirstRunMarker(kFirstRunMarker)) {
    if (failed_step != nullptr) *failed_step = "写入 bl.ini";
    return false;
  }
  if (!rt::RemoveFile(flag)) {
    if (failed_step != nullptr) *failed_step = "删除标记文件 " + std::string(kFirstRunFlagName);
    return false;
  }
  return true;
}

}  // namespace tarvin
