// The automatic backups: the data folders and keys.ini packed into zdbf\main1.fg at start-up and
// zdbf\main2.fg at shut-down.
#include "admin/auto_backup.h"

#include <string>

#include "admin/admin_entry.h"
#include "core/data_directory.h"
#include "core/key_settings.h"
#include "core/settings_file.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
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
  const std::string staging = rt::JoinPath(backups, "bf");
  const bool start_up = kind == AutoBackupKind::kStartUp;
  const std::string archive = rt::JoinPath(backups, start_up ? "main1.fg" : "main2.fg");
  const auto failed = [&](const std::string& what) {
    rt::RemoveFolderTree(staging);
    Report("自动备份失败：" + what + "。上次的备份保留不变。", ui::kIconError);
    return false;
  };
  // Tables closed, so none is copied half-written; a staging folder left by a killed run goes.
  rt::Tables().CloseAll();
  if (rt::FileExists(staging) && !rt::RemoveFolderTree(staging)) return failed("无法清空 zdbf\\bf");
  if (!rt::CreateFolder(staging)) return failed("无法创建 zdbf\\bf");
  for (const std::string_view name : kBackedUpFolders) {
    if (!CopyFolderTree(AreaFolder(folder, name), rt::JoinPath(staging, name)))
      return failed("无法复制数据文件夹 " + std::string(name));
  }
  // The keys travel with the data, so an archive opens on another machine.
  const std::string keys = rt::JoinPath(folder, kKeySettingsFileName);
  if (!rt::CopyFileReplace(keys, rt::JoinPath(staging, kKeySettingsFileName)))
    return failed("无法复制密钥文件 " + std::string(kKeySettingsFileName));
  if (!zip_object.CompressFolder(staging, archive))
    return failed("无法压缩备份文件（" + zip_object.LastError() + "）");
  rt::RemoveFolderTree(staging);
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
