#pragma once
// The data folders each whole-data tool copies, packs or replaces, in the order it works on them.
// dzk belongs to every list: the ledgers' reconciliation lives only there.
#include <string_view>

namespace tarvin {

// The automatic and the manual backups.
inline constexpr std::string_view kBackedUpFolders[] = {"dzk", "gzk", "rsk", "hsk", "tck", "spk",
                                                        "khk", "gyk", "xsk", "cgk", "cwk"};
// The manual backup main.fg: the same with the operator tables (and the file tzrb.ini).
inline constexpr std::string_view kManualBackupFolders[] = {"dzk", "gzk", "rsk", "hsk", "tck", "spk",
                                                            "khk", "gyk", "xsk", "cgk", "cwk", "tzrb"};
// The files the manual backup adds at the archive's top.
inline constexpr std::string_view kManualBackupFiles[] = {"tzrb.ini"};
// The transfer archive out.fg: the operator tables first.
inline constexpr std::string_view kTransferredFolders[] = {"tzrb", "rsk", "gzk", "hsk", "tck", "spk", "jgk",
                                                           "khk",  "gyk", "xsk", "cgk", "cwk", "dzk"};
// 演示数据库 and 空白数据库: every data folder, or in the modes 2x (no shop documents) four.
inline constexpr std::string_view kInitialisedFolders[] = {"cgk", "cwk", "gyk", "gzk", "hsk", "khk",
                                                           "rsk", "spk", "tck", "xsk", "dzk"};
inline constexpr std::string_view kInitialisedFoldersOfMode2[] = {"gzk", "hsk", "rsk", "spk"};
// 清理库恢复.
inline constexpr std::string_view kRestoredFolders[] = {"cgk", "cwk", "gyk", "gzk", "hsk", "khk",
                                                        "rsk", "spk", "tck", "xsk", "dzk"};

// Files the shop makes through the windows outside the data folders, found by the sweep of what the
// windows write (tests/shell/whole_life_test): every archive carries them in a folder of their
// folder's name, and a restore or import puts the archive's in place of the shop's. The folder's
// other files are the program's own (shipped templates, the report scratch file bb.grf) and stay as
// installed. 报表编辑 saves each statement design as grf\<名称>.egd (ReportTemplatePath).
struct ShopFiles {
  std::string_view folder;
  std::string_view ending;
};
inline constexpr ShopFiles kShopMadeFiles[] = {{"grf", ".egd"}};

// The program's own files beside the data, which no archive carries: the automatic archives, the
// copies posting and the other changes take before they write, scratch tables, and the report
// scratch file that holds a template while it loads.
inline constexpr std::string_view kProgramWorkPlaces[] = {"zdbf", "bak", "lsk", "grf\\bb.grf"};
// The same for files by their ending wherever they lie: the decoded pixels the picture layer keeps
// beside a large picture (rt::PictureCachePath).
inline constexpr std::string_view kProgramWorkEndings[] = {".pixels"};

// The program's own folders the whole-data tools empty or replace whole: the cleanup's copies and
// the staging of the backups and the export. A backup or export written there would go with them.
inline constexpr std::string_view kToolWorkFolders[] = {"qlk", "lsbf", "lsk\\bf", "lsk\\zc", "zdbf\\bf"};

// Why the tools' folder boxes declare no table field: the path is kept in a setting at most, and
// the tool checks the folder when it runs.
inline constexpr std::string_view kFolderPathBox = "a folder path, checked when used";

// The data-set marker first run writes as an empty file (the shell tests that it exists). It is no
// table: whole-data tools carry it as it is and never open it.
inline constexpr std::string_view kDataSetMarker = "tzrb\\tzrb.edb";

}  // namespace tarvin
