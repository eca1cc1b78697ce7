#pragma once
// The automatic backups' settings in tzrb.ini and the start-up test.
#include <string_view>

#include "admin/data_folders.h"
#include "runtime/text/date_time.h"

namespace tarvin {

// [是否开机备份] 1 and [是否关机备份] 1: "0" switches the start-up and the shut-down backup on.
inline constexpr std::string_view kStartUpBackupSection = "是否开机备份";
inline constexpr std::string_view kShutDownBackupSection = "是否关机备份";
inline constexpr std::string_view kBackupSwitchKey = "1";
inline constexpr std::string_view kBackupOn = "0";
// [自动备份] 备份时间1 and 备份时间2: when the last start-up and shut-down archives were made.
inline constexpr std::string_view kAutoBackupSection = "自动备份";
inline constexpr std::string_view kStartUpBackupTimeKey = "备份时间1";
inline constexpr std::string_view kShutDownBackupTimeKey = "备份时间2";

// Whether a start on `today` is due for the start-up backup, given the recorded 备份时间1: when
// the recorded date is another calendar date (earlier or later), and when it is empty or no
// date-time.
bool StartUpBackupDue(std::string_view recorded, const rt::DateTime& today);

}  // namespace tarvin
