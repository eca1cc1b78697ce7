#include "shell/first_run.h"

#include "accounting/chart/accounting_units.h"
#include "admin/admin_entry.h"
#include "admin/auto_backup.h"
#include "admin/data_replacement.h"
#include "admin/whole_data.h"
#include "core/data_directory.h"
#include "core/key_settings.h"
#include "core/main_settings_defaults.h"
#include "core/settings_file.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "runtime/files/file_changes.h"
#include "runtime/files/files.h"
#include "runtime/files/staged_writes.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"
#include "shell/program_tables.h"
#include "shell/starting_set.h"

namespace tarvin {
namespace {

constexpr int kDemoKind = 1;
constexpr std::string_view kFirstRunMarker = "13";
// Where first run's staged tables come from, for its refusal.
constexpr std::string_view kFromFirstRun = "首次运行建立的";

bool Failed(std::string* failed_step, std::string step) {
  if (failed_step != nullptr) *failed_step = std::move(step);
  return false;
}

bool MakeTemplateDataSet(const SharedContext& context, int operating_mode, std::string* failed_step) {
  const std::string templates = AreaFolder(context.program_folder, area::kTemplates);
  for (const std::string_view name : kBackedUpFolders) {
    // cgk is no template of its own: the shop modes start it as a copy of xsk.
    if (name == area::kPurchaseDocuments) continue;
    if (!rt::CreateFolder(rt::JoinPath(templates, name)))
      return Failed(failed_step, "创建模板数据文件夹 ys\\" + std::string(name));
  }
  TableSchemaRegistry registry;
  RegisterProgramTables(registry);
  // Mode 21 keeps its books in unit folders made from the template unit.
  if (operating_mode == 21)
    RegisterUnitTemplateTables(registry, rt::JoinPath(context.program_folder, kChartSettingsFile));
  std::string error;
  const rt::ScopedSecret password = TablePassword(context);
  if (!MakeMissingTables(registry, templates, password.View(), &error))
    return Failed(failed_step, "建立模板数据表（" + error + "）");
  if (FillStartingSet(templates, password.View(), &error)) return true;
  return Failed(failed_step, "填写模板数据（" + error + "）");
}

// The context of the staging folder: its folders, with the installation's keys.
void StagedContext(const SharedContext& context, std::string_view staging, SharedContext& staged) {
  staged.product_title = context.product_title;
  SetFolderValues(staged, staging);
  staged.key_list = context.key_list;
  staged.key_text = context.key_text;
  staged.owner_window = context.owner_window;
}

// Copies into `to` every file and folder of `from` that `to` lacks, tables with their companions,
// so moving `to` over `from` keeps what first run does not make.
bool CopyWhatIsMissing(const std::string& from, const std::string& to) {
  for (const std::string& name : rt::ListFolders(from)) {
    const std::string target = rt::JoinPath(to, name);
    if (!rt::FileExists(target)
            ? !CopyFolderTree(rt::JoinPath(from, name), target)
            : rt::IsDirectoryPath(target) && !CopyWhatIsMissing(rt::JoinPath(from, name), target))
      return false;
  }
  for (const std::string& name : rt::ListFiles(from)) {
    const std::string source = rt::JoinPath(from, name);
    const std::string target = rt::JoinPath(to, name);
    const std::string lower = rt::ToLower(name);
    // A memo companion goes with its table.
    if (rt::FileExists(target) ||
        (lower.ends_with(".edt") && rt::FileExists(source.substr(0, source.size() - 4) + ".edb")))
      continue;
    if (!(lower.ends_with(".edb") ? rt::CopyTableFiles(source, target) : rt::CopyFileReplace(source, target)))
      return false;
  }
  return true;
}

// What first run reads from the program folder besides its data: the keys (the default operator
// password) and the chart of accounts' settings.
constexpr std::string_view kReadFiles[] = {kKeySettingsFileName, kChartSettingsFile};

// The data set made in `staging` (ys and every data folder, the main settings file), flushed once.
bool BuildStagedDataSet(const SharedContext& context, AdminModule& admin, std::string_view staging,
                        int operating_mode, std::string* failed_step) {
  const rt::StagedWrites staged_writes(staging);
  for (const std::string_view name : kReadFiles) {
    std::string bytes;
    const std::string source = rt::JoinPath(context.program_folder, name);
    if (rt::FileExists(source) &&
        (!rt::ReadFileBytes(source, bytes) || !rt::WriteOwnerOnlyFile(rt::JoinPath(staging, name), bytes)))
      return Failed(failed_step, "复制 " + std::string(name));
  }
  // A template data set made before is the shop's: kept, and only what it lacks is made.
  const std::string templates = AreaFolder(context.program_folder, area::kTemplates);
  if (rt::IsDirectoryPath(templates) && !CopyFolderTree(templates, AreaFolder(staging, area::kTemplates)))
    return Failed(failed_step, "复制模板数据 ys");
  const std::string settings = MainSettingsPath(context.program_folder);
  if (rt::FileExists(settings) && !rt::CopyFileReplace(settings, MainSettingsPath(staging)))
    return Failed(failed_step, "复制主设置文件 tzrb.ini");

  SharedContext staged;
  StagedContext(context, staging, staged);
  if (!MakeTemplateDataSet(staged, operating_mode, failed_step)) return false;
  if (!admin.FirstRunSetup(operating_mode, kDemoKind, failed_step, &staged)) return false;
  {
    const rt::ScopedSecret password = SettingsPassword(context);
    if (!WriteMissingMainSettings(MainSettingsPath(staging), password.View()))
      return Failed(failed_step, "写入主设置文件 tzrb.ini");
  }
  for (const std::string_view name : kReadFiles) rt::RemoveFile(rt::JoinPath(staging, name));
  // A file where the data set has a folder, or the other way round, is the shop's: never replaced.
  for (const bool folders : {true, false}) {
    for (const std::string& name : folders ? rt::ListFolders(staging) : rt::ListFiles(staging)) {
      const std::string existing = rt::JoinPath(context.program_folder, name);
      if (rt::FileExists(existing) && rt::IsDirectoryPath(existing) != folders)
        return Failed(failed_step, (folders ? "创建文件夹 " : "写入 ") + name);
    }
  }
  for (const std::string& name : rt::ListFolders(staging)) {
    const std::string existing = rt::JoinPath(context.program_folder, name);
    if (rt::IsDirectoryPath(existing) && !CopyWhatIsMissing(existing, rt::JoinPath(staging, name)))
      return Failed(failed_step, "保留原有文件 " + name);
  }
  if (!staged_writes.Flush()) return Failed(failed_step, "写入磁盘");
  return true;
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
  // The flag is on the disk before anything else, so a run cut short anywhere runs again.
  const std::string flag = rt::JoinPath(context.program_folder, kFirstRunFlagName);
  if (!rt::WriteFileBytes(flag, ""))
    return Failed(failed_step, "创建标记文件 " + std::string(kFirstRunFlagName));
  // The data set is made in a staging folder without a flush per table, flushed once and moved in
  // as a whole: a run killed or failed on the way leaves the program folder as it was.
  DataReplacement replacement(context.program_folder);
  if (!replacement.Begin()) return Failed(failed_step, replacement.Error());
  if (!BuildStagedDataSet(context, admin, replacement.Staging(), operating_mode, failed_step)) return false;
  // What moves in is asked what its open will ask in place, as a restore's tables are: a table the
  // shop's kept template gave it that every window would refuse stays out.
  if (std::string error; !CheckStagedTables(context, replacement, kFromFirstRun, &error))
    return Failed(failed_step, "检查数据表（" + error + "）");
  if (admin.DataSwapWatch()) replacement.WatchStepsForTest(admin.DataSwapWatch());
  if (!replacement.Swap() || !replacement.Commit())
    return Failed(failed_step, "移入数据（" + replacement.Error() + "）");
  if (!admin.WriteFirstRunMarker(kFirstRunMarker)) return Failed(failed_step, "写入 bl.ini");
  // The flag is first run's journal: its removal is the run's last, deciding step.
  const rt::JournaledSteps last_step;
  if (!rt::RemoveFile(flag)) return Failed(failed_step, "删除标记文件 " + std::string(kFirstRunFlagName));
  return true;
}

}  // namespace tarvin
