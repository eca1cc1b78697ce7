// The automatic backups: the data folders and keys.ini packed into zdbf\main1.fg at start-up and
// zdbf\main2.fg at shut-down.
#include "admin/auto_backup.h"

#include <string>

#include "admin/admin_entry.h"
#include "admin/whole_data.h"
#include "admin/whole_data_moment.h"
#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

bool StartUpBackupDue(std::string_view recorded, const rt::DateTime& today) {
  rt::DateTime last;
  if (!rt::ParseDateTime(recorded, last)) return true;
  // A recorded day ahead of the clock (a clock set back) must not stop the backups for good.
  return rt::CompareDates(last, today) != 0;
}

bool AdminModule::AutoBackup(rt::ZipArchive& zip_object, std::string_view folder_name, AutoBackupKind kind) {
  const std::string& folder = Context().program_folder;
  const std::string backups = rt::JoinPath(folder, "zdbf");
  const bool start_up = kind == AutoBackupKind::kStartUp;
  const std::string archive = rt::JoinPath(backups, start_up ? "main1.fg" : "main2.fg");
  // The keys travel with the data, so an archive opens on another machine; tables are closed and
  // a staging folder left by a killed run goes first.
  std::string error;
  bool made = false;
  {
    const WholeDataMoment moment(*this);
    if (!moment.Held())
      error = kWholeDataRunningText;
    else
      made = PackDataSet(Context(), zip_object, kBackedUpFolders, {}, rt::JoinPath(backups, "bf"), archive,
                         &error);
  }
  if (!made) {
    Report("自动备份失败：" + error + "。上次的备份保留不变。", ui::kIconError);
    return false;
  }
  const rt::ScopedSecret password = SettingsPassword();
  const std::string settings = rt::JoinPath(folder, std::string(folder_name) + ".ini");
  const std::string_view time_key = start_up ? kStartUpBackupTimeKey : kShutDownBackupTimeKey;
  if (!WriteIniValue(settings, password.View(), kAutoBackupSection, time_key, rt::Now().ToText())) {
    Report("自动备份已完成，但无法记录备份时间。", ui::kIconWarning);
    return false;
  }
  return true;
}

}  // namespace tarvin
